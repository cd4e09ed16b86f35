/*
 * Rewrites bytes as printable ASCII through append_escaped, which handles one byte at a time.
 * escaped_text converts a whole text without a limit, while shown_value and quoted_value go
 * through cut_value, which also bounds the length.
 */
#include "platform/text_escape.hpp"

#include <cstdio>

namespace trvpg::platform {

namespace {

void append_escaped(std::string& out, char c, bool quoting) {
    const auto u = static_cast<unsigned char>(c);
    if (quoting && (c == '"' || c == '\\')) {
        out += '\\';
        out += c;
    } else if (u < 0x20 || u >= 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", u);
        out += code;
    } else {
        out += c;
    }
}

// At most message_value_limit characters of the escaped value, an escape kept whole.
std::string cut_value(std::string_view value, bool quoting) {
    std::string out;
    std::string piece;
    for (const char c : value) {
        piece.clear();
        append_escaped(piece, c, quoting);
        // Tested before appending, so no escape is split: after 79 plain characters a
        // six-character escape is dropped whole. Quotes and the suffix come on top of the limit.
        if (out.size() + piece.size() > message_value_limit) {
            return (quoting ? "\"" + out + "\"" : out) + "... (" + std::to_string(value.size()) +
                   " characters)";
        }
        out += piece;
    }
    return quoting ? "\"" + out + "\"" : out;
}

}  // namespace

std::string escaped_text(std::string_view text, bool quoting) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        append_escaped(out, c, quoting);
    return out;
}

std::string shown_value(std::string_view value) {
    return cut_value(value, false);
}

std::string quoted_value(std::string_view value) {
    return cut_value(value, true);
}

}  // namespace trvpg::platform
