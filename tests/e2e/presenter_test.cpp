// The terminal presenter on its own: a child draws into video memory and presents, one step
// per key; the screen it produces is read back through the emulator.
#include <gtest/gtest.h>

#include <cstdint>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"
#include "platform/console.hpp"
#include "platform/terminal.hpp"
#include "platform/video.hpp"

namespace trvpg::e2e {
namespace {

void put(int row, int col, std::uint8_t attr, std::uint8_t ch) {
    platform::video_set_cursor(row, col);
    platform::video_write_cell({attr, ch}, 1);
}

void wait_key() {
    while (platform::console_wait_byte() < 0) {
    }
}

// Step 1: characters and attributes, cursor at row 10 column 5; step 2: cursor hidden;
// step 3: one cell changed; then it waits.
int draw_steps() {
    platform::install_terminal_restore_handlers();
    if (!platform::terminal_start()) return 2;
    platform::video_reset();
    const std::uint8_t chars[] = {0xDA, 0xC4, 0xBF, 0x9C, 0xB3, 0xDB, 0xE1, 0x01, 'A', 0x00};
    for (int i = 0; i < static_cast<int>(sizeof chars); ++i)
        put(0, i, 0x07, chars[i]);
    const std::uint8_t attrs[] = {0x02, 0x20, 0x1E, 0x4F, 0x70, 0x07, 0x0F};
    for (int i = 0; i < static_cast<int>(sizeof attrs); ++i)
        put(1, i, attrs[i], 'x');
    put(24, 79, 0x20, 'E');  // the bottom right corner
    platform::video_set_cursor(10, 5);
    platform::video_set_cursor_shape(5, 7);
    wait_key();
    platform::video_set_cursor_shape(platform::cursor_hidden_start | 5, 7);
    wait_key();
    put(20, 20, 0x02, 'Z');
    for (;;)
        wait_key();
}

TEST(Presenter, CharactersAttributesAndCursor) {
    const struct {
        const char* term;
        // fg, bg, bold of the attributes 0x1E and 0x4F: bright colours, or bold on eight
        int yellow, white;
        bool bold;
    } cases[] = {
        {"xterm", 3, 7, true},
        {"xterm-256color", 11, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        session_options o;
        o.term = c.term;
        terminal_session s(o, draw_steps);
        ASSERT_TRUE(s.wait_for_text(0, 8, "A")) << s.screen_text();
        EXPECT_EQ(s.text_at(0, 0, 10), "┌─┐£│█ß☺A ");
        const struct {
            int col, fg, bg;
            bool bold;
        } cells[] = {
            {0, 2, 0, false}, {1, 0, 2, false}, {2, c.yellow, 4, c.bold}, {3, c.white, 1, c.bold},
            {4, 0, 7, false}, {5, 7, 0, false}, {6, c.white, 0, c.bold},
        };
        for (const auto& e : cells) {
            const screen_cell got = s.cell(1, e.col);
            EXPECT_EQ(got.text, "x") << e.col;
            EXPECT_EQ(got.fg, e.fg) << e.col;
            EXPECT_EQ(got.bg, e.bg) << e.col;
            EXPECT_EQ(got.bold, e.bold) << e.col;
            EXPECT_FALSE(got.reverse) << e.col;
        }
        EXPECT_EQ(s.text_at(24, 79, 1), "E");
        EXPECT_EQ(s.cell(24, 79).bg, 2);
        EXPECT_TRUE(s.cursor_visible());
        EXPECT_EQ(s.cursor().row, 10);
        EXPECT_EQ(s.cursor().col, 5);

        s.send(" ");
        EXPECT_TRUE(s.wait_until([&] { return !s.cursor_visible(); }));

        const std::size_t before = s.output().size();
        s.send(" ");
        ASSERT_TRUE(s.wait_for_text(20, 20, "Z"));
        EXPECT_LT(s.output().size() - before, 80u) << "more than the changed cell was sent";
    }
}

}  // namespace
}  // namespace trvpg::e2e
