/*
 * Tests the line editor at two levels. The line_ functions work on a line_buffer in memory and are
 * compared, for each operation at each position of a set of short buffers, with a std::string
 * model that states the expected text, length and cursor. edit_field is then driven by queued
 * keys, and the screen cells and attributes are checked against the same model; hand-worked cases
 * follow. A max_length of 0 means a fixed field, which keeps its width, and any other value is the
 * length a variable field may reach.
 */
#include "screen/line_editor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

class line_editor_test : public testing::screen_test {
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

// Scan codes as press() takes them; key_ops below stores them negated to tell them from
// characters.
constexpr std::uint8_t left = 0x4B, right = 0x4D, del = 0x53, ins = 0x52, home = 0x47, f4 = 0x3E;

// The editing operations, each tried at every cursor position of every buffer below.
enum class edit_op {
    // op_name uses the value as an index into its table, so a new operation needs its name at the
    // same place there.
    type_allowed,
    type_refused,
    right,
    left,
    backspace,
    del,
    insert,
    clear,
    recall_short,
    recall_long,
    underscores,
};
constexpr edit_op all_ops[] = {
    edit_op::type_allowed, edit_op::type_refused, edit_op::right,       edit_op::left,
    edit_op::backspace,    edit_op::del,          edit_op::insert,      edit_op::clear,
    edit_op::recall_short, edit_op::recall_long,  edit_op::underscores,
};
const char* op_name(edit_op op) {
    constexpr const char* names[] = {"type allowed", "type refused", "right",      "left",
                                     "backspace",    "delete",       "insert",     "clear",
                                     "recall short", "recall long",  "underscores"};
    return names[static_cast<int>(op)];
}

// The buffers: fixed width, variable with room to grow, variable already at its maximum,
// one-character and empty ones of both kinds (the empty variable one as short as it can be).
struct buffer_case {
    const char* text;
    // 0 for a fixed field, otherwise the greatest length the text may grow to, without the closing
    // NUL.
    int max_length;
};
constexpr buffer_case buffers[] = {
    {"AB DE", 0}, {"AB DE", 8}, {"AB DE", 5}, {"AB", 3}, {"A", 0},
    {"A", 4},     {"", 0},      {"", 1},      {"", 3},
};

constexpr char typed = 'x';
constexpr char refused = '7';  // not in chars_alpha_space
constexpr const char* short_recall = "WX";
// Twelve characters, longer than any text in buffers, so recall has to cut it; the two-character
// one has to be padded in a five-character field.
constexpr const char* long_recall = "RECALLEDTEXT";

// What each operation does, told with std::string in the editor's own words: the text closes
// up or opens, and a fixed field keeps its width while a variable one changes length.
struct model {
    std::string text;
    int position;
    int max_length;

    bool fixed() const { return max_length == 0; }
    // -1 for an empty text, which is why right clamps to 0 and typing, delete and insert test n
    // before they touch a character.
    int last() const { return static_cast<int>(text.size()) - 1; }
    bool can_grow() const { return !fixed() && static_cast<int>(text.size()) < max_length; }

