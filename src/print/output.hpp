// The output layer of the listings: every listed character goes to the screen at the cursor
// or to the printer, and the first printer failure of a job drops the rest of it.
#pragma once

#include <cstdint>

namespace trvpg {

constexpr std::int16_t output_printer = 0;
constexpr std::int16_t output_screen = 1;

// Where the current listing goes: output_screen or output_printer.
extern std::int16_t output_mode;
// 1 after the first failure of the printer in this job; nothing more is written then.
extern std::int16_t output_error;

// A list of lines: texts up to the first empty one.
using text_lines = const char* const*;

void set_output_mode(int mode);
// Printer mode only, and only while output_error is 0; a failure sets output_error.
void open_printer();
void flush_printer();
// Closes the printer if this job opened it; a failure sets output_error.
void close_printer();

void out_char(char c);
void out_text(const char* text);
void out_spaces(int n);
// 0: line feed, 1: form feed, anything else "?".
void out_control(int k);
void out_text_after(int n, const char* text);
// n spaces and the text; nothing at all for an empty text.
void out_text_if(const char* text, int n);
void out_bar_after(int n);
// The text centred in width positions; with bar 1 the last of them is a "|".
void out_centered(int width, const char* text, int bar);
// indent spaces, then width underscores.
void out_rule(int indent, int width);
// "HH:MM:SS  DD MON YYYY" from the DOS clock.
void out_date_time();
// A form feed, then each line and a line feed; the first line is followed by the date.
void out_heading(text_lines lines);
void out_lines(text_lines lines, int indent);

// The output globals back to their start-up values.
void reset_output();

}  // namespace trvpg
