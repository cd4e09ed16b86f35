/*
 * Drives the field checks of the personality and serial forms, the cell checks of the tables, and
 * the storing and recalling of a value. Most personality tests go through the fixture's check(),
 * which runs one phase on a text and shows any refusal; they then compare the returned result, the
 * edited text, the stored field, the tables and the screen. Field values, tables, screen areas and
 * the state of a visit to a field are shared and outlast a single check, so SetUp lays down a
 * baseline and loops restore or clear what a case changed. A numeric offset moves the channels
 * only if an entry turn on its field came before the accepting key.
 */
#include "forms/checks.hpp"
#include "data/field_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/form_defs.hpp"
#include "forms/form_numbers.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"
#include "support/number_cases.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

// The text of an area's one line as show_message writes it (from one column in).
std::string area_text(int area) {
    const rect& r = screen_area[static_cast<std::size_t>(area)];
    return trimmed(row_text(r.top, r.left + 1, r.right));
}

using testing::number_case;

// An empty text counts as all digits and yields 0. One blank, sign or point anywhere refuses the
// whole text, and so does a value above INT32_MAX: 2147483647 is taken, 2147483648 is not.
TEST(digits_number, takes_a_text_only_when_every_character_is_a_digit) {
    struct digits_case {
        const char* text;
        bool taken;
        std::int64_t value;
    };
    const digits_case cases[] = {
        {"0150", true, 150},
        {"", true, 0},
        {" 150", false, 0},
        {"15 ", false, 0},
        {"1.5", false, 0},
        {"-1", false, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
    };
    for (const digits_case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No case expects -1, so a taken text that left value unwritten would fail, even the empty
        // one that must give 0.
        std::int64_t value = -1;
        EXPECT_EQ(digits_number(c.text, static_cast<int>(std::strlen(c.text)), value), c.taken);
        // After a refusal the content of value is left open; callers must look at the return value
        // first.
        if (c.taken) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// check_number rewrites the text in place, so each case works on its own copy. A null result in
// the case table means refusal, and then the text must still be exactly what was typed.
TEST(check_number, accepts_reformats_or_refuses_leaving_text_alone) {
    for (const number_case& c : testing::number_cases) {
        char text[edit_text_size];
        std::strcpy(text, c.text);
        const bool ok = check_number(text, c.rule);
        SCOPED_TRACE(std::string("rule ") + std::to_string(c.rule) + " '" + c.text + "'");
        EXPECT_EQ(ok, c.result != nullptr);
        EXPECT_STREQ(text, c.result ? c.result : c.text);
    }
}

// Baseline for the form tests. The stored values agree with each other: fallback channel 300 lies
// above offset 100, and default volume 4 and alert tone 4 lie between minimum 2 and maximum 6.
// Expected results further down are worked out from these numbers, so changing one here changes
// them.
class checks_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
        set_value(fld_numeric_offset, "0100");
        set_value(fld_fallback_channel, "0300");
        set_value(fld_minimum_volume, "2");
        set_value(fld_maximum_volume, "6");
        set_value(fld_default_volume, "4");
        set_value(fld_alert_tone_level, "4");
    }

    // Writes straight into the field's storage without a check, which lets a test plant values
    // that a form would refuse. The text must fit the field with its terminator.
    static void set_value(int field, const char* text) { std::strcpy(field_value(field), text); }

    // One phase of the personality check on text, its refusal shown as the form engine shows
    // it; 1 when it passed. The text afterwards in edit, the result in last.
    int check(int phase, int field, const char* text) {
        // The check may reformat the text, so it gets a writable copy; afterwards edit holds
        // either the stored form or the untouched typing.
        std::strcpy(edit, text);
        // Cleared on each call, so a 1 seen afterwards was set by this check and not by an earlier
        // one.
        redraw = 0;
        // An idle turn has no key yet; entry and key turns are both given key_down.
        key_code key = phase == check_on_idle ? key_none : key_down;
        last = personality_check(phase, redraw, key, field, edit);
        // Called for passed results too, so the tests that expect empty areas after an accepted
        // value also cover showing a result without refusals.
        show_refusal(last);
        return last.passed() ? 1 : 0;
    }

    char edit[edit_text_size] = "";
    int redraw = 0;
    check_result last;
};

// Blanks belong to the digit-and-space list, so " 12" passes, while the underscore in "1_2" is
// refused with a message meant for area_form_error.
TEST_F(checks_test, check_chars_reports_the_first_character_not_allowed) {
    char_list digits{};
    chars_digit_space(digits);
    EXPECT_TRUE(check_chars(digits, " 12").passed());
    const check_result refused = check_chars(digits, "1_2");
    EXPECT_EQ(refused.refusals, refused_characters);
    EXPECT_EQ(refused.area, area_form_error);
    EXPECT_STREQ(refused.message, "Invalid character(s) in current field");
    // The check itself leaves the screen alone: the form shows the refusal.
    EXPECT_EQ(area_text(area_form_error), "");

    char_list underscore{};
    chars_any_underscore(underscore);
    // Changing slots 0 and 2 after the list was filled narrows it to the underscore plus any
    // digit: "1_2" passes and the blank in "1 2" is refused.
    underscore[0] = char_mode_only;
    underscore[2] = char_any_digit;
    EXPECT_TRUE(check_chars(underscore, "1_2").passed());
    EXPECT_FALSE(check_chars(underscore, "1 2").passed());
}

// Each case gives a text that must pass as a whole and characters that must each fail. The channel
// table's empty allowed text passes because it holds no character to refuse.
TEST_F(checks_test, character_lists_follow_the_input_kind) {
    struct list_case {
        int field;
        const char* allowed;
        const char* refused;
    };
    const list_case cases[] = {
        {fld_registration_info, "0123456789 ", "A."}, {fld_numeric_offset, "09 ", "-"},
        {fld_control_category, "ABCD ", "Ea1"},       {fld_initial_text, "Az09 ", "._"},
        {fld_display_language, "EDKz ", "1."},        {fld_emergency_key_delay, "15", "2 "},
        {fld_alert_tone_duration, "0.9 ", "A"},       {fld_channel_table, "", "T "},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.field);
        char_list list{};
        personality_char_list(c.field, list);
        EXPECT_TRUE(check_chars(list, c.allowed).passed());
        // The refused characters go in one at a time. Checked together, "A." would be refused for
        // its "A" alone and hide a point that was wrongly allowed.
        for (const char* p = c.refused; *p; ++p) {
            const char one[2] = {*p, '\0'};
            EXPECT_FALSE(check_chars(list, one).passed()) << *p;
        }
    }
    char_list serial{};
    serial_char_list(fld_serial_number, serial);
    EXPECT_TRUE(check_chars(serial, "AB12cd34EF56").passed());
    EXPECT_FALSE(check_chars(serial, "AB12 d34EF56").passed());
    // The same list is filled again for another field. "1" was allowed for the serial number and
    // must now be refused, so nothing of the earlier list may survive.
    serial_char_list(fld_model_number, serial);
    EXPECT_FALSE(check_chars(serial, "1").passed());
}

