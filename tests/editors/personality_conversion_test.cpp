// personality_data to the personality form and back: the identity options, values, flags and
// the nine tables, with the counts a file can bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "forms/tables.hpp"
#include "support/fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::p;
using testing::set_p;

// The conversions work on global state: the record bytes in radio_data, the items and field texts
// of the form, and the cells and row counts of the tables. A test typically writes record fields
// with set_p, calls to_form, looks at or edits the form through these helpers, calls to_record and
// reads the record back with p. Both directions use the same globals, so the order of these calls
// matters, and what one conversion leaves behind is there for the next.
class personality_conversion_test : public ::testing::Test {
  protected:
    // Without the resets a test would see options, rows and texts left by the one before. The
    // default data give it a filled record to start from, so a test sets just the fields it is
    // about.
    void SetUp() override {
        testing::reset_globals();
        reset_forms();
        reset_tables();
        reset_checks();
        set_default_data();
    }
    // Other tests may share this process, so edited forms and tables are not left to them.
    void TearDown() override {
        reset_forms();
        reset_tables();
        testing::reset_globals();
    }

    static const form_def& form() { return form_for_number(personality_form_number); }
    // Returns a reference, so a test can switch an option by assigning to it. This changes the one
    // item and nothing else: no other option is turned off in response, as a test that changes the
    // identity has to allow for.
    static std::int16_t& kind(int item) { return form().items[item].kind; }
    static bool on(int item) { return kind(item) == option_on; }
    static void to_form() { personality_to_form(personality_form_number); }
    static void to_record() { form_to_personality(personality_form_number); }
    static std::string value(int field) { return field_value(field); }
    static std::string cell(int table, int row, int column) {
        return table_cell_value(table, row, column);
    }
    // Copies without a length check, so text must fit the cell. It does not touch rows_in_use; a
    // test that adds a row has to raise that itself.
    static void set_cell(int table, int row, int column, const char* text) {
        std::strcpy(table_cell_value(table, row, column), text);
    }
    static int rows(int table) { return tables[table].rows_in_use; }
    // Built with an explicit length, because the set is a run of fixed-width fields and not a
    // terminated string.
    static std::string personality_set_bytes() {
        return std::string(radio_data + personality_data_position(),
                           static_cast<std::size_t>(personality_data_length()));
    }
};

// The item of the personality form whose line shows the label.
int item_labelled(const char* label) {
    // Items are numbered from 1, and the first one with the label wins. An unknown label fails the
    // test but still returns a valid item number, so the caller can go on without indexing outside
    // the form.
    const form_def& form = form_for_number(personality_form_number);
    for (int i = 1; i <= form.count; ++i) {
        if (std::strcmp(form.items[i].label, label) == 0) return i;
    }
    ADD_FAILURE() << "no item \"" << label << "\"";
    return 1;
}

// The kind letter decides which of two options goes on, and the value goes to the field of that
// option alone; the other field shows its zero. The national field has one digit, so "002" is
// shown as "2" and stored again as "002", while the regional one keeps all three.
TEST_F(personality_conversion_test, network_identity_kinds) {
    // The first two members go into the record, the middle four are what the form must show, and
    // the last two are what storing the unedited form must write.
    struct identity_case {
        const char* kind;
        const char* value;
        bool national;
        bool regional;
        const char* national_value;
        const char* regional_value;
        const char* stored_kind;
        const char* stored_value;
    };
    const identity_case cases[] = {
        {"N", "002", true, false, "2", "000", "N", "002"},
        {"R", "127", false, true, "0", "127", "R", "127"},
        // Neither: "D" is written and the value stays as it was.
        {"D", "045", false, false, "0", "000", "D", "045"},
        {"X", "123", false, false, "0", "000", "D", "123"},
    };
    // The cases run on the same form without a reset between them. The second one therefore also
    // proves that the national value goes back to "0" after the "2" of the first.
    for (const identity_case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + c.value);
        set_p(pf_identity_kind, c.kind);
        set_p(pf_identity_value, c.value);
        to_form();
        EXPECT_EQ(on(pers_national_network), c.national);
        EXPECT_EQ(on(pers_regional_operator), c.regional);
        EXPECT_EQ(value(fld_national_network), c.national_value);
        EXPECT_EQ(value(fld_regional_operator), c.regional_value);
        to_record();
        // For the unknown kind "X" the record does not come back as it was: the kind becomes "D",
        // while the value "123" is left alone.
        EXPECT_EQ(p(pf_identity_kind), c.stored_kind);
        EXPECT_EQ(p(pf_identity_value), c.stored_value);
    }
}

