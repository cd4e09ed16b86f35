// The terminal presenter: on its own, a child drawing into video memory and presenting one
// step per key, and under the real program's personality form; the screen it produces is
// read back through the emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/field_text.hpp"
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

// A list of numbered lines as a form shows them: the label in the normal attribute, the
// value highlighted, on rows 6-19; fixed lines above and below that must never move.
std::string list_label(int n) {
    return "Item " + std::to_string(n) + " of the list";
}
std::string list_value(int n) {
    return "V" + std::to_string(n * 37 % 1000);
}
constexpr int list_top = 6;
constexpr int list_bottom = 19;
constexpr int value_col = 60;

void write_text(int row, int col, std::uint8_t attr, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        put(row, col + static_cast<int>(i), attr, static_cast<std::uint8_t>(text[i]));
}

void draw_list_line(int row, int n) {
    platform::video_set_cursor(row, 0);
    platform::video_write_cell({0x02, ' '}, platform::video_cols);
    write_text(row, 2, 0x02, list_label(n));
    write_text(row, value_col, 0x20, list_value(n));
}

// Step 1: lines 1-14 on the list rows; step 2: Down past the bottom, one line scrolled up
// and line 15 drawn; step 3: two lines scrolled down, leaving two blank rows in the fill;
// step 4: the rows 10-19 scrolled up by three and the left half of the list (not a full
// width, so no terminal scroll) by one, in one presentation. Then it waits.
int scroll_steps() {
    platform::install_terminal_restore_handlers();
    if (!platform::terminal_start()) return 2;
    platform::video_reset();
    write_text(5, 0, 0x02, "Fixed line above");
    write_text(20, 0, 0x20, "Fixed line below");
    for (int n = 1; n <= 14; ++n)
        draw_list_line(list_top + n - 1, n);
    wait_key();
    platform::video_scroll_up({list_top, 0, list_bottom, 79}, 1, platform::attr_blank);
    draw_list_line(list_bottom, 15);
    wait_key();
    platform::video_scroll_down({list_top, 0, list_bottom, 79}, 2, platform::attr_blank);
    wait_key();
    platform::video_scroll_up({10, 0, list_bottom, 79}, 3, platform::attr_blank);
    platform::video_scroll_up({list_top, 0, list_bottom, 39}, 1, platform::attr_blank);
    for (;;)
        wait_key();
}

// The list as it should show after each step: the line number on each list row, 0 blank.
struct list_rows {
    int line[list_bottom - list_top + 1];
};

