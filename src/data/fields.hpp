// The fields of the three field sets of radio_data by name: the index that get_network_field,
// get_radio_field and their partners take. A run of table entries is named by its first and
// last field.
#pragma once

#include <cstdint>

namespace trvpg {

enum network_field : std::int16_t {
    nf_set_code = 0,
    nf_file_marker = 1,
    nf_identity_kind = 2,   // "N", "R", else neither
    nf_identity_value = 3,  // with "N" the last character, with "R" all three
    nf_version_number = 4,
    nf_area_length = 5,  // first of the fields 5-40 listed one to one
    nf_zone_length = 6,
    nf_lowest_channel = 7,
    nf_highest_channel = 8,
    nf_ta_timeout = 9,
    nf_tb_timeout = 10,
    nf_tc_timeout = 11,
    nf_td_timeout = 12,
    nf_ti_timeout = 13,
    nf_tj_timeout = 14,
    nf_tn_timeout = 15,
    nf_tp_timeout = 16,
    nf_ts_timeout = 17,
    nf_tt_timeout = 18,
    nf_tw_timeout = 19,
    nf_nc1_continuous = 20,
    nf_nc1_time_shared = 21,
    nf_nc2_continuous = 22,
    nf_nc2_time_shared = 23,
    nf_nd1_timeout = 24,
    nf_nd2_timeout = 25,
    nf_ne_timeout = 26,
    nf_ni_timeout = 27,
    nf_nr_timeout = 28,
    nf_nt_timeout = 29,
    nf_nw_timeout = 30,
    nf_nv1_timeout = 31,
    nf_nv2_timeout = 32,
    nf_nx1_continuous = 33,
    nf_nx1_time_shared = 34,
    nf_nx2_continuous = 35,
    nf_nx2_time_shared = 36,
    nf_nz1_continuous = 37,
    nf_nz1_time_shared = 38,
    nf_nz2_continuous = 39,
    nf_nz2_time_shared = 40,  // last of the fields listed one to one
    nf_pressel_on = 41,
    nf_pressel_off = 42,
    nf_pressel_periodic = 43,
    nf_pressel_group = 44,
    nf_registration = 45,
    nf_fallback_system_id = 46,
    nf_check_character = 47,
};

enum serial_field : std::int16_t {
    sf_set_code = 0,
    sf_file_marker = 1,
    sf_software_options = 2,
    sf_model_number = 3,
    sf_serial_number = 4,
    sf_security_maker = 5,
    sf_security_model = 6,
    sf_security_serial = 7,
    sf_check_character = 8,
};

// The identity kinds of pf_identity_kind and nf_identity_kind: the National Network Number,
// the Regional Operator Identity, or neither (the network's identity is not enabled).
inline constexpr char identity_national[] = "N";
inline constexpr char identity_regional[] = "R";
inline constexpr char identity_none[] = "D";

enum personality_field : std::int16_t {
    pf_identity_kind = 0,   // "N", "R" or "D"
    pf_identity_value = 1,  // with "N" the last character, with "R" all three
    pf_registration_info = 2,
    pf_numeric_offset = 3,
    pf_channel_count = 4,
    pf_first_channel = 5,  // channel number, Timeshared, Home Channel
    pf_last_channel = 36,
    pf_fallback_channel = 37,
    pf_access_selected = 38,
    pf_access_count = 39,
    pf_first_access = 40,  // class letter, identity
    pf_last_access = 49,
    pf_control_category = 50,
    pf_individual_pfix = 51,
    pf_individual_ident = 52,
    pf_default_pfix = 53,
    pf_default_ident = 54,
    pf_group_calls = 55,
    pf_group_count = 56,
    pf_first_group = 57,  // PFIX, IDENT
    pf_last_group = 66,
    pf_minimum_volume = 67,
    pf_maximum_volume = 68,
    pf_default_volume = 69,
    pf_alert_tone_level = 70,
    pf_alert_duration_selected = 71,
    pf_alert_duration = 72,
    pf_alert_continuous = 73,
    pf_initial_text_selected = 74,
    pf_initial_text = 75,
    pf_display_language = 76,
    pf_incoming_count = 77,
    pf_first_incoming = 78,  // status number, text
    pf_last_incoming = 87,
    pf_outgoing_count = 88,
    pf_first_outgoing = 89,
    pf_last_outgoing = 98,
    pf_emergency_calls = 99,
    pf_emergency_by_999 = 100,
    pf_emergency_by_button = 101,
    pf_emergency_delay_selected = 102,
    pf_emergency_delay = 103,
    pf_shortform_dialling = 104,
    pf_non_prescribed_data = 105,
    pf_priority_call = 106,
    pf_call_alert = 107,
    pf_interprefix_calls = 108,
    pf_status_calls = 109,
    pf_pabx_calls = 110,
    pf_pabx_code_selected = 111,
    pf_pabx_code = 112,
    pf_pstn_calls = 113,
    pf_unattended_mode = 114,
    pf_inactivity_timer = 115,
    pf_hookswitch_cleardown = 116,
    pf_silent_messenger = 117,
    pf_rf_power_reduced = 118,
    pf_on_off_disabled = 119,
    pf_power_drop_recovery = 120,
    pf_acoustic_feedback = 121,
    pf_hardwired_user_call = 122,
    pf_hardwired_base_selected = 123,
    pf_hardwired_base = 124,
    pf_individual_2_digit = 125,
    pf_individual_3_digit = 126,
    pf_individual_2_digit_range = 127,  // Base, High
    pf_individual_3_digit_range = 128,
    pf_group_2_digit = 129,
    pf_group_3_digit = 130,
    pf_group_2_digit_range = 131,
    pf_group_3_digit_range = 132,
    pf_ls_on_group_call = 133,
    pf_number_of_samples = 134,
    pf_sample_period = 135,
    pf_relinquish_initial = 136,
    pf_relinquish_secondary = 137,
};

}  // namespace trvpg
