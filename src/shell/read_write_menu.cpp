#include "shell/read_write_menu.hpp"

#include "help/help.hpp"
#include "radio/radio.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"

namespace trvpg {

const menu_def read_write_menu_def{
    "Read/Write Menu",
    {"Additional Information", "Load Radio Data from Disk", "Load Network Data from Disk",
     "Not Used", "Save Radio Data to Disk", "Read Radio", "Program Radio", "Erase Radio Prom",
     "Not Used", "Return to Main Menu"},
    {{{"HELP", ""},
      {"LOAD", "R DATA"},
      {"LOAD", " NET  "},
      {"", ""},
      {"SAVE", " RADIO"},
      {"READ", " RADIO"},
      {" PROGRAM", " RADIO"},
      {" ERASE", " RADIO"},
      {"", ""}}},
};

namespace {
constexpr int read_write_help_topic = 2;
}

key_code read_write_menu() {
    show_menu(read_write_menu_def);
    key_code key = key_none;
    bool leave = false;
    while (!leave) {
        help_topic = read_write_help_topic;
        key = main_menu_key();
        switch (key) {
            case key_f6:
                read_radio();
                show_menu(read_write_menu_def);
                break;
            case key_f7:
                program_radio();
                show_menu(read_write_menu_def);
                break;
            case key_f8: {
                show_message("Erase codeplug", 8);
                show_message("Are you sure (Y/N)", 9);
                std::uint8_t ch = 0;
                const key_code answer = read_command_key(ch);
                clear_area(7);
                if (answer == key_esc) {
                    key = answer;
                    leave = true;
                } else if (ch == 'Y' || ch == 'y') {
                    erase_radio();
                    show_menu(read_write_menu_def);
                }
                break;
            }
            case key_f10:
            case key_esc:
            case exit_request:
                leave = true;
                break;
            default:
                // F2, F3 and F5 join F4 and F9 until the load and save dialogs exist.
                show_message("Invalid key", 11);
                break;
        }
    }
    return key;
}

}  // namespace trvpg
