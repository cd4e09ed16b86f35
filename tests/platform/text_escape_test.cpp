#include "platform/text_escape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace trvpg {
namespace {

using platform::message_value_limit;

// What a message quotes of a value: printable ASCII only, every other byte as its code, and at
// most message_value_limit characters before a note of the value's length.
TEST(text_escape_test, values_have_no_control_bytes_and_are_cut_with_their_length) {
    const std::string a80(80, 'a');
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"C:\\RADIO my file", "C:\\RADIO my file"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\t\r\n\x1B\x7F\x80\xFF", "\\u0009\\u000D\\u000A\\u001B\\u007F\\u0080\\u00FF"},
        {a80, a80},
        {a80 + "b", a80 + "... (81 characters)"},
        // An escape is never cut in two.
        {std::string(75, 'a') + "\x01" + "bbb", std::string(75, 'a') + "... (79 characters)"},
        {std::string(74, 'a') + "\x01", std::string(74, 'a') + "\\u0001"},
        {std::string(200, '\x01'),
         [] {
             std::string s;
             for (int i = 0; i < 13; ++i)
                 s += "\\u0001";
             return s + "... (200 characters)";
         }()},
    };
    for (const auto& c : cases) {
        const std::string shown = platform::shown_value(c.text);
        EXPECT_EQ(shown, c.shown) << c.shown;
        for (const char ch : shown)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << c.shown;
    }
}

TEST(text_escape_test, quoting_escapes_the_quote_and_the_backslash_as_toml_does) {
    EXPECT_EQ(platform::quoted_value("VAN \"12\"\\\x1B"), "\"VAN \\\"12\\\"\\\\\\u001B\"");
    EXPECT_EQ(platform::escaped_text("a\x1B[2J", false), "a\\u001B[2J");
    EXPECT_EQ(platform::escaped_text("a\"b", true), "a\\\"b");
}

}  // namespace
}  // namespace trvpg
