/*
 * Checks the start of the program and whole sessions of it, with a scripted keyboard and a display
 * held in memory. The environment check and the break handler are called directly; the other tests
 * queue keys and let run_session() read them. When the keys run out, the on_exhausted hook looks
 * at the screen and throws script_exhausted to leave the session, while a session that ends by
 * itself returns 0 and leaves a blank screen. A test with several runs resets the globals between
 * them and then attaches the console and the display again.
 */
#include "shell/startup.hpp"

#include <gtest/gtest.h>

#include "data/radio_data.hpp"
#include "help/help.hpp"
#include "platform/dos.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "shell/main_menu.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

class startup_test : public testing::screen_test {};

TEST_F(startup_test, environment_checks_width_first_then_the_version) {
    // The row with 40 columns and version 2.0 is wrong on both counts and expects the width
    // message, which shows that the width is judged first. The rows for 2.1 and 2.0 mark the
    // lowest accepted version.
    struct {
        int columns, major, minor, accepted;
        const char* output;
    } const cases[] = {
        {80, 5, 0, 1, ""},
        {80, 2, 1, 1, ""},
        {80, 3, 0, 1, ""},
        {80, 2, 0, 0, "\nProgrammer aborted - Incorrect Version of DOS.\n\n"},
        {80, 1, 0, 0, "\nProgrammer aborted - Incorrect Version of DOS.\n\n"},
        {40, 2, 0, 0, "\nProgrammer aborted - Incorrect screen width \n\n"},
        {79, 5, 0, 0, "\nProgrammer aborted - Incorrect screen width \n\n"},
        {0, 5, 0, 0, "\nProgrammer aborted - Incorrect screen width \n\n"},
    };
    // Each round captures its own output, so an accepted case must print nothing at all and no
    // text carries over into the next case.
    for (const auto& c : cases) {
        display.cols = c.columns;
        platform::set_dos_version({c.major, c.minor});
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(check_environment(), c.accepted) << c.columns << " " << c.major << c.minor;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
    }
}

TEST_F(startup_test, break_handler_lets_the_program_continue) {
    EXPECT_EQ(break_handler(), 0);
    EXPECT_TRUE(install_break_trap());
}

class session_test : public testing::screen_test {
  protected:
    // Runs the program on the key script; the hook sees the screen when the script runs out
    // at the point under test.
    int run() { return run_session(); }
    void expect_main_screen() {
        // row_text() takes the first and the last column, both included: columns 0 to 9 of row 3
        // give the ten characters of "Main menu " with its trailing blank.
        EXPECT_EQ(row_text(0, 0, 39), "KELVANOR RADIO SERVICE SOFTWARE         ");
        EXPECT_EQ(row_text(1, 0, 25), "TRV8400 Programmer PKX2207");
        EXPECT_EQ(row_text(2, 0, 21), "Model : TB8400-5512/00");
        EXPECT_EQ(row_text(3, 0, 9), "Main menu ");
        EXPECT_EQ(row_text(8, 6, 35), "F1   -  Additional Information");
        EXPECT_EQ(row_text(10, 14, 53), "Read (Write) From (To) Radio or Diskette");
        EXPECT_EQ(row_text(17, 6, 49), "F10  -  Exit Radio Programmer, Return To DOS");
        EXPECT_EQ(row_text(23, 0, 39), "  HELP            LOAD    EDIT    PRINT ");
        EXPECT_EQ(row_text(24, 18, 21), "SAVE");
        EXPECT_EQ(row_text(23, 75, 78), "EXIT");
        EXPECT_EQ(row_text(4, 40, 40), "\xC1");
    }
};

TEST_F(session_test, title_screen_shows_its_texts_and_f10_ends_at_once) {
    // No key is queued, so the hook runs while the title screen waits for its first one. The throw
    // ends the session from inside that wait.
    keys.on_exhausted = [] {
        EXPECT_EQ(row_text(7, 33, 45), "KELVANOR LTD.");
        EXPECT_EQ(row_text(17, 19, 60), "MPT1327 TRV8400 Radio Programmer - PKX2207");
        // "R02.00.00" is written over the last space of "Version : ".
        EXPECT_EQ(row_text(20, 15, 32), "Version :R02.00.00");
        EXPECT_EQ(row_text(20, 56, 64), "24 Sep 92");
        EXPECT_EQ(row_text(22, 27, 51), "Press Any Key To Continue");
        EXPECT_NE(row_text(24, 12, 20), std::string(9, ' '));
        EXPECT_EQ(attr_at(7, 33), 0x02);
        throw testing::script_exhausted();
    };
    EXPECT_THROW(run(), testing::script_exhausted);

    testing::reset_globals();
    platform::set_console(&keys);
    platform::set_display(&display);
    // In this run script_exhausted means failure: F10 alone must end the session, and asking for
    // one more key would throw out of run().
    keys.on_exhausted = [] { throw testing::script_exhausted(); };
    press_f(10);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row_text(3, 0, 9), std::string(10, ' '));
    for (int r = 0; r < 25; ++r)
        ASSERT_EQ(row_text(r), std::string(80, ' '));
}

