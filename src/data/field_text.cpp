/*
 * Turns fixed-width fields into strings and numbers and back. Number parsing stops at the first
 * character that is not a digit and wraps at 16 bits instead of failing. The field wrappers only
 * choose the set and return the full width, padding included.
 */
#include "data/field_text.hpp"

#include <cstdio>

#include "data/radio_data.hpp"

namespace trvpg {

std::int16_t field_number(const std::string& text) {
    std::size_t i = 0;
    // As the standard text-to-integer conversion: leading white space is skipped.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Masking at each digit keeps the sum far below 32-bit overflow: "70000" gives 70000 -
        // 65536 = 4464.
        value = (value * 10 + static_cast<std::uint32_t>(text[i] - '0')) & 0xFFFF;
    }
    if (negative) value = (0x10000 - value) & 0xFFFF;
    // Values above 32767 come out negative, so "40000" gives -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int16_t field_number(const std::string& text, int first, int count) {
    const auto from = static_cast<std::size_t>(first - 1);
    // Without this check substr would throw when the start lies beyond the end.
    if (from >= text.size()) return 0;
    return field_number(text.substr(from, static_cast<std::size_t>(count)));
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::string decimal(long value, int width) {
    char buffer[32];
    // A minus sign counts towards width: -5 at width 3 gives "-05".
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
    return buffer;
}

std::string personality(int index) {
    return radio_field(index, personality_set);
}
std::string network(int index) {
    return network_field(index);
}
std::string serial(int index) {
    return radio_field(index, serial_set);
}

void put_personality(int index, const std::string& text) {
    put_radio_field(index, personality_set, text.c_str());
}

}  // namespace trvpg
