// trvpg-tool: radio and network data files from the command line, as text, checked, compared
// and listed with the labels, rules and checks of the forms. It never draws a screen: what the
// reused routines show goes to video memory on the memory display, which nobody presents.
#pragma once

#include <string>
#include <vector>

#include "link/link.hpp"

namespace trvpg {

// Exit statuses of every subcommand.
constexpr int exit_ok = 0;
constexpr int exit_problem = 1;
constexpr int exit_usage = 2;

enum class data_kind { none, radio, network };
// By the extension of a path, in any case: ".BMR" radio data, ".BMN" network data, and ".IMG"
// (an EEPROM image, as backups and saved reads are) radio data too.
bool is_image_path(const std::string& path);
data_kind data_kind_of(const std::string& path);

// One thing wrong, named by its file and, for text, the line (0 when there is none).
struct problem {
    std::string file;
    int line;
    std::string text;
};
using problem_list = std::vector<problem>;

// "file:line: text", or "file: text" without a line.
std::string problem_text(const problem& p);
// Every problem on standard error, one a line.
void report_problems(const problem_list& problems);

// radio_data at its defaults with the offsets computed, every form and table at its start-up
// contents, and the screen on the memory display: the state a subcommand starts from.
void start_tool_session();

// Loads the data file into its set of radio_data after the checks of the load dialog (length,
// file marker, check character). Unlike the program's load, a radio data file keeps its own
// serial-number identity. An image is loaded as a read of the radio leaves radio_data
// (load_image_bytes, decode_image). false, with the problem added, when the file is refused.
bool load_data_file(const std::string& path, data_kind kind, problem_list& problems);
// The whole EEPROM of an image file, checked as a read checks the radio: exactly 1408 bytes,
// byte 0 zero ("Invalid Eeprom") and byte 10 not ("Radio not programmed"). false, with the
// problem added, when the image is refused.
bool load_image_bytes(const std::string& path, codeplug_bytes& bytes, problem_list& problems);
// Saves the set of the kind from radio_data with its check character worked out first, with
// the program's safe save (a temporary file, flushed, renamed over the target). An image path
// is refused.
bool save_data_file(const std::string& path, data_kind kind, problem_list& problems);

}  // namespace trvpg
