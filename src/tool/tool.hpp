// trvpg-tool: radio and network data files from the command line, as text, checked, compared
// and listed with the labels, rules and checks of the forms. It never draws a screen: what the
// reused routines show goes to video memory on the memory display, which nobody presents.
#pragma once

#include <string>
#include <vector>

#include "fleet/data_text.hpp"
#include "link/link.hpp"

namespace trvpg {

// Exit statuses of every subcommand.
constexpr int exit_ok = 0;
constexpr int exit_problem = 1;
constexpr int exit_usage = 2;

// Every problem on standard error, one a line.
void report_problems(const problem_list& problems);

// radio_data at its defaults with the offsets computed, every form and table at its start-up
// contents, and the screen on the memory display: the state a subcommand starts from.
void start_tool_session();

// Loads radio or network data named on the command line into radio_data: a data file as
// load_data_file loads it, or an image as a read of the radio leaves radio_data
// (load_image_bytes, decode_image). false, with the problem added, when the file is refused.
bool load_radio_data(const std::string& path, data_kind kind, problem_list& problems);
// The whole EEPROM of an image file, checked as a read checks the radio: exactly 1408 bytes,
// byte 0 zero ("Invalid Eeprom") and byte 10 not ("Radio not programmed"). false, with the
// problem added, when the image is refused.
bool load_image_bytes(const std::string& path, codeplug_bytes& bytes, problem_list& problems);
// Saves the set of the kind from radio_data with its check character worked out first, with
// the program's safe save (a temporary file, flushed, renamed over the target). An image path
// is refused.
bool save_data_file(const std::string& path, data_kind kind, problem_list& problems);

}  // namespace trvpg
