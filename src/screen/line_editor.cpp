/*
 * Edits one line of text inside the caller's own buffer. edit_field wraps the buffer with
 * open_line and loops: it reads a key, apply_edit_key turns it into one of the line operations and
 * redraws, and the first key without an editing meaning ends the loop and is returned. The
 * operations share a line_buffer and rely on its cursor standing on one of the characters, or at 0
 * in an empty text; open_line sets this up and they preserve it. They change only memory, while
 * the drawing stays in apply_edit_key and edit_field.
 */
#include "screen/line_editor.hpp"

#include <algorithm>
#include <cstring>

#include "screen/areas.hpp"
#include "screen/keys.hpp"

namespace trvpg {

namespace {

bool variable_length(const line_buffer& line) {
    return line.max_length > 0;
}

// False also for an empty line, where length - 1 is -1, so callers need no separate test for it.
bool before_last(const line_buffer& line) {
    return line.position < line.length - 1;
}

// After the text closed up one place: a space at the end of a fixed field, one character
// less in a variable one.
void close_up_end(line_buffer& line) {
    if (variable_length(line)) {
        // The length drops first, so the terminator lands on the last character, which the move
        // has left doubled.
        --line.length;
        line.text[line.length] = '\0';
    } else {
        line.text[line.length - 1] = ' ';
    }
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

void show_line(int row, int column, const line_buffer& line) {
    write_text(row, column, line.text, text_highlight);
}

// Applies an editing key and draws what it changed: the typed characters, or the whole
// field with the cells it gave up blanked. Returns false for a key that ends the editing.
bool apply_edit_key(int row, int column, line_buffer& line, key_code k, std::uint8_t ch,
                    const char_list& list) {
    // The operations change line in place, so its old length and cursor are kept to tell which
    // cells need drawing.
    const int old_length = line.length;
    const int old_position = line.position;
    if (typing_key(k)) {
        if (line_type(line, ch, list) == line_refused) {
            show_invalid_key();
        } else {
            // Typing alters nothing left of the old cursor, so drawing starts there; it also shows
            // the space that a growing field has just gained.
            write_text_attr(row, column + old_position, line.text + old_position, text_highlight);
        }
        return true;
    }
    switch (k) {
        case key_right:
            line_right(line);
            return true;
        case key_left:
            line_left(line);
            return true;
        case key_backspace:
            line_backspace(line);
            break;
        case key_delete:
            line_delete(line);
            break;
        case key_insert:
            line_insert(line);
            break;
        case key_f4:
            line_clear(line);
            break;
        default:
            return false;
    }
    // Clearing a variable field of 8 characters leaves length 1, so the cells at offsets 1 to 7
    // are blanked here; show_line would not reach them.
    for (int x = line.length; x < old_length; ++x) {
        set_cursor(row, column + x);
        put_char_attr(' ', text_normal);
    }
    show_line(row, column, line);
    return true;
}

}  // namespace

line_buffer open_line(char* text, int max_length, int position) {
    line_buffer line{text, static_cast<int>(std::strlen(text)), max_length, position};
    // The inner max keeps the upper bound at 0 for an empty text, since std::clamp needs its
    // bounds in order.
    line.position = std::clamp(position, 0, std::max(line.length - 1, 0));
    return line;
}

int line_type(line_buffer& line, std::uint8_t ch, const char_list& list) {
    if (line.length == 0 || char_allowed(ch, list) == 0) return line_refused;
    line.text[line.position] = static_cast<char>(ch);
    if (before_last(line)) {
        ++line.position;
    } else if (variable_length(line) && line.length < line.max_length) {
        // With max_length 3, typing X on the B of "AB" gives "AX " with the cursor on the new
        // space. Typing Y there gives "AXY" and the cursor stays, so the next character overwrites
        // Y.
        ++line.length;
        ++line.position;
        line.text[line.position] = ' ';
        line.text[line.length] = '\0';
    }
    return line_ok;
}

void line_right(line_buffer& line) {
    if (before_last(line)) ++line.position;
}

void line_left(line_buffer& line) {
    if (line.position > 0) --line.position;
}

// In a fixed "ABCD" with the cursor on C, the move gives "ACDD" and close_up_end makes it "ACD ";
// a variable field ends as "ACD". A cursor above 0 means at least two characters, so the line
// cannot become empty.
void line_backspace(line_buffer& line) {
    if (line.position == 0) return;
    char* at = line.text + line.position;
    std::memmove(at - 1, at, static_cast<std::size_t>(line.length - line.position));
    --line.position;
    close_up_end(line);
}

// On the last character nothing can be pulled left, so it becomes a space and the length stays, in
// a variable field too.
void line_delete(line_buffer& line) {
    char* at = line.text + line.position;
    if (before_last(line)) {
        std::memmove(at, at + 1, static_cast<std::size_t>(line.length - line.position - 1));
        close_up_end(line);
    } else if (line.length > 0) {
        *at = ' ';
    }
}

void line_insert(line_buffer& line) {
    char* at = line.text + line.position;
    if (before_last(line)) {
        // Growing before the move leaves the last character a place: "ABC" with the cursor on B
        // becomes "A BC". Without growth one byte fewer moves and the result is "A B".
        if (variable_length(line) && line.length < line.max_length) ++line.length;
        std::memmove(at + 1, at, static_cast<std::size_t>(line.length - line.position - 1));
        *at = ' ';
        line.text[line.length] = '\0';
    } else if (line.length > 0) {
        *at = ' ';
    }
}

// A variable field keeps one space instead of becoming empty, because line_type refuses a line of
// length 0.
void line_clear(line_buffer& line) {
    if (variable_length(line)) {
        line.text[0] = ' ';
        line.text[1] = '\0';
        line.length = 1;
    } else {
        std::memset(line.text, ' ', static_cast<std::size_t>(line.length));
    }
    line.position = 0;
}

// The recall text's terminator is not copied, so the buffer keeps its own and the width holds: in
// a field of 3, "12345" gives "123".
void line_recall(line_buffer& line, const char* recall) {
    const std::size_t n = static_cast<std::size_t>(line.length);
    const std::size_t r = std::min(std::strlen(recall), n);
    std::memcpy(line.text, recall, r);
    std::memset(line.text + r, ' ', n - r);
}

void line_underscores(line_buffer& line) {
    std::replace(line.text, line.text + line.length, ' ', '_');
}

key_code edit_field(int row, int column, int& position, int max_length, char* buffer,
                    const char_list& list) {
    cursor_wanted = 1;
    line_buffer line = open_line(buffer, max_length, position);
    const bool underscore = underscore_mode(list);
    show_line(row, column, line);
    key_code k = key_none;
    for (;;) {
        // Drawing moves the cursor, so it is placed again before each key is read.
        set_cursor(row, column + line.position);
        std::uint8_t ch = 0;
        k = read_command_key(ch);
        const bool edited = apply_edit_key(row, column, line, k, ch, list);
        // The ending key sees the underscores too.
        if (underscore) {
            line_underscores(line);
            show_line(row, column, line);
        }
        if (!edited) break;
    }
    position = line.position;
    if (k != key_none) unhighlight_span(row, column, column + line.length - 1);
    cursor_wanted = 0;
    hide_cursor();
    return k;
}

// apply_edit_key has no case for F3, so edit_field returns it. The recall text then goes into the
// same buffer, and the next round draws it with the cursor position unchanged.
key_code edit_field_recall(int row, int column, int& position, char* buffer, const char* recall,
                           const char_list& list) {
    for (;;) {
        const key_code k = edit_field(row, column, position, 0, buffer, list);
        if (k != key_f3) return k;
        line_buffer line = open_line(buffer, 0, position);
        line_recall(line, recall);
    }
}

}  // namespace trvpg