TEST_F(session_test, any_other_key_on_the_title_screen_leads_to_the_main_menu) {
    // 0x3B is the code of F1. The title screen uses the key up, so even F1 brings the plain main
    // menu and not a help text.
    for (std::uint8_t scan : {std::uint8_t(0x3B), std::uint8_t(0x85), std::uint8_t(0x48)}) {
        testing::reset_globals();
        platform::set_console(&keys);
        platform::set_display(&display);
        press(scan);
        keys.on_exhausted = [this] {
            expect_main_screen();
            EXPECT_EQ(menu_level, 1);
            EXPECT_EQ(help_topic, 1);
            throw testing::script_exhausted();
        };
        EXPECT_THROW(run(), testing::script_exhausted);
    }
}

TEST_F(session_test, unused_keys_say_invalid_key_and_the_next_valid_key_clears_it) {
    // The x only gets past the title screen, so the five bells counted below belong to the five
    // function keys.
    type("x");
    for (int f : {2, 6, 7, 8, 9})
        press_f(f);
    keys.on_exhausted = [this] {
        EXPECT_EQ(row_text(2, 41, 52), " Invalid key");
        EXPECT_EQ(attr_at(2, 42), attr_highlight);
        EXPECT_EQ(display.bells, 5);
        throw testing::script_exhausted();
    };
    EXPECT_THROW(run(), testing::script_exhausted);
}

TEST_F(session_test, exit_question_stays_until_y_or_n) {
    type(" ");
    press_esc();  // at the main menu Esc asks the exit question without the return question
    press_f(3);   // no answer: Invalid key, the question stays
    press(0x59);  // Shift-F6, whose scan code is the letter Y: no answer either
    type("n");
    keys.on_exhausted = [this] {
        expect_main_screen();
        EXPECT_EQ(row_text(0, 41, 79), std::string(39, ' '));
        EXPECT_EQ(row_text(1, 41, 79), std::string(39, ' '));
        // One bell for F3 and one for Shift-F6; Esc and n ring none.
        EXPECT_EQ(display.bells, 2);
        throw testing::script_exhausted();
    };
    EXPECT_THROW(run(), testing::script_exhausted);
}

TEST_F(session_test, the_question_reads_exit_programmer_and_y_in_lower_case_ends) {
    type(" ");
    press_f(10);
    keys.on_exhausted = [] {
        EXPECT_EQ(row_text(0, 42, 57), " Exit Programmer");
        EXPECT_EQ(row_text(1, 42, 60), " Are You Sure (Y/N)");
        throw testing::script_exhausted();
    };
    EXPECT_THROW(run(), testing::script_exhausted);

    testing::reset_globals();
    platform::set_console(&keys);
    platform::set_display(&display);
    keys.on_exhausted = [] { throw testing::script_exhausted(); };
    // Drops whatever the first run left in the script, so that the second reads just the keys
    // queued below.
    keys.bytes.clear();
    type(" ");
    press_f(10);
    type("y");
    EXPECT_EQ(run(), 0);
    for (int r = 0; r < 25; ++r)
        ASSERT_EQ(row_text(r), std::string(80, ' '));
}

TEST_F(session_test, the_model_line_shows_what_radio_data_holds_on_every_pass) {
    type(" ");
    keys.on_exhausted = [this] {
        static int pass = 0;
        if (pass++ == 0) {
            put_radio_field(3, serial_set, "XX0000-0000/00");
            // Blanks the line first, so the text found on the second call of the hook must have
            // been drawn anew from the radio data.
            write_text_normal(2, 0, std::string(40, ' ').c_str());
            keys.push_extended(0x3C);  // F2: Invalid key, then the loop draws the line again
            return;
        }
        EXPECT_EQ(row_text(2, 0, 21), "Model : XX0000-0000/00");
        throw testing::script_exhausted();
    };
    EXPECT_THROW(run(), testing::script_exhausted);
}

}  // namespace
}  // namespace trvpg
