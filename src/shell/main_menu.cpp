/*
 * Runs the top-level key loop and asks the exit question. run_main_menu hands control to the
 * read/write, edit and print menus, ignores the keys they return and redraws its own menu after
 * each one. It does not draw the menu before its first key, so the caller must have shown
 * main_menu already. The loop ends only when confirm_exit returns 1.
 */
#include "shell/main_menu.hpp"

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "help/help.hpp"
#include "print/print_menu.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "shell/edit_menu.hpp"
#include "shell/read_write_menu.hpp"

namespace trvpg {

const menu_def main_menu{
    "Main menu",
    {"Additional Information", "Not Used", "Read (Write) From (To) Radio or Diskette",
     "Entry and Edit of Radio Data", "Print List", "Not Used", "Not Used", "Not Used", "Not Used",
     "Exit Radio Programmer, Return To DOS"},
    {{{"HELP", ""},
      {"", ""},
      {"LOAD", "SAVE"},
      {"EDIT", ""},
      {" PRINT", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""}}},
};

namespace {

constexpr int main_help_topic = 1;
constexpr int model_row = 2;

void show_model_line() {
    // Room for the 14 cells of the model number and a terminator. "Model :" fills columns 0 to 6,
    // so the value starts at column 8 after a gap.
    char model[15];
    get_radio_field(sf_model_number, serial_set, model);
    write_text_normal(model_row, 0, "Model :");
    write_text_normal(model_row, 8, model);
}

}  // namespace

int confirm_exit() {
    show_message(" Exit Programmer", area_question);
    show_message(" Are You Sure (Y/N)", area_question2);
    // Edits live only in memory until they are saved or programmed.
    const bool unsaved = radio_data_changed();
    // The warning only informs: Y still leaves and drops the edits.
    if (unsaved) show_message("Radio data changed - not saved", area_status);
    int answer = -1;
    // Any key but Y or N keeps the question open, so -1 never reaches the caller.
    while (answer < 0) {
        std::uint8_t ch = 0;
        const key_code k = read_key(ch);
        if (k == key_letter && ch == 'Y') {
            answer = 1;
        } else if (k == key_letter && ch == 'N') {
            answer = 0;
        } else {
            show_message("Invalid key", area_error);
        }
    }
    clear_area(area_prompt);
    if (unsaved) clear_area(area_status);
    return answer;
}

void run_main_menu() {
    bool quit = false;
    while (!quit) {
        help_topic = main_help_topic;
        show_model_line();
        // The level is 1 only while this menu waits for its key, and 2 while a submenu or the exit
        // question runs.
        menu_level = 1;
        const key_code k = main_menu_key();
        menu_level = 2;
        switch (k) {
            case key_f3:
                read_write_menu();
                show_menu(main_menu);
                break;
            case key_f4:
                edit_menu();
                show_menu(main_menu);
                break;
            case key_f5:
                print_menu();
                show_menu(main_menu);
                break;
            // Esc merely redraws here; the way out is F10 or exit_request, both through the
            // question.
            case key_esc:
                show_menu(main_menu);
                break;
            case key_f10:
            case exit_request:
                quit = confirm_exit() == 1;
                break;
            default:
                show_message("Invalid key", area_error);
                break;
        }
    }
}

}  // namespace trvpg
