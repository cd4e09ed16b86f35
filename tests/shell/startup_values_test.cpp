// The reset routines of every subsystem give back the values the program starts with: the
// globals as this test binary found them before its first test ran.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/dialogs.hpp"
#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "platform/serial.hpp"
#include "print/settings.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

// Gives the raw memory of an object as a string, zero bytes included. An array is taken by
// reference and so keeps its full size here. Padding bytes count in the comparison too, so this
// suits only plain data without pointers to separately held contents.
template <class T>
std::string bytes_of(const T& object) {
    return std::string(reinterpret_cast<const char*>(&object), sizeof object);
}

// The start and end line of the cursor as one value, so that both are compared in a single check.
struct cursor_shape {
    std::uint8_t start = 0, end = 0;
    bool operator==(const cursor_shape&) const = default;
};

cursor_shape shape_now() {
    cursor_shape s;
    platform::video_get_cursor_shape(s.start, s.end);
    return s;
}

// A copy of the globals at one moment, held by value so that later changes to the globals cannot
// reach it. A new global needs a member here, a line in values_now(), a check in
// expect_startup_values() and a changed value in change_everything(); without the last, its reset
// would not be tested.
struct startup_values {
    std::int16_t display_is_colour, cursor_wanted, key_poll_mode, case_preserve, menu_level,
        help_active;
    std::uint8_t attr_normal, attr_highlight;
    cursor_shape program_cursor, restored_cursor;
    std::string radio_data, field_tables, codeplug_image, link_frame, link_device;
    std::uint8_t serial_port_number;
    link_host_settings link_settings;
    std::string data_path, file_spec, last_good_spec, listed_directory, listed_base, dir_lists;
    std::int16_t network_data_loaded, list_selection, help_topic;
    std::string help_directory, printer_device, printer_command;
    std::uint8_t critical_error_code;
    platform::dos_version_number dos_version;
};

// Taking the values is not passive: it calls show_cursor() and screen_restore(), which act on the
// display. The globals of the screen and the keys are read before those calls, so the copy holds
// them as they were found.
startup_values values_now() {
    startup_values v{};
    v.display_is_colour = display_is_colour;
    v.cursor_wanted = cursor_wanted;
    v.key_poll_mode = key_poll_mode;
    v.case_preserve = case_preserve;
    v.menu_level = menu_level;
    v.help_active = help_active;
    v.attr_normal = attr_normal;
    v.attr_highlight = attr_highlight;
    // The two cursor shapes the screen keeps show through the cursor they give.
    show_cursor();
    v.program_cursor = shape_now();
    screen_restore();
    v.restored_cursor = shape_now();
    // The explicit length takes the whole block; without it the copy would stop at the first zero
    // byte.
    v.radio_data = std::string(radio_data, radio_data_size);
    // The field tables belong to the state because their offsets are computed while the program
    // runs.
    v.field_tables = bytes_of(network_field_table) + bytes_of(serial_field_table) +
                     bytes_of(personality_field_table);
    v.codeplug_image = bytes_of(codeplug_image);
    v.link_frame = bytes_of(link_frame);
    v.link_device = link_device_name();
    v.serial_port_number = serial_port_number;
    v.link_settings = link_settings;
    // The path buffers are copied as C strings, so only the text up to the terminator is compared
    // and old bytes behind it do not matter. The two listings below are compared byte for byte.
    v.data_path = data_path;
    v.file_spec = file_spec;
    v.last_good_spec = last_good_spec;
    v.listed_directory = listed_directory;
    v.listed_base = listed_base;
    v.dir_lists = bytes_of(load_dir_list) + bytes_of(save_dir_list);
    v.network_data_loaded = network_data_loaded;
    v.list_selection = list_selection;
    v.help_topic = help_topic;
    v.help_directory = help_directory;
    v.printer_device = printer_device;
    v.printer_command = printer_command;
    v.critical_error_code = platform::critical_error_code;
    v.dos_version = platform::dos_version();
    return v;
}

startup_values at_startup;

// The test framework calls SetUp() once before the first test, after the globals of the program
// have been initialised, so the snapshot sees values that no test has touched.
struct take_startup_values : ::testing::Environment {
    void SetUp() override { at_startup = values_now(); }
};
// The variable exists for its initialiser, which registers the environment before the tests are
// started. The framework owns the object and deletes it, so nothing here may do so.
const auto* const startup_snapshot = ::testing::AddGlobalTestEnvironment(new take_startup_values);

