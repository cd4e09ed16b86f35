// Key codes, the program's one key vocabulary, and the key readers.
#pragma once

#include <array>
#include <cstdint>

#include "screen/messages.hpp"

namespace trvpg {

constexpr key_code key_digit = 0;
constexpr key_code key_letter = 1;
constexpr key_code key_backspace = 2;
constexpr key_code key_tab = 3;
constexpr key_code key_enter = 4;
constexpr key_code key_esc = 5;
constexpr key_code key_space = 6;
constexpr key_code key_pound = 39;
constexpr key_code key_none = 40;
constexpr key_code key_back_tab = 41;
constexpr key_code key_down = 42;
constexpr key_code key_up = 43;
constexpr key_code key_right = 44;
constexpr key_code key_left = 45;
constexpr key_code key_home = 46;
constexpr key_code key_end = 47;
constexpr key_code key_page_down = 48;
constexpr key_code key_page_up = 49;
constexpr key_code key_f1 = 50;
constexpr key_code key_f2 = 51;
constexpr key_code key_f3 = 52;
constexpr key_code key_f4 = 53;
constexpr key_code key_f5 = 54;
constexpr key_code key_f6 = 55;
constexpr key_code key_f7 = 56;
constexpr key_code key_f8 = 57;
constexpr key_code key_f9 = 58;
constexpr key_code key_f10 = 59;
constexpr key_code key_shift_f1 = 60;
constexpr key_code key_shift_f2 = 61;
constexpr key_code key_shift_f3 = 62;
constexpr key_code key_shift_f4 = 63;
constexpr key_code key_shift_f5 = 64;
constexpr key_code key_shift_f6 = 65;
constexpr key_code key_shift_f7 = 66;
constexpr key_code key_shift_f8 = 67;
constexpr key_code key_shift_f9 = 68;
constexpr key_code key_shift_f10 = 69;
constexpr key_code key_insert = 70;
constexpr key_code key_delete = 71;
constexpr key_code key_ctrl_left = 72;
constexpr key_code key_ctrl_right = 73;
constexpr key_code key_ctrl_end = 74;
constexpr key_code key_ctrl_page_down = 75;
constexpr key_code key_ctrl_home = 76;
constexpr key_code key_ctrl_page_up = 77;
constexpr key_code exit_request = 100;

// The value read_raw_key returns when a poll found no key.
constexpr std::int16_t no_key_polled = 999;

// Index = key_code. Entries 2-40 are characters, 41-77 scan codes after a zero byte.
constexpr int key_table_size = 78;
extern const std::array<std::int16_t, key_table_size> key_table;

// Scan codes of the PC keyboard that the program itself names.
constexpr std::uint8_t scan_f1 = 0x3B;
constexpr std::uint8_t scan_f10 = 0x44;

// 1: read_raw_key does not wait for a key. 1: read_key keeps lower-case letters.
extern std::int16_t key_poll_mode;
extern std::int16_t case_preserve;

// The help topic of the screen in control, shown by F1; defined with the help viewer.
extern std::int16_t help_topic;

// The help viewer that F1 runs; returns key_f10 or key_esc. Installed at start-up.
using help_viewer_fn = key_code (*)();
void set_help_viewer(help_viewer_fn viewer);

std::int16_t read_raw_key();
key_code read_key(std::uint8_t& ch);
key_code read_command_key(std::uint8_t& ch);
key_code main_menu_key();
key_code list_key();
key_code select_item_key(int row, int column, const char* text);

}  // namespace trvpg