    // Returns whether the character was taken.
    bool apply(edit_op op) {
        const int n = static_cast<int>(text.size());
        int& p = position;
        switch (op) {
            case edit_op::type_allowed:
                // An empty text has no character to overwrite, so typing is refused even where
                // max_length would leave room.
                if (n == 0) return false;
                // Typing overwrites. In "AB" with maximum 3, x at position 1 gives "Ax", then a
                // space is added and the cursor moves onto it: "Ax " at 2. With no room to grow
                // the cursor stays on the last character.
                text[p] = typed;
                if (p < last()) {
                    ++p;
                } else if (can_grow()) {
                    text += ' ';
                    ++p;
                }
                return true;
            case edit_op::type_refused:
                return false;
            case edit_op::right:
                p = std::min(p + 1, std::max(last(), 0));
                break;
            case edit_op::left:
                p = std::max(p - 1, 0);
                break;
            case edit_op::backspace:
                if (p == 0) break;
                // "AB DE" at position 3 loses the space at 2 and closes up to "ABDE", cursor at 2;
                // a fixed field gets a blank at the end to keep its five cells.
                text.erase(static_cast<std::size_t>(p - 1), 1);
                --p;
                if (fixed()) text += ' ';
                break;
            case edit_op::del:
                // On the last character the cell is blanked in place, so even a variable field
                // keeps its length here and the cursor still stands on a character.
                if (p == last() && n > 0) {
                    text[p] = ' ';
                } else if (n > 0) {
                    text.erase(static_cast<std::size_t>(p), 1);
                    if (fixed()) text += ' ';
                }
                break;
            case edit_op::insert:
                if (p == last() && n > 0) {
                    text[p] = ' ';
                } else if (n > 0) {
                    // Has to be asked before the insertion, which changes the size it depends on.
                    // "AB DE" at position 1 becomes "A B DE" with maximum 8, but "A B D" with
                    // maximum 5 or a fixed width, where the last character is pushed out.
                    const bool room = can_grow();
                    text.insert(static_cast<std::size_t>(p), 1, ' ');
                    if (!room) text.pop_back();
                }
                break;
            case edit_op::clear:
                // A variable field shrinks to one space, and an empty one grows to it, so the
                // cursor has a character to stand on; an empty fixed field stays empty.
                text = fixed() ? std::string(static_cast<std::size_t>(n), ' ') : " ";
                p = 0;
                break;
            case edit_op::recall_short:
            case edit_op::recall_long: {
                const std::string r = op == edit_op::recall_short ? short_recall : long_recall;
                // Padding first and cutting second gives the current length whatever the recall
                // text: five cells become "WX   " or "RECAL". The cursor stays, and a variable
                // field does not grow.
                text = (r + std::string(static_cast<std::size_t>(n), ' ')).substr(0, text.size());
                break;
            }
            case edit_op::underscores:
                std::replace(text.begin(), text.end(), ' ', '_');
                break;
        }
        return true;
    }
};

// Runs the editor's counterpart of model::apply. Only line_type reports a result; for the rest
// line_ok is returned, matching the true that the model gives.
int apply(line_buffer& line, edit_op op, const char_list& list) {
    switch (op) {
        case edit_op::type_allowed:
            return line_type(line, typed, list);
        case edit_op::type_refused:
            return line_type(line, refused, list);
        case edit_op::right:
            line_right(line);
            break;
        case edit_op::left:
            line_left(line);
            break;
        case edit_op::backspace:
            line_backspace(line);
            break;
        case edit_op::del:
            line_delete(line);
            break;
        case edit_op::insert:
            line_insert(line);
            break;
        case edit_op::clear:
            line_clear(line);
            break;
        case edit_op::recall_short:
            line_recall(line, short_recall);
            break;
        case edit_op::recall_long:
            line_recall(line, long_recall);
            break;
        case edit_op::underscores:
            line_underscores(line);
            break;
    }
    return line_ok;
}

// Names a case in a failure message: the buffer, its maximum, the position and the operation.
std::string describe(const buffer_case& b, int pos, edit_op op) {
    return std::string("\"") + b.text + "\" max " + std::to_string(b.max_length) + " at " +
           std::to_string(pos) + ": " + op_name(op);
}

// Every cursor position of a buffer; an empty one has only position 0.
int positions(const buffer_case& b) {
    return std::max(static_cast<int>(std::strlen(b.text)), 1);
}

// The model and the editor start from the same text and position, and afterwards text, length,
// cursor and maximum must agree, which also catches a line.length that has drifted from the
// string's real end.
TEST(line_buffer, every_operation_at_every_position_does_what_the_model_does) {
    char_list list{};
    chars_alpha_space(list);
    for (const auto& b : buffers) {
        for (int pos = 0; pos < positions(b); ++pos) {
            for (edit_op op : all_ops) {
                char text[16] = {};
                // The last of the 16 bytes stays zero, so even when an operation loses the
                // terminator, reading text as a string stops inside the array.
                std::memset(text, '#', sizeof text - 1);  // shows a misplaced NUL
                std::strcpy(text, b.text);
                line_buffer line = open_line(text, b.max_length, pos);
                model m{b.text, pos, b.max_length};
                const bool taken = m.apply(op);
                const int result = apply(line, op, list);
                const std::string where = describe(b, pos, op);
                EXPECT_EQ(result, taken ? line_ok : line_refused) << where;
                EXPECT_EQ(std::string(text), m.text) << where;
                EXPECT_EQ(line.length, static_cast<int>(m.text.size())) << where;
                EXPECT_EQ(line.position, m.position) << where;
                EXPECT_EQ(line.max_length, b.max_length) << where;
            }
        }
    }
}

TEST(line_buffer, open_line_puts_the_cursor_on_a_character) {
    const struct {
        const char* text;
        int asked;
        int position;
    } cases[] = {
        {"ABCDE", -3, 0}, {"ABCDE", 0, 0}, {"ABCDE", 4, 4}, {"ABCDE", 5, 4},
        {"ABCDE", 9, 4},  {"A", 1, 0},     {"", 2, 0},      {"", -1, 0},
    };
    for (const auto& c : cases) {
        char text[8];
        std::strcpy(text, c.text);
        // A cursor asked for outside the text is pulled back to the nearest character: -3 gives 0,
        // and 5 in "ABCDE" gives 4. An empty text gives 0, not -1.
        const line_buffer line = open_line(text, 0, c.asked);
        EXPECT_EQ(line.position, c.position) << c.text << " asked " << c.asked;
        EXPECT_EQ(line.length, static_cast<int>(std::strlen(c.text)));
    }
}

// Each editing key through edit_field at every position: the field on the screen shows the
// buffer highlighted, the cells it gave up are blanked in the normal attribute, and the cell
// after its old end is untouched.
TEST_F(line_editor_test, each_key_at_every_position_leaves_the_screen_matching_the_buffer) {
    const struct {
        edit_op op;
        int byte;  // a character, or -scan for an extended key
    } key_ops[] = {
        {edit_op::type_allowed, 'x'}, {edit_op::type_refused, refused},
        {edit_op::right, -right},     {edit_op::left, -left},
        {edit_op::backspace, 8},      {edit_op::del, -del},
        {edit_op::insert, -ins},      {edit_op::clear, -f4},
    };
    constexpr int row = 5;
    constexpr int column = 10;
    for (const auto& b : buffers) {
        for (int pos = 0; pos < positions(b); ++pos) {
            for (const auto& k : key_ops) {
                model m{b.text, pos, b.max_length};
                m.apply(k.op);
                // Typing shows the character as the key reader gives it: a capital.
                std::replace(m.text.begin(), m.text.end(), typed, 'X');
                const int old_length = static_cast<int>(std::strlen(b.text));
                const int n = static_cast<int>(m.text.size());
                // Cells the field no longer covers: clearing "AB DE" with maximum 8 leaves one
                // space, so four cells are freed. Growth gives 0, not a negative count.
                const int freed = std::max(old_length - n, 0);
                // Removes the field and any Invalid key message of the previous round, so what is
                // read below belongs to this key.
                clear_screen();
                // The marker stands just past the longer of the old and new field, so neither
                // drawing nor blanking may reach it.
                write_text_normal(row, column + std::max(old_length, n), "#");
                char text[16] = {};
                std::strcpy(text, b.text);
                if (k.byte < 0) {
                    press(static_cast<std::uint8_t>(-k.byte));
                } else {
                    keys.push(k.byte);
                }
                key_poll_mode = 1;  // ends the editing with key_none once the key is used
                int position = pos;
                EXPECT_EQ(edit(text, position, b.max_length, chars_alpha_space), key_none);
                key_poll_mode = 0;
                const std::string where = describe(b, pos, k.op);
                EXPECT_EQ(std::string(text), m.text) << where;
                EXPECT_EQ(position, m.position) << where;
                EXPECT_EQ(row_text(row, column, column + n + freed),
                          m.text + std::string(static_cast<std::size_t>(freed), ' ') + "#")
                    << where;
                for (int x = 0; x < n; ++x)
                    EXPECT_EQ(attr_at(row, column + x), attr_highlight) << where << " cell " << x;
                for (int x = n; x <= n + freed; ++x)
                    EXPECT_EQ(attr_at(row, column + x), attr_normal) << where << " cell " << x;
                // Typing into an empty buffer is refused as well, although the character itself is
                // allowed.
                const bool refused_key = k.op == edit_op::type_refused ||
                                         (k.op == edit_op::type_allowed && old_length == 0);
                const rect& error = screen_area[area_error];
                const std::string message = row_text(error.top, error.left, error.right);
                EXPECT_EQ(message.find("Invalid key") != std::string::npos, refused_key)
                    << where << ": [" << message << "]";
                // An ending key gives every cell of the field the normal attribute again.
                press_enter();
                // Polling is off again, so this second call takes up the same text and cursor and
                // ends on the queued Enter.
                EXPECT_EQ(edit(text, position, b.max_length, chars_alpha_space), key_enter);
                for (int x = 0; x < n; ++x)
                    EXPECT_EQ(attr_at(row, column + x), attr_normal) << where << " cell " << x;
            }
        }
    }
}

TEST_F(line_editor_test, fixed_field_keeps_its_length_through_every_operation) {
    char buf[] = "ABCD";
    int pos = 2;
    type("xy");  // x at 2, y on the last character
    type("z");   // overwrites the last character; the cursor stays
    // The text is ABXZ by now, cursor 3. Left goes to 2, backspace gives "AXZ " at 1, insert "A
    // XZ", delete "AXZ " again, and Home ends the editing.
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

TEST_F(line_editor_test, fixed_field_edit_cases) {
    struct {
        const char* start;
        int pos;
        // The length 2 is passed in the pairs below because a literal starting with a NUL would
        // otherwise make an empty string. The second byte is the scan code as a character: S is
        // 0x53, delete.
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

TEST_F(line_editor_test, variable_field_grows_to_its_maximum_and_no_further) {
    // Room for 59 characters and the NUL. The first b replaces the A and adds a space; once the
    // length is 59, the remaining keys overwrite position 58.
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

TEST_F(line_editor_test, typing_on_the_last_character_of_a_variable_field_adds_a_space) {
    char buf[11] = "AB";
    int pos = 1;
    type("C");
    press_enter();
    EXPECT_EQ(edit(buf, pos, 10, chars_any), key_enter);
    // The space added for the next character stays in the buffer after Enter; it is not trimmed.
    EXPECT_STREQ(buf, "AC ");
    EXPECT_EQ(pos, 2);
}

TEST_F(line_editor_test, variable_field_shrinks_and_blanks_the_freed_cells) {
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

TEST_F(line_editor_test, clearing_a_variable_field_leaves_one_space) {
    char buf[11] = "ABCDE";
    int pos = 3;
    press(f4);
    press_enter();
    EXPECT_EQ(edit(buf, pos, 10, chars_any), key_enter);
    EXPECT_STREQ(buf, " ");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(row_text(5, 10, 14), "     ");
    // Column 11 is one of the four freed cells; it has to be back in the colour display's normal
    // attribute, not the highlight.
    EXPECT_EQ(attr_at(5, 11), 0x02);
}

TEST_F(line_editor_test, refused_characters_say_invalid_key_and_change_nothing) {
    char buf[] = "12";
    int pos = 0;
    type("A");
    press_enter();
    EXPECT_EQ(edit(buf, pos, 0, chars_digit_space), key_enter);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(display.bells, 1);
}

TEST_F(line_editor_test, underscore_mode_stores_spaces_as_underscores) {
    char buf[] = "A B ";
    int pos = 0;
    type("X ");
    press(0x0F);  // Shift-Tab ends editing
    EXPECT_EQ(edit(buf, pos, 0, chars_any_underscore), key_back_tab);
    // The whole text is converted: the space at the end was never typed over, yet it comes back as
    // an underscore.
    EXPECT_STREQ(buf, "X_B_");
    EXPECT_EQ(row_text(5, 10, 13), "X_B_");
}

TEST_F(line_editor_test, navigation_keys_end_editing_and_no_key_keeps_the_highlight) {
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

TEST_F(line_editor_test, recall_copies_the_recall_text_and_goes_on) {
    // The field keeps its width whatever the length of the recall text.
    const struct {
        const char* recall;
        const char* result;
    } cases[] = {{"WXY", "ZXY "}, {"WXYZ12345", "ZXYZ"}};
    for (const auto& c : cases) {
        char buf[] = "ABCD";
        int pos = 0;
        // F3 turns ABCD into "WXY " or "WXYZ" with the cursor still at 0, so the z replaces the W.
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

}  // namespace
}  // namespace trvpg
