// Start-up: the machine checks, the break trap, the title screen and the whole run of the
// program from the title screen to the confirmed exit.
#pragma once

namespace trvpg {

// Returns 1 when the screen and the DOS version are acceptable, else prints the reason on
// standard output and returns 0.
int check_environment();

// The Ctrl-Break / Ctrl-C handler: 0 tells the system to carry on with the program.
int break_handler();

// Makes Ctrl-C harmless for the whole run; false when the trap could not be set.
bool install_break_trap();

void show_title_screen();

// The program proper on the selected display and console, from screen_init to
// screen_restore. Returns the exit status.
int run_session();

constexpr const char* program_version = "R02.00.00";
constexpr const char* program_date = "24 Sep 92";

}  // namespace trvpg