// These fields take listed values, not a range: 16 and 128 samples pass but 3 does not, and
// periods 9 and 100 pass but 10 does not. An accepted value is stored with its leading blanks
// turned into zeros, " 16" becoming "016".
TEST_F(checks_test, value_lists_of_samples_and_period) {
    struct list_case {
        int field;
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    const list_case cases[] = {
        {fld_number_of_samples, "  3", nullptr}, {fld_number_of_samples, " 16", "016"},
        {fld_number_of_samples, "128", "128"},   {fld_number_of_samples, "  1", "001"},
        {fld_number_of_samples, "129", nullptr}, {fld_number_of_samples, "  0", nullptr},
        {fld_sample_period, "  9", "009"},       {fld_sample_period, "100", "100"},
        {fld_sample_period, " 10", nullptr},     {fld_sample_period, "  4", nullptr},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        // A known value goes in first, so a refused entry can be seen to leave the field as it
        // was.
        set_value(c.field, "002");
        const int ok = check(check_on_key, c.field, c.typed);
        EXPECT_EQ(ok, c.stored ? 1 : 0);
        EXPECT_STREQ(edit, c.stored ? c.stored : c.typed);
        EXPECT_STREQ(field_value(c.field), c.stored ? c.stored : "002");
        EXPECT_EQ(area_text(area_error), c.stored ? "" : "Current Field Invalid");
        // The message stays on the screen until cleared, and would otherwise be read as the result
        // of the next case.
        clear_area(area_error);
    }
}

// A one-letter language may be typed in either column and is stored right-aligned, so "E " becomes
// " E". "DK" needs both letters: "D " is refused, as is a blank entry in either field.
TEST_F(checks_test, display_language_and_control_category) {
    struct text_case {
        int field;
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    const text_case cases[] = {
        {fld_display_language, "E ", " E"},    {fld_display_language, "F ", " F"},
        {fld_display_language, " G", " G"},    {fld_display_language, "DK", "DK"},
        {fld_display_language, "EN", nullptr}, {fld_display_language, "D ", nullptr},
        {fld_display_language, "  ", nullptr}, {fld_control_category, "C", "C"},
        {fld_control_category, " ", nullptr},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        set_value(c.field, c.field == fld_display_language ? "DK" : "A");
        // Copied into a string because field_value points at the live storage, which the check may
        // overwrite.
        const std::string before = field_value(c.field);
        EXPECT_EQ(check(check_on_key, c.field, c.typed), c.stored ? 1 : 0);
        EXPECT_STREQ(edit, c.stored ? c.stored : c.typed);
        EXPECT_EQ(field_value(c.field), std::string(c.stored ? c.stored : before));
    }
}

// The comparison is strict: with offset 0100 the channel 0100 is refused and 101 is the lowest
// accepted, stored as "0101".
TEST_F(checks_test, fallback_channel_must_exceed_the_offset) {
    EXPECT_EQ(check(check_on_key, fld_fallback_channel, "0100"), 0);
    EXPECT_EQ(area_text(area_error_detail), "Value must exceed 0100");
    // Read without trimming to pin the place: the 22 characters start at column 42 of row 3 and
    // column 64 stays blank.
    EXPECT_EQ(row_text(3, 42, 64), "Value must exceed 0100 ");
    EXPECT_EQ(area_text(area_error), "Current Field Invalid");
    EXPECT_STREQ(field_value(fld_fallback_channel), "0300");

    // Emptied so that the later test for an empty detail line shows that the accepted value wrote
    // nothing there.
    clear_area(area_error_detail);
    EXPECT_EQ(check(check_on_key, fld_fallback_channel, " 101"), 1);
    EXPECT_STREQ(field_value(fld_fallback_channel), "0101");
    EXPECT_EQ(area_text(area_error_detail), "");

    // A fallback channel above the range is refused, although it exceeds the offset.
    EXPECT_EQ(check(check_on_key, fld_fallback_channel, "1025"), 0);
}

// The limits are inclusive. With default and alert tone at 4, a minimum of 4 passes and 5 does
// not, and a maximum of 4 passes and 3 does not. The default may equal either limit, 2 or 6. A
// maximum of 9 is refused although it breaks no order, while 8 passes.
TEST_F(checks_test, volumes_keep_their_order) {
    // Stored: minimum 2, maximum 6, default 4, alert tone 4.
    struct volume_case {
        int field;
        const char* typed;
        int ok;
    };
    const volume_case cases[] = {
        {fld_minimum_volume, "4", 1},   {fld_minimum_volume, "5", 0},
        {fld_minimum_volume, "0", 1},   {fld_maximum_volume, "4", 1},
        {fld_maximum_volume, "3", 0},   {fld_maximum_volume, "8", 1},
        {fld_maximum_volume, "9", 0},   {fld_default_volume, "2", 1},
        {fld_default_volume, "6", 1},   {fld_default_volume, "1", 0},
        {fld_default_volume, "7", 0},   {fld_alert_tone_level, "1", 0},
        {fld_alert_tone_level, "7", 0}, {fld_alert_tone_level, "5", 1},
    };
    for (const volume_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
        const std::string before = field_value(c.field);
        EXPECT_EQ(check(check_on_key, c.field, c.typed), c.ok);
        EXPECT_EQ(field_value(c.field), c.ok ? std::string(c.typed) : before);
        // Each case is judged against the baseline. If the accepted maximum 8 stayed stored, the
        // default volume 7 would lie within the limits and the case expecting a refusal would
        // fail.
        set_value(c.field, before.c_str());
    }
}

// The channels move by new offset minus old offset, here 150 - 100 = 50, and only in rows in use.
// The fallback channel moves by the same amount, from 300 to 350.
TEST_F(checks_test, a_new_offset_moves_the_used_channels_and_the_fallback_channel) {
    const char* channels[] = {"0200", "1000", "0150", "0500"};
    // The fourth row is filled but not counted, so it shows that the shift stops at rows_in_use.
    tables[table_channels].rows_in_use = 3;
    for (int row = 1; row <= 4; ++row)
        std::strcpy(table_cell_value(table_channels, row, 1), channels[row - 1]);

    // The entry turn copies the present offset to offset_before_edit; the key turn below needs it
    // to work out the distance.
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0100"), 1);
    EXPECT_STREQ(offset_before_edit, "0100");
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, " 150"), 1);
    // The accepted change altered the table and another field as well, and redraw reports this to
    // the caller. It stays 0 below, where nothing moves.
    EXPECT_EQ(redraw, 1);
    EXPECT_STREQ(edit, "0150");
    EXPECT_STREQ(field_value(fld_numeric_offset), "0150");
    EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0250");
    // 1000 + 50 would be 1050, so the channel is held at the upper limit of 1024.
    EXPECT_STREQ(table_cell_value(table_channels, 2, 1), "1024");
    EXPECT_STREQ(table_cell_value(table_channels, 3, 1), "0200");
    EXPECT_STREQ(table_cell_value(table_channels, 4, 1), "0500");  // not in use
    EXPECT_STREQ(field_value(fld_fallback_channel), "0350");

    // Leaving with the value it had: nothing moves.
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0150"), 1);
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0150"), 1);
    EXPECT_EQ(redraw, 0);
    EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0250");

    // A refused offset moves nothing.
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0150"), 1);
    // 1024 is refused as an offset, though it is the highest channel a shift can yield. The
    // refusal has to come before any row is touched.
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "1024"), 0);
    EXPECT_EQ(redraw, 0);
    EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0250");
    EXPECT_STREQ(field_value(fld_numeric_offset), "0150");
}

