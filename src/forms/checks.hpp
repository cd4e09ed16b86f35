// Field checks shared by the forms and the table editors: allowed characters, numeric rules
// with their reformatting, the personality and serial-number field checks, STORE and RECALL.
#pragma once

#include <array>
#include <cstdint>

#include "forms/form.hpp"

namespace trvpg {

struct numeric_rule {
    std::int32_t maximum;
    std::int32_t minimum;
    std::int32_t step;
    std::int32_t decimals;
};
constexpr int numeric_rule_count = 40;
extern const std::array<numeric_rule, numeric_rule_count> numeric_rules;

// Passed when every character of text is allowed by list, else refused_characters with
// "Invalid character(s) in current field" for area_form_error.
check_result check_chars(const char_list& list, const char* text);
// True if text is a valid number for the rule, and text is rewritten to its canonical form;
// false and text unchanged otherwise.
bool check_number(char* text, int rule);

// The value of the count characters at text when every one is a digit (no characters give 0);
// false when one is not, or the value does not fit in 32 bits. This is the strict reader of
// the form checks, which take a number only where the whole text is one; the number in a
// record's field (leading digits, a sign, 16 bits) is data/'s field_number.
bool digits_number(const char* text, int count, std::int64_t& value);

// A refusal with its message for area.
check_result refusal(std::int16_t refusals, int area, const char* message);
// Shows a refusal as the forms do: its detail in area_error_detail, its message in its area.
// Nothing for a result that passed.
void show_refusal(const check_result& result);

// The text of STORE, shown by the STORE indicator and put back by RECALL.
constexpr int stored_value_max = 20;
extern char stored_value[stored_value_max + 1];
// 1 while a personality warning is on the screen.
extern std::int16_t warning_shown;
// The Numeric Offset as it was when its warning was shown.
extern char offset_before_edit[5];

// No personality warning is on the screen any more (a form run starts with a blank header):
// the next visit of a warning field shows its warning and takes the Numeric Offset again.
void forget_warning();

// The STORE indicator on row 24.
void show_store_indicator();
// stored_value = text (cut to stored_value_max), then the indicator.
void store_text(const char* text);
// edit_text (its length is the width) replaced by stored_value cut or padded with spaces.
void recall_text(char* edit_text);
// F5: stores edit_text unless there is nothing to store (then "Invalid key").
void store_field(const form_def& form, const form_cursor& cursor, const char* edit_text);
// F6: 1 if edit_text was replaced by the stored text (cut or padded to its width) and shown
// at (row, column); 0 and "Invalid key" where nothing can be recalled.
int recall_field(const form_def& form, const form_cursor& cursor, char* edit_text, int row,
                 int column);

// The value checks of personality_check: 0 when edit_text is accepted (it is then rewritten
// to its canonical form), else the refused_ bits. Compares with the other fields' stored
// values; moves no channel.
int personality_value_refusals(int field, char* edit_text);

// The callbacks of the personality and serial-number forms. A personality refusal is
// "Current Field Invalid" in area_error (with "Value must exceed " and the offset as its
// detail when the Fallback Control Channel is not above the Numeric Offset); the serial form
// refuses a field it does not edit without words.
void personality_char_list(int field, char_list& list);
check_result personality_check(int phase, int& redraw, key_code& key, int field, char* edit_text);
void serial_char_list(int field, char_list& list);
check_result serial_check(int phase, int& redraw, key_code& key, int field, char* edit_text);

// stored_value, warning_shown and offset_before_edit back to their start-up values.
void reset_checks();

}  // namespace trvpg
