// trvpg-tool: radio and network data files from the command line, as text, checked, compared
// and listed with the labels, rules and checks of the forms. It never draws a screen: what the
// reused routines show goes to video memory on the memory display, which nobody presents.
#pragma once

#include <string>
#include <vector>

#include "fleet/data_text.hpp"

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

// Saves the set of the kind from radio_data with its check character worked out first, with
// the program's safe save (a temporary file, flushed, renamed over the target).
bool save_data_file(const std::string& path, data_kind kind, problem_list& problems);

}  // namespace trvpg
