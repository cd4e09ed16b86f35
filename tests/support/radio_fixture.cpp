/*
 * Gives link tests an emulated radio that keeps its EEPROM in an image file of a temporary
 * directory. The fixtures own the radio and the link gets a bare pointer to it, so the link is
 * closed or reset before a radio is replaced or destroyed.
 */
#include "support/radio_fixture.hpp"

#include <filesystem>

#include "link/link.hpp"
#include "link/settings.hpp"
#include "radio/settings.hpp"
#include "support/radio_samples.hpp"
#include "support/scratch.hpp"

namespace trvpg::testing {

temp_dir::temp_dir() : path(make_scratch_directory("trvpg-test")) {
    // A fatal assertion cannot be used in a constructor; path stays empty and the destructor then
    // removes nothing.
    if (path.empty()) ADD_FAILURE() << "cannot create a temporary directory";
}

temp_dir::~temp_dir() {
    std::error_code ec;
    // With ec a failed removal is ignored instead of throwing out of the destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

void reset_link_globals() {
    reset_link();
    reset_link_settings();
    reset_radio_settings();
}

void radio_test::SetUp() {
    reset_link_globals();
    image_path = dir.file("RADIO.IMG");
    clock.second = 30;
    platform::set_clock(&clock);
    new_radio();
}

void radio_test::TearDown() {
    reset_link_globals();
    platform::set_clock(nullptr);
    radio.reset();
}

void radio_test::new_radio(const platform::radio_eeprom* image) {
    link_close();
    if (image) {
        // A failed write returns here, leaving the earlier radio in place.
        ASSERT_TRUE(platform::write_radio_image(image_path, *image));
    }
    radio = std::make_unique<platform::emulated_radio>(image_path, true);
    radio->log_frames(true);
    link_use_device(radio.get());
}

void radio_screen_test::SetUp() {
    screen_test::SetUp();
    reset_link_globals();
    image_path = dir.file("RADIO.IMG");
    clock.second = 30;
    clock.step = 1;  // a radio that never answers is given up in ten readings
    platform::set_clock(&clock);
    // Must follow screen_test::SetUp, which resets radio_data.
    set_bench_radio();
    new_radio();
}

void radio_screen_test::TearDown() {
    reset_link_globals();
    radio.reset();
    screen_test::TearDown();
}

void radio_screen_test::new_radio(const platform::radio_eeprom* image) {
    link_close();
    if (image) {
        ASSERT_TRUE(platform::write_radio_image(image_path, *image));
    }
    radio = std::make_unique<platform::emulated_radio>(image_path, true);
    radio->log_frames(true);
    link_use_device(radio.get());
}

radio_acting_at_write::radio_acting_at_write(const std::string& path, int nth,
                                             std::function<void()> act)
    : emulated_radio(path, true), nth_(nth), act_(std::move(act)) {
    log_frames(true);
}

int radio_acting_at_write::line(int which) {
    // seen_ marks how far the log has been counted, so a frame counts once however often the line
    // is polled.
    for (; seen_ < frames().size(); ++seen_)
        writes_ += frames()[seen_].command == command_write;
    if (!acted_ && writes_ >= nth_) {
        // Set before the call, so that an act_ that polls the line again does not start itself
        // twice.
        acted_ = true;
        act_();
    }
    return emulated_radio::line(which);
}

platform::radio_eeprom radio_screen_test::image_file() {
    platform::radio_eeprom image{};
    EXPECT_TRUE(platform::read_radio_image(image_path, image));
    return image;
}

}  // namespace trvpg::testing