TEST_F(personality_conversion_test, identity_changed_in_the_form) {
    set_p(pf_identity_kind, "R");
    set_p(pf_identity_value, "127");
    to_form();
    // Switched to the National Network Number with value 3.
    kind(pers_regional_operator) = option_off;
    // Both items are set by hand, since assigning to one does not turn off the other.
    kind(pers_national_network) = option_on;
    // A single digit, as the form holds it; storing pads it to the three of the record, "003".
    std::strcpy(field_value(fld_national_network), "3");
    to_record();
    EXPECT_EQ(p(pf_identity_kind), "N");
    EXPECT_EQ(p(pf_identity_value), "003");
    // Both off: "D", the value kept.
    to_form();
    // The record now says "N", so the conversion has just turned this option on and left the
    // regional one off. Turning it off leaves neither.
    kind(pers_national_network) = option_off;
    to_record();
    EXPECT_EQ(p(pf_identity_kind), "D");
    EXPECT_EQ(p(pf_identity_value), "003");
}

// Every value field and every flag, by the label of its item as the technician sees it.
TEST_F(personality_conversion_test, values_and_flags_reach_the_items_of_their_labels) {
    // An item can own two neighbouring fields, as the addresses do with a prefix and an identity.
    // field_of_item is added to the number of the item's first field to reach the right one.
    struct value_case {
        int record;
        const char* label;
        int field_of_item;  // 0 the first field of the item, 1 the second
        const char* text;
        const char* edited;
    };
    // In each row the edited text differs from the first one, so a field that storing skips is
    // noticed. It also has the same length, which the plain copy into the field relies on.
    const value_case values[] = {
        {pf_registration_info, "Registration INFO", 0, "01234", "32767"},
        {pf_numeric_offset, "Numeric Offset", 0, "0012", "1023"},
        {pf_fallback_channel, "Fallback Control Channel", 0, "0150", "0151"},
        {pf_control_category, "Control Category", 0, "C", "D"},
        {pf_individual_pfix, "Individual Address", 0, "042", "043"},
        {pf_individual_ident, "Individual Address", 1, "1234", "8100"},
        {pf_default_pfix, "Default Address", 0, "041", "127"},
        {pf_default_ident, "Default Address", 1, "8191", "0007"},
        {pf_minimum_volume, "Minimum Volume", 0, "1", "2"},
        {pf_maximum_volume, "Maximum Volume", 0, "7", "8"},
        {pf_default_volume, "Default Volume", 0, "3", "4"},
        {pf_alert_tone_level, "Alert Tone Level", 0, "5", "6"},
        {pf_alert_duration, "Alert Tone Duration", 0, "12.5", "01.0"},
        {pf_initial_text, "Initial Text", 0, "DEPOT 7   ", "FLEET 12  "},
        {pf_display_language, "Display Language", 0, "DK", " G"},
        {pf_emergency_delay, "Emergency Key Delay", 0, "1", "5"},
        {pf_pabx_code, "PABX Network Code", 0, "42", "99"},
        {pf_inactivity_timer, "Inactivity Timer", 0, "24", "01"},
        {pf_hardwired_base, "Hardwired User Base", 0, "8191", "0001"},
        {pf_number_of_samples, "Number of Samples", 0, "128", "016"},
        {pf_sample_period, "Sample Period", 0, "100", "013"},
        {pf_relinquish_initial, "Relinquishment Initial Timer", 0, "2550", "0010"},
        {pf_relinquish_secondary, "Relinquishment Secondary Timer", 0, "0120", "2540"},
    };
    // All values are set before the single conversion, so a value that lands in the wrong item or
    // overwrites a neighbour shows up as a mismatch.
    for (const value_case& v : values)
        set_p(v.record, v.text);
    to_form();
    for (const value_case& v : values) {
        SCOPED_TRACE(v.label);
        const int field = form().items[item_labelled(v.label)].first + v.field_of_item;
        EXPECT_EQ(value(field), v.text);
        // Equal widths mean that a text can go from record to form and back without being cut or
        // padded.
        EXPECT_EQ(field_defs[field].width, field_length(v.record, personality_set));
        std::strcpy(field_value(field), v.edited);
    }
    // One store after all the edits: a field written over its neighbour in the record would spoil
    // that neighbour's value in the loop below.
    to_record();
    for (const value_case& v : values)
        EXPECT_EQ(p(v.record), v.edited) << v.label;

    struct flag_case {
        int record;
        const char* label;
    };
    // Some labels also occur among the values above, such as "Initial Text" and "PABX Network
    // Code". Those items carry both an option and a field, and the record keeps the two in
    // separate fields.
    const flag_case flags[] = {
        {pf_access_selected, "Access Authorisation"},
        {pf_group_calls, "Group Calls Permitted"},
        {pf_alert_duration_selected, "Alert Tone Duration"},
        {pf_alert_continuous, "Alert Tone Continuous"},
        {pf_initial_text_selected, "Initial Text"},
        {pf_emergency_calls, "Emergency Calls"},
        {pf_emergency_by_999, "Emergency Call Activation by 999"},
        {pf_emergency_by_button, "Emergency Call Activation by Button"},
        {pf_emergency_delay_selected, "Emergency Key Delay"},
        {pf_shortform_dialling, "Shortform Dialling"},
        {pf_non_prescribed_data, "Non Prescribed Data"},
        {pf_priority_call, "Priority Call"},
        {pf_call_alert, "Call Alert"},
        {pf_interprefix_calls, "Interprefix Calls"},
        {pf_status_calls, "Status Calls"},
        {pf_pabx_calls, "PABX Calls"},
        {pf_pabx_code_selected, "PABX Network Code"},
        {pf_pstn_calls, "PSTN Calls"},
        {pf_unattended_mode, "Unattended Mode"},
        {pf_hookswitch_cleardown, "Hookswitch Cleardown"},
        {pf_silent_messenger, "Silent Messenger"},
        {pf_rf_power_reduced, "RF Power Reduced (7 Watts)"},
        {pf_on_off_disabled, "ON/OFF Switch Disabled"},
        {pf_power_drop_recovery, "Power Drop Recovery"},
        {pf_acoustic_feedback, "Acoustic Feedback"},
        {pf_hardwired_user_call, "Hardwired User Call"},
        {pf_hardwired_base_selected, "Hardwired User Base"},
        {pf_individual_2_digit, "2 Digit Individual Calls"},
        {pf_individual_3_digit, "3 Digit Individual Calls"},
        {pf_group_2_digit, "2 Digit Group Calls"},
        {pf_group_3_digit, "3 Digit Group Calls"},
        {pf_ls_on_group_call, "LS on at Receipt of Group Call"},
    };
    // One flag at a time: exactly its own item goes on, and only "Y" counts as yes.
    for (const flag_case& f : flags) {
        SCOPED_TRACE(f.label);
        // Clears the flag of the previous round, so that a single "Y" is left in the record.
        for (const flag_case& g : flags)
            set_p(g.record, "N");
        set_p(f.record, "Y");
        to_form();
        for (const flag_case& g : flags)
            EXPECT_EQ(on(item_labelled(g.label)), g.record == f.record) << g.label;
        // Storing is checked as strictly as showing: one "Y" in the flag's own field and "N" in
        // the others, so two flags swapped in both directions would still be caught by the labels
        // above.
        to_record();
        for (const flag_case& g : flags)
            EXPECT_EQ(p(g.record), g.record == f.record ? "Y" : "N") << g.label;
        // A blank is neither letter. It counts as off and is not preserved: storing turns it into
        // "N".
        set_p(f.record, " ");
        to_form();
        EXPECT_FALSE(on(item_labelled(f.label)));
        to_record();
        EXPECT_EQ(p(f.record), "N");
    }
}

