/*
 * Turns console bytes into key codes by searching one table, whose index is the key code and whose
 * value is a character or a scan code. read_raw_key fetches a byte, waiting or polling as
 * key_poll_mode says. next_coded_key then sorts it: a zero byte announces a scan code, digits and
 * letters are recognised by range, and other characters are looked up.
 */
#include "screen/key_reader.hpp"

#include "platform/console.hpp"

namespace trvpg {

std::int16_t key_poll_mode = 0;
std::int16_t case_preserve = 0;

namespace {

constexpr std::array<std::int16_t, key_table_size> make_key_table() {
    std::array<std::int16_t, key_table_size> t{};
    t[key_backspace] = 8;
    t[key_tab] = 9;
    t[key_enter] = 13;
    t[key_esc] = 27;
    t[key_space] = 32;
    // Runs on through the four loops, which step over the digits and letters: '!' gets 7, '/' 21,
    // ':' 22 and '~' 38.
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
    // Larger than a byte can be, so an empty poll finds key_none and no real key does.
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

static_assert(first_scan_entry == last_character_entry + 1);
static_assert(last_scan_entry == key_table_size - 1);

// The bounds keep characters and scan codes apart, since their values overlap: 0x3B is ';' among
// the characters and F1 among the scan codes.
key_code look_up(int value, int first, int last) {
    for (int code = first; code <= last; ++code) {
        if (key_table[static_cast<std::size_t>(code)] == value) return static_cast<key_code>(code);
    }
    return key_unknown;
}

}  // namespace

const std::array<std::int16_t, key_table_size> key_table = make_key_table();

void reset_key_reader() {
    key_poll_mode = 0;
    case_preserve = 0;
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

key_code next_coded_key(std::uint8_t& ch) {
    int c = read_raw_key();
    key_code code = key_unknown;
    if (c == 0) {
        // The scan code always follows its zero byte at once.
        c = platform::console_wait_byte();
        code = look_up(c, first_scan_entry, last_scan_entry);
    } else {
        // Done before the range tests, so 'a' (0x61) is reported in ch as 'A' (0x41) unless
        // case_preserve is 1.
        if (c >= 'a' && c <= 'z' && case_preserve != 1) c -= 0x20;
        if (c >= '0' && c <= '9') {
            code = key_digit;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            code = key_letter;
        } else {
            code = look_up(c, first_character_entry, last_character_entry);
        }
    }
    // An empty poll leaves 999 & 0xFF = 231 here, so a caller must look at the code before it uses
    // ch.
    ch = static_cast<std::uint8_t>(c & 0xFF);
    return code;
}

}  // namespace trvpg
