// The fields of radio_data as strings, and the numbers in their text, for the codeplug
// routines and the conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trvpg {

// The number in a record's field: the decimal value of the leading digits after white space
// and an optional sign, as a 16-bit number (the codeplug's words); 0 when there are none.
std::int16_t field_number(const std::string& text);
// The same on characters first to first + count - 1 (counted from 1).
std::int16_t field_number(const std::string& text, int first, int count);
// text without the blanks at its end: fixed-width field and screen texts are padded with them.
std::string trimmed(std::string_view text);
// value in decimal with leading zeros to width digits (more when it is larger).
std::string decimal(long value, int width);

std::string personality(int index);
std::string network(int index);
std::string serial(int index);
void put_personality(int index, const std::string& text);

}  // namespace trvpg
