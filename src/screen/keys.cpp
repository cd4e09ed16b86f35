/*
 * Reads keys in layers for the screens. read_key reports unknown keys and clears old errors,
 * read_command_key adds help on F1 and the question on Esc, and the menu and list readers repeat
 * until a key they accept arrives. cursor_wanted, help_active and menu_level steer the cursor and
 * the question.
 */
#include "screen/keys.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

std::int16_t help_topic = 0;

namespace {

key_code no_help() {
    return key_f10;
}
// Never null, as set_help_viewer replaces a null with no_help; read_command_key calls it without a
// test.
help_viewer_fn help_viewer = no_help;

constexpr std::array<key_code, 15> list_keys = {
    key_esc,     key_none,     exit_request,  key_f10, key_f7,   key_enter, key_f2, key_page_down,
    key_page_up, key_ctrl_end, key_ctrl_home, key_end, key_home, key_down,  key_up,
};

bool in_list_set(key_code k) {
    return std::find(list_keys.begin(), list_keys.end(), k) != list_keys.end();
}

}  // namespace

void show_invalid_key() {
    show_message("Invalid key", area_error);
}

void set_help_viewer(help_viewer_fn viewer) {
    help_viewer = viewer ? viewer : no_help;
}

void reset_keys() {
    reset_key_reader();
    help_topic = 0;
    help_viewer = no_help;
}

key_code read_key(std::uint8_t& ch) {
    for (;;) {
        const key_code code = next_coded_key(ch);
        if (code == key_unknown) {
            show_invalid_key();
            continue;
        }
        // Every error and status area lies inside area_form_error.
        if (code != key_none) clear_area(area_form_error);
        return code;
    }
}

// Returns 1 when Esc may go ahead. It asks at menu_level 2, or at level 1 with help on the screen.
// Otherwise level 1 turns key into exit_request, and other levels agree and leave key alone.
int confirm_return(key_code& key) {
    const std::int16_t wanted = cursor_wanted;
    cursor_wanted = 0;
    hide_cursor();
    int yes = 0;
    bool typed_yes = false;
    if (menu_level == 2 || (menu_level == 1 && help_active == 1)) {
        save_header_lines();
        show_message(" Return to main menu", area_question);
        show_message(" Are You Sure (Y/N)", area_question2);
        std::uint8_t ch = 0;
        key_code answer = key_none;
        // In poll mode read_key can return without a key, so the question waits here for a real
        // one.
        do {
            answer = read_key(ch);
        } while (answer == key_none);
        // The code is tested as well because ch also carries scan codes: Shift+F6 gives 0x59, the
        // same value as 'Y'.
        typed_yes = (ch == 'Y' || ch == 'y') && answer == key_letter;
        if (typed_yes) {
            clear_area(area_prompt);
            yes = 1;
        } else {
            restore_header_lines();
        }
    } else if (menu_level == 1) {
        key = exit_request;
        yes = 1;
    } else {
        yes = 1;
    }
    // After a typed Y cursor_wanted stays 0; every other outcome gets the caller's value back.
    if (!typed_yes) {
        cursor_wanted = wanted;
        show_cursor_if_wanted();
    }
    return yes;
}

key_code read_command_key(std::uint8_t& ch) {
    key_code k = key_none;
    for (;;) {
        if (cursor_wanted == 1) {
            show_cursor();
        } else {
            hide_cursor();
        }
        k = read_key(ch);
        if (k == key_esc) {
            if (confirm_return(k) == 1) break;
        } else if (k == key_f1) {
            hide_cursor();
            k = help_viewer();
            // Esc out of help ends the read without asking here; any other result goes back to
            // waiting for a key.
            if (k == key_esc) break;
        } else {
            break;
        }
    }
    if (cursor_wanted == 1) show_cursor();
    return k;
}

key_code main_menu_key() {
    for (;;) {
        std::uint8_t ch = 0;
        const key_code k = read_command_key(ch);
        if (k == key_esc || k == exit_request || (k >= key_f1 && k <= key_f10)) return k;
        show_invalid_key();
    }
}

key_code list_key() {
    for (;;) {
        std::uint8_t ch = 0;
        const key_code k = read_command_key(ch);
        if (in_list_set(k)) return k;
        show_invalid_key();
    }
}

key_code select_item_key(int row, int column, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    for (;;) {
        write_text(row, column, text, text_highlight);
        std::uint8_t ch = 0;
        const key_code k = read_command_key(ch);
        const bool accepted = in_list_set(k);
        if (!accepted) show_invalid_key();
        // An empty poll counts as accepted and returns, but leaves the highlight on. The last
        // column is inclusive: three characters at column 5 cover 5 to 7.
        if (k != key_none) unhighlight_span(row, column, column + length - 1);
        if (accepted) return k;
    }
}

}  // namespace trvpg
