// The terminal: presents video memory on the user's terminal through ncursesw and turns the
// terminal's keys into the DOS key stream. Also restores the terminal on every way out.
#pragma once

#include "platform/console.hpp"
#include "platform/video.hpp"

namespace trvpg::platform {

// Columns of the controlling terminal, measured without touching the screen: its real width
// below 80, else 80; 0 when standard output is no terminal.
int terminal_measure_columns();

// False when the terminal type has no cursor addressing (TERM=dumb and the like), so that the
// screen cannot be shown; looked up without touching the terminal.
bool terminal_can_place_cursor();

// Installs the handlers of every signal that would end the program (platform/ending_signals):
// those that end it and crashes restore the terminal first; SIGINT and SIGQUIT are made
// harmless, and SIGPIPE and SIGXFSZ ignored so that a write to a closed pipe or past the file
// size limit fails instead of ending the program. Called before terminal_start.
void install_terminal_restore_handlers();

// Starts ncurses in raw mode and selects the terminal as display and console. False when the
// terminal cannot be started.
bool terminal_start();

// Leaves ncurses and puts the terminal back as it was found. Safe to call more than once.
void terminal_stop();

}  // namespace trvpg::platform
