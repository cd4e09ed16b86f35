/*
 * Checks the length limit on the help directory: a path of exactly 64 characters is taken, one
 * more is refused with a message and one bell while the directory set before stays in force, and
 * an empty path is accepted and stored as empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "help/help.hpp"
#include "screen/areas.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

using testing::row_text;

class help_directory_test : public testing::disk_test {
  protected:
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
    }
};

TEST_F(help_directory_test, a_path_of_more_than_64_characters_is_refused_with_its_message) {
    // Three characters of drive and backslash and 61 more make 64.
    const std::string longest = "C:\\" + std::string(61, 'H');
    EXPECT_EQ(set_help_directory(longest.c_str()), 1);
    EXPECT_EQ(help_directory, longest);
    EXPECT_EQ(display.bells, 0);

    const std::string too_long = longest + "X";
    EXPECT_EQ(set_help_directory(too_long.c_str()), 0);
    EXPECT_EQ(help_directory, longest);
    EXPECT_EQ(row_text(2, 42, 69), "Help text path name too long");
    EXPECT_EQ(display.bells, 1);

    EXPECT_EQ(set_help_directory(""), 1);
    EXPECT_EQ(std::string(help_directory), "");
}

}  // namespace
}  // namespace trvpg
