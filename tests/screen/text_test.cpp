#include "screen/text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

class text_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
        menu_level = 2;
    }
    // Edits buf at row 5, column 10 with the keys queued; returns the ending key.
    key_code edit(char* buf, int& pos, int max_length, void (*set)(char_list&)) {
        char_list list{};
        set(list);
        return edit_field(5, 10, pos, max_length, buf, list);
    }
};

constexpr std::uint8_t left = 0x4B, right = 0x4D, del = 0x53, ins = 0x52, home = 0x47, f4 = 0x3E;

TEST_F(text_test, char_sets_accept_what_their_fields_need) {
    struct {
        void (*set)(char_list&);
        const char* accepted;
        const char* refused;
    } const cases[] = {
        {chars_any, "aZ9 .*\x9c", ""},          {chars_alnum, "aZ09", " .*-"},
        {chars_alnum_dot, "Z9.", " *"},         {chars_alnum_space, "Z9 ", ".-"},
        {chars_alpha_space, "Qq ", "1."},       {chars_digit_space, "0 9", "A."},
        {chars_digit_space_dot, "0 .", "A-"},   {chars_dial, "0123456789*# ", "A+-"},
        {chars_a_to_d_space, "ABCD ", "Ea1"},   {chars_afz, "AFZ", "BZ1 "},
        {chars_one_five, "15", "0234"},         {chars_yes_no, "YN", "yA1 "},
        {chars_file_name, "A1.*?:\\_-", " /+"},
    };
    for (const auto& c : cases) {
        char_list list{};
        c.set(list);
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_EQ(char_allowed(static_cast<std::uint8_t>(*p), list), 1) << *p;
        for (const char* p = c.refused; *p; ++p) {
            if (c.set == chars_afz && *p == 'Z') continue;
            EXPECT_EQ(char_allowed(static_cast<std::uint8_t>(*p), list), 0) << *p;
        }
    }
}

TEST_F(text_test, fixed_field_keeps_its_length_through_every_operation) {
    char buf[] = "ABCD";
    int pos = 2;
    type("xy");  // x at 2, y on the last character
    type("z");   // overwrites the last character; the cursor stays
    press(left);
    keys.push(8);  // backspace: deletes the B
    press(ins);
    press(del);
    press(home);
    EXPECT_EQ(edit(buf, pos, 0, chars_any), key_home);
    EXPECT_EQ(std::strlen(buf), 4u);
    EXPECT_STREQ(buf, "AXZ ");
    EXPECT_EQ(row_text(5, 10, 13), "AXZ ");
    EXPECT_EQ(attr_at(5, 10), attr_normal);
    EXPECT_EQ(cursor_wanted, 0);
}

TEST_F(text_test, fixed_field_edit_cases) {
    struct {
        const char* start;
        int pos;
        std::string keys;  // '\0'-prefixed pairs are scan codes
        const char* result;
        int pos_after;
    } const cases[] = {
        {"ABCD", 3, "xy", "ABCY", 3},
        {"ABCD", 0, std::string("\b"), "ABCD", 0},
        {"ABCD", 2, std::string("\b"), "ACD ", 1},
        {"ABCD", 1, std::string("\0S", 2), "ACD ", 1},
        {"ABCD", 3, std::string("\0S", 2), "ABC ", 3},
        {"ABCD", 1, std::string("\0R", 2), "A BC", 1},
        {"ABCD", 3, std::string("\0R", 2), "ABC ", 3},
        {"ABCD", 2, std::string("\0>", 2), "    ", 0},
        {"ABCD", 3, std::string("\0M", 2), "ABCD", 3},
        {"ABCD", 0, std::string("\0K", 2), "ABCD", 0},
    };
    for (const auto& c : cases) {
        char buf[8];
        std::strcpy(buf, c.start);
        int pos = c.pos;
        for (char k : c.keys)
            keys.push(static_cast<unsigned char>(k));
        keys.push(13);
        EXPECT_EQ(edit(buf, pos, 0, chars_any), key_enter);
        EXPECT_STREQ(buf, c.result) << c.start << " at " << c.pos;
        EXPECT_EQ(pos, c.pos_after) << c.start << " at " << c.pos;
    }
}

TEST_F(text_test, variable_field_grows_to_its_maximum_and_no_further) {
    char buf[60] = "A";
    int pos = 0;
    for (int i = 0; i < 70; ++i)
        type("b");
    press_enter();
    EXPECT_EQ(edit(buf, pos, 59, chars_any), key_enter);
    EXPECT_EQ(std::strlen(buf), 59u);
    EXPECT_EQ(std::string(buf), std::string(59, 'B'));
    EXPECT_EQ(pos, 58);
}

TEST_F(text_test, typing_on_the_last_character_of_a_variable_field_adds_a_space) {
    char buf[11] = "AB";
    int pos = 1;
    type("C");
    press_enter();
    EXPECT_EQ(edit(buf, pos, 10, chars_any), key_enter);
    EXPECT_STREQ(buf, "AC ");
    EXPECT_EQ(pos, 2);
}