// The old offset " 1 0" is read as 1: the leading blank is skipped and reading stops at the next
// one. A channel that is not a plain number, such as "01A0", keeps its text instead of being read
// by its first digits.
TEST_F(checks_test, the_shift_takes_a_loaded_offset_by_its_leading_digits) {
    // A file may hold an offset that the form never checked, and channels that are not numbers.
    set_value(fld_numeric_offset, " 1 0");
    tables[table_channels].rows_in_use = 2;
    std::strcpy(table_cell_value(table_channels, 1, 1), "0200");
    std::strcpy(table_cell_value(table_channels, 2, 1), "01A0");

    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, " 1 0"), 1);
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0051"), 1);
    EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0250");  // 200 - 1 + 51
    EXPECT_STREQ(table_cell_value(table_channels, 2, 1), "01A0");
    EXPECT_STREQ(field_value(fld_fallback_channel), "0350");
}

// The row count is taken only up to table_rows_max, and that last row still moves. The new offset
// is lower here, so the distance is negative: 900 - 100 gives 800, and the fallback channel goes
// from 300 to 200.
TEST_F(checks_test, the_shift_stays_inside_the_channel_table) {
    // A loaded file can claim more rows than the table holds.
    tables[table_channels].rows_in_use = 99;
    for (int row = 1; row <= table_rows_max; ++row)
        std::strcpy(table_cell_value(table_channels, row, 1), "0900");
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0100"), 1);
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0000"), 1);
    EXPECT_STREQ(table_cell_value(table_channels, table_rows_max, 1), "0800");
    EXPECT_STREQ(field_value(fld_fallback_channel), "0200");
}

