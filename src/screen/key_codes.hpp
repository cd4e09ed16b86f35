// key_code: the program's one key vocabulary, a small number per key. Nothing else of the
// screen toolkit is needed to name a key.
#pragma once

#include <cstdint>

namespace trvpg {

using key_code = std::int16_t;

constexpr key_code key_digit = 0;
constexpr key_code key_letter = 1;
constexpr key_code key_backspace = 2;
constexpr key_code key_tab = 3;
constexpr key_code key_enter = 4;
constexpr key_code key_esc = 5;
constexpr key_code key_space = 6;
// The printable characters that are neither letters nor digits, ! to ~ in code order.
constexpr key_code key_first_symbol = 7;
constexpr key_code key_last_symbol = 38;
// '+' and '-', among the symbols before the digits.
constexpr key_code key_plus = key_first_symbol + ('+' - '!');
constexpr key_code key_minus = key_first_symbol + ('-' - '!');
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

}  // namespace trvpg