TEST(Presenter, ScrolledRowsShowTheSameAndCostAboutTheLinesThatCameIn) {
    const list_rows after_step[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    // Blank lines in the fill's colours with and without back-colour erase (screen has none),
    // and a larger terminal, whose scrolling region would span more than the screen.
    const struct {
        const char* term;
        int rows, cols;
    } terminals[] = {
        {"xterm-256color", 25, 80},
        {"screen-256color", 25, 80},
        {"linux", 25, 80},
        {"xterm-256color", 30, 100},
    };
    for (const auto& t : terminals) {
        SCOPED_TRACE(std::string(t.term) + " " + std::to_string(t.cols) + "x" +
                     std::to_string(t.rows));
        session_options o;
        o.term = t.term;
        o.rows = t.rows;
        o.cols = t.cols;
        terminal_session s(o, scroll_steps);
        ASSERT_TRUE(s.wait_for_text(list_bottom, 2, list_label(14))) << s.screen_text();
        auto expect_list = [&](const list_rows& want) {
            for (int i = 0; i <= list_bottom - list_top; ++i) {
                const int row = list_top + i;
                const int n = want.line[i];
                const std::string label = n ? list_label(n) : "";
                const std::string value = n ? list_value(n) : "";
                EXPECT_EQ(s.text_at(row, 0, 80),
                          blanks(2) + label +
                              blanks(value_col - 2 - static_cast<int>(label.size())) + value +
                              blanks(80 - value_col - static_cast<int>(value.size())))
                    << "row " << row;
                const int fg = n ? green : 7;
                EXPECT_EQ(s.cell(row, 1).fg, fg) << "row " << row;
                EXPECT_EQ(s.cell(row, 1).bg, black) << "row " << row;
                EXPECT_EQ(s.cell(row, value_col).bg, n ? green : black) << "row " << row;
                EXPECT_EQ(s.cell(row, 79).bg, black) << "row " << row;
            }
            EXPECT_EQ(s.text_at(5, 0, 16), "Fixed line above");
            EXPECT_EQ(s.text_at(20, 0, 16), "Fixed line below");
            EXPECT_EQ(s.cell(20, 0).bg, green);
            if (t.cols > 80) {
                EXPECT_EQ(s.text_at(list_top, 80, t.cols - 80), blanks(t.cols - 80));
            }
            if (t.rows > 25) {
                EXPECT_EQ(s.row_text(25), blanks(t.cols));
            }
        };
        expect_list(after_step[0]);

        std::size_t before = s.output().size();
        s.send(" ");
        ASSERT_TRUE(s.wait_for_text(list_bottom, 2, list_label(15))) << s.screen_text();
        const std::size_t one_line = s.output().size() - before;
        // Sending the 14 rows again would take at least 14 times 80 bytes; without
        // back-colour erase the line that came in is sent as spaces in full.
        constexpr std::size_t line = platform::video_cols;
        EXPECT_LT(one_line, 4 * line) << "more than the line that came in was sent";
        expect_list(after_step[1]);

        before = s.output().size();
        s.send(" ");
        ASSERT_TRUE(s.wait_for_text(list_top + 2, 2, list_label(2))) << s.screen_text();
        EXPECT_LT(s.output().size() - before, 3 * line) << "lines that only moved were sent again";
        expect_list(after_step[2]);

        // Rows 10-19 up by three, then the left half of rows 6-19 up by one.
        s.send(" ");
        ASSERT_TRUE(s.wait_for_text(list_top + 1, 2, list_label(2))) << s.screen_text();
        const int left_line[] = {0, 2, 3, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0, 0};
        const int right_line[] = {0, 0, 2, 3, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0};
        for (int i = 0; i <= list_bottom - list_top; ++i) {
            const int row = list_top + i;
            const std::string label = left_line[i] ? list_label(left_line[i]) : "";
            const std::string value = right_line[i] ? list_value(right_line[i]) : "";
            EXPECT_EQ(s.text_at(row, 2, 38), label + blanks(38 - static_cast<int>(label.size())))
                << "row " << row;
            EXPECT_EQ(s.text_at(row, value_col, 20),
                      value + blanks(20 - static_cast<int>(value.size())))
                << "row " << row;
            EXPECT_EQ(s.cell(row, 1).fg, left_line[i] ? green : 7) << "row " << row;
            EXPECT_EQ(s.cell(row, value_col).bg, right_line[i] ? green : black) << "row " << row;
        }
        EXPECT_EQ(s.text_at(20, 0, 16), "Fixed line below");
    }
}

// Everything the terminal shows: per row its text, then each cell's colours and modes, and
// last the cursor (where a hidden cursor rests is not seen).
std::vector<std::string> screen_image(const terminal_session& s) {
    std::vector<std::string> image;
    for (int row = 0; row < s.options().rows; ++row) {
        std::string looks;
        for (int col = 0; col < s.options().cols; ++col) {
            const screen_cell c = s.cell(row, col);
            looks += ' ';
            looks += std::to_string(c.fg);
            looks += '/';
            looks += std::to_string(c.bg);
            if (c.reverse) looks += 'r';
            if (c.bold) looks += 'b';
        }
        image.push_back(s.row_text(row) + " |" + looks);
    }
    image.push_back(s.cursor_visible() ? "cursor at " + std::to_string(s.cursor().row) + "," +
                                             std::to_string(s.cursor().col)
                                       : "cursor hidden");
    return image;
}

// The screen as the program shows it now, and as it shows it when it sends the whole screen
// again (the terminal one column wider and back).
std::pair<std::vector<std::string>, std::vector<std::string>> shown_and_repainted(
    terminal_session& s) {
    s.settle();
    std::pair<std::vector<std::string>, std::vector<std::string>> images;
    images.first = screen_image(s);
    const int rows = s.options().rows;
    const int cols = s.options().cols;
    std::size_t before = s.output().size();
    s.resize(rows, cols + 1);
    s.wait_until([&] { return s.output().size() > before; });
    before = s.output().size();
    s.resize(rows, cols);
    s.wait_until([&] { return s.output().size() > before; });
    images.second = screen_image(s);
    return images;
}

// The label of the item that the form's pointer ("->" in columns 1-2) marks, and its row.
std::pair<int, std::string> pointed_item(const terminal_session& s) {
    for (int row = 6; row <= 19; ++row) {
        if (s.text_at(row, 1, 2) != "->") continue;
        return {row, trimmed(s.text_at(row, 4, 37))};
    }
    return {0, ""};
}

TEST(Presenter, AFormScrolledByLinesShowsWhatAFullRepaintShows) {
    const struct {
        const char* term;
        int rows, cols;
    } terminals[] = {
        {"xterm-256color", 25, 80},
        {"screen-256color", 25, 80},
        {"xterm-256color", 30, 100},
    };
    for (const auto& t : terminals) {
        SCOPED_TRACE(std::string(t.term) + " " + std::to_string(t.cols) + "x" +
                     std::to_string(t.rows));
        session_options o;
        o.term = t.term;
        o.rows = t.rows;
        o.cols = t.cols;
        terminal_session s(o);
        ASSERT_TRUE(reach_main_menu(s));
        s.send_key("kf4");
        ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();
        s.send_key("kf3");
        ASSERT_TRUE(s.wait_for_text(3, 0, "Entry and Edit of Personality")) << s.screen_text();

        // Item 8 is the bottom of the first page; each Down from there scrolls the list up.
        const struct {
            const char* keys;
            int times;
            int row;
            const char* label;
        } moves[] = {
            {"kcud1", 7, 19, "Control Category"},
            {"kcud1", 1, 19, "Individual Address"},
            {"kcud1", 3, 19, "Group Addresses"},
            // Up from the top of the page scrolls the list down.
            {"kcuu1", 11, 6, "National Network Number"},
        };
        for (const auto& m : moves) {
            SCOPED_TRACE(m.label);
            for (int i = 0; i < m.times; ++i)
                s.send_key(m.keys);
            const std::pair<int, std::string> want{m.row, m.label};
            ASSERT_TRUE(s.wait_until([&] { return pointed_item(s) == want; })) << s.screen_text();
            const auto [shown, repainted] = shown_and_repainted(s);
            ASSERT_EQ(shown.size(), repainted.size());
            for (std::size_t row = 0; row < shown.size(); ++row)
                EXPECT_EQ(shown[row], repainted[row]) << "row " << row;
        }
    }
}

}  // namespace
}  // namespace trvpg::e2e