// Takes the values again through values_now(), so both sides come from the same calls in the same
// order. The text in after is added to each failure message and tells which way of resetting went
// wrong.
void expect_startup_values(const char* after) {
    SCOPED_TRACE(after);
    const startup_values v = values_now();
    const startup_values& s = at_startup;
    EXPECT_EQ(v.display_is_colour, s.display_is_colour);
    EXPECT_EQ(v.cursor_wanted, s.cursor_wanted);
    EXPECT_EQ(v.key_poll_mode, s.key_poll_mode);
    EXPECT_EQ(v.case_preserve, s.case_preserve);
    EXPECT_EQ(v.menu_level, s.menu_level);
    EXPECT_EQ(v.help_active, s.help_active);
    EXPECT_EQ(v.attr_normal, s.attr_normal);
    EXPECT_EQ(v.attr_highlight, s.attr_highlight);
    EXPECT_EQ(v.program_cursor, s.program_cursor);
    EXPECT_EQ(v.restored_cursor, s.restored_cursor);
    EXPECT_EQ(v.radio_data, s.radio_data);
    EXPECT_EQ(v.field_tables, s.field_tables);
    EXPECT_EQ(v.codeplug_image, s.codeplug_image);
    EXPECT_EQ(v.link_frame, s.link_frame);
    EXPECT_EQ(v.link_device, s.link_device);
    EXPECT_EQ(v.serial_port_number, s.serial_port_number);
    // The link settings are compared member by member, so a failure names the setting that was not
    // reset.
    EXPECT_EQ(v.link_settings.serial_device, s.link_settings.serial_device);
    EXPECT_EQ(v.link_settings.radio_emulator, s.link_settings.radio_emulator);
    EXPECT_EQ(v.link_settings.emulator_fast, s.link_settings.emulator_fast);
    EXPECT_EQ(v.link_settings.trace_path, s.link_settings.trace_path);
    EXPECT_EQ(v.link_settings.emulator_adapter_ms, s.link_settings.emulator_adapter_ms);
    EXPECT_EQ(v.link_settings.emulator_adapter_lossy, s.link_settings.emulator_adapter_lossy);
    EXPECT_EQ(v.link_settings.emulator_fault.exchange, s.link_settings.emulator_fault.exchange);
    EXPECT_EQ(v.link_settings.unused_configuration_line, s.link_settings.unused_configuration_line);
    EXPECT_EQ(v.link_settings.unused_configuration_reason,
              s.link_settings.unused_configuration_reason);
    EXPECT_EQ(v.data_path, s.data_path);
    EXPECT_EQ(v.file_spec, s.file_spec);
    EXPECT_EQ(v.last_good_spec, s.last_good_spec);
    EXPECT_EQ(v.listed_directory, s.listed_directory);
    EXPECT_EQ(v.listed_base, s.listed_base);
    // A plain truth check keeps the raw bytes of both listings out of the failure message.
    EXPECT_TRUE(v.dir_lists == s.dir_lists) << "the dialogs' listings differ";
    EXPECT_EQ(v.network_data_loaded, s.network_data_loaded);
    EXPECT_EQ(v.list_selection, s.list_selection);
    EXPECT_EQ(v.help_topic, s.help_topic);
    EXPECT_EQ(v.help_directory, s.help_directory);
    EXPECT_EQ(v.printer_device, s.printer_device);
    EXPECT_EQ(v.printer_command, s.printer_command);
    EXPECT_EQ(v.critical_error_code, s.critical_error_code);
    EXPECT_EQ(v.dos_version.major, s.dos_version.major);
    EXPECT_EQ(v.dos_version.minor, s.dos_version.minor);
}

// A clock that stands still in 1992, a year the real clock does not give, so the date alone tells
// which clock is in use.
struct fixed_clock : platform::dos_clock {
    platform::dos_time time() override { return {1, 2, 3, 4}; }
    platform::dos_date date() override { return {1992, 9, 24}; }
};

class startup_values_test : public testing::screen_test {};

