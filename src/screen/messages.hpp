// One-line messages into the numbered areas, and the saved header lines.
#pragma once

#include <cstdint>

namespace trvpg {

// 0 before the main menu exists, 1 while a top-level menu waits for its key, 2 elsewhere.
extern std::int16_t menu_level;
// menu_level and the saved header lines back to their start-up values.
void reset_messages();

void clear_area(int area);
void show_message(const char* text, int area);
void scroll_area_up(int area, int lines);
void scroll_area_down(int area, int lines);
void save_header_lines();
void restore_header_lines();

}  // namespace trvpg
