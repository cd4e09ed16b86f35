#include "shell/read_write_menu.hpp"

#include <gtest/gtest.h>

#include <string>

#include "help/help.hpp"
#include "screen/messages.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::row_text;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

class read_write_menu_test : public testing::radio_screen_test {
  protected:
    void SetUp() override {
        radio_screen_test::SetUp();
        menu_level = 2;  // as the main menu leaves it while the menu runs
    }
    // Runs the menu on the keys queued so far, then F10.
    key_code run() {
        press_f(10);
        return read_write_menu();
    }
    // Runs the menu until it waits for a key that was not queued: the screen as the user
    // sees it then.
    void run_until_waiting() { EXPECT_THROW(read_write_menu(), testing::script_exhausted); }
};

TEST_F(read_write_menu_test, shows_its_entries_and_labels) {
    EXPECT_EQ(run(), key_f10);
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Read/Write Menu");
    const char* entries[] = {"Additional Information",
                             "Load Radio Data from Disk",
                             "Load Network Data from Disk",
                             "Not Used",
                             "Save Radio Data to Disk",
                             "Read Radio",
                             "Program Radio",
                             "Erase Radio Prom",
                             "Not Used",
                             "Return to Main Menu"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(trimmed(row_text(8 + i, 14)), entries[i]);
    EXPECT_NE(row_text(23).find("PROGRAM"), std::string::npos);
    EXPECT_EQ(help_topic, 2);
}

TEST_F(read_write_menu_test, unused_and_not_yet_offered_keys_are_invalid) {
    for (const int f : {4, 9, 2, 3, 5}) {
        const int bells = display.bells;
        press_f(f);
        run_until_waiting();
        EXPECT_EQ(trimmed(row_text(2, 42)), "Invalid key") << "F" << f;
        EXPECT_EQ(display.bells, bells + 1);
    }
}

TEST_F(read_write_menu_test, f7_programs_and_f6_reads_then_the_menu_returns) {
    press_f(7);
    press_f(6);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully read");
    // The menu is drawn again over the progress bar.
    EXPECT_EQ(trimmed(row_text(13, 14)), "Read Radio");
    EXPECT_EQ(row_text(14).find('#'), std::string::npos);
    EXPECT_EQ(radio->eeprom()[0x000A], 10);
}

TEST_F(read_write_menu_test, f8_erases_only_after_yes) {
    press_f(7);
    press_f(8);
    type("n");
    EXPECT_EQ(run(), key_f10);
    EXPECT_EQ(radio->eeprom()[0x000A], 10) << "N must not erase";
    press_f(8);
    type("y");
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully erased");
    EXPECT_EQ(radio->eeprom()[0x000A], 0);
    press_f(6);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio not programmed");
}

TEST_F(read_write_menu_test, f8_asks_its_question) {
    press_f(8);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(0, 42)), "Erase codeplug");
    EXPECT_EQ(trimmed(row_text(1, 42)), "Are you sure (Y/N)");
}

TEST_F(read_write_menu_test, esc_at_the_erase_question_returns_to_the_main_menu) {
    press_f(8);
    press_esc();
    type("y");  // " Return to main menu" / " Are You Sure (Y/N)"
    EXPECT_EQ(read_write_menu(), key_esc);
}

}  // namespace
}  // namespace trvpg
