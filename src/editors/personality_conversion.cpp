// personality_data to and from the personality form. Three mechanisms carry every field: a
// value copied between a record field and a form field, a Y/N flag that is the kind of an
// option item, and a table held as a count field and a run of entry fields.
#include <algorithm>
#include <array>
#include <cstring>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "forms/tables.hpp"

namespace trvpg {

namespace {

struct value_link {
    personality_field record;
    form_field field;
};

constexpr value_link value_links[] = {
    {pf_registration_info, fld_registration_info},
    {pf_numeric_offset, fld_numeric_offset},
    {pf_fallback_channel, fld_fallback_channel},
    {pf_control_category, fld_control_category},
    {pf_individual_pfix, fld_individual_pfix},
    {pf_individual_ident, fld_individual_ident},
    {pf_default_pfix, fld_default_pfix},
    {pf_default_ident, fld_default_ident},
    {pf_minimum_volume, fld_minimum_volume},
    {pf_maximum_volume, fld_maximum_volume},
    {pf_default_volume, fld_default_volume},
    {pf_alert_tone_level, fld_alert_tone_level},
    {pf_alert_duration, fld_alert_tone_duration},
    {pf_initial_text, fld_initial_text},
    {pf_display_language, fld_display_language},
    {pf_emergency_delay, fld_emergency_key_delay},
    {pf_pabx_code, fld_pabx_network_code},
    {pf_inactivity_timer, fld_inactivity_timer},
    {pf_hardwired_base, fld_hardwired_user_base},
    {pf_number_of_samples, fld_number_of_samples},
    {pf_sample_period, fld_sample_period},
    {pf_relinquish_initial, fld_relinquish_initial},
    {pf_relinquish_secondary, fld_relinquish_secondary},
};
static_assert(std::size(value_links) == 23);

struct flag_link {
    personality_item item;
    personality_field record;
};

constexpr flag_link flag_links[] = {
    {pers_access_authorisation, pf_access_selected},
    {pers_group_calls, pf_group_calls},
    {pers_alert_tone_duration, pf_alert_duration_selected},
    {pers_alert_tone_continuous, pf_alert_continuous},
    {pers_initial_text, pf_initial_text_selected},
    {pers_emergency_calls, pf_emergency_calls},
    {pers_emergency_by_999, pf_emergency_by_999},
    {pers_emergency_by_button, pf_emergency_by_button},
    {pers_emergency_key_delay, pf_emergency_delay_selected},
    {pers_shortform_dialling, pf_shortform_dialling},
    {pers_non_prescribed_data, pf_non_prescribed_data},
    {pers_priority_call, pf_priority_call},
    {pers_call_alert, pf_call_alert},
    {pers_interprefix_calls, pf_interprefix_calls},
    {pers_status_calls, pf_status_calls},
    {pers_pabx_calls, pf_pabx_calls},
    {pers_pabx_network_code, pf_pabx_code_selected},
    {pers_pstn_calls, pf_pstn_calls},
    {pers_unattended_mode, pf_unattended_mode},
    {pers_hookswitch_cleardown, pf_hookswitch_cleardown},
    {pers_silent_messenger, pf_silent_messenger},
    {pers_rf_power_reduced, pf_rf_power_reduced},
    {pers_on_off_disabled, pf_on_off_disabled},
    {pers_power_drop_recovery, pf_power_drop_recovery},
    {pers_acoustic_feedback, pf_acoustic_feedback},
    {pers_hardwired_user_call, pf_hardwired_user_call},
    {pers_hardwired_user_base, pf_hardwired_base_selected},
    {pers_individual_2_digit, pf_individual_2_digit},
    {pers_individual_3_digit, pf_individual_3_digit},
    {pers_group_2_digit, pf_group_2_digit},
    {pers_group_3_digit, pf_group_3_digit},
    {pers_ls_on_group_call, pf_ls_on_group_call},
};
static_assert(std::size(flag_links) == 32);

// How a table's count field relates to its rows.
enum class count_rule {
    rows,    // the count is the number of rows; the item's kind plays no part
    option,  // a count above 0 turns the item on; with the item off the count is 00
    single,  // one record field holds the table's one row; there is no count field
};

// Where a column of a table lies in its entry field, and the text it starts with.
struct cell_place {
    std::int16_t offset;
    std::int16_t width;
    const char* start;
};

struct table_link {
    personality_item item;
    table_number table;
    count_rule rule;
    std::int16_t count;  // count field, unused with count_rule::single
    personality_field first;
    personality_field last;
    std::int16_t columns;
    std::array<cell_place, table_columns_max> cells;  // in column order
};

constexpr table_link table_links[] = {
    {pers_channel_table,
     table_channels,
     count_rule::rows,
     pf_channel_count,
     pf_first_channel,
     pf_last_channel,
     3,
     {{{0, 4, "    "}, {4, 1, " "}, {5, 1, " "}}}},
    // The entry holds the class before the identity; the table shows the identity first.
    {pers_access_authorisation,
     table_access,
     count_rule::rows,
     pf_access_count,
     pf_first_access,
     pf_last_access,
     2,
     {{{1, 3, "   "}, {0, 1, " "}, {}}}},
    {pers_group_addresses,
     table_group_addresses,
     count_rule::option,
     pf_group_count,
     pf_first_group,
     pf_last_group,
     2,
     {{{0, 3, "000"}, {3, 4, "0001"}, {}}}},
    {pers_incoming_status,
     table_incoming_status,
     count_rule::option,
     pf_incoming_count,
     pf_first_incoming,
     pf_last_incoming,
     2,
     {{{0, 2, "00"}, {2, 16, "                "}, {}}}},
    {pers_outgoing_status,
     table_outgoing_status,
     count_rule::option,
     pf_outgoing_count,
     pf_first_outgoing,
     pf_last_outgoing,
     2,
     {{{0, 2, "00"}, {2, 16, "                "}, {}}}},
    {pers_individual_2_digit,
     table_individual_2_digit,
     count_rule::single,
     0,
     pf_individual_2_digit_range,
     pf_individual_2_digit_range,
     2,
     {{{0, 4, "0000"}, {4, 4, "0000"}, {}}}},
    {pers_individual_3_digit,
     table_individual_3_digit,
     count_rule::single,
     0,
     pf_individual_3_digit_range,
     pf_individual_3_digit_range,
     2,
     {{{0, 4, "0000"}, {4, 4, "0000"}, {}}}},
    {pers_group_2_digit,
     table_group_2_digit,
     count_rule::single,
     0,
     pf_group_2_digit_range,
     pf_group_2_digit_range,
     2,
     {{{0, 4, "0000"}, {4, 4, "0000"}, {}}}},
    {pers_group_3_digit,
     table_group_3_digit,
     count_rule::single,
     0,
     pf_group_3_digit_range,
     pf_group_3_digit_range,
     2,
     {{{0, 4, "0000"}, {4, 4, "0000"}, {}}}},
};
static_assert(std::size(table_links) == table_count);

// The widest personality field is a status text entry.
constexpr int entry_width_max = 18;
static_assert(entry_width_max <= field_width_max);

form_item& item_of(const form_def& form, int item) {
    return form.items[item];
}

bool is_on(const form_def& form, int item) {
    return item_of(form, item).kind == option_on;
}

// The number in a field's text as the record holds it.
int field_count(int record) {
    return field_number(radio_field(record, personality_set));
}

// Rows of the table that the conversion may fill: no more than the table holds, and no more
// than its run of entry fields.
int usable_rows(const table_link& link) {
    const int run = link.last - link.first + 1;
    return std::min({run, static_cast<int>(table_defs[link.table].max_rows), table_rows_max});
}

void set_cell(const table_link& link, int row, int column, const char* text, int width) {
    char* cell = table_cell_value(link.table, row, column);
    std::memcpy(cell, text, static_cast<std::size_t>(width));
    cell[width] = '\0';
}

void entry_to_row(const table_link& link, int row) {
    char entry[entry_width_max + 1];
    get_radio_field(link.first + row - 1, personality_set, entry);
    for (int c = 0; c < link.columns; ++c) {
        const cell_place& place = link.cells[static_cast<std::size_t>(c)];
        set_cell(link, row, c + 1, entry + place.offset, place.width);
    }
}

// The row's cells joined into the entry field; a cell shorter than its column is padded.
void row_to_entry(const table_link& link, int row) {
    char entry[entry_width_max + 1];
    const int length = field_length(link.first + row - 1, personality_set);
    std::memset(entry, ' ', static_cast<std::size_t>(length));
    entry[length] = '\0';
    for (int c = 0; c < link.columns; ++c) {
        const cell_place& place = link.cells[static_cast<std::size_t>(c)];
        const char* cell = table_cell_value(link.table, row, c + 1);
        for (int i = 0; i < place.width && cell[i] != '\0'; ++i)
            entry[place.offset + i] = cell[i];
    }
    put_radio_field(link.first + row - 1, personality_set, entry);
}

void table_to_form(const form_def& form, const table_link& link) {
    const int rows = usable_rows(link);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < link.columns; ++c) {
            const cell_place& place = link.cells[static_cast<std::size_t>(c)];
            set_cell(link, r, c + 1, place.start, place.width);
        }
    }
    // A count larger than the table (a file can hold up to 99) shows the rows that fit.
    int counted = 1;
    if (link.rule != count_rule::single) counted = std::clamp(field_count(link.count), 0, rows);
    int in_use = counted;
    if (link.rule == count_rule::option) {
        if (counted > 0) {
            item_of(form, link.item).kind = option_on;
        } else {
            // The option is off; switched on, its table starts with one row.
            in_use = 1;
        }
    }
    tables[link.table].rows_in_use = static_cast<std::int16_t>(in_use);
    for (int r = 1; r <= counted; ++r)
        entry_to_row(link, r);
}