// warning_shown marks that the current visit has had its warning. An accepted value resets it, so
// the next entry warns and takes the offset afresh.
TEST_F(checks_test, each_warning_is_shown_once_per_visit) {
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0100"), 1);
    EXPECT_EQ(area_text(area_status), "WARNING: any change to this field will");
    EXPECT_EQ(area_text(area_status2), "affect Channel Table & Fallback Ctrl");
    EXPECT_EQ(warning_shown, 1);

    // Typing on the field (idle turns) and more turns on it: no second warning, and the
    // offset taken on entry stays.
    clear_area(area_status);
    // An idle turn stores the half-typed 0120, so from here the field no longer holds the offset
    // the channels belong to. offset_before_edit must stay 0100 even when another entry turn
    // follows, or a later shift would start from 120.
    EXPECT_EQ(check(check_on_idle, fld_numeric_offset, "0120"), 1);
    EXPECT_STREQ(field_value(fld_numeric_offset), "0120");
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0120"), 1);
    EXPECT_EQ(area_text(area_status), "");
    EXPECT_STREQ(offset_before_edit, "0100");

    // An accepted value ends the visit; the next turn on the field warns again.
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0100"), 1);
    EXPECT_EQ(warning_shown, 0);
    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0100"), 1);
    EXPECT_EQ(area_text(area_status), "WARNING: any change to this field will");
}