// The form's items keep their kinds between conversions, so an option has to be turned off
// explicitly when the record says no. The test first forces everything on and then converts a
// record in which nothing is selected.
TEST_F(personality_conversion_test, every_option_starts_off_and_entries_stay_entries) {
    testing::set_bench_radio();
    to_form();
    for (int i = 1; i <= form().count; ++i)
        kind(i) = option_on;
    // These items are plain entries with no on or off state. They get their own kind back, as the
    // loop above has overwritten it and the conversion is not expected to restore it.
    for (const int e :
         {pers_registration_info, pers_numeric_offset, pers_channel_table, pers_fallback_channel,
          pers_control_category, pers_individual_address, pers_default_address, pers_minimum_volume,
          pers_maximum_volume, pers_default_volume, pers_alert_tone_level, pers_display_language,
          pers_inactivity_timer, pers_number_of_samples, pers_sample_period,
          pers_relinquish_initial, pers_relinquish_secondary})
        kind(e) = entry;
    // A record with every option off: nothing the last run left may stay on.
    std::memset(radio_data + personality_data_position(), 'N',
                static_cast<std::size_t>(personality_data_length()));
    // The fill has put "N" here too, and for this field that letter means the national network,
    // which would turn an option on. "D" selects neither.
    set_p(pf_identity_kind, "D");
    to_form();
    // Accepts either kind for any item, so it cannot tell an entry that was wrongly turned into an
    // option that is off. The two checks after it cover that for a pair of entries.
    for (int i = 1; i <= form().count; ++i) {
        EXPECT_TRUE(kind(i) == option_off || kind(i) == entry) << form().items[i].label;
    }
    EXPECT_EQ(kind(pers_channel_table), entry);
    EXPECT_EQ(kind(pers_relinquish_secondary), entry);
}