// Everything a session changes, changed through the program's own routines where it has them.
void change_everything(platform::memory_display& display) {
    // The unusual cursor and the mono display are in place before screen_init() runs, so whatever
    // it takes from the display differs from the start.
    platform::video_set_cursor_shape(1, 2);
    display.mono = true;
    screen_init();
    cursor_wanted = 1;
    key_poll_mode = 1;
    case_preserve = 1;
    menu_level = 2;
    help_active = 1;
    compute_field_offsets();
    set_default_data();
    codeplug_image.fill(0x55);
    link_build_frame(command_write, 0x0123, 0x45, 0);
    link_set_port(1);
    link_settings.serial_device = "/dev/ttyUSB0";
    link_settings.radio_emulator = "RADIO.IMG";
    link_settings.emulator_fast = true;
    link_settings.trace_path = "trace.log";
    link_settings.emulator_adapter_ms = 16;
    link_settings.emulator_adapter_lossy = true;
    link_settings.emulator_fault.exchange = 5;
    link_settings.unused_configuration_line = "DURAZ.CFG:3";
    link_settings.unused_configuration_reason = "unknown key radio_emulater";
    std::strcpy(data_path, "C:\\FLEET");
    std::strcpy(file_spec, "C:\\FLEET\\VAN01 ");
    std::strcpy(last_good_spec, "C:\\FLEET\\VAN01 ");
    std::strcpy(listed_directory, "C:\\FLEET\\*.BMR");
    std::strcpy(listed_base, "C:\\FLEET");
    // The load listing gets a count and an entry, the save listing only its full flag. That is
    // enough, since a single differing byte makes the comparison fail.
    load_dir_list.count = 3;
    std::strcpy(load_dir_list.entries[0], " - VAN01");
    save_dir_list.full = 1;
    network_data_loaded = 1;
    list_selection = 4;
    help_topic = 12;
    set_help_directory("C:\\HELP");
    set_printer_device("LPT2");
    printer_command = "lp -d office";
    platform::critical_error_code = 2;
    platform::set_dos_version({3, 30});
}

// Calls the resets one by one, without the fixture's reset_globals(), so that a gap in one of them
// shows here. The reset of a new subsystem has to be added to this list.
void reset_each_subsystem() {
    reset_areas();
    reset_keys();
    reset_messages();
    reset_radio_data();
    reset_link();
    reset_link_settings();
    reset_paths();
    reset_data_files();
    reset_dialogs();
    reset_help();
    reset_print_settings();
    platform::reset_dos();
}

TEST_F(startup_values_test, every_reset_gives_back_the_values_of_start_up) {
    change_everything(display);
    reset_each_subsystem();
    expect_startup_values("after the resets");
    // Everything is changed a second time because the first round has already put it back;
    // otherwise the check below would pass even if reset_globals() did nothing.
    change_everything(display);
    testing::reset_globals();
    reset_radio_data();  // reset_globals computes the offsets, as a session does
    expect_startup_values("after reset_globals");
}

TEST_F(startup_values_test, platform_resets_close_what_a_test_left_open) {
    // The clock and the disk are local objects handed over by address, so a reset that kept them
    // would leave the platform pointing at objects that end with this test.
    fixed_clock clock;
    platform::set_clock(&clock);
    platform::reset_dos();
    EXPECT_NE(platform::dos_get_date().year, 1992) << "the fixed clock is still in use";

    platform::temp_disk disk;
    platform::set_dos_disk(&disk);
    int handle = 0;
    ASSERT_EQ(platform::dos_create("C:\\LEFT.TXT", handle), platform::dos_ok);
    platform::reset_dos_files();
    EXPECT_EQ(platform::current_dos_disk().root(), "/");
    // The file was never closed by the test, so an invalid handle here shows that the reset closed
    // it.
    EXPECT_EQ(platform::dos_close(handle), platform::dos_invalid_handle);

    // The link closes its own port; a port opened past it is forgotten without touching the
    // device, which may be gone with whatever opened it.
    platform::scripted_serial line;
    link_use_device(&line);
    ASSERT_EQ(link_open(), link_ok);
    reset_link();
    EXPECT_FALSE(line.is_open);
    EXPECT_EQ(link_device_name(), at_startup.link_device);
    platform::scripted_serial other;
    ASSERT_EQ(platform::serial_open(1, &other), 0);
    // In contrast to reset_link() above, this frees port 1 but leaves the device's own is_open
    // flag set.
    platform::reset_serial();
    EXPECT_FALSE(platform::serial_is_open(1));
    EXPECT_TRUE(other.is_open);
}

}  // namespace
}  // namespace trvpg
