// The terminal: presents video memory on the user's terminal through ncursesw and turns the
// terminal's keys into the DOS key stream. Also restores the terminal on every way out.
#pragma once

#include "platform/console.hpp"
#include "platform/video.hpp"

namespace trvpg::platform {

// Columns of the controlling terminal, measured without touching the screen: its real width
// below 80, else 80; 0 when standard output is no terminal.
int terminal_measure_columns();

// Installs the handlers that restore the terminal on SIGTERM, SIGHUP and crashes, and makes
// SIGINT and SIGQUIT harmless. Called before terminal_start.
void install_terminal_restore_handlers();

// Starts ncurses in raw mode and selects the terminal as display and console. False when the
// terminal cannot be started.
bool terminal_start();

// Leaves ncurses and puts the terminal back as it was found. Safe to call more than once.
void terminal_stop();

}  // namespace trvpg::platform
