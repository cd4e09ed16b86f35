// Field checks: allowed characters, numeric rules, the personality and serial-number checks,
// STORE and RECALL.
#include "forms/checks.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "forms/form_numbers.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

// Checks and rewrites the text typed into personality and serial-number fields, and keeps the text
// of STORE. The engine calls personality_check in three phases: entry may show a warning and copy
// the Numeric Offset, an idle turn stores the raw text, and a key runs the checks, rewrites the
// text to its fixed-width form and stores it. Later checks compare fixed-width texts as strings,
// so check_number has to run before them. warning_shown, warning_field and offset_before_edit tie
// a changed offset to the visit that recorded the old one, and the channels move only on that
// basis.
char stored_value[stored_value_max + 1] = "";
std::int16_t warning_shown = 0;
char offset_before_edit[5] = "";

namespace {

// The field whose visit put the current warning on the screen.
std::int16_t warning_field = 0;

constexpr int indicator_row = 24;
constexpr int indicator_column = 38;
constexpr int indicator_span = 20;

// The longest text check_number works on: an edit text.
constexpr int number_text_max = edit_text_size - 1;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The non-blank run of text: [first, last). False when a blank lies inside it or the text is
// all blanks.
bool find_run(const char* text, int width, int& first, int& last) {
    first = 0;
    while (first < width && text[first] == ' ')
        ++first;
    // Leaving here for an all-blank text lets the backward scan below go without a lower bound,
    // since it is sure to meet a non-blank.
    if (first == width) return false;
    last = width;
    while (text[last - 1] == ' ')
        --last;
    for (int i = first; i < last; ++i) {
        if (text[i] == ' ') return false;
    }
    return true;
}

// v is an integer in units of the rule's last decimal place. Steps count from the minimum, not
// from zero: minimum 3, maximum 20 and step 5 accept 13 but refuse 15. A step of 0 accepts the
// minimum alone and keeps the remainder below from dividing by zero.
bool in_rule(std::int64_t v, const numeric_rule& r) {
    if (v < r.minimum || v > r.maximum) return false;
    if (r.step == 0) return v == r.minimum;
    return (v - r.minimum) % r.step == 0;
}

bool check_whole_number(char* text, int width, const numeric_rule& r) {
    int first = 0;
    int last = 0;
    if (!find_run(text, width, first, last)) return false;
    std::int64_t v = 0;
    if (!digits_number(text + first, last - first, v) || !in_rule(v, r)) return false;
    // Right-aligned and zero-filled: the run keeps its own digits.
    const int length = last - first;
    // The move comes before the fill, which would otherwise overwrite digits still to be moved,
    // and source and target may overlap. In width 4, " 12 " has its run at 1, moves to 2 and
    // becomes "0012".
    std::memmove(text + width - length, text + first, static_cast<std::size_t>(length));
    std::memset(text, '0', static_cast<std::size_t>(width - length));
    return true;
}

// Builds the fixed-width form in a buffer of its own and tests the number as one scaled integer.
// With width 5 and 2 decimals, "7.5  " becomes "07.50" and is tested against the rule as 750.
bool check_decimal_number(char* text, int width, const numeric_rule& r) {
    int first = 0;
    int last = 0;
    if (!find_run(text, width, first, last)) return false;
    const int decimals = r.decimals;
    // One place of the width goes to the point, so a text too narrow for the point and its
    // decimals is refused.
    const int integer_places = width - decimals - 1;
    if (integer_places < 0) return false;

    int point = -1;
    int digit_count = 0;
    for (int i = first; i < last; ++i) {
        if (text[i] == '.') {
            if (point >= 0) return false;
            point = i;
        } else if (is_digit(text[i])) {
            ++digit_count;
        } else {
            return false;
        }
    }
    // A lone point gets this far and is refused here.
    if (digit_count == 0) return false;

    const int integer_end = point >= 0 ? point : last;
    int integer_start = first;
    // Leading zeros take no integer place: with two places, "00012" still fits and gives "12.00".
    while (integer_start < integer_end && text[integer_start] == '0')
        ++integer_start;
    const int integer_length = integer_end - integer_start;
    if (integer_length > integer_places) return false;

    // The integer digits zero-filled to their places, then exactly `decimals` fraction digits.
    char canonical[number_text_max + 1];
    // The zeros laid down first supply both the leading integer digits and the fraction digits
    // that were not typed.
    std::memset(canonical, '0', static_cast<std::size_t>(width));
    canonical[width] = '\0';
    std::memcpy(canonical + integer_places - integer_length, text + integer_start,
                static_cast<std::size_t>(integer_length));
    canonical[integer_places] = '.';
    // Without a point the fraction starts at the end of the run, so the loop copies nothing. Typed
    // digits beyond the decimals are dropped, not rounded: "1.239" with 2 decimals gives "01.23".
    const int fraction_start = point >= 0 ? point + 1 : last;
    for (int i = 0; i < decimals && fraction_start + i < last; ++i)
        canonical[integer_places + 1 + i] = text[fraction_start + i];

    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    if (!digits_number(canonical, integer_places, whole) ||
        !digits_number(canonical + integer_places + 1, decimals, fraction))
        return false;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Dividing the limit, rather than multiplying first, bounds the whole part before it is
    // scaled.
    if (whole > INT32_MAX / scale) return false;
    if (!in_rule(whole * scale + fraction, r)) return false;
    std::memcpy(text, canonical, static_cast<std::size_t>(width));
    return true;
}

// Writes text into the field's value, cut or padded with spaces to the field's width.
void put_value(int field, const char* text) {
    const int width = field_defs[field].width;
    char* value = field_value(field);
    int i = 0;
    for (; i < width && text[i] != '\0'; ++i)
        value[i] = text[i];
    for (; i < width; ++i)
        value[i] = ' ';
    // The terminator goes one place past the width, so a field's buffer needs width + 1
    // characters.
    value[width] = '\0';
}

// Field 0 stands for no field, so it is refused along with numbers outside field_defs.
bool valid_field(int field) {
    return field > 0 && field < field_def_count;
}

// The match is exact, blanks and leading zeros included, so a number must already be in its
// zero-filled form.
bool one_of(const char* text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (std::strcmp(text, v) == 0) return true;
    }
    return false;
}

