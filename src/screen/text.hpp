// Text output by row and column, and the character sets of the line editor's fields.
#pragma once

#include <array>
#include <cstdint>

namespace trvpg {

// Which typed characters a field accepts: word 0 the mode (1 = only the listed, 0 = all but
// the listed), then entries up to a 0 word: -1 any letter, -2 any digit, -3 any character,
// 999 no character (underscore display), else that character code.
constexpr std::int16_t char_mode_only = 1;
constexpr std::int16_t char_mode_except = 0;
constexpr std::int16_t char_any_letter = -1;
constexpr std::int16_t char_any_digit = -2;
constexpr std::int16_t char_any = -3;
constexpr std::int16_t char_underscore_mode = 999;

constexpr int char_list_words = 20;
using char_list = std::array<std::int16_t, char_list_words>;

void chars_any(char_list& list);
void chars_any_underscore(char_list& list);
void chars_alnum(char_list& list);
void chars_alnum_dot(char_list& list);
void chars_alnum_space(char_list& list);
void chars_alpha_space(char_list& list);
void chars_digit_space(char_list& list);
void chars_digit_space_dot(char_list& list);
void chars_dial(char_list& list);
void chars_a_to_d_space(char_list& list);
void chars_afz(char_list& list);
void chars_one_five(char_list& list);
void chars_yes_no(char_list& list);
void chars_file_name(char_list& list);

void put_char_attr(std::uint8_t ch, std::int16_t mode);
void put_char(std::uint8_t ch, std::int16_t mode);
void highlight_span(int row, int first_column, int last_column);
void unhighlight_span(int row, int first_column, int last_column);
void write_text_attr(int row, int column, const char* text, std::int16_t mode);
void write_text(int row, int column, const char* text, std::int16_t mode);
void write_text_normal(int row, int column, const char* text);

int char_allowed(std::uint8_t ch, const char_list& list);

}  // namespace trvpg
