#include "screen/keys.hpp"

#include <algorithm>
#include <cstring>

#include "platform/console.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

std::int16_t key_poll_mode = 0;
std::int16_t case_preserve = 0;
std::int16_t help_topic = 0;

namespace {

constexpr std::array<std::int16_t, key_table_size> make_key_table() {
    std::array<std::int16_t, key_table_size> t{};
    t[key_backspace] = 8;
    t[key_tab] = 9;
    t[key_enter] = 13;
    t[key_esc] = 27;
    t[key_space] = 32;
    int code = key_first_symbol;
    for (int c = 0x21; c <= 0x2F; ++c)
        t[code++] = static_cast<std::int16_t>(c);
    for (int c = 0x3A; c <= 0x40; ++c)
        t[code++] = static_cast<std::int16_t>(c);
    for (int c = 0x5B; c <= 0x60; ++c)
        t[code++] = static_cast<std::int16_t>(c);
    for (int c = 0x7B; c <= 0x7E; ++c)
        t[code++] = static_cast<std::int16_t>(c);
    t[key_pound] = 0x9C;
    t[key_none] = no_key_polled;
    t[key_back_tab] = 0x0F;
    t[key_down] = 0x50;
    t[key_up] = 0x48;
    t[key_right] = 0x4D;
    t[key_left] = 0x4B;
    t[key_home] = 0x47;
    t[key_end] = 0x4F;
    t[key_page_down] = 0x51;
    t[key_page_up] = 0x49;
    for (int i = 0; i < 10; ++i)
        t[key_f1 + i] = static_cast<std::int16_t>(scan_f1 + i);
    for (int i = 0; i < 10; ++i)
        t[key_shift_f1 + i] = static_cast<std::int16_t>(0x54 + i);
    t[key_insert] = 0x52;
    t[key_delete] = 0x53;
    t[key_ctrl_left] = 0x73;
    t[key_ctrl_right] = 0x74;
    t[key_ctrl_end] = 0x75;
    t[key_ctrl_page_down] = 0x76;
    t[key_ctrl_home] = 0x77;
    t[key_ctrl_page_up] = 0x84;
    return t;
}

static_assert((0x2F - 0x21 + 1) + (0x40 - 0x3A + 1) + (0x60 - 0x5B + 1) + (0x7E - 0x7B + 1) ==
              key_last_symbol - key_first_symbol + 1);
static_assert(key_last_symbol + 1 == key_pound);
static_assert(make_key_table()[key_plus] == '+' && make_key_table()[key_minus] == '-');

constexpr int first_character_entry = key_backspace;
constexpr int last_character_entry = key_none;
constexpr int first_scan_entry = key_back_tab;
constexpr int last_scan_entry = key_ctrl_page_up;
constexpr int no_code = -1;

static_assert(first_scan_entry == last_character_entry + 1);
static_assert(last_scan_entry == key_table_size - 1);

key_code no_help() {
    return key_f10;
}
help_viewer_fn help_viewer = no_help;

int look_up(int value, int first, int last) {
    for (int code = first; code <= last; ++code) {
        if (key_table[static_cast<std::size_t>(code)] == value) return code;
    }
    return no_code;
}

constexpr std::array<key_code, 15> list_keys = {
    key_esc,     key_none,     exit_request,  key_f10, key_f7,   key_enter, key_f2, key_page_down,
    key_page_up, key_ctrl_end, key_ctrl_home, key_end, key_home, key_down,  key_up,
};

bool in_list_set(key_code k) {
    return std::find(list_keys.begin(), list_keys.end(), k) != list_keys.end();
}

void invalid_key() {
    show_message("Invalid key", area_error);
}

}  // namespace

const std::array<std::int16_t, key_table_size> key_table = make_key_table();

void set_help_viewer(help_viewer_fn viewer) {
    help_viewer = viewer ? viewer : no_help;
}

void reset_keys() {
    key_poll_mode = 0;
    case_preserve = 0;
    help_topic = 0;
    help_viewer = no_help;
}

void discard_typed_keys() {
    platform::current_console().discard_pending();
}

std::int16_t read_raw_key() {
    if (key_poll_mode == 1) {
        const int b = platform::console_poll_byte();
        return static_cast<std::int16_t>(b < 0 ? no_key_polled : b);
    }
    return static_cast<std::int16_t>(platform::console_wait_byte());
}

key_code read_key(std::uint8_t& ch) {
    for (;;) {
        int c = read_raw_key();
        int code = no_code;
        if (c == 0) {
            // The scan code always follows its zero byte at once.
            c = platform::console_wait_byte();
            code = look_up(c, first_scan_entry, last_scan_entry);
        } else {
            if (c >= 'a' && c <= 'z' && case_preserve != 1) c -= 0x20;
            if (c >= '0' && c <= '9') {
                code = key_digit;
            } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                code = key_letter;
            } else {
                code = look_up(c, first_character_entry, last_character_entry);
            }
        }
        if (code == no_code) {
            invalid_key();
            continue;
        }
        // Every error and status area lies inside area_form_error.
        if (code != key_none) clear_area(area_form_error);
        ch = static_cast<std::uint8_t>(c & 0xFF);
        return static_cast<key_code>(code);
    }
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
        invalid_key();
    }
}

key_code list_key() {
    for (;;) {
        std::uint8_t ch = 0;
        const key_code k = read_command_key(ch);
        if (in_list_set(k)) return k;
        invalid_key();
    }
}

key_code select_item_key(int row, int column, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    for (;;) {
        write_text(row, column, text, text_highlight);
        std::uint8_t ch = 0;
        const key_code k = read_command_key(ch);
        const bool accepted = in_list_set(k);
        if (!accepted) invalid_key();
        if (k != key_none) unhighlight_span(row, column, column + length - 1);
        if (accepted) return k;
    }
}

}  // namespace trvpg
