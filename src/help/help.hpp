// Context help: the topic of the screen in control, the help directory and the viewer.
#pragma once

#include <cstdint>

#include "screen/keys.hpp"

namespace trvpg {

constexpr int help_directory_max = 64;
extern char help_directory[help_directory_max + 1];

// Returns 1 and stores the path, or 0 after "Help text path name too long" when it is longer
// than help_directory_max, keeping the old value.
int set_help_directory(const char* path);

// 1 when the directory (empty: the current one) holds at least one help file, else 0.
int help_texts_present(const char* directory);

// No help directory and nothing saved from under the viewer, as at start-up.
void reset_help();

// Runs the viewer for help_topic; key_f10 when help was left normally, key_esc when the user
// confirmed a return to the main menu from inside help.
key_code show_help();

}  // namespace trvpg