TEST_F(text_test, variable_field_shrinks_and_blanks_the_freed_cells) {
    char buf[11] = "ABC";
    int pos = 1;
    write_text_normal(5, 13, "#");  // the cell after the field
    keys.push(8);                   // BC, cursor at 0
    press(del);                     // C
    press_enter();
    EXPECT_EQ(edit(buf, pos, 10, chars_any), key_enter);
    EXPECT_STREQ(buf, "C");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(row_text(5, 10, 13), "C  #");
}

TEST_F(text_test, clearing_a_variable_field_leaves_one_space) {
    char buf[11] = "ABCDE";
    int pos = 3;
    press(f4);
    press_enter();
    EXPECT_EQ(edit(buf, pos, 10, chars_any), key_enter);
    EXPECT_STREQ(buf, " ");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(row_text(5, 10, 14), "     ");
    EXPECT_EQ(attr_at(5, 11), 0x02);
}

TEST_F(text_test, refused_characters_say_invalid_key_and_change_nothing) {
    char buf[] = "12";
    int pos = 0;
    type("A");
    press_enter();
    EXPECT_EQ(edit(buf, pos, 0, chars_digit_space), key_enter);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(display.bells, 1);
}

TEST_F(text_test, underscore_mode_stores_spaces_as_underscores) {
    char buf[] = "A B ";
    int pos = 0;
    type("X ");
    press(0x0F);  // Shift-Tab ends editing
    EXPECT_EQ(edit(buf, pos, 0, chars_any_underscore), key_back_tab);
    EXPECT_STREQ(buf, "X_B_");
    EXPECT_EQ(row_text(5, 10, 13), "X_B_");
}

TEST_F(text_test, navigation_keys_end_editing_and_no_key_keeps_the_highlight) {
    for (std::uint8_t scan :
         {home, std::uint8_t(0x4F), std::uint8_t(0x51), std::uint8_t(0x3C), std::uint8_t(0x74)}) {
        char buf[] = "ABC";
        int pos = 1;
        press(scan);
        const key_code k = edit(buf, pos, 0, chars_any);
        EXPECT_EQ(key_table[static_cast<std::size_t>(k)], scan);
        EXPECT_EQ(pos, 1);
    }
    char buf[] = "ABC";
    int pos = 0;
    key_poll_mode = 1;
    EXPECT_EQ(edit(buf, pos, 0, chars_any), key_none);
    EXPECT_EQ(attr_at(5, 10), attr_highlight);
}

TEST_F(text_test, recall_copies_the_recall_text_and_goes_on) {
    // The field keeps its width whatever the length of the recall text.
    const struct {
        const char* recall;
        const char* result;
    } cases[] = {{"WXY", "ZXY "}, {"WXYZ12345", "ZXYZ"}};
    for (const auto& c : cases) {
        char buf[] = "ABCD";
        int pos = 0;
        press_f(3);
        type("z");
        press_enter();
        char_list list{};
        chars_any(list);
        EXPECT_EQ(edit_field_recall(5, 10, pos, buf, c.recall, list), key_enter);
        EXPECT_STREQ(buf, c.result) << c.recall;
        EXPECT_EQ(row_text(5, 10, 14), std::string(c.result) + " ") << c.recall;
    }
}

TEST_F(text_test, put_char_moves_and_wraps_on_its_row) {
    set_cursor(3, 79);
    put_char('a', text_normal);
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 300);
    set_cursor(3, 5);
    put_char(10, text_normal);
    get_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 400);
    set_cursor(4, 5);
    put_char(13, text_normal);
    get_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 400);
    EXPECT_EQ(row_text(3, 79, 79), "a");
}

TEST_F(text_test, frame_labels_and_menu) {
    draw_frame();
    EXPECT_EQ(row_text(4, 39, 41), "\xC4\xC1\xC4");
    EXPECT_EQ(row_text(2, 40, 40), "\xB3");
    EXPECT_EQ(row_text(22, 0, 12), "   F1      F2");
    EXPECT_EQ(row_text(22, 75, 77), "F10");
    EXPECT_EQ(row_text(23, 75, 78), "EXIT");
    key_labels labels{};
    for (auto& l : labels)
        l = {"", ""};
    labels[0] = {"HELP", ""};
    labels[1] = {"RADIO", "R DATA"};
    labels[4] = {" PRINT", ""};
    labels[8] = {"ABCDEFGHIJKL", ""};  // reaches into column 74 but never the EXIT
    show_key_labels(labels);
    EXPECT_EQ(row_text(23, 2, 5), "HELP");
    EXPECT_EQ(row_text(23, 9, 13), "RADIO");
    EXPECT_EQ(row_text(24, 9, 14), "R DATA");
    EXPECT_EQ(row_text(23, 33, 38), " PRINT");
    EXPECT_EQ(row_text(24, 0, 8), std::string(9, ' '));
    EXPECT_EQ(row_text(23, 75, 78), "EXIT");
    menu_def menu{"Test menu", {"one", "two", "Not Used", "", "", "", "", "", "", "ten"}, labels};
    show_menu(menu);
    EXPECT_EQ(row_text(3, 0, 9), "Test menu ");
    EXPECT_EQ(row_text(8, 6, 16), "F1   -  one");
    EXPECT_EQ(row_text(10, 14, 21), "Not Used");
    EXPECT_EQ(row_text(17, 6, 16), "F10  -  ten");
}

}  // namespace
}  // namespace trvpg
