/*
 * Moves data between radio_data and the two editing forms, and runs the menu that chooses between
 * them. Each form runs as a sandwich: unpack radio_data into the form, let the user edit, pack the
 * form back. edit_menu loops on keys, redraws itself after a form that ends with anything but Esc,
 * and hands its last key to the caller. Edits stay in memory, as no file or radio is written from
 * here.
 */
#include "shell/edit_menu.hpp"

#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "help/help.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

const menu_def edit_menu_def{
    "Edit Menu",
    {"Additional Information", "Entry and Edit of Serial Number", "Entry and Edit of Personality",
     "Not Used", "Not Used", "Not Used", "Not Used", "Not Used", "Not Used", "Return to Main Menu"},
    {{{"HELP", ""},
      {"EDIT", "SERIAL"},
      {"EDIT", "PERSON"},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""}}},
};

namespace {

constexpr int edit_help_topic = 3;

// The form is filled from radio_data, run, and stored back whatever key ended it: a
// confirmed Esc keeps the edits too.
key_code edit_serial_number() {
    serial_to_form();
    clear_area(area_body);
    const key_code key = run_form(serial_form_number);
    form_to_serial();
    return key;
}

key_code edit_personality() {
    personality_to_form(personality_form_number);
    clear_area(area_body);
    const key_code key = run_form(personality_form_number);
    form_to_personality(personality_form_number);
    return key;
}

}  // namespace

key_code edit_menu() {
    show_menu(edit_menu_def);
    key_code key = key_none;
    bool leave = false;
    while (!leave) {
        // Set on every pass, so that a topic left over from a form does not stay in force for the
        // menu.
        help_topic = edit_help_topic;
        key = main_menu_key();
        switch (key) {
            case key_f2:
            case key_f3: {
                const key_code end = key == key_f2 ? edit_serial_number() : edit_personality();
                // Esc closes form and menu together: F2 then Esc in the form returns key_esc,
                // while F2 then F10 comes back to this menu.
                if (end == key_esc) {
                    key = end;
                    leave = true;
                } else {
                    show_menu(edit_menu_def);
                }
                break;
            }
            case key_f10:
            case key_esc:
            case exit_request:
                leave = true;
                break;
            default:
                show_message("Invalid key", area_error);
                break;
        }
    }
    return key;
}

}  // namespace trvpg
