// Which radio a radio subcommand works on, and what every one of them does around the radio
// operation: DURAZ.CFG read with the command line's overrides, the line opened and closed, the
// serial number taken as the serial-number form takes it, and the outcome worded for standard
// error.
#pragma once

#include <string>

#include "radio/operations.hpp"
#include "records/record_operation.hpp"
#include "tool/tool.hpp"

namespace CLI {
class App;
}

namespace trvpg {

struct radio_choice {
    std::string config;    // another DURAZ.CFG; empty for the one in the current directory
    std::string port;      // a serial device in place of the configuration's radio
    std::string emulator;  // an emulated radio's image in place of the configuration's radio
    bool unpaced = false;  // the emulated radio of emulator without its wire time
    bool quick = false;    // quick programming for this run
    bool full = false;     // whole programming runs for this run
    bool quiet = false;    // no progress line
};

// Adds --config, --port, --emulator, --unpaced and --quiet to command, and with programming
// --quick and --full; contradicting options are refused while the command line is parsed.
void add_radio_options(CLI::App& command, radio_choice& choice, bool programming);

// Reads the configuration choice names and applies the overrides. exit_ok, or exit_usage with
// the problem added when the configuration file named cannot be read.
int apply_radio_choice(const radio_choice& choice, problem_list& problems);

// The serial number as the serial-number form takes it: 12 letters and digits, letters in
// capitals. false with the problem added for anything else.
bool take_serial_number(const std::string& given, std::string& serial, problem_list& problems);

// Opens the line and finds a radio there; false with the problem added and in facts (the line
// then closed).
bool open_radio_line(const char* command, operation_facts& facts, problem_list& problems);
// Closes the line; a trace that had to be dropped is a note among the problems, which does
// not change the exit status.
void close_radio_line(const char* command, problem_list& problems);

// The port the radio is on, as the bench knows it: the emulated radio's image, the serial
// device, or COM1/COM2.
std::string chosen_radio_port();

// The record of an operation on the chosen radio, before it starts: its name, "ok", the port.
operation_facts facts_of(const std::string& operation);
// What the outcome tells the record: the result in a word or two, the reason, the radio's
// serial number, the bytes written, the images before and after, the backup.
void add_outcome(operation_facts& facts, const radio_outcome& outcome);
// The data file path with the digest of its bytes, when it can be read.
void add_data_file(operation_facts& facts, const std::string& path);
// Records facts where DURAZ.CFG says; a failure to record is a problem that does not change
// the status of the radio work, a record kept a line in out.
void record_facts(const operation_facts& facts, std::string& out, problem_list& problems);

// The failure of an operation as one line: the program's message and the reason beneath it,
// the link's reason in full.
std::string outcome_problem(const radio_outcome& outcome);

}  // namespace trvpg