// Marks the whole set with '#' between showing and storing. A field that still holds a '#'
// afterwards was not written, or not to its full width.
TEST_F(personality_conversion_test, every_field_is_written_but_the_unused_identity_value) {
    testing::set_bench_radio();
    for (const bool with_identity : {true, false}) {
        SCOPED_TRACE(with_identity ? "identity on" : "identity off");
        // Has to come before the fill, so that the form holds real values. In the second round it
        // reads what the first one stored, which is complete because no field was left out there.
        to_form();
        if (!with_identity) kind(pers_national_network) = option_off;
        std::memset(radio_data + personality_data_position(), '#',
                    static_cast<std::size_t>(personality_data_length()));
        to_record();
        for (int f = 0; f < personality_field_count; ++f) {
            // With neither identity option on, the old value must stay in the record, so this is
            // the one field where the marks are expected to survive.
            const bool kept = !with_identity && f == pf_identity_value;
            EXPECT_EQ(p(f).find('#') != std::string::npos, kept) << "field " << f << ": " << p(f);
        }
    }
}

// An entry of six characters is split over three columns: "0101NY" becomes "0101", "N" and "Y".
// The count decides how many entries are shown, whatever the later ones contain.
TEST_F(personality_conversion_test, channel_table_rows_and_their_count) {
    set_p(pf_channel_count, "03");
    set_p(pf_first_channel, "0101NY");
    set_p(pf_first_channel + 1, "0102YN");
    set_p(pf_first_channel + 2, "0550YY");
    set_p(pf_first_channel + 3, "0999NN");  // beyond the count: not shown
    to_form();
    // Three rows although four entries are filled: "0999NN" lies beyond the count of "03".
    EXPECT_EQ(rows(table_channels), 3);
    EXPECT_EQ(cell(table_channels, 1, 1), "0101");
    EXPECT_EQ(cell(table_channels, 1, 2), "N");
    EXPECT_EQ(cell(table_channels, 1, 3), "Y");
    EXPECT_EQ(cell(table_channels, 3, 1), "0550");
    // Rows beyond the count hold the start pattern.
    EXPECT_EQ(cell(table_channels, 4, 1), "    ");
    EXPECT_EQ(cell(table_channels, 4, 2), " ");
    // Row 32 is the last one of this table, so the start pattern reaches to its end.
    EXPECT_EQ(cell(table_channels, 32, 3), " ");
    // The table editor left two rows.
    tables[table_channels].rows_in_use = 2;
    // The count is taken from rows_in_use and not from the cells. Row 3 still holds "0550" in the
    // table, but it is no longer in use and must not be stored.
    to_record();
    EXPECT_EQ(p(pf_channel_count), "02");
    EXPECT_EQ(p(pf_first_channel), "0101NY");
    EXPECT_EQ(p(pf_first_channel + 1), "0102YN");
    // Includes the fourth entry, which held "0999NN" before: unused entries are blanked, not left
    // as they were.
    for (int f = pf_first_channel + 2; f <= pf_last_channel; ++f)
        EXPECT_EQ(p(f), "      ") << "field " << f;
}

