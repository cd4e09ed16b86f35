/*
 * Turns code page 437 bytes into UTF-8 one at a time, copying printable ASCII and kept bytes and
 * encoding the rest through a lookup table.
 */
#include "platform/code_page.hpp"

#include "platform/terminal_tables.hpp"

namespace trvpg::platform {

namespace {

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes 0xC3 0xA9: its top bits, 3, go into the lead byte and its low six, 0x29,
        // into the next.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The code page's characters all lie below U+10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes, std::string_view kept) {
    std::string out;
    // Only a starting size, as one encoded byte can take up to three.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 0x20 && b < 0x7F) || kept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            append_utf8(out, cp437_unicode[b]);
        }
    }
    return out;
}

}  // namespace trvpg::platform