void form_to_table(const form_def& form, const table_link& link) {
    const int rows = usable_rows(link);
    int written = std::clamp(static_cast<int>(tables[link.table].rows_in_use), 0, rows);
    int count = written;
    if (link.rule == count_rule::single) {
        written = 1;
        tables[link.table].rows_in_use = 1;
    } else if (link.rule == count_rule::option && !is_on(form, link.item)) {
        // The one remaining row is still written to the first entry, under a count of 00.
        count = 0;
        written = 1;
        tables[link.table].rows_in_use = 1;
    }
    if (link.rule != count_rule::single) {
        char digits[3];
        digits[0] = static_cast<char>('0' + count / 10);
        digits[1] = static_cast<char>('0' + count % 10);
        digits[2] = '\0';
        put_radio_field(link.count, personality_set, digits);
    }
    for (int f = link.first; f <= link.last; ++f) {
        char blank[entry_width_max + 1];
        const int length = field_length(f, personality_set);
        std::memset(blank, ' ', static_cast<std::size_t>(length));
        blank[length] = '\0';
        put_radio_field(f, personality_set, blank);
    }
    for (int r = 1; r <= written; ++r)
        row_to_entry(link, r);
}

// The network identity: identity_national with the National Network Number in the last
// character of the value, identity_regional with the Regional Operator Identity in all three,
// identity_none for neither.
void identity_to_form(const form_def& form) {
    std::strcpy(field_value(fld_national_network), "0");
    std::strcpy(field_value(fld_regional_operator), "000");
    char kind[2];
    char value[4];
    get_radio_field(pf_identity_kind, personality_set, kind);
    get_radio_field(pf_identity_value, personality_set, value);
    if (kind[0] == identity_national[0]) {
        item_of(form, pers_national_network).kind = option_on;
        field_value(fld_national_network)[0] = value[2];
    } else if (kind[0] == identity_regional[0]) {
        item_of(form, pers_regional_operator).kind = option_on;
        std::strcpy(field_value(fld_regional_operator), value);
    }
}

