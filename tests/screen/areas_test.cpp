/*
 * Checks the screen layer on the fixture's display: which attributes and cursor shape screen_init
 * picks, how blanking, filling and scrolling treat cells, and whether help can borrow parts of the
 * screen and give them back. A test sets up the display, calls a few drawing routines, then reads
 * cells, attributes and cursor back. The attribute and cursor globals are shared state that
 * screen_init fills in, so display settings have to be in place before that call.
 */
#include "screen/areas.hpp"

#include <gtest/gtest.h>

#include "screen/text.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::char_at;
using testing::row_text;

class areas_test : public testing::screen_test {};

TEST_F(areas_test, attributes_and_cursor_follow_the_display) {
    struct {
        bool mono;
        std::uint8_t normal, highlight, cursor_start, cursor_end;
    } const cases[] = {{true, 0x07, 0x70, 10, 12}, {false, 0x02, 0x20, 5, 7}};
    for (const auto& c : cases) {
        // The display type must be set before screen_init, which derives attributes and cursor
        // shape from it; set afterwards, the globals would still describe the previous case.
        display.mono = c.mono;
        screen_init();
        EXPECT_EQ(display_is_colour, c.mono ? 0 : 1);
        EXPECT_EQ(attr_normal, c.normal);
        EXPECT_EQ(attr_highlight, c.highlight);
        EXPECT_EQ(cursor_wanted, 0);
        EXPECT_EQ(platform::video().cursor_start, platform::cursor_hidden_start);
        show_cursor();
        EXPECT_EQ(platform::video().cursor_start, c.cursor_start);
        EXPECT_EQ(platform::video().cursor_end, c.cursor_end);
        hide_cursor();
    }
}

TEST_F(areas_test, screen_restore_gives_back_the_shape_found_at_start_and_blanks) {
    // Has to precede screen_init, because the shape found there is the one screen_restore puts
    // back.
    platform::video_set_cursor_shape(3, 9);
    screen_init();
    write_text_normal(10, 10, "text");
    screen_restore();
    EXPECT_EQ(platform::video().cursor_start, 3);
    EXPECT_EQ(platform::video().cursor_end, 9);
    EXPECT_EQ(row_text(10, 10, 13), "    ");
    EXPECT_EQ(attr_at(10, 10), 0x07);
}

TEST_F(areas_test, clear_screen_blanks_in_07_and_homes_the_cursor) {
    screen_init();
    write_text(24, 70, "corner", text_highlight);
    set_cursor(12, 34);
    clear_screen();
    int row = -1;
    int col = -1;
    get_cursor(row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row_text(24, 70, 75), "      ");
    EXPECT_EQ(attr_at(24, 70), 0x07);
}

TEST_F(areas_test, put_cell_repeats_without_moving_the_cursor) {
    set_cursor(3, 78);
    // Four cells from column 78 fill columns 78 and 79 of row 3, then run on into columns 0 and 1
    // of row 4.
    put_cell(4, {0x20, 'x'});
    EXPECT_EQ(row_text(3, 78, 79), "xx");
    EXPECT_EQ(row_text(4, 0, 2), "xx ");
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 78);
    cell c{};
    read_cell(c);
    EXPECT_EQ(c, (cell{0x20, 'x'}));
}

TEST_F(areas_test, scrolling_fills_new_lines_with_blanks_in_07) {
    screen_init();
    for (int r = 5; r <= 8; ++r)
        write_text_normal(r, 0, std::string(1, char('A' + r - 5)).c_str());
    scroll_rect_up({5, 0, 8, 79}, 1);
    EXPECT_EQ(row_text(5, 0, 0) + row_text(6, 0, 0) + row_text(7, 0, 0) + row_text(8, 0, 0),
              "BCD ");
    EXPECT_EQ(attr_at(8, 0), 0x07);
    // Two lines down from B, C, D, blank: B and C land in rows 7 and 8, and D is lost.
    scroll_rect_down({5, 0, 8, 79}, 2);
    EXPECT_EQ(row_text(5, 0, 0) + row_text(6, 0, 0) + row_text(7, 0, 0) + row_text(8, 0, 0),
              "  BC");
    // A count of 0 blanks the rectangle instead of leaving it alone: row 7 held B until here.
    scroll_rect_up({5, 0, 8, 79}, 0);
    EXPECT_EQ(row_text(7, 0, 0), " ");
}

TEST_F(areas_test, help_areas_round_trip_and_are_blank_in_the_corner_attribute_meanwhile) {
    screen_init();
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            set_cursor(r, c);
            // The attribute encodes the row and the character the column, so a cell restored to
            // the wrong place shows. Columns stop at 79, so c % 90 never wraps and the characters
            // run from '!' to 'p', never a blank.
            put_cell(1,
                     {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>('!' + c % 90)});
        }
    }
    const platform::video_state before = platform::video();
    set_cursor(17, 23);
    help_save_buffer buffer{};
    save_help_areas(buffer);
    EXPECT_EQ(buffer.cursor_row, 17);
    EXPECT_EQ(buffer.cursor_col, 23);
    // Area 3 starts the buffer, attribute first.
    EXPECT_EQ(buffer.cells[0], 3);
    // The attribute 3 above means row 2 and '!' means column 0, so area 3 is saved from its top
    // left cell.
    EXPECT_EQ(buffer.cells[1], '!');
    const std::uint8_t corner = before.cells[0][0].attr;
    for (int area : {3, 7, 10, 15, 16}) {
        const rect& r = screen_area[static_cast<std::size_t>(area)];
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                ASSERT_EQ(platform::video().cells[y][x], (cell{corner, ' '})) << y << "," << x;
            }
        }
    }
    // Outside the five areas nothing changed: the maker line, the frame column, row 21.
    EXPECT_EQ(platform::video().cells[0][5], before.cells[0][5]);
    EXPECT_EQ(platform::video().cells[2][40], before.cells[2][40]);
    EXPECT_EQ(platform::video().cells[21][7], before.cells[21][7]);
    EXPECT_EQ(platform::video().cells[23][77], before.cells[23][77]);
    // Moves the cursor away, so that 17, 23 at the end can only come from the buffer.
    set_cursor(0, 0);
    restore_help_areas(buffer);
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(platform::video().cells[r][c], before.cells[r][c]);
    }
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row, 17);
    EXPECT_EQ(col, 23);
}

TEST_F(areas_test, lines_and_pointer) {
    screen_init();
    draw_vertical_line(6, 6, 12);
    EXPECT_EQ(char_at(6, 12), 0xB3);
    EXPECT_EQ(char_at(5, 12), ' ');
    EXPECT_EQ(char_at(7, 12), ' ');
    EXPECT_EQ(attr_at(6, 12), attr_normal);
    draw_horizontal_line(21);
    EXPECT_EQ(row_text(21), std::string(80, '\xC4'));
    draw_pointer(9, 2);
    EXPECT_EQ(row_text(9, 2, 3), "->");
    move_pointer(9, 2, 10, 2);
    EXPECT_EQ(row_text(9, 2, 3), "  ");
    EXPECT_EQ(row_text(10, 2, 3), "->");
}

}  // namespace
}  // namespace trvpg
