// The items of the three forms, the fields of field_defs and the nine tables by name.
#pragma once

#include <cstdint>

namespace trvpg {

// Items of the personality form.
enum personality_item : std::int16_t {
    // Each number is the item's index in personality_items and the value the rule lists name, so
    // the initialisers of personality_items_start must stand in this order. Numbering starts at 1
    // because item_enabled answers false for 0 and required_by returns 0 for no item.
    pers_national_network = 1,
    pers_regional_operator = 2,
    pers_registration_info = 3,
    pers_numeric_offset = 4,
    pers_channel_table = 5,
    pers_fallback_channel = 6,
    pers_access_authorisation = 7,
    pers_control_category = 8,
    // This item covers two fields, prefix and ident, so from here item and field numbers part:
    // item 9 holds fields 9 and 10, item 10 holds 11 and 12, and item 12 holds field 13, as item
    // 11 has no field.
    pers_individual_address = 9,
    pers_default_address = 10,
    pers_group_calls = 11,
    pers_group_addresses = 12,
    pers_minimum_volume = 13,
    pers_maximum_volume = 14,
    pers_default_volume = 15,
    pers_alert_tone_level = 16,
    pers_alert_tone_duration = 17,
    pers_alert_tone_continuous = 18,
    pers_initial_text = 19,
    pers_display_language = 20,
    pers_incoming_status = 21,
    pers_outgoing_status = 22,
    pers_emergency_calls = 23,
    // Enabling this switches off pers_emergency_key_delay before pers_emergency_by_button. In the
    // other order required_by would find the key delay still needing the button, and
    // switch_off_block would refuse, which puts this item back to off.
    pers_emergency_by_999 = 24,
    pers_emergency_by_button = 25,
    pers_emergency_key_delay = 26,
    pers_shortform_dialling = 27,
    pers_non_prescribed_data = 28,
    pers_priority_call = 29,
    pers_call_alert = 30,
    pers_interprefix_calls = 31,
    pers_status_calls = 32,
    pers_pabx_calls = 33,
    pers_pabx_network_code = 34,
    pers_pstn_calls = 35,
    pers_unattended_mode = 36,
    pers_inactivity_timer = 37,
    pers_hookswitch_cleardown = 38,
    pers_silent_messenger = 39,
    pers_rf_power_reduced = 40,
    pers_on_off_disabled = 41,
    pers_power_drop_recovery = 42,
    pers_acoustic_feedback = 43,
    pers_hardwired_user_call = 44,
    pers_hardwired_user_base = 45,
    pers_individual_2_digit = 46,
    pers_individual_3_digit = 47,
    pers_group_2_digit = 48,
    pers_group_3_digit = 49,
    pers_ls_on_group_call = 50,
    pers_number_of_samples = 51,
    pers_sample_period = 52,
    pers_relinquish_initial = 53,
    pers_relinquish_secondary = 54,
};
// Also the highest item number: required_by loops from 1 up to and including it, and the item
// arrays hold one element more for the empty index 0.
constexpr int personality_item_count = 54;

// Items of the network data form.
enum network_item : std::int16_t {
    // Both forms use the same two block lists for this pair, so items 1 and 2 must keep the
    // numbers they have in personality_item.
    net_national_network = 1,
    net_regional_operator = 2,
    net_version_number = 3,
    // Items 8-38 have no names and are reached by position. In the run from here the field number
    // is the item number plus 34: item 4 takes field 38, item 7 takes field 41.
    net_area_length = 4,  // first of the items 4-39 that copy network fields 5-40
    net_zone_length = 5,
    net_lowest_channel = 6,
    net_highest_channel = 7,
    net_nz2_time_shared = 39,  // last of the copied items
    net_pressel_on = 40,
    net_pressel_off = 41,
    net_pressel_periodic = 42,
    net_pressel_group = 43,
    net_registration = 44,
    net_fallback_system_id = 45,
};
constexpr int network_item_count = 45;

// Items of the serial-number form.
enum serial_item : std::int16_t {
    ser_model_number = 1,
    ser_serial_number = 2,
    ser_security_model = 3,
    ser_security_serial = 4,
    ser_security_maker = 5,
    ser_software_options = 6,
};
constexpr int serial_item_count = 6;

// Records of field_defs.
enum form_field : std::int16_t {
    // Numbering starts at 1 since an item without a field carries 0 as its first and last field.
    fld_national_network = 1,
    fld_regional_operator = 2,
    fld_registration_info = 3,
    fld_numeric_offset = 4,
    fld_channel_table = 5,
    fld_fallback_channel = 6,
    fld_access_table = 7,
    fld_control_category = 8,
    fld_individual_pfix = 9,
    fld_individual_ident = 10,
    fld_default_pfix = 11,
    fld_default_ident = 12,
    fld_group_table = 13,
    fld_minimum_volume = 14,
    fld_maximum_volume = 15,
    fld_default_volume = 16,
    fld_alert_tone_level = 17,
    fld_alert_tone_duration = 18,
    fld_initial_text = 19,
    fld_display_language = 20,
    fld_incoming_status_table = 21,
    fld_outgoing_status_table = 22,
    fld_emergency_key_delay = 23,
    fld_pabx_network_code = 24,
    fld_inactivity_timer = 25,
    fld_hardwired_user_base = 26,
    fld_individual_2_digit_table = 27,
    fld_individual_3_digit_table = 28,
    fld_group_2_digit_table = 29,
    fld_group_3_digit_table = 30,
    fld_number_of_samples = 31,
    fld_sample_period = 32,
    // Personality item 53 and network item 1 both point at field 33, so a change to this record
    // reaches both forms.
    fld_relinquish_initial = 33,    // also the network form's National Network Number
    fld_relinquish_secondary = 34,  // also the network form's Regional Operator Identity
    fld_network_version = 35,
    fld_unused_identity = 36,  // in field_defs, on no item
    fld_unused_pabx = 37,      // in field_defs, on no item
    // The order must match the network items: network_form.cpp stops compiling if a field is added
    // to or dropped from this run alone.
    fld_area_length = 38,      // first of the fields 38-73 that copy network fields 5-40
    fld_zone_length = 39,
    fld_lowest_channel = 40,
    fld_highest_channel = 41,
    fld_ta_timeout = 42,
    fld_tb_timeout = 43,
    fld_tc_timeout = 44,
    fld_td_timeout = 45,
    fld_ti_timeout = 46,
    fld_tj_timeout = 47,
    fld_tn_timeout = 48,
    fld_tp_timeout = 49,
    fld_ts_timeout = 50,
    fld_tt_timeout = 51,
    fld_tw_timeout = 52,
    fld_nc1_continuous = 53,
    fld_nc1_time_shared = 54,
    fld_nc2_continuous = 55,
    fld_nc2_time_shared = 56,
    fld_nd1_timeout = 57,
    fld_nd2_timeout = 58,
    fld_ne_timeout = 59,
    fld_ni_timeout = 60,
    fld_nr_timeout = 61,
    fld_nt_timeout = 62,
    fld_nw_timeout = 63,
    fld_nv1_timeout = 64,
    fld_nv2_timeout = 65,
    fld_nx1_continuous = 66,
    fld_nx1_time_shared = 67,
    fld_nx2_continuous = 68,
    fld_nx2_time_shared = 69,
    fld_nz1_continuous = 70,
    fld_nz1_time_shared = 71,
    fld_nz2_continuous = 72,
    fld_nz2_time_shared = 73,  // last of the copied fields
    fld_fallback_system_id = 74,
    fld_model_number = 75,
    fld_serial_number = 76,
    fld_security_model = 77,
    fld_security_serial = 78,
    fld_security_maker = 79,
    fld_software_options = 80,
};

// Tables of the table buttons (the rule word of a kind-2 field).
enum table_number : std::int16_t {
    // Table numbers follow an order of their own: channels are table 3 but field 5, access is
    // table 1 but field 7, so neither number can be worked out from the other.
    table_access = 1,
    table_group_addresses = 2,
    table_channels = 3,
    table_incoming_status = 4,
    table_outgoing_status = 5,
    table_individual_2_digit = 6,
    table_individual_3_digit = 7,
    table_group_2_digit = 8,
    table_group_3_digit = 9,
};
constexpr int table_count = 9;

}  // namespace trvpg
