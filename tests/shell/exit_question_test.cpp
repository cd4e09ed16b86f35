// The exit question of the main menu, with and without radio data that have not been kept.
#include <gtest/gtest.h>

#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "screen/areas.hpp"
#include "shell/main_menu.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::row_text;

class exit_question_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
        set_default_data();
        remember_radio_data();
    }
    // The header's right half while the question waits for its answer.
    std::string asked() {
        std::string header;
        keys.on_exhausted = [&] {
            for (int r = 0; r <= 3; ++r)
                header += row_text(r, 41) + "\n";
            throw testing::script_exhausted();
        };
        EXPECT_THROW(confirm_exit(), testing::script_exhausted);
        return header;
    }
};

// A line of the header's right half from column 41; texts start at column 42.
std::string line(const char* text) {
    std::string l = std::string(" ") + text;
    l.resize(39, ' ');
    return l + "\n";
}

TEST_F(exit_question_test, unchanged_data_ask_the_question_alone) {
    EXPECT_EQ(asked(),
              line(" Exit Programmer") + line(" Are You Sure (Y/N)") + line("") + line(""));
}

TEST_F(exit_question_test, changed_data_add_a_note_until_the_answer) {
    put_radio_field(75, personality_set, "EDITED    ");
    EXPECT_EQ(asked(), line(" Exit Programmer") + line(" Are You Sure (Y/N)") +
                           line("Radio data changed - not saved") + line(""));
    EXPECT_EQ(testing::attr_at(2, 42), attr_normal);
    keys.on_exhausted = [] { throw testing::script_exhausted(); };
    type("n");
    EXPECT_EQ(confirm_exit(), 0);
    for (int r = 0; r <= 3; ++r)
        EXPECT_EQ(row_text(r, 41), std::string(39, ' ')) << r;
    type("Y");
    EXPECT_EQ(confirm_exit(), 1);
}

}  // namespace
}  // namespace trvpg
