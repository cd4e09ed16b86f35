// The record of the full-screen program's radio operations: each read, programming run and
// erase handed to the record store with the data files it worked from. A failure to record
// shows beneath the operation's own message and changes nothing of the radio work.
#pragma once

#include <string>

#include "radio/operations.hpp"

namespace trvpg {

// A data file as it was last loaded or saved: its DOS path and the SHA-256 of its bytes.
// Empty when none was.
struct known_data_file {
    std::string path;
    std::string sha256;
};
extern known_data_file last_radio_file;
extern known_data_file last_network_file;
// No data file loaded or saved, as at start-up.
void reset_operation_records();

// Notes that the data file of that extension was just loaded or saved through the dialogs,
// with these bytes.
void remember_data_file(known_data_file& file, const char* extension, const char* bytes,
                        int length);

// The operation a programming run is recorded as: "quick program" or "program".
const char* programming_operation();

// Records the outcome of the operation named in the store of DURAZ.CFG. A failure to record is
// shown in area_error_detail (at most its width) and returned; "" when recorded or when no
// records are kept.
std::string record_radio_work(const char* operation, const radio_outcome& outcome);

}  // namespace trvpg
