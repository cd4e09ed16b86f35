/*
 * Moves data between radio_data, the disk and the radio, and keeps the notes that later steps rely
 * on. The network data starts at the front of radio_data, the serial and personality data at
 * serial_data_position(), and each dialog gets the start and length of its own part. After a
 * successful load or save the file's path and hash are remembered, so that a later programming
 * record can name its source. Outcomes of radio work go to record_radio_work. Esc from a dialog or
 * from the erase question leaves the whole menu, other endings stay in it.
 */
#include "shell/read_write_menu.hpp"

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/dialogs.hpp"
#include "help/help.hpp"
#include "radio/radio.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "shell/operation_records.hpp"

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
constexpr int load_radio_help_topic = 80;
constexpr int load_network_help_topic = 81;
constexpr int save_radio_help_topic = 83;
constexpr int model_row = 2;
constexpr int model_column = 8;
// As wide as the model number shown by the main menu, so that writing it wipes the old value
// completely.
constexpr const char* blank_model = "              ";  // 14 cells

// Loads a radio data file over serial and personality data. The serial number identity goes
// back to its defaults after every attempt, loaded or not, and the model line is blanked.
key_code load_radio_data() {
    show_message("Load Radio Data from Disk", area_title);
    help_topic = load_radio_help_topic;
    std::int16_t loaded = 0;
    const key_code key = load_dialog(radio_data + serial_data_position(), radio_file_length(),
                                     radio_file_extension, 1, &loaded, check_radio_file);
    // The hash must be taken before the serial defaults are put back below, or it would describe
    // bytes that differ from the file's.
    if (loaded == 1)
        remember_data_file(last_radio_file, radio_file_extension,
                           radio_data + serial_data_position(), radio_file_length());
    set_default_serial_data();
    write_text_normal(model_row, model_column, blank_model);
    // Taken after the defaults are in place, so that they count as part of the unchanged state and
    // a fresh load does not bring up the unsaved-data warning at exit.
    if (loaded == 1) remember_radio_data();
    return key;
}

// Loads a network data file; only a file that replaces one loaded before needs the question.
key_code load_network_data() {
    show_message("Load Network Data from Disk", area_title);
    help_topic = load_network_help_topic;
    std::int16_t loaded = 0;
    // The fourth argument is false for the first network file and true once one has been loaded;
    // the radio load above always passes 1.
    const key_code key = load_dialog(radio_data, network_file_length(), network_file_extension,
                                     network_data_loaded == 1, &loaded, check_network_file);
    if (loaded == 1)
        remember_data_file(last_network_file, network_file_extension, radio_data,
                           network_file_length());
    // The flag is only ever raised here: a later load that fails or is abandoned leaves it at 1,
    // since the earlier network data was loaded.
    if (network_data_loaded == 0 && loaded == 1) network_data_loaded = 1;
    return key;
}

// Saves serial and personality data with a check character computed from them as they are.
key_code save_radio_data() {
    show_message("Save Radio Data to Disk", area_title);
    char check[2];
    // The check character has to be in radio_data before the dialog runs, because the dialog
    // writes straight from there. It stays in the data even when the save is abandoned.
    compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
    put_radio_field(sf_check_character, serial_set, check);
    help_topic = save_radio_help_topic;
    std::int16_t saved = 0;
    const key_code key = save_dialog(radio_data + serial_data_position(), radio_file_length(),
                                     radio_file_extension, &saved, nullptr);
    // An abandoned or failed save leaves both the unchanged-data baseline and the remembered file
    // as they were, so the exit warning still appears.
    if (saved == 1) {
        remember_radio_data();
        remember_data_file(last_radio_file, radio_file_extension,
                           radio_data + serial_data_position(), radio_file_length());
    }
    return key;
}

}  // namespace

key_code read_write_menu() {
    show_menu(read_write_menu_def);
    key_code key = key_none;
    bool leave = false;
    while (!leave) {
        // The dialogs set topics of their own, so the menu's topic is put back before each key.
        help_topic = read_write_help_topic;
        key = main_menu_key();
        switch (key) {
            case key_f2:
            case key_f3:
            case key_f5: {
                const key_code end = key == key_f2   ? load_radio_data()
                                     : key == key_f3 ? load_network_data()
                                                     : save_radio_data();
                if (end == key_esc) {
                    key = end;
                    leave = true;
                } else {
                    show_menu(read_write_menu_def);
                }
                break;
            }
            case key_f6:
                // The returned text can be dropped, as record_radio_work has already shown any
                // failure to record. A completed read also makes it forget the last radio file,
                // whose data is no longer what radio_data holds.
                record_radio_work("read", read_radio());
                // Keys typed while the radio was busy must not be taken as menu commands; a stray
                // F8 would open the erase question.
                discard_typed_keys();
                show_menu(read_write_menu_def);
                break;
            case key_f7:
                record_radio_work(programming_operation(), program_radio());
                discard_typed_keys();
                show_menu(read_write_menu_def);
                break;
            case key_f8: {
                show_message("Erase codeplug", area_question);
                show_message("Are you sure (Y/N)", area_question2);
                std::uint8_t ch = 0;
                // One key settles it: anything but Y, y or Esc means no and returns to the menu,
                // unlike the exit question, which repeats until it gets Y or N.
                const key_code answer = read_command_key(ch);
                clear_area(area_prompt);
                if (answer == key_esc) {
                    key = answer;
                    leave = true;
                } else if (answer == key_letter && (ch == 'Y' || ch == 'y')) {
                    // The letter itself: an extended key whose scan code reads as 'Y'
                    // (Shift-F6) is no answer.
                    record_radio_work("erase", erase_radio());
                    discard_typed_keys();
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
                show_message("Invalid key", area_error);
                break;
        }
    }
    return key;
}

}  // namespace trvpg
