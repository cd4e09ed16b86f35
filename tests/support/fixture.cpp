#include "support/fixture.hpp"

#include <cstring>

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
#include "print/listing.hpp"
#include "print/output.hpp"
#include "print/settings.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"

namespace trvpg::testing {

void reset_file_globals() {
    data_path[0] = '\0';
    file_spec[0] = '\0';
    last_good_spec[0] = '\0';
    listed_directory[0] = '\0';
    listed_base[0] = '\0';
    load_dir_list = dir_list{};
    save_dir_list = dir_list{};
    list_selection = -1;
    network_data_loaded = 0;
    std::strcpy(printer_device, "prn");
    printer_command.clear();
    serial_port_number = 0;
    link_settings = link_host_settings{};
    help_directory[0] = '\0';
    platform::set_dos_disk(nullptr);
}

void reset_globals() {
    platform::video_reset();
    platform::set_display(nullptr);
    platform::set_console(nullptr);
    platform::set_clock(nullptr);
    platform::set_printer(nullptr);
    reset_output();
    platform::reset_dos_version();
    platform::critical_error_code = 0;
    key_poll_mode = 0;
    case_preserve = 0;
    menu_level = 0;
    help_active = 0;
    cursor_wanted = 0;
    help_topic = 0;
    display_is_colour = 1;
    attr_normal = 0x02;
    attr_highlight = 0x20;
    set_help_viewer(show_help);
    compute_field_offsets();
    link_use_device(nullptr);
    codeplug_image.fill(0);
    reset_file_globals();
    reset_forms();
    reset_checks();
    reset_tables();
    reset_listing();
}

std::string row_text(int row, int first, int last) {
    std::string s;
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
    keys.on_exhausted = [] { throw script_exhausted(); };
    keys.max_empty_polls = 1000;
    platform::set_console(&keys);
    platform::set_display(&display);
}

void screen_test::TearDown() {
    platform::set_console(nullptr);
    platform::set_display(nullptr);
    reset_globals();
}

}  // namespace trvpg::testing