// The record puts the class letter first and the form puts it last, so "Z002" is shown as "002"
// and "Z". Storing has to swap them back.
TEST_F(personality_conversion_test, access_entries_put_the_class_after_the_identity) {
    set_p(pf_access_selected, "Y");
    set_p(pf_access_count, "02");
    set_p(pf_first_access, "Z002");
    set_p(pf_first_access + 1, "F511");
    to_form();
    EXPECT_TRUE(on(pers_access_authorisation));
    EXPECT_EQ(rows(table_access), 2);
    EXPECT_EQ(cell(table_access, 1, 1), "002");
    EXPECT_EQ(cell(table_access, 1, 2), "Z");
    EXPECT_EQ(cell(table_access, 2, 1), "511");
    // Row 3 is not in use yet and holds blanks of the full column width.
    EXPECT_EQ(cell(table_access, 3, 1), "   ");
    EXPECT_EQ(cell(table_access, 3, 2), " ");
    // The count follows the rows even with the option off.
    kind(pers_access_authorisation) = option_off;
    set_cell(table_access, 3, 1, "007");
    set_cell(table_access, 3, 2, "A");
    // set_cell does not count rows, so the new row becomes part of the table here. Its cells "007"
    // and "A" are then stored as "A007".
    tables[table_access].rows_in_use = 3;
    to_record();
    // The option affects its own flag alone. The count and the entries are still written, unlike
    // group addresses, which lose theirs when switched off.
    EXPECT_EQ(p(pf_access_selected), "N");
    EXPECT_EQ(p(pf_access_count), "03");
    EXPECT_EQ(p(pf_first_access), "Z002");
    EXPECT_EQ(p(pf_first_access + 2), "A007");
    EXPECT_EQ(p(pf_first_access + 3), "    ");
}