// The number in a form value: its leading digits after blanks, 0 without any. The offset
// taken on entering its field is the value as loaded, not yet checked.
std::int64_t leading_number(const char* text) {
    while (*text == ' ')
        ++text;
    int count = 0;
    // Nine digits always fit in 32 bits, so digits_number cannot refuse the run and its result
    // needs no test.
    while (is_digit(text[count]) && count < 9)
        ++count;
    std::int64_t value = 0;
    digits_number(text, count, value);
    return value;
}

// A channel number of four digits moved with the offset, within 0 to 1024, as four
// zero-filled digits; any other text stays as it is.
void shift_channel(char* text, std::int64_t old_offset, std::int64_t new_offset) {
    std::int64_t channel = 0;
    // With an old offset of 100 and a new one of 200, "0105" becomes "0205". A text with a blank
    // or a letter in it fails digits_number and is left alone.
    if (std::strlen(text) != 4 || !digits_number(text, 4, channel)) return;
    std::int64_t v = channel - old_offset + new_offset;
    if (v > 1024) v = 1024;
    if (v < 0) v = 0;
    // The digits are written from the right; the clamp to 1024 ensures that four places are
    // enough.
    for (int i = 3; i >= 0; --i, v /= 10)
        text[i] = static_cast<char>('0' + v % 10);
}

// Every used channel of the Channel Table and the Fallback Control Channel follow the offset.
void shift_channels(const char* new_offset_text) {
    const std::int64_t old_offset = leading_number(offset_before_edit);
    const std::int64_t new_offset = leading_number(new_offset_text);
    // Only the rows the table can hold, whatever count a loaded file gave.
    int rows = tables[table_channels].rows_in_use;
    if (rows > table_defs[table_channels].max_rows) rows = table_defs[table_channels].max_rows;
    for (int row = 1; row <= rows; ++row)
        shift_channel(table_cell_value(table_channels, row, 1), old_offset, new_offset);
    shift_channel(field_value(fld_fallback_channel), old_offset, new_offset);
}

