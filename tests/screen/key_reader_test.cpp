#include "screen/key_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/areas.hpp"
#include "screen/text.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::row_text;

class key_reader_test : public testing::screen_test {};

// The bottom reader answers a key without a code with key_unknown, one per key, and leaves
// the screen alone: refusing it is the business of the readers above.
TEST_F(key_reader_test, keys_without_a_code_come_back_as_unknown_and_draw_nothing) {
    const struct {
        int first;
        int scan;  // -1: a single byte
        key_code code;
        std::uint8_t ch;
    } cases[] = {
        {0, 0x85, key_unknown, 0x85},  // F11
        {0, 0x2D, key_unknown, 0x2D},  // Alt-X
        {1, -1, key_unknown, 1},       // Ctrl-A
        {127, -1, key_unknown, 127},  {'q', -1, key_letter, 'Q'},
        {'7', -1, key_digit, '7'},    {0, 0x4B, key_left, 0x4B},
    };
    write_text_normal(2, 42, "before");
    for (const auto& c : cases) {
        keys.push(c.first);
        if (c.scan >= 0) keys.push(c.scan);
        std::uint8_t ch = 0;
        EXPECT_EQ(next_coded_key(ch), c.code) << c.first << " " << c.scan;
        EXPECT_EQ(ch, c.ch) << c.first << " " << c.scan;
    }
    EXPECT_EQ(display.bells, 0);
    EXPECT_EQ(row_text(2, 42, 47), "before");
}

}  // namespace
}  // namespace trvpg
