// How both front ends turn a radio operation's outcome into the facts of its record, so that
// a read, a programming run or a restore is recorded alike from the screen and from the tool.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/record_operation.hpp"

namespace trvpg {

// The port of the radio as a record names it: the emulated radio's image file, else the
// serial device named in DURAZ.CFG, else "COM1" or "COM2" (serial_port_number 0 or 1).
std::string record_port(const std::string& radio_emulator, const std::string& serial_device,
                        int serial_port_number);

// The facts of one operation from its outcome. records/ stands beside radio/, so the outcome
// comes in as a template argument: radio_outcome, or any type with its members (done(),
// message, detail, radio_serial, written, backup_path, and the optional images before and
// after). The result is "ok" for work done, else the message the screen shows for it; the
// detail is the line beneath that message. An image the outcome does not know stays empty,
// so that the record says nothing rather than something wrong.
template <class outcome_type>
operation_facts outcome_facts(std::string operation, const outcome_type& outcome, std::string port,
                              std::vector<data_file_hash> data_files) {
    operation_facts facts;
    facts.operation = std::move(operation);
    if (outcome.done())
        facts.result = "ok";
    else
        facts.result = outcome.message ? outcome.message : "failed";
    facts.detail = outcome.detail;
    facts.port = std::move(port);
    facts.serial = outcome.radio_serial;
    facts.bytes_written = outcome.written;
    if (outcome.before) facts.image_before.assign(outcome.before->begin(), outcome.before->end());
    if (outcome.after) facts.image_after.assign(outcome.after->begin(), outcome.after->end());
    facts.backup_path = outcome.backup_path;
    facts.data_files = std::move(data_files);
    return facts;
}

}  // namespace trvpg