void show_warnings(int field) {
    // A warning left over from another field's visit ends with that visit.
    if (warning_shown != 0 && warning_field != field) warning_shown = 0;
    // Entry is reported again on later turns of the same visit. Returning here keeps the first
    // copy of the offset, although idle turns may since have stored half-typed text in the field.
    if (warning_shown != 0) return;
    if (field_defs[field].kind == input_offset) {
        warning_shown = 1;
        warning_field = static_cast<std::int16_t>(field);
        show_message("WARNING: any change to this field will", area_status);
        show_message("affect Channel Table & Fallback Ctrl  ", area_status2);
        std::memcpy(offset_before_edit, field_value(fld_numeric_offset), 4);
        offset_before_edit[4] = '\0';
    } else if (field == fld_fallback_channel &&
               std::strcmp(field_value(fld_numeric_offset), "0000") == 0) {
        warning_shown = 1;
        warning_field = static_cast<std::int16_t>(field);
        show_message("WARNING: Numeric offset is presently  ", area_status);
        show_message("set to zero - alter if necessary      ", area_status2);
    }
}

// Compares the typed text with the stored values of the other volume fields; equal values are in
// order. strcmp gives numeric order only for zero-filled texts of one width: "010" sorts before
// "100", but "9" would sort after "10". Minimum and maximum must also enclose the default volume
// and the alert tone level.
bool volume_in_order(int field, const char* text) {
    const char* minimum = field_value(fld_minimum_volume);
    const char* maximum = field_value(fld_maximum_volume);
    const char* volume = field_value(fld_default_volume);
    const char* alert = field_value(fld_alert_tone_level);
    switch (field) {
        case fld_minimum_volume:
            return std::strcmp(text, maximum) <= 0 && std::strcmp(text, volume) <= 0 &&
                   std::strcmp(text, alert) <= 0;
        case fld_maximum_volume:
            return std::strcmp(text, minimum) >= 0 && std::strcmp(text, volume) >= 0 &&
                   std::strcmp(text, alert) >= 0;
        case fld_default_volume:
        case fld_alert_tone_level:
            return std::strcmp(text, minimum) >= 0 && std::strcmp(text, maximum) <= 0;
        default:
            return true;
    }
}

// The checks of single number fields beyond the rule.
int number_field_refusals(int field, char* edit_text) {
    // The bits of the rule, offset and order checks can add up. The list checks run only when
    // nothing has been refused, because they need the zero-filled text that a passed rule leaves.
    int refusals = check_number(edit_text, field_defs[field].rule) ? 0 : refused_by_rule;
    // A channel equal to the offset is refused too.
    if (field == fld_fallback_channel &&
        std::strcmp(edit_text, field_value(fld_numeric_offset)) <= 0)
        refusals |= refused_not_above_offset;
    if (!volume_in_order(field, edit_text)) refusals |= refused_out_of_order;
    if (refusals == 0 && field == fld_number_of_samples &&
        !one_of(edit_text, {"001", "002", "004", "008", "016", "032", "064", "128"}))
        refusals |= refused_not_listed;
    if (refusals == 0 && field == fld_sample_period &&
        !one_of(edit_text, {"005", "009", "013", "020", "030", "050", "070", "100"}))
        refusals |= refused_not_listed;
    return refusals;
}

// A number field: the rule, then the checks of single fields. The text is reformatted when
// it passes.
int check_number_field(int& redraw, int field, char* edit_text) {
    const int refusals = number_field_refusals(field, edit_text);
    // The channels move only from an offset taken on entering the field in this visit.
    if (field == fld_numeric_offset && refusals == 0 && warning_field == fld_numeric_offset &&
        std::strcmp(edit_text, offset_before_edit) != 0) {
        shift_channels(edit_text);
        // The Fallback Control Channel may be on the list with its old value, so the caller has to
        // redraw.
        redraw = 1;
    }
    return refusals;
}

// One-letter codes are kept right-aligned: "E " is rewritten to " E", while " E" and "DK" pass as
// they are.
bool check_language(char* edit_text) {
    if (one_of(edit_text, {" E", " F", " G", "DK"})) return true;
    if (one_of(edit_text, {"E ", "F ", "G "})) {
        edit_text[1] = edit_text[0];
        edit_text[0] = ' ';
        return true;
    }
    return false;
}

// STORE and RECALL act only on a field that is being edited.
bool editable_field(const form_def& form, const form_cursor& cursor) {
    if (cursor.field == 0 || !valid_field(cursor.field)) return false;
    if (field_defs[cursor.field].kind == input_table_button) return false;
    return form.items[cursor.current].kind != option_off;
}

}  // namespace

// The limit is tested after each digit, so the 64-bit value cannot overflow however long the text
// is. After a refusal value may hold part of the number, so callers must look at the result first.
bool digits_number(const char* text, int count, std::int64_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (!is_digit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) return false;
    }
    return true;
}