// This option has no flag of its own in the record: a count above zero means on, and "00" means
// off. Each entry joins a prefix of three digits and an identity of four, so "0422001" is shown as
// "042" and "2001".
TEST_F(personality_conversion_test, group_addresses_off_and_on_again) {
    set_p(pf_group_count, "03");
    set_p(pf_first_group, "0422001");
    set_p(pf_first_group + 1, "0422002");
    set_p(pf_first_group + 2, "0422050");
    to_form();
    EXPECT_TRUE(on(pers_group_addresses));
    EXPECT_EQ(rows(table_group_addresses), 3);
    EXPECT_EQ(cell(table_group_addresses, 2, 1), "042");
    EXPECT_EQ(cell(table_group_addresses, 2, 2), "2002");
    // Unused rows of this table start as "000" and "0001" rather than as blanks.
    EXPECT_EQ(cell(table_group_addresses, 4, 1), "000");
    EXPECT_EQ(cell(table_group_addresses, 4, 2), "0001");
    // Switched off: count 00, the first row still in the first entry, the rest blank.
    kind(pers_group_addresses) = option_off;
    to_record();
    EXPECT_EQ(p(pf_group_count), "00");
    EXPECT_EQ(p(pf_first_group), "0422001");
    for (int f = pf_first_group + 1; f <= pf_last_group; ++f)
        EXPECT_EQ(p(f), "       ") << "field " << f;
    // Storing also changes the table itself: with the option off it goes back to a single row.
    EXPECT_EQ(rows(table_group_addresses), 1);
    // Shown again: off, one start row; switched on, it stores that one row.
    to_form();
    EXPECT_FALSE(on(pers_group_addresses));
    EXPECT_EQ(rows(table_group_addresses), 1);
    // The first entry of the record still reads "0422001", but with a count of zero it is not
    // shown; the row holds the start values instead.
    EXPECT_EQ(cell(table_group_addresses, 1, 1), "000");
    EXPECT_EQ(cell(table_group_addresses, 1, 2), "0001");
    kind(pers_group_addresses) = option_on;
    // One row is in use, so the count becomes "01" and the start values "000" and "0001" are
    // joined into the entry.
    to_record();
    EXPECT_EQ(p(pf_group_count), "01");
    EXPECT_EQ(p(pf_first_group), "0000001");
}

TEST_F(personality_conversion_test, status_texts_with_a_count_of_zero_show_one_start_row) {
    // Incoming and outgoing texts follow the same rules, so one body runs over both sets of item,
    // table and fields.
    for (const auto& [item, table, count, first] :
         {std::tuple{pers_incoming_status, table_incoming_status, pf_incoming_count,
                     pf_first_incoming},
          std::tuple{pers_outgoing_status, table_outgoing_status, pf_outgoing_count,
                     pf_first_outgoing}}) {
        SCOPED_TRACE(table);
        // The default data hold ten texts; a run on them leaves ten rows in the table.
        set_default_data();
        // Fills the table with ten rows first. Without this run the later check for one row could
        // pass on a table that had never held more.
        to_form();
        EXPECT_TRUE(on(item));
        EXPECT_EQ(rows(table), 10);
        EXPECT_EQ(cell(table, 10, 1), "10");
        // Changes the count and leaves the ten entries in the record, so the form has to go by the
        // count.
        set_p(count, "00");
        to_form();
        EXPECT_FALSE(on(item));
        EXPECT_EQ(rows(table), 1) << "rows of other data must not be offered again";
        // The start row has the number "00" and a blank text of 16 characters.
        EXPECT_EQ(cell(table, 1, 1), "00");
        EXPECT_EQ(cell(table, 1, 2), std::string(16, ' '));
        to_record();
        EXPECT_EQ(p(count), "00");
        // Checks the nine entries after the first, which is left out as the first row may still be
        // stored there. Their 18 characters are the 2 of the number and the 16 of the text.
        for (int f = first + 1; f < first + 10; ++f)
            EXPECT_EQ(p(f), std::string(18, ' ')) << "field " << f;
    }
}