void form_to_identity(const form_def& form) {
    if (is_on(form, pers_national_network)) {
        const char value[4] = {'0', '0', field_value(fld_national_network)[0], '\0'};
        put_radio_field(pf_identity_kind, personality_set, identity_national);
        put_radio_field(pf_identity_value, personality_set, value);
    } else if (is_on(form, pers_regional_operator)) {
        put_radio_field(pf_identity_kind, personality_set, identity_regional);
        put_radio_field(pf_identity_value, personality_set, field_value(fld_regional_operator));
    } else {
        put_radio_field(pf_identity_kind, personality_set, identity_none);
    }
}

}  // namespace

void personality_to_form(int form_number) {
    const form_def& form = form_for_number(form_number);
    for (int i = 1; i <= form.count; ++i) {
        if (form.items[i].kind != entry) form.items[i].kind = option_off;
    }
    // Only the identity values need start values: every other value text is copied whole
    // from a record field of its own width.
    identity_to_form(form);
    for (const value_link& v : value_links)
        get_radio_field(v.record, personality_set, field_value(v.field));
    for (const flag_link& f : flag_links) {
        char flag[2];
        get_radio_field(f.record, personality_set, flag);
        if (flag[0] == 'Y') item_of(form, f.item).kind = option_on;
    }
    for (const table_link& t : table_links)
        table_to_form(form, t);
}

void form_to_personality(int form_number) {
    const form_def& form = form_for_number(form_number);
    form_to_identity(form);
    for (const value_link& v : value_links)
        put_radio_field(v.record, personality_set, field_value(v.field));
    for (const flag_link& f : flag_links)
        put_radio_field(f.record, personality_set, is_on(form, f.item) ? "Y" : "N");
    for (const table_link& t : table_links)
        form_to_table(form, t);
}

}  // namespace trvpg
