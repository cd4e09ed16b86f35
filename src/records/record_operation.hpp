// What the front ends call after every radio operation: its outcome made into a record and
// added to the store the settings name. A failure to record is returned as a problem text;
// it never changes what the radio work did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/records.hpp"
#include "records/settings.hpp"

namespace trvpg {

// An operation's outcome as the front end has it.
struct operation_facts {
    std::string operation;  // "read", "program", "quick program", "verify", "erase", "restore"
    std::string result;     // "ok", or what went wrong in a word or two
    std::string detail;     // the detail line's reason
    std::string port;       // the serial device or the emulated radio's image
    std::string serial;     // the radio's serial number, as far as it was read
    long long bytes_written = 0;
    std::vector<std::uint8_t> image_before;  // the EEPROM before and after; empty when unknown
    std::vector<std::uint8_t> image_after;
    std::string backup_path;
    std::vector<data_file_hash> data_files;
    std::string manifest;
    std::string manifest_entry;
};

// The record of facts, with what the facts do not carry: the time now (UTC), this host and
// login, the digests of the images, the program's version and a new record key.
operation_record make_operation_record(const operation_facts& facts);

// Records facts in the store of settings: "" when it is recorded (or no store is set), else
// what went wrong. The store is opened for this record and closed again, so that the next
// record tries again after a fault.
std::string record_operation(const operation_facts& facts, const records_host_settings& settings);

}  // namespace trvpg
