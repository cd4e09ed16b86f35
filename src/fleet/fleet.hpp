// Fleet manifests: many radios programmed from one common radio data file and one network data
// file, each radio named by its serial number with the items in which it differs, in the
// labels of the text format. Reading a manifest, building and checking each radio's data,
// the checks across the fleet, and each radio's status from the record of radio operations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fleet/data_text.hpp"
#include "records/records.hpp"

namespace trvpg {

// A [[radio]] table of a manifest.
struct fleet_radio {
    std::string serial;
    int line = 0;  // of its [[radio]] header
};

// The parsed text, which building reads the radios' items from.
struct manifest_document;

struct fleet_manifest {
    std::string path;     // the manifest as named
    std::string data;     // the common radio data: a .BMR file or its text
    int data_line = 0;    // where [fleet] names it
    std::string network;  // the network data file (.BMN)
    int network_line = 0;
    std::vector<fleet_radio> radios;
    std::shared_ptr<const manifest_document> document;
};

// Reads the manifest's text (path names it in problems; the data files' paths are taken
// relative to its directory). false, with every problem listed, when it cannot be used.
bool read_manifest(const std::string& text, const std::string& path, fleet_manifest& manifest,
                   problem_list& problems);

// What building needs of the front end: reading a text file, and the checks programming makes
// of radio_data as built (problems named by the file and line given).
struct fleet_services {
    std::function<bool(const std::string& path, std::string& text, problem_list& problems)>
        read_text;
    std::function<void(const std::string& file, int line, problem_list& problems)>
        check_programming;
};

// A radio's data as the manifest gives it.
struct built_radio {
    std::string serial;
    int line = 0;
    bool ok = false;         // built, and passed every check
    std::vector<char> data;  // radio_data as built, when ok
    std::string digest;      // its SHA-256
    std::string text;        // the radio's data as the text format writes it
    std::string address;     // the Individual Address, "PFIX IDENT"
    int address_line = 0;    // where the manifest gives it, else the radio's line
};

// Every radio's data built from the common data with the radio's items and checked with the
// forms' rules and programming's checks, then the checks across the fleet: an Individual
// Address of two radios. radios receives one entry per [[radio]] of the manifest. true when
// nothing is wrong; radio_data is left at the network and common data.
bool build_fleet(const fleet_manifest& manifest, const fleet_services& services,
                 std::vector<built_radio>& radios, problem_list& problems);

// The radio of serial in the built fleet; nullptr when the manifest does not list it.
const built_radio* fleet_entry(const std::vector<built_radio>& radios, const std::string& serial);
// The next radio to program: the first one after `after` in the manifest's order (then from
// the start) that is not in done; nullptr when every radio is done.
const built_radio* next_radio(const std::vector<built_radio>& radios,
                              const std::vector<std::string>& done, const std::string& after);

// What a radio's record of programming keeps of its data: its digest, and the data's text
// for the items that changed since.
std::vector<data_file_hash> fleet_data_files(const fleet_manifest& manifest,
                                             const built_radio& radio);

// The items in which two texts of a radio's data differ, by label, in the forms' order.
std::vector<std::string> changed_items(const std::string& before, const std::string& now);

enum class fleet_state { programmed, older_data, failed, not_yet, not_listed };

struct radio_status {
    std::string serial;
    fleet_state state = fleet_state::not_yet;
    operation_record record;           // the latest, unless not_yet
    std::vector<std::string> changed;  // older_data: the items that changed since
    bool data_ok = true;               // the manifest's data for it passes its checks
};

// One status per radio of the manifest, in its order, then one per radio recorded under the
// manifest that it no longer lists.
std::vector<radio_status> fleet_status(const std::vector<built_radio>& radios,
                                       const std::vector<operation_record>& latest);
// The status as one line: serial number, state, and when, where and by whom, the reason, or
// the items that changed.
std::string status_line(const radio_status& status);

}  // namespace trvpg
