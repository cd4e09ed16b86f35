// One-line messages into the numbered areas, and the shared Esc confirmation.
#pragma once

#include <cstdint>

#include "screen/key_codes.hpp"

namespace trvpg {

// 0 before the main menu exists, 1 while a top-level menu waits for its key, 2 elsewhere.
extern std::int16_t menu_level;
// 1 while the help viewer is on the screen.
extern std::int16_t help_active;
// menu_level, help_active and the saved header lines back to their start-up values.
void reset_messages();

void clear_area(int area);
void show_message(const char* text, int area);
void scroll_area_up(int area, int lines);
void scroll_area_down(int area, int lines);
void save_header_lines();
void restore_header_lines();

// Asks whether Esc means a return to the main menu. Returns 1 if the Esc stands, 0 if it is
// withdrawn; at a top-level menu outside help the key becomes exit_request unasked.
int confirm_return(key_code& key);

}  // namespace trvpg
