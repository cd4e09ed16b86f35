#include "screen/text.hpp"

#include <algorithm>
#include <cstring>

#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"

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
        if (i + 1 >= list.size()) break;  // keep the closing 0 word
        list[i++] = e;
    }
}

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

bool underscore_mode(const char_list& list) {
    for (std::size_t i = 1; i < list.size() && list[i] != 0; ++i) {
        if (list[i] == char_underscore_mode) return true;
    }
    return false;
}

bool typing_key(key_code k) {
    return k == key_digit || k == key_letter || k == key_space ||
           (k >= key_first_symbol && k <= key_pound);
}

void blank_cell(int row, int column) {
    set_cursor(row, column);
    put_char_attr(' ', text_normal);
}

}  // namespace

void chars_any(char_list& list) {
    fill(list, char_mode_except, {});
}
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
        if (x < 0) continue;
        set_cursor(row, x);
        put_cell(1, {attr, static_cast<std::uint8_t>(*text)});
    }
    set_cursor(row, column);
}

void write_text(int row, int column, const char* text, std::int16_t mode) {
    hide_cursor();
    write_text_attr(row, column, text, mode);
    if (cursor_wanted == 1 && help_active == 0) show_cursor();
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
    return found == (list[0] == char_mode_only) ? 1 : 0;
}

key_code edit_field(int row, int column, int& position, int max_length, char* buffer,
                    const char_list& list) {
    cursor_wanted = 1;
    int n = static_cast<int>(std::strlen(buffer));
    const int m = max_length;
    const bool variable = m > 0;
    const bool underscore = underscore_mode(list);
    int& p = position;
    if (p > n - 1) p = n > 0 ? n - 1 : 0;
    if (p < 0) p = 0;
    auto show_buffer = [&] { write_text(row, column, buffer, text_highlight); };
    // Drops the last character of a variable field and blanks its old cell.
    auto shorten_or_pad = [&] {
        if (!variable) {
            buffer[n - 1] = ' ';
        } else if (n > 1) {
            --n;
            buffer[n] = '\0';
            blank_cell(row, column + n);
        }
    };

    show_buffer();
    key_code k = key_none;
    for (;;) {
        set_cursor(row, column + p);
        std::uint8_t ch = 0;
        k = read_command_key(ch);
        bool ends = false;
        if (typing_key(k)) {
            if (n == 0 || char_allowed(ch, list) == 0) {
                show_message("Invalid key", area_error);
            } else {
                buffer[p] = static_cast<char>(ch);
                set_cursor(row, column + p);
                put_char_attr(ch, text_highlight);
                if (p < n - 1) {
                    ++p;
                } else if (variable && n < m) {
                    ++n;
                    ++p;
                    buffer[p] = ' ';
                    buffer[n] = '\0';
                    set_cursor(row, column + p);
                    put_char_attr(' ', text_highlight);
                }
            }
        } else if (k == key_right) {
            if (p < n - 1) ++p;
        } else if (k == key_left) {
            if (p > 0) --p;
        } else if (k == key_backspace) {
            if (p > 0) {
                std::memmove(buffer + p - 1, buffer + p, static_cast<std::size_t>(n - p));
                --p;
                shorten_or_pad();
                show_buffer();
            }
        } else if (k == key_delete) {
            if (p < n - 1) {
                std::memmove(buffer + p, buffer + p + 1, static_cast<std::size_t>(n - p - 1));
                shorten_or_pad();
            } else if (n > 0) {
                buffer[p] = ' ';
            }
            show_buffer();
        } else if (k == key_insert) {
            if (p < n - 1) {
                if (variable && n < m) {
                    ++n;
                    buffer[n] = '\0';
                }
                std::memmove(buffer + p + 1, buffer + p, static_cast<std::size_t>(n - p - 1));
                buffer[p] = ' ';
            } else if (n > 0) {
                buffer[p] = ' ';
            }
            buffer[n] = '\0';
            show_buffer();
        } else if (k == key_f4) {
            if (!variable) {
                std::memset(buffer, ' ', static_cast<std::size_t>(n));
            } else {
                for (int x = 0; x < n; ++x)
                    blank_cell(row, column + x);
                buffer[0] = ' ';
                buffer[1] = '\0';
                n = 1;
            }
            p = 0;
            show_buffer();
        } else {
            ends = true;
        }
        if (underscore) {
            for (int i = 0; i < n; ++i) {
                if (buffer[i] == ' ') buffer[i] = '_';
            }
            show_buffer();
        }
        if (ends) break;
    }
    if (k != key_none) unhighlight_span(row, column, column + n - 1);
    cursor_wanted = 0;
    hide_cursor();
    return k;
}

key_code edit_field_recall(int row, int column, int& position, char* buffer, const char* recall,
                           const char_list& list) {
    for (;;) {
        const key_code k = edit_field(row, column, position, 0, buffer, list);
        if (k != key_f3) return k;
        // The field keeps its width: a shorter recall text is padded with spaces.
        const std::size_t n = std::strlen(buffer);
        const std::size_t r = std::min(std::strlen(recall), n);
        std::memcpy(buffer, recall, r);
        std::memset(buffer + r, ' ', n - r);
    }
}

}  // namespace trvpg