// A range is one record field of eight characters, shown as a row of two cells: "12001299" gives
// "1200" and "1299". The flag next to it says whether the range is used, not whether it is kept.
TEST_F(personality_conversion_test, call_ranges_are_written_whatever_the_option) {
    set_p(pf_individual_2_digit, "N");
    set_p(pf_individual_2_digit_range, "12001299");
    set_p(pf_group_3_digit, "Y");
    set_p(pf_group_3_digit_range, "20002099");
    // Starts from an impossible row count, so the conversion must set the single row itself, even
    // for an option that is off.
    tables[table_individual_2_digit].rows_in_use = 0;
    to_form();
    EXPECT_FALSE(on(pers_individual_2_digit));
    EXPECT_TRUE(on(pers_group_3_digit));
    EXPECT_EQ(rows(table_individual_2_digit), 1);
    EXPECT_EQ(cell(table_individual_2_digit, 1, 1), "1200");
    EXPECT_EQ(cell(table_individual_2_digit, 1, 2), "1299");
    EXPECT_EQ(cell(table_group_3_digit, 1, 2), "2099");
    // Edits a range whose option is off; the new end must reach the record while the flag stays
    // "N".
    set_cell(table_individual_2_digit, 1, 2, "1250");
    to_record();
    EXPECT_EQ(p(pf_individual_2_digit), "N");
    EXPECT_EQ(p(pf_individual_2_digit_range), "12001250");
    EXPECT_EQ(p(pf_group_3_digit_range), "20002099");
}

// A file can hold counts up to 99: the form shows the rows that fit, storing writes the
// count of the rows written, and nothing outside a table or its entry fields is touched.
TEST_F(personality_conversion_test, counts_larger_than_the_table) {
    // Describes one table together with its run of entry fields. The after member names the field
    // that a write beyond the last entry would hit first.
    struct large_count {
        int item;
        int table;
        int count;
        int first;
        int last;
        int after;  // the field after the run of entries
        int size;
    };
    const large_count cases[] = {
        {pers_channel_table, table_channels, pf_channel_count, pf_first_channel, pf_last_channel,
         pf_fallback_channel, 32},
        {pers_access_authorisation, table_access, pf_access_count, pf_first_access, pf_last_access,
         pf_control_category, 10},
        {pers_group_addresses, table_group_addresses, pf_group_count, pf_first_group, pf_last_group,
         pf_minimum_volume, 10},
        {pers_incoming_status, table_incoming_status, pf_incoming_count, pf_first_incoming,
         pf_last_incoming, pf_outgoing_count, 10},
        {pers_outgoing_status, table_outgoing_status, pf_outgoing_count, pf_first_outgoing,
         pf_last_outgoing, pf_emergency_calls, 10},
    };
    testing::set_bench_radio();
    const int past_the_sets = personality_data_position() + personality_data_length();
    // A copy of everything in radio_data behind the personality set, compared once at the end, so
    // a stray write in any round is noticed.
    const std::string tail(radio_data + past_the_sets, radio_data + radio_data_size);
    for (const large_count& c : cases) {
        SCOPED_TRACE(table_defs[c.table].title);
        EXPECT_EQ(table_defs[c.table].max_rows, c.size);
        // 99 is the largest count two digits can hold, 33 is one more than the 32 channel rows,
        // and 11 is one more than the 10 rows of the other tables. For the channels 11 still fits,
        // so there all 11 rows are shown.
        for (const char* count : {"99", "33", "11"}) {
            set_p(c.count, count);
            // Fills each entry with one repeated digit that tells its position: 0 for the first, 9
            // for the tenth, and 0 again for the eleventh.
            for (int f = c.first; f <= c.last; ++f) {
                std::string entry(static_cast<std::size_t>(field_length(f, personality_set)),
                                  '0' + static_cast<char>((f - c.first) % 10));
                set_p(f, entry);
            }
            // Rows past the table's size in the editor's state keep what they held.
            for (int r = c.size + 1; r <= table_rows_max; ++r)
                set_cell(c.table, r, 1, "!");
            // Read after the entries are filled, so that it is the value that must survive both
            // conversions.
            const std::string after = p(c.after);
            to_form();
            // The smaller of the count and the table's size: 99 gives 32 rows for the channels and
            // 10 for the others.
            const int shown = std::min(std::atoi(count), c.size);
            EXPECT_EQ(rows(c.table), shown) << count;
            // The last row shown must come from the entry of the same position. Row 32 of the
            // channels holds entry 31 counted from 0, so its digit is 1; row 10 of the others has
            // 9.
            EXPECT_EQ(cell(c.table, shown, 1)[0], '0' + static_cast<char>((shown - 1) % 10));
            for (int r = c.size + 1; r <= table_rows_max; ++r)
                EXPECT_EQ(cell(c.table, r, 1), "!");
            to_record();
            // The count of the file is not kept: after a 99 the record says how many rows were
            // really stored.
            EXPECT_EQ(std::atoi(p(c.count).c_str()), shown) << count;
            EXPECT_EQ(p(c.after), after);
            for (int r = c.size + 1; r <= table_rows_max; ++r)
                EXPECT_EQ(cell(c.table, r, 1), "!");
        }
    }
    EXPECT_EQ(std::string(radio_data + past_the_sets, radio_data + radio_data_size), tail);
}

