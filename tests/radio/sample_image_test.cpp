#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/radio_data.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/radio.hpp"
#include "support/radio_fixture.hpp"

namespace trvpg {
namespace {

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples";

class sample_image_test : public testing::radio_screen_test {};

TEST_F(sample_image_test, the_generator_writes_the_committed_image_byte_for_byte) {
    const std::string out = dir.file("OUT.IMG");
    const std::string command =
        std::string(TRVPG_BUILD_DIR) + "/make_radio_image " + samples + " " + out;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    platform::radio_eeprom made{};
    platform::radio_eeprom committed{};
    ASSERT_TRUE(platform::read_radio_image(out, made));
    ASSERT_TRUE(platform::read_radio_image(samples + "/RADIO.IMG", committed));
    EXPECT_EQ(made, committed);
}

TEST_F(sample_image_test, the_demo_radio_reads_as_the_sample_van) {
    platform::radio_eeprom committed{};
    ASSERT_TRUE(platform::read_radio_image(samples + "/RADIO.IMG", committed));
    new_radio(&committed);
    read_radio();
    EXPECT_EQ(testing::row_text(2, 42, 64), "Radio successfully read");
    EXPECT_EQ(radio_field(75, personality_set), "DEPOT 7   ");
    EXPECT_EQ(radio_field(4, personality_set), "06");
    EXPECT_EQ(radio_field(10, personality_set), "0288YN");
}

}  // namespace
}  // namespace trvpg
