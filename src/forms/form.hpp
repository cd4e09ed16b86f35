// The form data model and the form engine: a scrolling list of labelled items in the body of
// the screen, options switched with F2, values edited in place, table buttons, label search.
#pragma once

#include <array>
#include <cstdint>

#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/text.hpp"

namespace trvpg {

// Item kinds; the kind of an option item is the stored state of that option.
constexpr std::int16_t option_on = -2;
constexpr std::int16_t option_off = -3;
constexpr std::int16_t entry = -4;
constexpr std::int16_t entry_off = -5;
constexpr std::int16_t hidden_entry = -6;

// Words of the rule lists.
constexpr std::int16_t block_exclusive = -11;
constexpr std::int16_t block_exactly_one = -12;
constexpr std::int16_t group_end = -13;
constexpr std::int16_t list_end = -14;

// The row word of an item that is never displayed.
constexpr std::int16_t row_hidden = -1;

// Input kinds of a field.
constexpr std::int16_t input_table_button = 2;
constexpr std::int16_t input_number = 3;
constexpr std::int16_t input_a_to_d = 5;
constexpr std::int16_t input_alnum = 8;
constexpr std::int16_t input_text = 11;
constexpr std::int16_t input_language = 12;
constexpr std::int16_t input_one_or_five = 13;
constexpr std::int16_t input_decimal = 14;
constexpr std::int16_t input_offset = 15;

struct form_item {
    std::int16_t row;    // list row from layout_rows; row_hidden marks an item never displayed
    std::int16_t kind;   // one of the item kinds
    std::int16_t first;  // first field in field_defs, 0 = none
    std::int16_t last;   // last field; the fields of an item are consecutive
    std::int16_t help;   // help topic on the item, 0 = unchanged
    const std::int16_t* excludes_list;
    const std::int16_t* block_list;
    const std::int16_t* requires_list;
    const char* label;
};

// The value texts are at most this wide; edit texts hold 40 characters and a NUL.
constexpr int field_width_max = 20;
constexpr int edit_text_size = 41;
using field_text = std::array<char, field_width_max + 1>;

struct field_def {
    std::int16_t column;  // screen column of the value
    std::int16_t kind;    // input kind
    std::int16_t rule;    // table number for a table button, else the numeric_rules entry
    std::int16_t help;    // help topic on the field, 0 = unchanged
    std::int16_t width;   // length of the value text
    const char* start;    // the value text at start-up: width spaces, or "Table"
    const char* prefix;   // written before the value, or ""
    const char* suffix;   // written after the value, or ""
    const char* prompt;   // area_question while the field is current, or ""
    const char* prompt2;  // area_question2 while the field is current, or ""
};

constexpr int field_def_count = 81;  // records 0-80; record 0 holds no field
extern const std::array<field_def, field_def_count> field_defs;
// The value texts of the fields, NUL-terminated at their width.
extern std::array<field_text, field_def_count> field_values;
inline char* field_value(int field) {
    return field_values[field].data();
}

struct form_cursor {
    std::int16_t top;      // first item whose line is fully inside the list area
    std::int16_t bottom;   // last item of the current page
    std::int16_t current;  // item under the pointer
    std::int16_t top_gap;  // list rows above the top item's line
    std::int16_t field;    // current field, 0 when the item has none
};

struct form_def;

// When a field or cell check runs.
constexpr int check_on_entry = 1;  // a key is about to be read in the field
constexpr int check_on_key = 2;    // a key wants to act on the value
constexpr int check_on_idle = 3;   // an idle turn: what has been typed is stored unchecked

// Why a check refused a value: bits of these, none when it passed.
constexpr std::int16_t refused_by_rule = 1;           // the numeric rule, the kind's values
constexpr std::int16_t refused_not_above_offset = 2;  // a channel against the Numeric Offset
constexpr std::int16_t refused_out_of_order = 4;      // a volume against the others
constexpr std::int16_t refused_not_listed = 8;        // Number of Samples, Sample Period
constexpr std::int16_t refused_characters = 16;       // a character the field does not take
constexpr std::int16_t refused_duplicate = 32;        // the same as another row of the table
constexpr std::int16_t refused_base_above_high = 64;  // a Base greater than its High

// What a field or cell check decided, and the words the screen shows for a refusal: the
// message in its area and, for some refusals, a second line in area_error_detail.
constexpr int check_detail_size = 41;
struct check_result {
    std::int16_t refusals = 0;
    std::int16_t area = 0;                         // where message is shown; 0 when passed
    const char* message = "";                      // as shown, blanks included
    std::array<char, check_detail_size> detail{};  // as shown in area_error_detail, or ""
    std::int16_t field = 0;                        // the form's field, 0 for a cell
    std::int16_t row = 0;                          // the table cell, from 1; 0 for a field
    std::int16_t column = 0;

    bool passed() const { return refusals == 0; }
    bool duplicate() const { return (refusals & refused_duplicate) != 0; }
};

// Fills the list of characters a field accepts.
using char_list_fn = void (*)(int field, char_list& list);
// Checks and stores a field value at check_on_entry, check_on_key or check_on_idle; may
// rewrite edit_text and set redraw to 1. The caller shows a refusal.
using check_fn = check_result (*)(int phase, int& redraw, key_code& key, int field,
                                  char* edit_text);
// Called with phase 1 before an F2 switch (anything but 1 cancels it) and phase 2 after it.
using select_fn = int (*)(int phase, const form_def& form, form_cursor& cursor);

struct form_def {
    form_item* items;  // element 0 holds no item; items are numbered from 1
    const char* title;
    std::int16_t count;  // number of the last item
    const key_labels* labels;
    char_list_fn char_list_callback;
    check_fn check_callback;
    select_fn select_callback;
    std::int16_t help;  // help topic of the form, 0 = unchanged
};

// Form numbers of run_form and form_for_number.
constexpr int personality_form_number = 1;
constexpr int network_form_number = 5;
constexpr int serial_form_number = 7;

// The form for 1, 5 or 7.
const form_def& form_for_number(int number);

// Search texts kept between searches.
constexpr int search_text_width = 36;
extern char search_text[search_text_width + 1];
extern char last_search_text[search_text_width + 1];

// Layout, also used by the listings.
void layout_rows(const form_def& form);
bool ends_block(const form_def& form, int item);
int extra_lines(const form_item& item);
int page_from_top(const form_def& form, int top);
int page_to_bottom(const form_def& form, int bottom, int limit);

// Screen row of an item's line on the current page (6 for the top item after a page change).
int item_screen_row(const form_def& form, const form_cursor& cursor, int item);

// Drawing.
void draw_field(int row, int& column, int field);
int draw_item(const form_def& form, int item, int row);
void redraw_list(const form_def& form, const form_cursor& cursor);
void redraw_form(const form_def& form, const form_cursor& cursor);

// Runs the form until F10 or a confirmed Esc; returns key_f10 or key_esc.
key_code run_form(int number);
key_code run_form(const form_def& form);
key_code find_text(const form_def& form, form_cursor& cursor);

// Puts the items, field values and search texts of every form back to their start-up values.
void reset_forms();

}  // namespace trvpg
