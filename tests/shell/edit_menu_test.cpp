/*
 * Drives the edit menu with queued keys and checks the screen and the radio data it leaves behind.
 * A script that runs dry throws out of the menu, which leaves the screen as it was for inspection;
 * the next call starts again at the menu, so a form has to be opened anew. Both ways out of a form
 * store its fields: F10 goes back to the menu, while a confirmed Esc ends the menu too.
 */
#include "shell/edit_menu.hpp"
#include "data/field_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "forms/tables.hpp"
#include "help/help.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::p;
using testing::row_text;
using testing::s;

class edit_menu_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        reset_tables();
        screen_init();
        set_default_data();
        menu_level = 2;  // as the main menu leaves it while the menu runs
    }
    // The tables are reset on both sides of a test, so whatever one test leaves in them does not
    // reach the next.
    void TearDown() override {
        reset_tables();
        screen_test::TearDown();
    }
    // Runs the menu until it waits for a key that was not queued.
    void run_until_waiting() { EXPECT_THROW(edit_menu(), testing::script_exhausted); }
    void confirm_esc() {
        press_esc();
        type("y");  // " Return to main menu" / " Are You Sure (Y/N)"
    }
};

TEST_F(edit_menu_test, shows_its_entries_and_labels) {
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Edit Menu");
    const char* entries[] = {"Additional Information",
                             "Entry and Edit of Serial Number",
                             "Entry and Edit of Personality",
                             "Not Used",
                             "Not Used",
                             "Not Used",
                             "Not Used",
                             "Not Used",
                             "Not Used",
                             "Return to Main Menu"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(trimmed(row_text(8 + i, 14)), entries[i]);
    EXPECT_EQ(help_topic, 3);
    EXPECT_NE(row_text(23).find("EDIT"), std::string::npos);
    EXPECT_NE(row_text(24).find("SERIAL"), std::string::npos);
    EXPECT_NE(row_text(24).find("PERSON"), std::string::npos);
    // The throw above ended the first run, so this is a new one and needs its own key to return.
    press_f(10);
    EXPECT_EQ(edit_menu(), key_f10);
}

TEST_F(edit_menu_test, unused_keys_are_invalid) {
    for (int f = 4; f <= 9; ++f) {
        // The bell count carries over between passes, so each pass compares with its own starting
        // count.
        const int bells = display.bells;
        press_f(f);
        run_until_waiting();
        EXPECT_EQ(trimmed(row_text(2, 42)), "Invalid key") << "F" << f;
        EXPECT_EQ(display.bells, bells + 1);
    }
}

TEST_F(edit_menu_test, the_serial_number_typed_in_the_form_is_stored) {
    // Copied before the form runs, to show later that storing the serial number leaves the model
    // number alone.
    const std::string model = s(sf_model_number);
    press_f(2);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Entry and Edit of Serial Number");
    EXPECT_EQ(help_topic, 84);
    // The first run was cut off inside the form, so F2 opens it again. F10 then stores the twelve
    // characters and returns to the menu, where the script runs out.
    press_f(2);
    type("TR8400123456");
    press_f(10);
    run_until_waiting();
    EXPECT_EQ(s(sf_serial_number), "TR8400123456");
    EXPECT_EQ(s(sf_model_number), model);
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Edit Menu");
    // Shown again the next time.
    press_f(2);
    run_until_waiting();
    EXPECT_NE(row_text(6).find("TR8400123456"), std::string::npos) << row_text(6);
}

TEST_F(edit_menu_test, esc_from_a_form_stores_it_and_leaves_the_menu) {
    press_f(2);
    type("AB1234567890");
    confirm_esc();
    // One Esc with its y ends both the form and the menu, so no F10 is queued.
    EXPECT_EQ(edit_menu(), key_esc);
    EXPECT_EQ(s(sf_serial_number), "AB1234567890");

    // The first item of the personality form, National Network Number, switched on.
    EXPECT_EQ(p(pf_identity_kind), "D");
    press_f(3);
    // Inside the form F2 no longer picks the serial number entry: it switches the current item,
    // here from D to N with the value 000.
    press_f(2);
    confirm_esc();
    EXPECT_EQ(edit_menu(), key_esc);
    EXPECT_EQ(p(pf_identity_kind), "N");
    EXPECT_EQ(p(pf_identity_value), "000");
}

TEST_F(edit_menu_test, f10_from_the_personality_form_stores_it_and_shows_the_menu_again) {
    // The bench radio starts with the number on, the reverse of the default data in the test
    // above, so the same F2 ends at D and 002.
    testing::set_bench_radio();
    press_f(3);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Entry and Edit of Personality");
    EXPECT_EQ(help_topic, 85);
    // National Network Number is on: F2 switches it off.
    press_f(3);
    press_f(2);
    press_f(10);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Edit Menu");
    EXPECT_EQ(p(pf_identity_kind), "D");
    EXPECT_EQ(p(pf_identity_value), "002");
    press_f(10);
    EXPECT_EQ(edit_menu(), key_f10);
}

}  // namespace
}  // namespace trvpg
