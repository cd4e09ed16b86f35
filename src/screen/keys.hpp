// The key readers that screens use: a key with its code (refusing keys without one), the
// global meanings of F1 and Esc, the Esc confirmation, and the key filters of menus and lists.
#pragma once

#include <cstdint>

#include "screen/key_codes.hpp"
#include "screen/key_reader.hpp"

namespace trvpg {

// The help topic of the screen in control: whatever screen takes over sets it, and the help
// viewer that F1 runs shows it. Kept with the key reader, which every screen reaches.
extern std::int16_t help_topic;

// The help viewer that F1 runs; returns key_f10 or key_esc. Installed at start-up.
using help_viewer_fn = key_code (*)();
void set_help_viewer(help_viewer_fn viewer);
// Both key modes off, no help topic and no help viewer, as at start-up.
void reset_keys();

// "Invalid key" in the error area, with its beep: the answer to a key without a meaning.
void show_invalid_key();
key_code read_key(std::uint8_t& ch);
// Asks whether Esc means a return to the main menu. Returns 1 if the Esc stands, 0 if it is
// withdrawn; at a top-level menu outside help the key becomes exit_request unasked.
int confirm_return(key_code& key);
key_code read_command_key(std::uint8_t& ch);
key_code main_menu_key();
key_code list_key();
key_code select_item_key(int row, int column, const char* text);

}  // namespace trvpg