// The warning depends on the stored offset. At 0100 the entry turn shows nothing and leaves
// warning_shown at 0, so the warning can still appear once the offset is zero, and then only once.
TEST_F(checks_test, fallback_channel_warns_only_at_offset_zero) {
    EXPECT_EQ(check(check_on_entry, fld_fallback_channel, "0300"), 1);
    EXPECT_EQ(area_text(area_status), "");
    EXPECT_EQ(warning_shown, 0);

    set_value(fld_numeric_offset, "0000");
    EXPECT_EQ(check(check_on_entry, fld_fallback_channel, "0300"), 1);
    EXPECT_EQ(area_text(area_status), "WARNING: Numeric offset is presently");
    EXPECT_EQ(area_text(area_status2), "set to zero - alter if necessary");
    clear_area(area_status);
    EXPECT_EQ(check(check_on_entry, fld_fallback_channel, "0300"), 1);
    EXPECT_EQ(area_text(area_status), "");
}

// A warning already shown for one field must not count as shown for the other. The channel then
// moves from the offset taken on entry: 300 - 200 + 250 = 350.
TEST_F(checks_test, offset_taken_on_entry_although_another_field_left_its_warning_up) {
    // The fallback warning is up and the field is left without an accepted value (as
    // Ctrl-Home does); the offset field must still take its value on entry, or the shift
    // would move the channels from a stale offset.
    set_value(fld_numeric_offset, "0000");
    EXPECT_EQ(check(check_on_entry, fld_fallback_channel, "0300"), 1);
    // The offset changes between the two visits, so a value kept from before the change would give
    // another distance.
    set_value(fld_numeric_offset, "0200");
    std::strcpy(table_cell_value(table_channels, 1, 1), "0300");
    tables[table_channels].rows_in_use = 1;

    EXPECT_EQ(check(check_on_entry, fld_numeric_offset, "0200"), 1);
    EXPECT_EQ(area_text(area_status), "WARNING: any change to this field will");
    EXPECT_STREQ(offset_before_edit, "0200");
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0250"), 1);
    EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0350");
}

// Without an entry turn in this visit the offset is accepted and stored, but nothing moves. Using
// the leftover 0050 would have taken the fallback channel from 300 to 400.
TEST_F(checks_test, no_shift_without_the_offset_taken_on_entry) {
    // Left over from an earlier visit of the field.
    std::strcpy(offset_before_edit, "0050");
    EXPECT_EQ(check(check_on_key, fld_numeric_offset, "0150"), 1);
    EXPECT_EQ(redraw, 0);
    EXPECT_STREQ(field_value(fld_fallback_channel), "0300");
}

