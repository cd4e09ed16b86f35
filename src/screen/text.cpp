/*
 * Writes characters and text to screen cells with one of two attributes, and builds and tests the
 * lists of characters that fields accept. The chars_ functions fill a list through fill, and
 * char_allowed later reads it up to the closing 0 word. Text output goes cell by cell, moving the
 * cursor to each one; write_text adds hiding the cursor to write_text_attr.
 */
#include "screen/text.hpp"

#include <initializer_list>

#include "screen/areas.hpp"

namespace trvpg {

namespace {

std::uint8_t attr_of(std::int16_t mode) {
    return mode == text_highlight ? attr_highlight : attr_normal;
}

void fill(char_list& list, std::int16_t mode, std::initializer_list<std::int16_t> entries) {
    list.fill(0);
    list[0] = mode;
    std::size_t i = 1;
    for (auto e : entries) {
        // A list of 20 words holds the mode, up to 18 entries and the closing 0; further entries
        // are dropped.
        if (i + 1 >= list.size()) break;  // keep the closing 0 word
        list[i++] = e;
    }
}

// Each cell is read and written back with its own character, so only the attribute changes. Both
// end columns are included, and a last column before the first changes nothing.
void set_span_attr(int row, int first_column, int last_column, std::uint8_t attr) {
    int r = 0;
    int c = 0;
    get_cursor(r, c);
    for (int x = first_column; x <= last_column && x < platform::video_cols; ++x) {
        set_cursor(row, x);
        cell current{};
        read_cell(current);
        put_cell(1, {attr, current.ch});
    }
    set_cursor(r, c);
}

}  // namespace

// With no exceptions listed, char_allowed finds no match and accepts every character.
void chars_any(char_list& list) {
    fill(list, char_mode_except, {});
}
// The entry is above 255, so it equals no typed character and the list accepts as much as
// chars_any; only the editor's display reacts to it.
void chars_any_underscore(char_list& list) {
    fill(list, char_mode_except, {char_underscore_mode});
}
void chars_alnum(char_list& list) {
    fill(list, char_mode_only, {char_any_letter, char_any_digit});
}
void chars_alnum_dot(char_list& list) {
    fill(list, char_mode_only, {char_any_letter, char_any_digit, '.'});
}
void chars_alnum_space(char_list& list) {
    fill(list, char_mode_only, {char_any_letter, char_any_digit, ' '});
}
void chars_alpha_space(char_list& list) {
    fill(list, char_mode_only, {char_any_letter, ' '});
}
void chars_digit_space(char_list& list) {
    fill(list, char_mode_only, {char_any_digit, ' '});
}
void chars_digit_space_dot(char_list& list) {
    fill(list, char_mode_only, {char_any_digit, ' ', '.'});
}
void chars_dial(char_list& list) {
    fill(list, char_mode_only, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '*', '#', ' '});
}
void chars_a_to_d_space(char_list& list) {
    fill(list, char_mode_only, {'A', 'B', 'C', 'D', ' '});
}
void chars_afz(char_list& list) {
    fill(list, char_mode_only, {'A', 'F', 'Z'});
}
void chars_one_five(char_list& list) {
    fill(list, char_mode_only, {'1', '5'});
}
// Listed codes match exactly, so a small 'y' or 'n' is refused.
void chars_yes_no(char_list& list) {
    fill(list, char_mode_only, {'Y', 'N'});
}
void chars_file_name(char_list& list) {
    fill(list, char_mode_only,
         {char_any_letter, char_any_digit, '.', '*', '?', ':', '\\', '_', '-'});
}

void put_char_attr(std::uint8_t ch, std::int16_t mode) {
    put_cell(1, {attr_of(mode), ch});
}

// Code 13 returns to the start of the row and code 10 goes to the start of the next; neither draws
// anything. After the last column the cursor goes to column 0 of the same row.
void put_char(std::uint8_t ch, std::int16_t mode) {
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    if (ch == 13) {
        set_cursor(row, 0);
    } else if (ch == 10) {
        set_cursor(row + 1, 0);
    } else {
        put_char_attr(ch, mode);
        set_cursor(row, col >= platform::video_cols - 1 ? 0 : col + 1);
    }
}

void highlight_span(int row, int first_column, int last_column) {
    set_span_attr(row, first_column, last_column, attr_highlight);
}

void unhighlight_span(int row, int first_column, int last_column) {
    set_span_attr(row, first_column, last_column, attr_normal);
}

void write_text_attr(int row, int column, const char* text, std::int16_t mode) {
    const std::uint8_t attr = attr_of(mode);
    for (int x = column; *text && x < platform::video_cols; ++x, ++text) {
        // Characters left of the screen are skipped but still counted: "ABCD" at column -2 shows
        // "CD" from column 0.
        if (x < 0) continue;
        set_cursor(row, x);
        put_cell(1, {attr, static_cast<std::uint8_t>(*text)});
    }
    // The cursor ends at the start of the text, not behind it.
    set_cursor(row, column);
}

void write_text(int row, int column, const char* text, std::int16_t mode) {
    hide_cursor();
    write_text_attr(row, column, text, mode);
    show_cursor_if_wanted();
}

void write_text_normal(int row, int column, const char* text) {
    write_text(row, column, text, text_normal);
}

int char_allowed(std::uint8_t ch, const char_list& list) {
    bool found = false;
    for (std::size_t i = 1; i < list.size() && list[i] != 0 && !found; ++i) {
        const std::int16_t e = list[i];
        if (e == char_any_letter) {
            found = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        } else if (e == char_any_digit) {
            found = ch >= '0' && ch <= '9';
        } else if (e == char_any) {
            found = true;
        } else {
            found = e == ch;
        }
    }
    // A match accepts in the "only" mode and refuses in the "except" mode. With the list Y, N in
    // "only" mode, 'X' is not found, so false meets true and the result is 0.
    return found == (list[0] == char_mode_only) ? 1 : 0;
}

}  // namespace trvpg
