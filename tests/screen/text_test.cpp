/*
 * Checks the text screen directly, without queued keys: which characters a set admits, where the
 * cursor goes after a character, and where the frame, key labels and menu entries land. The
 * drawing tests call the screen functions and then read cells or the cursor back, so their
 * expected rows and columns fix the layout.
 */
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
};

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
        // A fresh, zeroed list for each case, so nothing an earlier setter admitted carries over.
        char_list list{};
        c.set(list);
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_EQ(char_allowed(static_cast<std::uint8_t>(*p), list), 1) << *p;
        for (const char* p = c.refused; *p; ++p) {
            // Z stands in both strings of the chars_afz row. The loop above has already expected 1
            // for it, so expecting 0 here would contradict that.
            if (c.set == chars_afz && *p == 'Z') continue;
            EXPECT_EQ(char_allowed(static_cast<std::uint8_t>(*p), list), 0) << *p;
        }
    }
}

TEST_F(text_test, put_char_moves_and_wraps_on_its_row) {
    set_cursor(3, 79);
    put_char('a', text_normal);
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    // Row and column are folded into one number: 300 is row 3, column 0, so a character written in
    // column 79 wraps to the start of the same row.
    EXPECT_EQ(row * 100 + col, 300);
    set_cursor(3, 5);
    put_char(10, text_normal);
    get_cursor(row, col);
    // From row 3, column 5, character 10 goes down a row and back to column 0, giving 400;
    // character 13 below only goes back to column 0.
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
    // F1 has no lower text, so row 24 stays blank up to column 9, where the lower text of F2
    // begins.
    EXPECT_EQ(row_text(24, 0, 8), std::string(9, ' '));
    EXPECT_EQ(row_text(23, 75, 78), "EXIT");
    menu_def menu{"Test menu", {"one", "two", "Not Used", "", "", "", "", "", "", "ten"}, labels};
    show_menu(menu);
    EXPECT_EQ(row_text(3, 0, 9), "Test menu ");
    // Entry i, counted from 0, stands on row 8 + i with its text from column 14, so the tenth is
    // on row 17.
    EXPECT_EQ(row_text(8, 6, 16), "F1   -  one");
    EXPECT_EQ(row_text(10, 14, 21), "Not Used");
    EXPECT_EQ(row_text(17, 6, 16), "F10  -  ten");
}

}  // namespace
}  // namespace trvpg