// Idle turns store the typing without judging it: 3 samples go in although the key turn refuses
// them. The text is fitted to the field, cut to one character for the volume and padded with
// blanks to ten for the initial text.
TEST_F(checks_test, idle_turns_store_what_was_typed_within_the_width) {
    // A turn before a key is read leaves the value alone.
    EXPECT_EQ(check(check_on_entry, fld_number_of_samples, "  3"), 1);
    EXPECT_STREQ(field_value(fld_number_of_samples), "   ");
    EXPECT_EQ(check(check_on_idle, fld_number_of_samples, "  3"), 1);
    EXPECT_STREQ(field_value(fld_number_of_samples), "  3");
    EXPECT_EQ(check(check_on_idle, fld_minimum_volume, "12345678901234567890123"), 1);
    EXPECT_STREQ(field_value(fld_minimum_volume), "1");
    EXPECT_EQ(check(check_on_idle, fld_initial_text, "AB"), 1);
    EXPECT_STREQ(field_value(fld_initial_text), "AB        ");
}

// Calls serial_check directly, since the fixture's check() runs the personality form. For the
// software options the key turn refuses 999 against a stored 001 and keeps the field, while an
// idle turn stores the same text.
TEST_F(checks_test, serial_number_check) {
    key_code key = key_down;
    int redraw_flag = 0;
    char text[edit_text_size] = "AB12CD34EF56";
    EXPECT_TRUE(serial_check(check_on_key, redraw_flag, key, fld_serial_number, text).passed());
    EXPECT_STREQ(field_value(fld_serial_number), "AB12CD34EF56");

    std::strcpy(field_value(fld_software_options), "001");
    char other[edit_text_size] = "999";
    const check_result refused =
        serial_check(check_on_key, redraw_flag, key, fld_software_options, other);
    EXPECT_FALSE(refused.passed());
    EXPECT_EQ(refused.field, fld_software_options);
    show_refusal(refused);
    EXPECT_STREQ(field_value(fld_software_options), "001");
    // This refusal names its field but puts no text in area_error, unlike the personality
    // refusals.
    EXPECT_EQ(area_text(area_error), "");
    key = key_none;
    EXPECT_TRUE(
        serial_check(check_on_idle, redraw_flag, key, fld_software_options, other).passed());
    EXPECT_STREQ(field_value(fld_software_options), "999");
}

// Adds switched-on form items to the baseline, because storing and recalling depend on the item
// under the cursor as well as on its field.
class store_test : public checks_test {
  protected:
    void SetUp() override {
        checks_test::SetUp();
        personality_items[pers_numeric_offset].kind = entry;
        personality_items[pers_alert_tone_duration].kind = option_on;
        personality_items[pers_access_authorisation].kind = option_on;
        personality_items[pers_initial_text].kind = option_on;
    }
    // Builds a cursor that differs only in item and field. The casts are needed because brace
    // initialisation does not allow an int to narrow to int16_t by itself.
    static form_cursor on(int item, int field) {
        return {1, 8, static_cast<std::int16_t>(item), 0, static_cast<std::int16_t>(field)};
    }
};

