/*
 * Puts the program's global state back to its start-up values around a test and reads single cells
 * or rows of video memory for the assertions. SetUp resets first and attaches the scripted keys
 * and the memory display afterwards, because the reset itself detaches console and display.
 * TearDown resets once more, so that what a test changed does not reach the next one.
 */
#include "support/fixture.hpp"

#include "config/config.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/dialogs.hpp"
#include "files/paths.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/tables.hpp"
#include "help/help.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "platform/printer.hpp"
#include "platform/serial.hpp"
#include "print/listing.hpp"
#include "print/output.hpp"
#include "print/settings.hpp"
#include "radio/settings.hpp"
#include "records/settings.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"
#include "shell/operation_records.hpp"

namespace trvpg::testing {

void reset_file_globals() {
    reset_paths();
    reset_data_files();
    reset_dialogs();
    reset_print_settings();
    reset_link_settings();
    reset_radio_settings();
    reset_records_settings();
    reset_operation_records();
    reset_help();
    reset_installed_help_directory();
    platform::reset_dos_files();
}

void reset_globals() {
    platform::video_reset();
    platform::set_display(nullptr);
    platform::set_console(nullptr);
    platform::reset_dos();
    // The link closes its port on the port number it has, before the settings change it.
    reset_link();
    platform::reset_serial();
    platform::reset_printer();
    reset_areas();
    reset_keys();
    reset_messages();
    reset_radio_data();
    reset_file_globals();
    // What a session sets up first: help on F1 and the field offsets.
    set_help_viewer(show_help);
    compute_field_offsets();
    reset_forms();
    reset_checks();
    reset_tables();
    reset_output();
    reset_listing();
}

std::string row_text(int row, int first, int last) {
    std::string s;
    // Both ends count: columns 0 to 4 give five characters, and last below first gives "". The
    // caller keeps row and columns on the screen.
    for (int c = first; c <= last; ++c)
        s += static_cast<char>(platform::video().cells[row][c].ch);
    return s;
}

std::uint8_t attr_at(int row, int column) {
    return platform::video().cells[row][column].attr;
}
std::uint8_t char_at(int row, int column) {
    return platform::video().cells[row][column].ch;
}

void screen_test::SetUp() {
    reset_globals();
    // The exception unwinds out of the program code that asked for the key, and googletest reports
    // it as a failure.
    keys.on_exhausted = [] { throw script_exhausted(); };
    keys.max_empty_polls = 1000;
    platform::set_console(&keys);
    platform::set_display(&display);
}

void screen_test::TearDown() {
    // keys and display are members of the fixture, so the platform must let go of them before they
    // are destroyed.
    platform::set_console(nullptr);
    platform::set_display(nullptr);
    reset_globals();
}

}  // namespace trvpg::testing
