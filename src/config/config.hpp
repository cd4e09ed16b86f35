// The configuration file DURAZ.CFG and the settings it sets: printer device, serial port,
// help directory and data directory, and the host settings of the link and the printer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trvpg {

constexpr const char* configuration_file_name = "DURAZ.CFG";
// Longer lines are split; the rest is read as the next line.
constexpr int configuration_line_max = 199;

// Results of check_directory_path.
constexpr int path_is_directory = 0;  // an existing directory or a drive root
constexpr int path_names_file = 1;    // no such directory, but path.extension is a file
constexpr int path_invalid = 2;       // malformed, or not reachable
constexpr int path_dos_error = 3;     // another DOS error while looking for path.extension
// Longest path check_directory_path accepts.
constexpr int checked_path_max = 63;

// The settings of DURAZ.CFG, numbered in the order of configuration_keys.
constexpr int setting_printer_port = 0;
constexpr int setting_serial_port = 1;
constexpr int setting_help_file_path = 2;
constexpr int setting_data_file_path = 3;
constexpr int setting_serial_device = 4;
constexpr int setting_radio_emulator = 5;
constexpr int setting_printer_command = 6;
constexpr int setting_link_trace = 7;
constexpr int setting_backup_directory = 8;
constexpr int setting_quick_program = 9;
constexpr int setting_records = 10;
constexpr int setting_radio_emulator_adapter = 11;
constexpr int setting_radio_emulator_fault = 12;
constexpr int setting_count = 13;
// Each setting's key as the file writes it.
extern const char* const configuration_keys[setting_count];

// A line of the file that set nothing it meant to: its number (from 1), its text without the
// line end, the setting it was for (no_setting for a line that names no key), and why, as a
// message shows it after "FILE:LINE: " ("unknown key radio_emulater"). What the reason quotes
// from the line is escaped and cut (platform::shown_value).
constexpr int no_setting = -1;
struct unused_line {
    int line = 0;
    std::string text;
    std::string reason;
    int setting = no_setting;
};

// Where each setting in force came from, and the lines that could not be used.
struct configuration_report {
    // The file as it was named to the reader, and whether it could be opened.
    std::string file;
    bool opened = false;
    // The number of the line that set each setting, 0 for its default.
    int origin[setting_count] = {};
    std::vector<unused_line> unused;
    // The drives the file mapped, in file order: the letter, the host directory, the line.
    struct mapped_drive {
        char letter;
        std::string path;
        int line;
    };
    std::vector<mapped_drive> drives;
};

// Reads the configuration file (DURAZ.CFG in the current directory unless another is named);
// every key not seen gets its default. A missing or unreadable file gives all the defaults.
// Without help_file_path, and with no help texts in the current directory, help comes from
// installed_help_directory. Blank lines and lines that begin with "#" are notes; any other
// line that names no key is reported as unused. The link is told of the unused line most
// likely to keep the radio from answering (a link setting or an unknown key, else the first).
// file names another configuration file in place of DURAZ.CFG (the tool's --config).
configuration_report read_configuration(const char* file = configuration_file_name);

// The setting in force as a DURAZ.CFG line would write its value ("COM2", "RADIO.IMG fast",
// "yes"), escaped and cut as a message shows it; empty for a host setting that is not set.
std::string setting_in_force(int setting);

// Host directory of the help texts that `make install` puts in place, fixed at build time
// (empty when the build names none).
extern std::string installed_help_directory;
void reset_installed_help_directory();

int check_directory_path(const char* path, const char* extension);

// data_path = the path if check_directory_path(path, "I80") does not find it invalid (cut
// after its last backslash for path_dos_error), else empty; returns that result.
int set_data_path(const char* path);

// data_path = the current drive, ":\" and its current directory.
void set_default_data_path();

// A drive line of DURAZ.CFG that mapped no drive: its letter ('?' when it gave none), the path
// as written and why.
struct drive_problem {
    char letter;
    std::string path;
    std::string reason;
};
// The drive lines of the last read_configuration that mapped nothing, in file order.
extern std::vector<drive_problem> drive_problems;

}  // namespace trvpg
