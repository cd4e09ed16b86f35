// Test fixture for everything that reaches files: the screen fixture plus a fresh temporary
// directory as drive C:, and the file and settings globals back at their start-up values.
#pragma once

#include <string>

#include "platform/dos_files.hpp"
#include "support/fixture.hpp"

namespace trvpg::testing {

// A valid radio data file made from radio_data as it is, with the personality's initial text
// and, when given, the serial number changed; radio_data is left as it was.
std::string valid_radio_file(const char* personality_name, const char* serial_number = nullptr);
// A valid network data file made from radio_data with its lowest channel changed.
std::string valid_network_file(const char* lowest_channel);

class disk_test : public screen_test {
  protected:
    platform::temp_disk disk;

    void SetUp() override;
    void TearDown() override;

    // Host files and directories, by path relative to C:\ with "/" between components.
    void make_dir(const std::string& relative);
    void write_host_file(const std::string& relative, const std::string& bytes);
    std::string read_host_file(const std::string& relative);
    bool host_exists(const std::string& relative);
    // Names in a host directory, sorted.
    std::string host_listing(const std::string& relative);
};

}  // namespace trvpg::testing
