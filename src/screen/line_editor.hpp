// The single line editor: the editing operations on a field's text, and edit_field, which
// reads keys, applies them and draws the field.
#pragma once

#include <cstdint>

#include "screen/key_codes.hpp"
#include "screen/text.hpp"

namespace trvpg {

// One field's text as the editor changes it: the caller's buffer, its string length, the
// cursor, and the length it may grow to (0: fixed width, the length never changes; above 0:
// variable length, the buffer holds max_length + 1).
struct line_buffer {
    char* text;
    int length;
    int max_length;
    int position;
};

// A line_buffer over text with the cursor brought onto one of its characters.
line_buffer open_line(char* text, int max_length, int position);

constexpr int line_ok = 0;
// The field does not take the character (or has no place for one); nothing changed.
constexpr int line_refused = -1;

// Stores ch at the cursor and moves on; on the last character a variable field grows by a
// space up to its maximum, a fixed one keeps the cursor there.
int line_type(line_buffer& line, std::uint8_t ch, const char_list& list);
void line_right(line_buffer& line);
void line_left(line_buffer& line);
// Deletion left of the cursor and under it: the text closes up, and a fixed field gets a
// space at its end while a variable one gets shorter (never below one character).
void line_backspace(line_buffer& line);
void line_delete(line_buffer& line);
// A space at the cursor, the rest one place right; what no longer fits is lost.
void line_insert(line_buffer& line);
// All spaces for a fixed field, a single space for a variable one; the cursor to the start.
void line_clear(line_buffer& line);
// The recall text in the field's width, padded with spaces or cut.
void line_recall(line_buffer& line, const char* recall);
// Every space becomes '_' (the display of fields whose list carries char_underscore_mode).
void line_underscores(line_buffer& line);

// Edits buffer in place at (row, column); max_length 0 keeps the field's width, above 0 lets
// it grow to that many characters (the buffer holds max_length + 1). Returns the ending key.
key_code edit_field(int row, int column, int& position, int max_length, char* buffer,
                    const char_list& list);
// A fixed-width edit_field in which F3 copies the recall text into the buffer.
key_code edit_field_recall(int row, int column, int& position, char* buffer, const char* recall,
                           const char_list& list);

}  // namespace trvpg