check_result refusal(std::int16_t refusals, int area, const char* message) {
    check_result r;
    r.refusals = refusals;
    r.area = static_cast<std::int16_t>(area);
    r.message = message;
    return r;
}

// A result with area 0 shows no message but still counts as refused, so the key that caused it
// does not act.
void show_refusal(const check_result& result) {
    if (result.passed()) return;
    if (result.detail[0] != '\0') show_message(result.detail.data(), area_error_detail);
    if (result.area != 0) show_message(result.message, result.area);
}

// Entry 0 of a list is its mode; the entries proper start at 1 and end at the first 0. An
// underscore mode among them lets '_' through in addition to what char_allowed accepts. An empty
// text passes.
check_result check_chars(const char_list& list, const char* text) {
    bool underscore = false;
    for (std::size_t i = 1; i < list.size() && list[i] != 0; ++i) {
        if (list[i] == char_underscore_mode) underscore = true;
    }
    for (; *text != '\0'; ++text) {
        // The cast keeps character codes above 127 from turning negative where char is signed.
        const auto ch = static_cast<std::uint8_t>(*text);
        if (underscore && ch == '_') continue;
        if (char_allowed(ch, list) == 0)
            return refusal(refused_characters, area_form_error,
                           "Invalid character(s) in current field");
    }
    return {};
}

bool check_number(char* text, int rule) {
    if (rule < 0 || rule >= numeric_rule_count) return false;
    const int width = static_cast<int>(std::strlen(text));
    // This bound keeps the copy here and the buffer of check_decimal_number from overflowing.
    if (width == 0 || width > number_text_max) return false;
    const numeric_rule& r = numeric_rules[static_cast<std::size_t>(rule)];
    // The work is done on a copy so that a refused text stays as it was typed.
    char copy[number_text_max + 1];
    std::memcpy(copy, text, static_cast<std::size_t>(width) + 1);
    const bool ok =
        r.decimals == 0 ? check_whole_number(copy, width, r) : check_decimal_number(copy, width, r);
    if (ok) std::memcpy(text, copy, static_cast<std::size_t>(width));
    return ok;
}

int personality_value_refusals(int field, char* edit_text) {
    if (!valid_field(field)) return refused_by_rule;
    switch (field_defs[field].kind) {
        case input_number:
        case input_decimal:
        case input_offset:
            return number_field_refusals(field, edit_text);
        case input_a_to_d:
            return one_of(edit_text, {"A", "B", "C", "D"}) ? 0 : refused_by_rule;
        case input_language:
            return check_language(edit_text) ? 0 : refused_by_rule;
        // These kinds have no value check here; the engine has already held their text against the
        // field's character list when a key acts.
        case input_text:
        case input_one_or_five:
            return 0;
        default:
            return refused_by_rule;
    }
}

// The engine asks for this list twice: to pass an underscore display on to the line editor, and to
// check the typed text once a key acts.
void personality_char_list(int field, char_list& list) {
    const std::int16_t kind = valid_field(field) ? field_defs[field].kind : 0;
    switch (kind) {
        case input_number:
        case input_offset:
            chars_digit_space(list);
            break;
        case input_a_to_d:
            chars_a_to_d_space(list);
            break;
        case input_text:
            chars_alnum_space(list);
            break;
        case input_language:
            chars_alpha_space(list);
            break;
        case input_one_or_five:
            chars_one_five(list);
            break;
        case input_decimal:
            chars_digit_space_dot(list);
            break;
        default:
            // Nothing can be typed into a field without a list of its own.
            list.fill(0);
            list[0] = char_mode_only;
            break;
    }
}

