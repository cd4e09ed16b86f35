// Shared test fixture: every global back at its start-up value, video memory on the memory
// display, and a key script that fails the test when the program asks for more keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/console.hpp"
#include "platform/video.hpp"

namespace trvpg::testing {

struct script_exhausted : std::runtime_error {
    script_exhausted()
        : std::runtime_error("the program asked for more keys than the script had") {}
};

// Puts every global of the program back to its start-up value, with help on F1 and the
// field offsets computed, as a session starts.
void reset_globals();
// The part of it for the files' paths, names and listings, the printer, link and help
// settings, and the DOS files (every handle closed, the host disk again).
void reset_file_globals();

// Text of a screen row, columns first to last inclusive.
std::string row_text(int row, int first = 0, int last = platform::video_cols - 1);
std::uint8_t attr_at(int row, int column);
std::uint8_t char_at(int row, int column);

class screen_test : public ::testing::Test {
  protected:
    platform::scripted_console keys;
    platform::memory_display display;

    void SetUp() override;
    void TearDown() override;

    // Queues keys: text characters, and extended keys by their scan code.
    void type(const char* text) { keys.push_text(text); }
    void press(std::uint8_t scan) { keys.push_extended(scan); }
    void press_f(int n) { press(static_cast<std::uint8_t>(0x3B + n - 1)); }
    void press_esc() { keys.push(27); }
    void press_enter() { keys.push(13); }
};

}  // namespace trvpg::testing
