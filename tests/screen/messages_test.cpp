/*
 * Covers the message areas of the screen and the yes/no question built on them. show_message finds
 * row, column, attribute and bell by area number, replaces what the area held and leaves the
 * cursor where it was. confirm_return, when menu_level and help_active call for asking, draws its
 * question over the header, reads a key, and then restores the old cells on no or blanks them on
 * yes. The fixture runs screen_init first because the expected attributes are set there.
 */
#include "screen/messages.hpp"

#include <gtest/gtest.h>

#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/text.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

class messages_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
    }
};

TEST_F(messages_test, each_area_has_its_row_column_attribute_and_bell) {
    struct {
        int area, row, column;
        bool highlight, bell;
    } const cases[] = {
        {1, 0, 0, false, false},   {2, 1, 0, false, false},  {3, 2, 0, false, false},
        {5, 3, 0, false, false},   {6, 0, 42, false, false}, {7, 0, 42, false, false},
        {8, 0, 42, false, false},  {9, 1, 42, false, false}, {10, 2, 42, true, true},
        {11, 2, 42, true, true},   {12, 3, 42, true, false}, {13, 2, 42, false, false},
        {14, 3, 42, false, false}, {15, 5, 0, false, false}, {16, 23, 0, false, false},
        {17, 8, 0, false, false},  {18, 6, 0, false, false}, {19, 2, 42, false, false},
    };
    for (const auto& c : cases) {
        clear_screen();
        const int bells = display.bells;
        show_message("Message", c.area);
        EXPECT_EQ(row_text(c.row, c.column, c.column + 6), "Message") << "area " << c.area;
        EXPECT_EQ(attr_at(c.row, c.column), c.highlight ? attr_highlight : attr_normal)
            << "area " << c.area;
        EXPECT_EQ(display.bells - bells, c.bell ? 1 : 0) << "area " << c.area;
        // Messages in the right half start one cell inside their area, at 42 and not 41, and the
        // cell before must be blank.
        if (c.column > 0) {
            EXPECT_EQ(row_text(c.row, c.column - 1, c.column - 1), " ");
        }
    }
}

TEST_F(messages_test, a_second_message_replaces_the_first_entirely) {
    show_message("Radio communication failed", 11);
    show_message("Invalid key", 11);
    // One blank, 11 characters of text and 27 blanks make the 39 cells from 41 to 79; the tail of
    // the longer first message is gone.
    EXPECT_EQ(row_text(2, 41, 79), " Invalid key" + std::string(27, ' '));
    EXPECT_EQ(attr_at(2, 60), 0x07);
}

TEST_F(messages_test, message_keeps_the_cursor_and_shows_it_only_when_wanted) {
    set_cursor(10, 20);
    cursor_wanted = 1;
    show_message("Invalid key", 11);
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 20);
    EXPECT_NE(platform::video().cursor_start, platform::cursor_hidden_start);
    // Active help overrides cursor_wanted, which is still 1 here: the message hides the cursor.
    help_active = 1;
    show_message("Invalid key", 11);
    EXPECT_EQ(platform::video().cursor_start, platform::cursor_hidden_start);
}

TEST_F(messages_test, areas_outside_the_table_change_nothing) {
    write_text_normal(0, 0, "keep");
    // 0 and 20 lie just below and above the numbers used in the table test; such calls return
    // without drawing or ringing.
    for (int area : {0, 20, -1}) {
        clear_area(area);
        show_message("x", area);
        scroll_area_up(area, 1);
    }
    EXPECT_EQ(row_text(0, 0, 3), "keep");
    EXPECT_EQ(display.bells, 0);
}

TEST_F(messages_test, clear_area_blanks_only_its_rectangle_and_keeps_the_cursor) {
    for (int r = 0; r < 4; ++r)
        write_text_normal(r, 0, std::string(80, 'x').c_str());
    set_cursor(7, 7);
    // Area 10 spans rows 2 and 3, columns 41 to 79; the x's in column 40 and row 1 show where
    // blanking must stop.
    clear_area(10);
    EXPECT_EQ(row_text(2, 41, 79), std::string(39, ' '));
    EXPECT_EQ(row_text(3, 41, 79), std::string(39, ' '));
    EXPECT_EQ(row_text(2, 0, 40), std::string(41, 'x'));
    EXPECT_EQ(row_text(1, 41, 79), std::string(39, 'x'));
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 707);
}

