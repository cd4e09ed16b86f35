// Test helpers for the radio link: an emulated radio in a temporary directory, unpaced, that
// link_open uses, and a DOS clock the test drives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/dos.hpp"
#include "platform/serial_emulator.hpp"
#include "support/fixture.hpp"

namespace trvpg::testing {

// A temporary directory removed with everything in it at the end of the test.
struct temp_dir {
    temp_dir();
    ~temp_dir();
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// A clock whose seconds move on by step at every reading.
struct stepping_clock : platform::dos_clock {
    int second = 0;
    int step = 0;
    int readings = 0;
    platform::dos_time time() override {
        ++readings;
        const platform::dos_time t{12, 0, second, 0};
        second = (second + step) % 60;
        return t;
    }
    platform::dos_date date() override { return {1992, 9, 24}; }
};

// An unpaced emulated radio on an image file that runs act once, while it takes the command
// frame of its nth write (at once for 0): what a signal arriving in the middle of that write
// would do. Frames are logged.
class radio_acting_at_write : public platform::emulated_radio {
  public:
    radio_acting_at_write(const std::string& path, int nth, std::function<void()> act);
    int line(int which) override;
    // The write frames taken so far.
    int writes() const { return writes_; }

  private:
    int nth_;
    std::function<void()> act_;
    std::size_t seen_ = 0;
    int writes_ = 0;
    bool acted_ = false;
};

// Puts the link's globals back to their start-up values.
void reset_link_globals();

// An unpaced emulated radio on a new image file, chosen for link_open; the clock stands still.
class radio_test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh radio on the image, which the test may have written first.
    void new_radio(const platform::radio_eeprom* image = nullptr);

    temp_dir dir;
    std::string image_path;
    std::unique_ptr<platform::emulated_radio> radio;
    stepping_clock clock;
};

// The same radio under the screen toolkit, with scripted keys and the bench radio in
// radio_data (support/radio_samples.hpp).
class radio_screen_test : public screen_test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void new_radio(const platform::radio_eeprom* image = nullptr);
    // The radio's EEPROM image file as it is now.
    platform::radio_eeprom image_file();

    temp_dir dir;
    std::string image_path;
    std::unique_ptr<platform::emulated_radio> radio;
    stepping_clock clock;
};

}  // namespace trvpg::testing