check_result personality_check(int phase, int& redraw, key_code& /*key*/, int field,
                               char* edit_text) {
    if (!valid_field(field)) return refusal(refused_by_rule, 0, "");
    // Entering a field warns; an idle turn stores what has been typed, unchecked.
    if (phase == check_on_entry) {
        show_warnings(field);
        return {};
    }
    if (phase != check_on_key) {
        // The engine keeps its own copy of the last accepted text, because this may put an
        // unfinished value in the field.
        put_value(field, edit_text);
        return {};
    }
    // A number can pass its rule, be rewritten and then fail a later check. A fallback channel
    // typed as " 50 " is already "0050" when it is found not to exceed "0100", and this copy puts
    // the typed text back.
    char typed[edit_text_size];
    std::strncpy(typed, edit_text, edit_text_size - 1);
    typed[edit_text_size - 1] = '\0';
    const std::int16_t kind = field_defs[field].kind;
    // Number kinds go through check_number_field, which can also move the channels;
    // personality_value_refusals gives the same verdict without that effect.
    const int refusals = kind == input_number || kind == input_decimal || kind == input_offset
                             ? check_number_field(redraw, field, edit_text)
                             : personality_value_refusals(field, edit_text);
    if (refusals != 0) {
        std::strcpy(edit_text, typed);
        check_result r =
            refusal(static_cast<std::int16_t>(refusals), area_error, "Current Field Invalid");
        r.field = static_cast<std::int16_t>(field);
        // "Value must exceed " and the offset's four digits and a blank.
        if (refusals & refused_not_above_offset)
            std::snprintf(r.detail.data(), r.detail.size(), "Value must exceed %.4s ",
                          field_value(fld_numeric_offset));
        return r;
    }
    put_value(field, edit_text);
    // Clearing both makes the next entry show the warning again and copy the offset just accepted,
    // so a second change shifts the channels from the right base.
    warning_shown = 0;
    warning_field = 0;
    return {};
}

void serial_char_list(int field, char_list& list) {
    if (valid_field(field) && field_defs[field].kind == input_alnum) {
        chars_alnum(list);
    } else {
        list.fill(0);
        list[0] = char_mode_only;
    }
}

// Entry and idle calls store the text of any valid field. Only a key is refused on a field that is
// not alphanumeric, which keeps checked keys from acting there.
check_result serial_check(int phase, int& /*redraw*/, key_code& /*key*/, int field,
                          char* edit_text) {
    check_result not_edited = refusal(refused_by_rule, 0, "");
    not_edited.field = static_cast<std::int16_t>(field);
    if (!valid_field(field)) return not_edited;
    if (phase == check_on_key && field_defs[field].kind != input_alnum) return not_edited;
    put_value(field, edit_text);
    return {};
}

void show_store_indicator() {
    char blank[indicator_span + 1];
    // Blanking the whole span first removes what a longer earlier text would leave at either side.
    std::memset(blank, ' ', indicator_span);
    blank[indicator_span] = '\0';
    write_text(indicator_row, indicator_column, blank, text_normal);
    const int length = static_cast<int>(std::strlen(stored_value));
    // Centres the text in the span: five characters start at column 38 + 15 / 2 = 45.
    write_text(indicator_row, indicator_column + (indicator_span - length) / 2, stored_value,
               text_highlight);
}

void store_text(const char* text) {
    std::strncpy(stored_value, text, stored_value_max);
    // strncpy adds no terminator when the text fills all the places, so it is set here.
    stored_value[stored_value_max] = '\0';
    show_store_indicator();
}

// The width is read before anything is written and the terminator is not touched. With nothing
// stored, the whole text becomes blanks.
void recall_text(char* edit_text) {
    const std::size_t width = std::strlen(edit_text);
    const std::size_t stored = std::strlen(stored_value);
    for (std::size_t i = 0; i < width; ++i)
        edit_text[i] = i < stored ? stored_value[i] : ' ';
}

// STORE is not among the engine's checked keys, so it takes the text as typed, even one that the
// field would refuse.
void store_field(const form_def& form, const form_cursor& cursor, const char* edit_text) {
    if (!editable_field(form, cursor)) {
        show_message("Invalid key", area_form_error);
        return;
    }
    store_text(edit_text);
}

// Changes only the text being edited. The engine passes F6 on when this returns 1, and the
// recalled text then goes through the field's check like a typed one; on 0 it reads another key.
int recall_field(const form_def& form, const form_cursor& cursor, char* edit_text, int row,
                 int column) {
    if (!editable_field(form, cursor)) {
        show_message("Invalid key", area_form_error);
        return 0;
    }
    recall_text(edit_text);
    write_text(row, column, edit_text, text_highlight);
    return 1;
}

// The two are cleared together: a warning_field left standing could let check_number_field shift
// the channels from an offset taken in an earlier run.
void forget_warning() {
    warning_shown = 0;
    warning_field = 0;
}

void reset_checks() {
    stored_value[0] = '\0';
    forget_warning();
    std::memset(offset_before_edit, 0, sizeof offset_before_edit);
}

}  // namespace trvpg
