/*
 * Drives the key readers with scripted input and checks the codes, bells and messages that come
 * out. read_raw_key gives bytes, read_key turns them into codes and refuses unknown keys,
 * read_command_key adds help on F1 and the Esc confirmation, and the filters and select_item_key
 * accept a narrower set. The globals key_poll_mode, case_preserve and menu_level steer the
 * readers, so a test sets them before it reads.
 */
#include "screen/keys.hpp"

#include <gtest/gtest.h>

#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

class keys_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
    }
    key_code next(std::uint8_t& ch) { return read_key(ch); }
};

TEST_F(keys_test, every_character_and_scan_code_of_the_table_gives_its_code) {
    // A code is its own index into key_table. Entries below key_none are single bytes; key_none
    // itself holds 999, which no byte can carry, so both loops leave it out.
    for (int code = key_backspace; code < key_none; ++code) {
        keys.push(key_table[static_cast<std::size_t>(code)]);
        std::uint8_t ch = 0;
        EXPECT_EQ(next(ch), code);
        EXPECT_EQ(ch, key_table[static_cast<std::size_t>(code)]);
    }
    for (int code = key_back_tab; code < key_table_size; ++code) {
        press(static_cast<std::uint8_t>(key_table[static_cast<std::size_t>(code)]));
        std::uint8_t ch = 0;
        EXPECT_EQ(next(ch), code);
        EXPECT_EQ(ch, key_table[static_cast<std::size_t>(code)]);
    }
    EXPECT_EQ(display.bells, 0);
}

TEST_F(keys_test, the_table_matches_the_keys_the_program_names) {
    struct {
        key_code code;
        int value;
    } const cases[] = {
        {key_enter, 13},
        {key_esc, 27},
        {7, '!'},
        {21, '/'},
        {22, ':'},
        {28, '@'},
        {29, '['},
        {34, '`'},
        {35, '{'},
        {38, '~'},
        {key_pound, 0x9C},
        {key_none, 999},
        {key_back_tab, 0x0F},
        {key_f1, 0x3B},
        {key_f10, 0x44},
        {key_shift_f1, 0x54},
        {key_shift_f10, 0x5D},
        {key_insert, 0x52},
        {key_delete, 0x53},
        {key_ctrl_left, 0x73},
        {key_ctrl_page_up, 0x84},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_table[static_cast<std::size_t>(c.code)], c.value);
}

TEST_F(keys_test, letters_fold_to_capitals_unless_case_is_preserved) {
    struct {
        const char* typed;
        std::int16_t preserve;
        key_code code;
        char ch;
    } const cases[] = {
        {"y", 0, key_letter, 'Y'}, {"y", 1, key_letter, 'y'}, {"Q", 1, key_letter, 'Q'},
        {"7", 0, key_digit, '7'},  {" ", 0, key_space, ' '},
    };
    for (const auto& c : cases) {
        case_preserve = c.preserve;
        type(c.typed);
        std::uint8_t ch = 0;
        EXPECT_EQ(next(ch), c.code) << c.typed;
        EXPECT_EQ(ch, static_cast<std::uint8_t>(c.ch)) << c.typed;
    }
}

TEST_F(keys_test, keys_without_a_code_say_invalid_key_and_are_swallowed) {
    // F11, Alt-X, Ctrl-F1, then Ctrl-A, Ctrl-C, DEL and a high character.
    press(0x85);
    press(0x2D);
    press(0x5E);
    for (int b : {1, 3, 127, 0x80})
        keys.push(b);
    type("A");
    std::uint8_t ch = 0;
    keys.on_exhausted = [] { throw testing::script_exhausted(); };
    // The Invalid key message stays until a valid key comes: look before it is read.
    int invalid_seen = 0;
    // Stands in front of the scripted console and looks at the screen each time a byte is asked
    // for, while the message from the previous key is still up.
    struct counting_console : platform::console {
        platform::scripted_console* inner;
        int* seen;
        int read_byte(int timeout) override {
            if (row_text(2, 42, 52) == "Invalid key") ++*seen;
            return inner->read_byte(timeout);
        }
    } console;
    console.inner = &keys;
    console.seen = &invalid_seen;
    platform::set_console(&console);
    EXPECT_EQ(next(ch), key_letter);
    EXPECT_EQ(ch, 'A');
    EXPECT_EQ(display.bells, 7);
    // Each of the seven refused keys is followed by at least one read with its message up. An
    // extended key takes two bytes, so the count can exceed seven, hence GE and not EQ.
    EXPECT_GE(invalid_seen, 7);
    // The valid key cleared it.
    EXPECT_EQ(row_text(2, 41, 79), std::string(39, ' '));
}