// The indicator spans the 20 columns 38 to 57. "1234" leaves 16 blanks, 8 on each side, so it
// fills columns 46 to 49, and only the text is highlighted. With an odd remainder the extra blank
// goes to the right: "7" has 9 before it and 10 after.
TEST_F(store_test, store_shows_the_indicator_centred_on_row_24) {
    store_field(personality_form, on(pers_numeric_offset, fld_numeric_offset), "1234");
    EXPECT_STREQ(stored_value, "1234");
    EXPECT_EQ(row_text(24, 38, 57), "        1234        ");
    EXPECT_EQ(attr_at(24, 46), attr_highlight);
    EXPECT_EQ(attr_at(24, 49), attr_highlight);
    EXPECT_EQ(attr_at(24, 45), attr_normal);

    // A shorter text blanks the whole span first.
    store_text("7");
    EXPECT_EQ(row_text(24, 38, 57), "         7          ");
    EXPECT_EQ(attr_at(24, 46), attr_normal);

    // 26 letters are cut to 20 both in stored_value and on the screen, so column 58 beyond the
    // span stays blank.
    store_text("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(stored_value, "abcdefghijklmnopqrst");
    EXPECT_EQ(row_text(24, 38, 57), "abcdefghijklmnopqrst");
    EXPECT_EQ(row_text(24, 58, 58), " ");
}

// The recalled text takes the width of the receiving field: "0150" is padded to ten characters for
// the initial text and cut to "01" for the language. It is also drawn highlighted at the given row
// and column. Recall does not apply the field's character list, which refuses "1" for the
// language.
TEST_F(store_test, recall_pads_or_cuts_to_the_field) {
    store_field(personality_form, on(pers_numeric_offset, fld_numeric_offset), "0150");
    char wide[edit_text_size] = "          ";
    EXPECT_EQ(recall_field(personality_form, on(pers_initial_text, fld_initial_text), wide, 10, 42),
              1);
    EXPECT_STREQ(wide, "0150      ");
    EXPECT_EQ(row_text(10, 42, 51), "0150      ");
    EXPECT_EQ(attr_at(10, 42), attr_highlight);

    char narrow[edit_text_size] = "  ";
    EXPECT_EQ(recall_field(personality_form, on(pers_display_language, fld_display_language),
                           narrow, 12, 42),
              1);
    EXPECT_STREQ(narrow, "01");
}

TEST_F(store_test, nothing_to_store_or_recall_is_an_invalid_key) {
    // A known stored value shows that a refused store keeps the previous one.
    store_text("KEPT");
    const form_cursor nothing[] = {
        on(pers_priority_call, 0),                              // no field
        on(pers_access_authorisation, fld_access_table),        // table button
        on(pers_hardwired_user_base, fld_hardwired_user_base),  // option switched off
    };
    for (const form_cursor& c : nothing) {
        SCOPED_TRACE(c.current);
        clear_area(area_form_error);
        store_field(personality_form, c, "1234");
        EXPECT_STREQ(stored_value, "KEPT");
        EXPECT_EQ(area_text(area_form_error), "Invalid key");

        // Cleared between the two calls, so the second message can only come from recall_field.
        clear_area(area_form_error);
        char text[edit_text_size] = "    ";
        EXPECT_EQ(recall_field(personality_form, c, text, 10, 42), 0);
        EXPECT_STREQ(text, "    ");
        EXPECT_EQ(area_text(area_form_error), "Invalid key");
    }
}

// The refusals are compared as a whole, so each case must give exactly its one reason. 1025 lies
// above the offset and therefore fails by the range rule alone. Only the offset refusal fills the
// detail line.
TEST_F(checks_test, a_personality_refusal_carries_its_field_and_reasons) {
    // Stored: offset 0100, minimum volume 2, maximum 6, default 4, alert tone 4.
    struct refusal_case {
        int field;
        const char* typed;
        int refusals;
        const char* detail;
    };
    const refusal_case cases[] = {
        {fld_fallback_channel, "0100", refused_not_above_offset, "Value must exceed 0100 "},
        {fld_fallback_channel, "0050", refused_not_above_offset, "Value must exceed 0100 "},
        {fld_fallback_channel, "1025", refused_by_rule, ""},
        {fld_default_volume, "7", refused_out_of_order, ""},
        {fld_minimum_volume, "5", refused_out_of_order, ""},
        {fld_number_of_samples, "  3", refused_not_listed, ""},
        {fld_display_language, "EN", refused_by_rule, ""},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        EXPECT_EQ(check(check_on_key, c.field, c.typed), 0);
        EXPECT_EQ(last.refusals, c.refusals);
        EXPECT_EQ(last.field, c.field);
        EXPECT_EQ(last.area, area_error);
        EXPECT_STREQ(last.message, "Current Field Invalid");
        EXPECT_STREQ(last.detail.data(), c.detail);
        EXPECT_FALSE(last.duplicate());
    }
    // A passed check gives a result without reasons and without an area, even right after
    // refusals.
    EXPECT_EQ(check(check_on_key, fld_fallback_channel, "0101"), 1);
    EXPECT_EQ(last.refusals, 0);
    EXPECT_EQ(last.area, 0);
}

// Each case fills a table, types one text into a cell and runs that table's own check. A cell
// refusal is located by row and column, with field left at 0, and duplicate() is true only for the
// duplicate reason. Typing "0001" in the second group row makes it equal to the first in both
// columns, and a base of 100 is refused against a high of 50.
TEST_F(checks_test, a_cell_refusal_carries_its_cell_and_says_duplicate) {
    struct cell_case {
        const char* what;
        int table;
        std::vector<std::vector<const char*>> rows;
        int row;
        int column;
        const char* typed;
        int refusals;  // 0: passed
        const char* detail;
    };
    const cell_case cases[] = {
        {"channel above the offset", table_channels, {{"0101"}, {"0102"}}, 2, 1, "0200", 0, ""},
        {"channel of another row",
         table_channels,
         {{"0101"}, {"0102"}},
         2,
         1,
         "0101",
         refused_duplicate,
         ""},
        {"channel at the offset",
         table_channels,
         {{"0101"}},
         1,
         1,
         "0100",
         refused_not_above_offset,
         "Value must exceed 0100 "},
        {"channel beyond 1024", table_channels, {{"0101"}}, 1, 1, "1025", refused_by_rule, ""},
        {"status of another row",
         table_incoming_status,
         {{"01"}, {"02"}},
         1,
         1,
         "02",
         refused_duplicate,
         ""},
        {"status 11", table_outgoing_status, {{"01"}}, 1, 1, "11", refused_by_rule, ""},
        {"group address of another row",
         table_group_addresses,
         {{"001", "0001"}, {"001", "0002"}},
         2,
         2,
         "0001",
         refused_duplicate,
         ""},
        {"group prefix beyond 127",
         table_group_addresses,
         {{"001", "0001"}},
         1,
         1,
         "128",
         refused_by_rule,
         ""},
        {"base above high",
         table_individual_2_digit,
         {{"0010", "0050"}},
         1,
         1,
         "0100",
         refused_base_above_high,
         ""},
        {"identity beyond 511", table_access, {{"001", "A"}}, 1, 1, "512", refused_by_rule, ""},
    };
    for (const cell_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows left from the case before could be taken for duplicates or count as rows in use.
        reset_tables();
        tables[c.table].rows_in_use = static_cast<std::int16_t>(c.rows.size());
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            for (std::size_t col = 0; col < c.rows[r].size(); ++col)
                std::strcpy(
                    table_cell_value(c.table, static_cast<int>(r) + 1, static_cast<int>(col) + 1),
                    c.rows[r][col]);
        }
        std::strcpy(edit, c.typed);
        const table_def& def = table_defs[static_cast<std::size_t>(c.table)];
        // Going through the callback in table_defs also proves that each table is tied to the
        // right check.
        const check_result r = def.cell_check_callback(check_on_key, redraw, c.row, c.column, edit);
        EXPECT_EQ(r.refusals, c.refusals);
        EXPECT_EQ(r.duplicate(), c.refusals == refused_duplicate);
        if (c.refusals == 0) continue;
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.field, 0);
        EXPECT_EQ(r.area, area_error);
        EXPECT_STREQ(r.message, def.check_message);
        EXPECT_STREQ(r.detail.data(), c.detail);
        EXPECT_STREQ(edit, c.typed);  // what was typed stays for the user to mend
        // Nothing reaches the screen until the editor shows the refusal.
        EXPECT_EQ(area_text(area_error), "");
        show_refusal(r);
        EXPECT_EQ(area_text(area_error), trimmed(def.check_message));
        EXPECT_EQ(area_text(area_error_detail), trimmed(c.detail));
        // Both lines are emptied, since the next case expects a blank error area before its
        // refusal is shown.
        clear_area(area_error);
        clear_area(area_error_detail);
    }
    // Away from the key phase every cell passes unchecked.
    std::strcpy(edit, "9999");
    EXPECT_TRUE(check_channel_cell(check_on_entry, redraw, 1, 1, edit).passed());
    EXPECT_TRUE(check_channel_cell(check_on_idle, redraw, 1, 1, edit).passed());
}

}  // namespace
}  // namespace trvpg