class confirm_return_test : public messages_test {};

TEST_F(confirm_return_test, no_restores_the_header_lines_exactly) {
    menu_level = 2;
    show_message("Press <F2> to Select Option", 7);
    write_text(1, 50, "second", text_highlight);
    const platform::video_state before = platform::video();
    // Shift-F6 hands back its scan code 0x59, the letter Y, and is no answer all the same.
    const struct {
        const char* name;
        // A string and not a single character, since an extended key arrives as a zero byte
        // followed by its scan code.
        std::string bytes;
    } answers[] = {
        {"N", "N"},
        {"x", "x"},
        {"Esc", "\x1b"},
        {"Shift-F6", {'\0', static_cast<char>(key_table[key_shift_f6])}},
    };
    for (const auto& answer : answers) {
        for (char b : answer.bytes)
            keys.push(static_cast<unsigned char>(b));
        key_code k = key_esc;
        EXPECT_EQ(confirm_return(k), 0) << answer.name;
        EXPECT_EQ(k, key_esc);
        for (int r = 0; r < 2; ++r) {
            for (int c = 41; c < 80; ++c) {
                ASSERT_EQ(platform::video().cells[r][c], before.cells[r][c]) << answer.name;
            }
        }
    }
}

TEST_F(confirm_return_test, asks_at_level_two_and_in_help_at_level_one) {
    struct {
        // Level 1 asks only while help is active; without help it answers yes at once, as the last
        // test shows.
        int level, help;
        const char* answer;
        int result;
        key_code key_after;
    } const cases[] = {
        {2, 0, "y", 1, key_esc},
        {2, 0, "Y", 1, key_esc},
        {1, 1, "y", 1, key_esc},
        {1, 1, "n", 0, key_esc},
    };
    for (const auto& c : cases) {
        menu_level = static_cast<std::int16_t>(c.level);
        help_active = static_cast<std::int16_t>(c.help);
        // Set to 1 so that both outcomes show: yes leaves it 0, no leaves it 1.
        cursor_wanted = 1;
        type(c.answer);
        key_code k = key_esc;
        // Look at the question while it waits: the key script runs out only after it.
        EXPECT_EQ(confirm_return(k), c.result);
        EXPECT_EQ(k, c.key_after);
        if (c.result == 1) {
            EXPECT_EQ(row_text(0, 41, 79), std::string(39, ' '));
            EXPECT_EQ(row_text(1, 41, 79), std::string(39, ' '));
            EXPECT_EQ(cursor_wanted, 0);
        } else {
            EXPECT_EQ(cursor_wanted, 1);
        }
    }
}

TEST_F(confirm_return_test, shows_the_question_in_areas_eight_and_nine) {
    menu_level = 2;
    // Runs when confirm_return asks for a key and the script is empty, the moment the question is
    // on screen. The throw is the way out of a read that has no answer.
    keys.on_exhausted = [] {
        EXPECT_EQ(row_text(0, 42, 61), " Return to main menu");
        EXPECT_EQ(row_text(1, 42, 61), " Are You Sure (Y/N) ");
        throw testing::script_exhausted();
    };
    key_code k = key_esc;
    EXPECT_THROW(confirm_return(k), testing::script_exhausted);
}

TEST_F(confirm_return_test, answers_yes_unasked_at_a_top_menu_and_before_the_menu) {
    menu_level = 1;
    key_code k = key_esc;
    // No key is queued, so a read would run off the script. Level 1 also turns the key into
    // exit_request, while level 0 leaves key_esc.
    EXPECT_EQ(confirm_return(k), 1);
    EXPECT_EQ(k, exit_request);
    menu_level = 0;
    k = key_esc;
    EXPECT_EQ(confirm_return(k), 1);
    EXPECT_EQ(k, key_esc);
    EXPECT_EQ(row_text(0, 41, 79), std::string(39, ' '));
}

}  // namespace
}  // namespace trvpg
