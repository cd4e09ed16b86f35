/*
 * Checks the static tables behind three data-entry forms against expected values written out by
 * hand: titles, items, field definitions, block and requirement lists, and the row on which each
 * list ends. Items are reached through form_for_number and field definitions through field_defs;
 * both are counted from 1, with slot 0 left out of the sweeps. Several tests compare chosen rows
 * in full and then sweep the whole table with a general rule, so entries without a row of their
 * own are covered too. The last test alone writes to the shared tables: it alters values, kinds,
 * rows and search texts and expects reset_forms to undo that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/form_defs.hpp"
#include "forms/form_numbers.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

// The ownership and rule sweeps run over these. The literals 1, 5 and 7 in the case tables below
// mean the same forms and must stay equal to these constants, or the rule sweep would no longer
// recognise the listed items.
const int form_numbers[] = {personality_form_number, network_form_number, serial_form_number};

// The words of a rule list before its end.
std::vector<int> words(const std::int16_t* list) {
    // The list must be non-null and closed by list_end, since nothing else stops the loop. A list
    // holding just list_end gives an empty vector, which is how the tests recognise an item
    // without rules. Marker words such as block_exclusive and group_end stay in the result.
    std::vector<int> w;
    for (; *list != list_end; ++list)
        w.push_back(*list);
    return w;
}

TEST(form_definitions, forms_by_number) {
    struct form_case {
        int number;
        const char* title;
        int count;
        bool callbacks;
        int help;
    };
    const form_case cases[] = {
        {personality_form_number, "Entry and Edit of Personality", 54, true, 85},
        {network_form_number, "Network Data", 45, false, 0},
        {serial_form_number, "Entry and Edit of Serial Number", 6, true, 84},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.number);
        const form_def& f = form_for_number(c.number);
        EXPECT_STREQ(f.title, c.title);
        EXPECT_EQ(f.count, c.count);
        EXPECT_EQ(f.help, c.help);
        // Callbacks are compared by presence, and one flag covers both: a form has the
        // character-list and check callbacks together or has neither.
        EXPECT_EQ(f.char_list_callback != nullptr, c.callbacks);
        EXPECT_EQ(f.check_callback != nullptr, c.callbacks);
        EXPECT_EQ(f.select_callback, nullptr);
        // Compared by address: the forms must share one label table, not hold equal copies.
        EXPECT_EQ(f.labels, &form_key_labels);
    }
    // The form must point at the very array that is changed by name elsewhere; with a copy, an
    // edit to personality_items would not reach the form.
    EXPECT_EQ(form_for_number(personality_form_number).items, personality_items.data());
    EXPECT_EQ(form_for_number(serial_form_number).check_callback, &serial_check);
}

TEST(form_definitions, key_labels) {
    // The index is the key's place in the row, so the order matters. The last two places have no
    // text in either line.
    const char* upper[] = {"HELP", "SELECT", "CANCEL", "CLEAR", "STORE", "RECALL", "FIND", "", ""};
    for (int k = 0; k < 9; ++k) {
        EXPECT_STREQ(form_key_labels[k].upper, upper[k]) << k;
        EXPECT_STREQ(form_key_labels[k].lower, "") << k;
    }
}

TEST(form_definitions, every_item_points_at_its_own_consecutive_fields) {
    // Counts how many items claim each field, indexed by field number; slot 0 stays zero because 0
    // means no field.
    std::vector<int> owners(field_def_count, 0);
    for (int number : form_numbers) {
        const form_def& f = form_for_number(number);
        SCOPED_TRACE(f.title);
        // Item 0 is a filler without label or field, which is why loops over items run from 1 to
        // count inclusive.
        const form_item& none = f.items[0];
        EXPECT_EQ(none.label, nullptr);
        EXPECT_EQ(none.first, 0);
        for (int i = 1; i <= f.count; ++i) {
            const form_item& it = f.items[i];
            SCOPED_TRACE(it.label);
            // Either both ends are 0, for an item without fields, or the pair lies inside the
            // field table: 9-10 passes, 0-1 does not.
            EXPECT_TRUE(it.first == 0 ? it.last == 0 : it.first >= 1 && it.last < field_def_count)
                << it.first << "-" << it.last;
            EXPECT_TRUE(it.last == it.first || it.last == it.first + 1);
            // The test for 0 keeps items without fields out of the count. An item with 9-10 adds
            // one to owners[9] and one to owners[10].
            for (int fld = it.first; fld != 0 && fld <= it.last; ++fld)
                ++owners[fld];
            EXPECT_EQ(it.help, 0);
            EXPECT_EQ(words(it.excludes_list), std::vector<int>{});
            // words() reads its argument without a null check, so an item with no rules still
            // needs a pointer to an empty list.
            EXPECT_NE(it.block_list, nullptr);
            EXPECT_NE(it.requires_list, nullptr);
        }
    }
    // Fields 33 and 34 serve two forms; 36 and 37 none; every other field one item.
    for (int fld = 1; fld < field_def_count; ++fld) {
        // Field 33 is one of the two shared fields: items_spot_check shows the network form using
        // it for National Network Number, whatever the constant's name says.
        const int expected = fld == fld_relinquish_initial || fld == fld_relinquish_secondary ? 2
                             : fld == fld_unused_identity || fld == fld_unused_pabx           ? 0
                                                                                              : 1;
        EXPECT_EQ(owners[fld], expected) << "field " << fld;
    }
}

TEST(form_definitions, table_buttons) {
    // Holds the table numbers already claimed by a button. With each rule inside 1 to table_count,
    // no repeats and a final size of table_count, every table has exactly one button.
    std::set<int> tables_seen;
    for (int fld = 1; fld < field_def_count; ++fld) {
        const field_def& d = field_defs[fld];
        SCOPED_TRACE(fld);
        const bool button = d.kind == input_table_button;
        // Comparing two booleans checks both directions: a button starts with the text Table, and
        // a field that starts with it is a button.
        EXPECT_EQ(std::strcmp(d.start, "Table") == 0, button);
        if (!button) continue;
        EXPECT_GE(d.rule, 1);
        EXPECT_LE(d.rule, table_count);
        EXPECT_TRUE(tables_seen.insert(d.rule).second) << "table " << d.rule << " twice";
        // Five columns hold the word Table exactly.
        EXPECT_EQ(d.width, 5);
        EXPECT_STREQ(d.prompt, "Press Enter to Select Table");
    }
    EXPECT_EQ(tables_seen.size(), static_cast<std::size_t>(table_count));
    EXPECT_EQ(field_defs[fld_channel_table].rule, table_channels);
    EXPECT_EQ(field_defs[fld_group_3_digit_table].rule, table_group_3_digit);
}

TEST(form_definitions, fields_spot_check) {
    struct field_case {
        int field;
        int column;
        int kind;
        int rule;
        int width;
        const char* prefix;
        const char* suffix;
        const char* prompt;
        const char* prompt2;
    };
    // A missing prefix, suffix or prompt is an empty string, not a null pointer; EXPECT_STREQ
    // tells the two apart and would fail on a null.
    const field_case cases[] = {
        {fld_numeric_offset, 42, input_offset, 36, 4, "", "", "Range 0 to 1023", ""},
        {fld_individual_pfix, 49, input_number, 8, 3, "PFIX :", "", "Range 0 to 127",
         "and then press Enter"},
        {fld_individual_ident, 62, input_number, 9, 4, "IDENT :", "", "Range 1 to 8100", ""},
        {fld_default_pfix, 49, input_number, 8, 3, "PFIX :", "", "Range 0 to 127",
         "and then press Enter"},
        {fld_default_ident, 62, input_number, 22, 4, "IDENT :", "", "Range 1 to 8191", ""},
        {fld_alert_tone_duration, 42, input_decimal, 24, 4, "", "Secs",
         "Range 1 to 20 (Steps of 0.5)", ""},
        {fld_initial_text, 42, input_text, 0, 10, "", "", "Enter Space/Alpha/Numeric characters",
         ""},
        {fld_display_language, 42, input_language, 0, 2, "", "", "Enter E, F, G or DK", ""},
        {fld_emergency_key_delay, 42, input_one_or_five, 0, 1, "", "Secs", "Enter 1 or 5", ""},
        {fld_inactivity_timer, 42, input_number, 25, 2, "", "Hours", "Range 1 to 24", ""},
        {fld_control_category, 42, input_a_to_d, 0, 1, "", "", "Enter A,B,C OR D", ""},
        {fld_number_of_samples, 42, input_number, 37, 3, "", "",
         "Enter 1, 2, 4, 8, 16, 32, 64 or 128", ""},
        {fld_sample_period, 42, input_number, 38, 3, "", "",
         "Enter 5, 9, 13, 20, 30, 50, 70 or 100", ""},
        {fld_unused_identity, 42, input_number, 2, 3, "", "", "Range 0 to 127", ""},
        {fld_unused_pabx, 42, input_number, 3, 2, "", "", "Range 0 to 99", ""},
        {fld_area_length, 42, input_number, 14, 1, "", "bits", "Range 0 to 9", ""},
        {fld_td_timeout, 42, input_number, 17, 2, "", "mins", "Range 0 to 70  (Steps of 5)", ""},
        {fld_tj_timeout, 42, input_number, 18, 2, "", "secs", "Range 0 to 60  (Steps of 10)", ""},
        {fld_tc_timeout, 42, input_number, 16, 3, "", "secs", "Range 0 to 120 (Steps of 10)", ""},
        {fld_nt_timeout, 42, input_number, 35, 5, "", "", "Range 0 to 65535", ""},
        {fld_nc1_continuous, 42, input_number, 21, 3, "", "", "Range 0 to 255", ""},
        {fld_model_number, 42, input_number, 0, 14, "", "", "", ""},
        {fld_serial_number, 42, input_alnum, 0, 12, "", "", "Enter Alpha Numeric characters", ""},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.field);
        const field_def& d = field_defs[c.field];
        EXPECT_EQ(d.column, c.column);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.rule, c.rule);
        EXPECT_EQ(d.width, c.width);
        EXPECT_STREQ(d.prefix, c.prefix);
        EXPECT_STREQ(d.suffix, c.suffix);
        EXPECT_STREQ(d.prompt, c.prompt);
        EXPECT_STREQ(d.prompt2, c.prompt2);
    }
    // Only the four address fields sit off column 42 and have a prefix.
    for (int fld = 1; fld < field_def_count; ++fld) {
        // The range test works because the four address fields are numbered in a row, 9 to 12,
        // from fld_individual_pfix to fld_default_ident.
        const bool address = fld >= fld_individual_pfix && fld <= fld_default_ident;
        EXPECT_EQ(field_defs[fld].column != 42, address) << fld;
        EXPECT_EQ(field_defs[fld].prefix[0] != '\0', address) << fld;
        EXPECT_EQ(field_defs[fld].help, 0) << fld;
    }
}

TEST(form_definitions, items_spot_check) {
    struct item_case {
        int form;
        int item;
        const char* label;
        int kind;
        int first;
        int last;
    };
    // The first column is the form number and the last two are the field range; 0, 0 marks an
    // option without a field.
    const item_case cases[] = {
        {1, pers_national_network, "National Network Number", option_off, 1, 1},
        {1, pers_individual_address, "Individual Address", entry, 9, 10},
        {1, pers_default_address, "Default Address", entry, 11, 12},
        {1, pers_group_calls, "Group Calls Permitted", option_off, 0, 0},
        {1, pers_emergency_by_999, "Emergency Call Activation by 999", option_off, 0, 0},
        {1, pers_rf_power_reduced, "RF Power Reduced (7 Watts)", option_off, 0, 0},
        {1, pers_on_off_disabled, "ON/OFF Switch Disabled", option_off, 0, 0},
        {1, pers_ls_on_group_call, "LS on at Receipt of Group Call", option_off, 0, 0},
        {1, pers_relinquish_secondary, "Relinquishment Secondary Timer", entry, 34, 34},
        {5, net_national_network, "National Network Number", option_off, 33, 33},
        {5, net_area_length, "Length of Area Sub-field", entry, 38, 38},
        {5, net_nz2_time_shared, "NZ2 Time-Shared", entry, 73, 73},
        {5, net_pressel_on, "Pressel On", option_off, 0, 0},
        {5, net_fallback_system_id, "Fallback System ID", entry, 74, 74},
        {7, ser_serial_number, "Radio Serial Number", entry, 76, 76},
        {7, ser_security_maker, "Security Manufacturer's Number", hidden_entry, 79, 79},
    };
    for (const item_case& c : cases) {
        const form_item& it = form_for_number(c.form).items[c.item];
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(it.label, c.label);
        EXPECT_EQ(it.kind, c.kind);
        EXPECT_EQ(it.first, c.first);
        EXPECT_EQ(it.last, c.last);
    }

    // The value items of the personality form; every other item is an option.
    const std::set<int> entries = {3, 4, 5, 6, 8, 9, 10, 13, 14, 15, 16, 20, 37, 51, 52, 53, 54};
    // An option must start as option_off; option_on here would mean that the table itself carries
    // a choice already made.
    for (int i = 1; i <= personality_item_count; ++i)
        EXPECT_EQ(personality_items[i].kind, entries.count(i) ? entry : option_off) << i;

    // Only the Radio Serial Number is displayed in the serial-number form.
    for (int i = 1; i <= serial_item_count; ++i) {
        // Row 0 leaves the item to the layout, while row_hidden takes it out of the list. The kind
        // has to agree with the row.
        const bool shown = i == ser_serial_number;
        EXPECT_EQ(serial_items[i].row, shown ? 0 : row_hidden) << i;
        EXPECT_EQ(serial_items[i].kind, shown ? entry : hidden_entry) << i;
    }
}

TEST(form_definitions, blocks_and_requirements) {
    // A block opens with block_exclusive and then lists other items of the form. Words are
    // compared in order, so {26, 25} for item 24 differs from {25, 26}.
    struct rules_case {
        int form;
        int item;
        std::vector<int> block;
        std::vector<int> requires_items;
    };
    // Relations need not be mutual: item 24 names 26 and 25, and 25 names 24 back, but 26 has an
    // empty block and requires 25 instead.
    const rules_case cases[] = {
        {1, 1, {block_exclusive, 2}, {}},       {1, 2, {block_exclusive, 1}, {}},
        {1, 17, {block_exclusive, 18}, {}},     {1, 18, {block_exclusive, 17}, {}},
        {1, 24, {block_exclusive, 26, 25}, {}}, {1, 25, {block_exclusive, 24}, {}},
        {1, 26, {}, {25, group_end}},           {1, 41, {block_exclusive, 42}, {}},
        {1, 42, {block_exclusive, 41}, {}},     {1, 46, {block_exclusive, 47}, {}},
        {1, 47, {block_exclusive, 46}, {}},     {1, 48, {block_exclusive, 49}, {}},
        {1, 49, {block_exclusive, 48}, {}},     {5, 1, {block_exclusive, 2}, {}},
        {5, 2, {block_exclusive, 1}, {}},
    };
    std::set<std::pair<int, int>> with_rules;
    for (const rules_case& c : cases) {
        const form_item& it = form_for_number(c.form).items[c.item];
        SCOPED_TRACE(it.label);
        EXPECT_EQ(words(it.block_list), c.block);
        EXPECT_EQ(words(it.requires_list), c.requires_items);
        with_rules.insert({c.form, c.item});
    }
    for (int number : form_numbers) {
        const form_def& f = form_for_number(number);
        for (int i = 1; i <= f.count; ++i) {
            // An item missing from the cases must have both lists empty, so a new rule in a form
            // needs a new row above.
            if (with_rules.count({number, i})) continue;
            EXPECT_EQ(words(f.items[i].block_list), std::vector<int>{}) << number << ":" << i;
            EXPECT_EQ(words(f.items[i].requires_list), std::vector<int>{}) << number << ":" << i;
        }
    }
}

// List rows as the layout gives them: one line per item and a blank line after every item
// whose block names no later item.
int last_list_row(const form_def& f) {
    // Rows count from 1. In the personality form item 1 names item 2 and gets no blank line, so
    // item 2 is on row 2; item 2 names just item 1, so item 3 is on row 4.
    int next = 1;
    int last = 0;
    for (int i = 1; i <= f.count; ++i) {
        if (f.items[i].row == row_hidden) continue;
        // Kept apart from next so that the blank line after the final item does not count.
        last = next++;
        bool names_later = false;
        for (int w : words(f.items[i].block_list))
            names_later = names_later || w > i;
        if (!names_later) ++next;
    }
    return last;
}

TEST(form_definitions, list_rows_of_the_forms) {
    // 54 lines plus a blank after 47 of the first 53 items: items 1, 17, 24, 41, 46 and 48 name a
    // later item and get none.
    EXPECT_EQ(last_list_row(personality_form), 101);
    // 45 lines plus 43 blanks, since item 1 alone names a later item.
    EXPECT_EQ(last_list_row(network_form), 88);
    EXPECT_EQ(last_list_row(serial_form), 1);
}

// The test below writes to the shared tables and runs on the screen fixture; the plain tests above
// just read them.
class reset_forms_test : public testing::screen_test {};

TEST_F(reset_forms_test, values_kinds_and_search_texts_go_back_to_their_start) {
    // The start state is checked before anything changes. A value is exactly as long as its field
    // is wide, so a start text must be padded to the full width.
    for (int fld = 1; fld < field_def_count; ++fld) {
        EXPECT_EQ(std::strlen(field_value(fld)), static_cast<std::size_t>(field_defs[fld].width));
        EXPECT_STREQ(field_value(fld), field_defs[fld].start) << fld;
    }
    // Both texts fill their fields exactly, with 4 and 5 characters, so the copied terminator
    // lands where the old one was.
    std::strcpy(field_value(fld_numeric_offset), "0150");
    std::strcpy(field_value(fld_channel_table), "xxxxx");
    // The changes are spread over the three item arrays and over kind and row, so a reset that
    // forgets one array fails.
    personality_items[pers_priority_call].kind = option_on;
    personality_items[pers_priority_call].row = 57;
    network_items[net_registration].kind = option_on;
    serial_items[ser_serial_number].row = 3;
    // The copied terminators shorten the texts to 8 and 4 characters; the reset has to fill the
    // full 36 again.
    std::strcpy(search_text, "PRIORITY");
    std::strcpy(last_search_text, "CALL");

    reset_forms();
    EXPECT_STREQ(field_value(fld_numeric_offset), "    ");
    EXPECT_STREQ(field_value(fld_channel_table), "Table");
    EXPECT_EQ(personality_items[pers_priority_call].kind, option_off);
    EXPECT_EQ(personality_items[pers_priority_call].row, 0);
    EXPECT_EQ(network_items[net_registration].kind, option_off);
    // Back to 0 and not to row_hidden, because this is the one serial item that is shown.
    EXPECT_EQ(serial_items[ser_serial_number].row, 0);
    // Comparing as std::string covers the length as well as the blanks.
    EXPECT_EQ(std::string(search_text), std::string(36, ' '));
    EXPECT_EQ(std::string(last_search_text), std::string(36, ' '));
}

}  // namespace
}  // namespace trvpg