// Storing joins the cells of a row into one record field of fixed width, so a cell that is too
// short would shift what follows it. Rows that are not in use are measured too, because the start
// patterns have to fill their columns as well.
TEST_F(personality_conversion_test, cell_texts_are_as_wide_as_their_columns) {
    testing::set_bench_radio();
    to_form();
    for (int t = 1; t <= table_count; ++t) {
        for (int c = 1; c <= table_defs[t].columns; ++c) {
            for (int r = 1; r <= table_defs[t].max_rows; ++r) {
                // Columns are numbered from 1 in the tables but from 0 in the cells array, hence
                // the c - 1 below.
                EXPECT_EQ(static_cast<int>(std::strlen(cell(t, r, c).c_str())),
                          table_defs[t].cells[static_cast<std::size_t>(c - 1)].width)
                    << table_defs[t].title << " row " << r << " column " << c;
            }
        }
    }
}

// Storing is not free of side effects on the form: switching the group addresses off, for one,
// cuts their table to a single row. A second store works on that changed state and must still give
// the same result.
TEST_F(personality_conversion_test, storing_twice_gives_the_same_bytes) {
    testing::set_bench_radio();
    to_form();
    // Edits of every kind: a value, an option, a table row, a table switched off.
    std::strcpy(field_value(fld_inactivity_timer), "12");
    kind(pers_priority_call) = option_off;
    set_cell(table_channels, 2, 1, "0333");
    kind(pers_group_addresses) = option_off;
    to_record();
    const std::string first = personality_set_bytes();
    to_record();
    EXPECT_EQ(personality_set_bytes(), first);
}

// Shows and stores real files without an edit in between, so whatever the conversion would lose or
// normalise in them appears as a changed field.
TEST_F(personality_conversion_test, every_sample_radio_file_comes_back_unchanged) {
    int files = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(TRVPG_SOURCE_DIR) + "/samples")) {
        if (e.path().extension() != ".BMR") continue;
        SCOPED_TRACE(e.path().filename().string());
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Stops the test before the copy, because a file of another length would leave old bytes
        // in place or write past the two sets.
        ASSERT_EQ(static_cast<int>(bytes.size()), serial_data_length() + personality_data_length());
        // One copy fills both sets: the file holds the serial data followed directly by the
        // personality data, in the order radio_data has them.
        std::memcpy(radio_data + serial_data_position(), bytes.data(), bytes.size());
        std::vector<std::string> before;
        // Kept field by field rather than as one block, so a failure names the field that changed.
        for (int f = 0; f < personality_field_count; ++f)
            before.push_back(p(f));
        to_form();
        to_record();
        for (int f = 0; f < personality_field_count; ++f)
            EXPECT_EQ(p(f), before[static_cast<std::size_t>(f)]) << "field " << f;
    }
    // With no matching file the loop would check nothing and the test would pass.
    EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace trvpg