TEST_F(keys_test, a_valid_key_clears_header_rows_two_and_three_but_no_key_does_not) {
    show_message("File successfully loaded", 13);
    show_message("second line", 14);
    // With nothing queued, polling returns key_none at once, and a message must outlive such an
    // empty poll.
    key_poll_mode = 1;
    std::uint8_t ch = 0;
    EXPECT_EQ(next(ch), key_none);
    EXPECT_EQ(row_text(2, 42, 65), "File successfully loaded");
    key_poll_mode = 0;
    type("1");
    EXPECT_EQ(next(ch), key_digit);
    EXPECT_EQ(row_text(2, 41, 79) + row_text(3, 41, 79), std::string(78, ' '));
}

TEST_F(keys_test, polling_returns_the_waiting_key_or_999) {
    key_poll_mode = 1;
    EXPECT_EQ(read_raw_key(), no_key_polled);
    type("z");
    EXPECT_EQ(read_raw_key(), 'z');
    press(0x48);
    std::uint8_t ch = 0;
    EXPECT_EQ(next(ch), key_up);
}

key_code help_returns_esc() {
    return key_esc;
}
// Kept outside the tests because help_counts, a plain function, has to reach it; the test resets
// it before use.
int help_calls = 0;
key_code help_counts() {
    ++help_calls;
    return key_f10;
}

TEST_F(keys_test, f1_runs_help_and_reading_goes_on_unless_help_ended_with_esc) {
    help_calls = 0;
    set_help_viewer(help_counts);
    // The viewer's key_f10 is dropped and reading goes on to F5. A viewer that ends with key_esc
    // has that code returned instead.
    press_f(1);
    press_f(5);
    std::uint8_t ch = 0;
    EXPECT_EQ(read_command_key(ch), key_f5);
    EXPECT_EQ(help_calls, 1);
    set_help_viewer(help_returns_esc);
    press_f(1);
    EXPECT_EQ(read_command_key(ch), key_esc);
}

TEST_F(keys_test, esc_goes_through_the_confirmation) {
    // At level 2 the first Esc is answered n and vanishes, so the same call reads on to the second
    // Esc and its y. Level 1 asks nothing and returns exit_request.
    menu_level = 2;
    press_esc();
    type("n");
    press_esc();
    type("y");
    std::uint8_t ch = 0;
    EXPECT_EQ(read_command_key(ch), key_esc);
    EXPECT_TRUE(keys.bytes.empty());
    menu_level = 1;
    press_esc();
    EXPECT_EQ(read_command_key(ch), exit_request);
}

TEST_F(keys_test, filters_accept_only_their_set) {
    menu_level = 2;
    type("a");
    press(0x48);  // Up: not a menu key
    press_f(9);
    EXPECT_EQ(main_menu_key(), key_f9);
    // One bell for the a and one for Up; the count runs on, so the a and F3 below bring it to
    // four.
    EXPECT_EQ(display.bells, 2);
    type("a");
    press_f(3);  // F3 is no list key
    press(0x51);
    EXPECT_EQ(list_key(), key_page_down);
    EXPECT_EQ(display.bells, 4);
}

TEST_F(keys_test, select_item_key_highlights_while_waiting_and_restores) {
    keys.on_exhausted = [] { throw testing::script_exhausted(); };
    type("x");
    press(0x50);
    EXPECT_EQ(select_item_key(9, 10, "Item"), key_down);
    EXPECT_EQ(row_text(9, 10, 13), "Item");
    EXPECT_EQ(attr_at(9, 13), attr_normal);
    EXPECT_EQ(display.bells, 1);
    // Polling without a key returns with the item still highlighted, unlike Down above, which put
    // the normal attribute back.
    key_poll_mode = 1;
    EXPECT_EQ(select_item_key(9, 10, "Item"), key_none);
    EXPECT_EQ(attr_at(9, 10), attr_highlight);
}

}  // namespace
}  // namespace trvpg
