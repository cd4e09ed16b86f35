/*
 * Writes a full set of default values into radio_data, blanking the record first and then filling
 * fields from constant lists and generated status texts. set_default_data is the complete pass,
 * and it calls the other two functions, which can also be run alone to reset the serial part or
 * the network and personality parts. All writes go through put_network_field and put_radio_field,
 * which find their place from the field tables, so compute_field_offsets must have run before.
 * Otherwise the offsets are still zero and the fields of a set overwrite one another.
 */
#include "data/defaults.hpp"

#include <cstdio>
#include <cstring>

#include "data/fields.hpp"
#include "data/radio_data.hpp"

namespace trvpg {

namespace {

// One field index and the text stored there. For network and serial fields the text must be at
// least as long as the field, because those writes copy the field's full length without looking
// for a NUL. A shorter personality text leaves the end of the field as it was.
struct field_default {
    int index;
    const char* value;
};

// Network fields in the order they are stored; the pressel flags, Registration and the check
// character stay blank.
constexpr field_default network_defaults[] = {
    {nf_set_code, "05"},         {nf_file_marker, "00"},      {nf_identity_kind, identity_none},
    {nf_identity_value, "000"},  {nf_version_number, "00"},   {nf_area_length, "0"},
    {nf_zone_length, "0"},       {nf_lowest_channel, "0001"}, {nf_highest_channel, "1024"},
    {nf_ta_timeout, "000"},      {nf_tb_timeout, "000"},      {nf_tc_timeout, "000"},
    {nf_td_timeout, "00"},       {nf_ti_timeout, "000"},      {nf_tj_timeout, "00"},
    {nf_tn_timeout, "00"},       {nf_tp_timeout, "000"},      {nf_ts_timeout, "00"},
    {nf_tt_timeout, "00"},       {nf_tw_timeout, "000"},      {nf_nc1_continuous, "000"},
    {nf_nc1_time_shared, "000"}, {nf_nc2_continuous, "000"},  {nf_nc2_time_shared, "000"},
    {nf_nd1_timeout, "000"},     {nf_nd2_timeout, "000"},     {nf_ne_timeout, "000"},
    {nf_ni_timeout, "000"},      {nf_nr_timeout, "000"},      {nf_nt_timeout, "00000"},
    {nf_nw_timeout, "000"},      {nf_nv1_timeout, "000"},     {nf_nv2_timeout, "000"},
    {nf_nx1_continuous, "000"},  {nf_nx1_time_shared, "000"}, {nf_nx2_continuous, "000"},
    {nf_nx2_time_shared, "000"}, {nf_nz1_continuous, "000"},  {nf_nz1_time_shared, "000"},
    {nf_nz2_continuous, "000"},  {nf_nz2_time_shared, "000"}, {nf_fallback_system_id, "0"},
};
// Fields 0 to 40 are 41 entries, and the fallback system ID at 46 makes 42. An entry dropped from
// the list stops the build here instead of leaving a field blank.
static_assert(std::size(network_defaults) == 42);

// The serial number is given as 12 blanks, its whole width, since an empty string would be read
// past its end. The set code, file marker and check character are not listed, so
// set_default_serial_data leaves them alone.
constexpr field_default serial_defaults[] = {
    {sf_software_options, "000"},       {sf_model_number, model_number},
    {sf_serial_number, "            "}, {sf_security_maker, "000"},
    {sf_security_model, "00"},          {sf_security_serial, "000000"},
};

// Personality fields before the status texts, and those after them; the status texts are
// generated. The identity value, the channel and access entries after the first and the
// group entries stay blank.
constexpr field_default personality_head[] = {
    {pf_identity_kind, identity_none},
    {pf_registration_info, "00000"},
    {pf_numeric_offset, "0000"},
    {pf_channel_count, "01"},
    {pf_first_channel, "0001NN"},
    {pf_fallback_channel, "0001"},
    {pf_access_selected, "N"},
    {pf_access_count, "01"},
    {pf_first_access, "A000"},
    {pf_control_category, "A"},
    {pf_individual_pfix, "000"},
    {pf_individual_ident, "0001"},
    {pf_default_pfix, "000"},
    {pf_default_ident, "0001"},
    {pf_group_calls, "N"},
    {pf_group_count, "00"},
    {pf_minimum_volume, "0"},
    {pf_maximum_volume, "8"},
    {pf_default_volume, "0"},
    {pf_alert_tone_level, "4"},
    {pf_alert_duration_selected, "N"},
    {pf_alert_duration, "02.5"},
    {pf_alert_continuous, "N"},
    {pf_initial_text_selected, "N"},
    {pf_initial_text, "          "},
    {pf_display_language, " E"},
};

// Covers every field from 99, just after the last outgoing status, to 137, the last of the set, so
// no earlier value survives in that range.
constexpr field_default personality_tail[] = {
    {pf_emergency_calls, "N"},
    {pf_emergency_by_999, "N"},
    {pf_emergency_by_button, "Y"},
    {pf_emergency_delay_selected, "N"},
    {pf_emergency_delay, "5"},
    {pf_shortform_dialling, "N"},
    {pf_non_prescribed_data, "N"},
    {pf_priority_call, "N"},
    {pf_call_alert, "Y"},
    {pf_interprefix_calls, "N"},
    {pf_status_calls, "N"},
    {pf_pabx_calls, "N"},
    {pf_pabx_code_selected, "N"},
    {pf_pabx_code, "00"},
    {pf_pstn_calls, "N"},
    {pf_unattended_mode, "N"},
    {pf_inactivity_timer, "08"},
    {pf_hookswitch_cleardown, "N"},
    {pf_silent_messenger, "N"},
    {pf_rf_power_reduced, "N"},
    {pf_on_off_disabled, "N"},
    {pf_power_drop_recovery, "N"},
    {pf_acoustic_feedback, "Y"},
    {pf_hardwired_user_call, "N"},
    {pf_hardwired_base_selected, "N"},
    {pf_hardwired_base, "0000"},
    {pf_individual_2_digit, "N"},
    {pf_individual_3_digit, "N"},
    {pf_individual_2_digit_range, "00028100"},
    {pf_individual_3_digit_range, "00028100"},
    {pf_group_2_digit, "N"},
    {pf_group_3_digit, "N"},
    {pf_group_2_digit_range, "00028100"},
    {pf_group_3_digit_range, "00028100"},
    {pf_ls_on_group_call, "Y"},
    {pf_number_of_samples, "001"},
    {pf_sample_period, "005"},
    {pf_relinquish_initial, "0000"},
    {pf_relinquish_secondary, "0000"},
};

// The asserts below tie this number to the index runs 78-87 and 89-98. The count text "10" in
// store_status_texts is a separate literal and has to change with it.
constexpr int status_entries = 10;
static_assert(pf_last_incoming - pf_first_incoming + 1 == status_entries);
static_assert(pf_last_outgoing - pf_first_outgoing + 1 == status_entries);

// Count field, then entries "nnSTATUS RX nn    " (or TX) for n = 1-10.
void store_status_texts(int count_field, int first_field, const char* direction) {
    // The count field is two characters wide, so the number is written as two digits.
    put_radio_field(count_field, personality_set, "10");
    for (int n = 1; n <= status_entries; ++n) {
        // Each text is 18 characters, exactly the field length, plus the NUL. For n = 3 and "RX"
        // it is "03STATUS RX 03" and four blanks, stored in field 78 + 2 = 80. The trailing blanks
        // matter: without them the end of an older text would remain in the field.
        char text[20];
        std::snprintf(text, sizeof text, "%02dSTATUS %s %02d    ", n, direction, n);
        put_radio_field(first_field + n - 1, personality_set, text);
    }
}

}  // namespace

// The blanking has to come first, as it wipes the whole array, including fields no list mentions.
// The serial set code and file marker are written here because set_default_serial_data does not
// touch them.
void set_default_data() {
    std::memset(radio_data, ' ', sizeof radio_data);
    put_network_field(nf_identity_kind, identity_none);
    put_radio_field(sf_set_code, serial_set, "05");
    put_radio_field(sf_file_marker, serial_set, "00");
    set_default_serial_data();
    set_default_network_and_personality();
}

void set_default_serial_data() {
    for (const auto& d : serial_defaults)
        put_radio_field(d.index, serial_set, d.value);
}

// Nothing is blanked here. Run alone, it keeps the old contents of unlisted fields such as the
// group entries and the channels after the first, while the counts are set back to "00" and "01".
void set_default_network_and_personality() {
    for (const auto& d : network_defaults)
        put_network_field(d.index, d.value);
    for (const auto& d : personality_head)
        put_radio_field(d.index, personality_set, d.value);
    // The status texts sit between head and tail in field order. The fields do not overlap, so the
    // order does not affect the result.
    store_status_texts(pf_incoming_count, pf_first_incoming, "RX");
    store_status_texts(pf_outgoing_count, pf_first_outgoing, "TX");
    for (const auto& d : personality_tail)
        put_radio_field(d.index, personality_set, d.value);
}

}  // namespace trvpg
