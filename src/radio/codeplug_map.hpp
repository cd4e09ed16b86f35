// codeplug_map: the one table of codeplug addresses. Every item of the radio's EEPROM that the
// decoder, the programmer and the eraser touch is found here, by item number.
#pragma once

#include <array>
#include <cstdint>

#include "data/fields.hpp"

namespace trvpg {

struct codeplug_item {
    std::uint16_t address;  // of the item, or of the first record of a table
    std::uint16_t bit;      // bit items only; 0 otherwise
};

constexpr int codeplug_item_count = 106;

// Record sizes of the tables.
constexpr int channel_record_size = 6;
constexpr int channel_records = 32;
constexpr int access_entries = 10;
constexpr int group_record_size = 3;
constexpr int group_records = 10;
constexpr int status_record_size = 18;
constexpr int status_records = 10;
constexpr int status_area_size = status_record_size * status_records;
constexpr int status_text_max = status_record_size - 1;
constexpr int initial_text_area_size = 17;
// Characters of the initial text that the radio data holds.
constexpr int initial_text_max = 10;

// Each table has one personality field per record.
static_assert(pf_last_channel - pf_first_channel + 1 == channel_records);
static_assert(pf_last_access - pf_first_access + 1 == access_entries);
static_assert(pf_last_group - pf_first_group + 1 == group_records);
static_assert(pf_last_incoming - pf_first_incoming + 1 == status_records);
static_assert(pf_last_outgoing - pf_first_outgoing + 1 == status_records);

// The items by name, numbered as in codeplug_map. A run of items that the routines walk in
// turn (the network timeouts, the pressel flags) is walked from its first to its last name.
enum codeplug_item_number : int {
    item_identity_kind = 0,
    item_national_number = 1,
    item_regional_identity = 2,
    item_registration_info = 3,
    item_channel_count = 4,
    item_channel_entry = 5,
    item_channel_number = 6,
    item_channel_flags = 7,
    item_fallback_channel = 8,
    item_reserved_048c = 9,
    item_reserved_048d = 10,
    item_access_count = 11,
    item_access_table = 12,
    item_control_category = 13,
    item_individual_address = 14,
    item_default_address = 15,
    item_group_count = 16,
    item_group_table = 17,
    item_minimum_volume = 18,
    item_maximum_volume = 19,
    item_default_volume = 20,
    item_alert_tone_level = 21,
    item_alert_tone_duration = 22,
    item_initial_text = 23,
    item_display_language = 24,
    item_incoming_status = 25,
    item_outgoing_status = 26,
    item_emergency_calls = 27,
    item_reserved_04b7 = 28,
    item_emergency_activation = 29,
    item_emergency_delay = 30,
    item_shortform_dialling = 31,
    item_non_prescribed_data = 32,
    item_priority_call = 33,
    item_call_alert = 34,
    item_interprefix_calls = 35,
    item_status_calls = 36,
    item_pabx_calls = 37,
    item_pabx_code = 38,
    item_pstn_calls = 39,
    item_unattended_mode = 40,
    item_inactivity_timer = 41,
    item_hookswitch_cleardown = 42,
    item_silent_messenger = 43,
    item_rf_power_reduced = 44,
    item_power_switch = 45,
    item_acoustic_feedback = 46,
    item_hardwired_user_call = 47,
    item_hardwired_user_base = 48,
    item_individual_short_calls = 49,
    item_individual_range_base = 50,
    item_individual_range_high = 51,
    item_group_short_calls = 52,
    item_group_range_base = 53,
    item_group_range_high = 54,
    item_ls_on_group_call = 55,
    item_samples = 56,
    item_relinquish_initial = 57,
    item_relinquish_secondary = 58,
    item_area_length = 59,
    item_zone_length = 60,
    item_lowest_channel = 61,
    item_highest_channel = 62,
    item_ta_timeout = 63,  // first of the one-byte timeouts TA to TW
    item_tb_timeout = 64,
    item_tc_timeout = 65,
    item_td_timeout = 66,
    item_ti_timeout = 67,
    item_tj_timeout = 68,
    item_tn_timeout = 69,
    item_tp_timeout = 70,
    item_ts_timeout = 71,
    item_tt_timeout = 72,
    item_tw_timeout = 73,
    item_nc1_continuous = 74,  // first of the one-byte values NC1 Continuous to NR
    item_nc1_time_shared = 75,
    item_nc2_continuous = 76,
    item_nc2_time_shared = 77,
    item_nd1_timeout = 78,
    item_nd2_timeout = 79,
    item_ne_timeout = 80,
    item_ni_timeout = 81,
    item_nr_timeout = 82,
    item_nt_timeout = 83,
    item_nw_timeout = 84,
    item_nv1_timeout = 85,
    item_nv2_timeout = 86,
    item_nx1_continuous = 87,  // first of the one-byte values NX1 Continuous to NZ2 Time-Shared
    item_nx1_time_shared = 88,
    item_nx2_continuous = 89,
    item_nx2_time_shared = 90,
    item_nz1_continuous = 91,
    item_nz1_time_shared = 92,
    item_nz2_continuous = 93,
    item_nz2_time_shared = 94,
    item_pressel_on = 95,  // the four pressel bits of one byte, bit 0 to bit 3
    item_pressel_off = 96,
    item_pressel_periodic = 97,
    item_pressel_group = 98,
    item_registration = 99,
    item_fallback_system_id = 100,
    item_network_version = 101,
    item_security_manufacturer = 102,
    item_security_model = 103,
    item_security_serial = 104,
    item_radio_serial = 105,
};
static_assert(item_radio_serial + 1 == codeplug_item_count);

// clang-format off
constexpr std::array<codeplug_item, codeplug_item_count> codeplug_map{{
    {0x046F, 0},  //   0 network identity kind: 0 "N", 1 "R", 2 neither
    {0x0470, 0},  //   1 National Network Number
    {0x0489, 0},  //   2 Regional Operator Identity
    {0x0467, 0},  //   3 Registration INFO, word
    {0x0279, 0},  //   4 number of channel table entries
    {0x027C, 0},  //   5 channel table, 32 records of 6 bytes: element 0 entry number 1-32
    {0x027D, 0},  //   6 elements 1-2: channel number minus the Numeric Offset, word
    {0x0281, 0},  //   7 element 5: bit 0 Timeshared, bit 1 Home Channel
    {0x026D, 0},  //   8 Fallback Control Channel minus the Numeric Offset, word
    {0x048C, 0},  //   9 reserved
    {0x048D, 0},  //  10 reserved
    {0x0472, 0},  //  11 number of access authorisation entries
    {0x0473, 0},  //  12 access authorisation, 10 words: bits 15-14 A/F/Z, bits 13-0 number
    {0x048A, 0},  //  13 Control Category: 4 A, 5 B, 6 C, 7 D, 0 none
    {0x048F, 0},  //  14 Individual Address: PFIX at +1, IDENT word at +3
    {0x04BA, 0},  //  15 Default Address: PFIX, IDENT word at +1
    {0x0494, 0},  //  16 number of group addresses
    {0x0495, 0},  //  17 group addresses, 10 records of 3 bytes: PFIX, IDENT word
    {0x044E, 0},  //  18 Minimum Volume, high nibble
    {0x044E, 0},  //  19 Maximum Volume, low nibble
    {0x044D, 0},  //  20 Default Volume
    {0x0453, 0},  //  21 Alert Tone Level, high nibble
    {0x0454, 0},  //  22 alert tone duration in tenths of a second; 0xFF continuous
    {0x000A, 0},  //  23 initial text: length byte, characters from 0x000B (17 bytes)
    {0x00FF, 0},  //  24 Display Language: 0 " E", 1 " G", 2 " F", 3 "DK"
    {0x0101, 0},  //  25 incoming status texts, 10 records of 18 bytes: length, characters
    {0x01B5, 0},  //  26 outgoing status texts, as item 25
    {0x00EE, 4},  //  27 Emergency Calls
    {0x04B7, 0},  //  28 reserved
    {0x00ED, 4},  //  29 emergency call activation: 0 button, 1 999
    {0x00ED, 5},  //  30 emergency key delay: 0 five seconds, 1 one second
    {0x00ED, 7},  //  31 Shortform Dialling, inverted: 0 yes
    {0x00EE, 7},  //  32 Non Prescribed Data
    {0x00EE, 5},  //  33 Priority Call
    {0x00EB, 6},  //  34 Call Alert
    {0x00EE, 0},  //  35 Interprefix Calls
    {0x00EE, 2},  //  36 Status Calls
    {0x00EE, 1},  //  37 PABX Calls
    {0x00F5, 0},  //  38 PABX network code, two BCD digits; 0xFF not selected
    {0x00EE, 3},  //  39 PSTN Calls
    {0x00ED, 1},  //  40 Unattended Mode
    {0x00EA, 0},  //  41 Inactivity Timer, hours
    {0x00EB, 7},  //  42 Hookswitch Cleardown
    {0x0100, 0},  //  43 Silent Messenger, whole byte
    {0x00E8, 0},  //  44 RF Power Reduced (7 Watts), whole byte
    {0x00E9, 0},  //  45 power switch: 0 ON/OFF disabled, 1 neither, 2 Power Drop Recovery
    {0x0450, 0},  //  46 Acoustic Feedback, whole byte
    {0x00EE, 6},  //  47 Hardwired User Call
    {0x04B3, 0},  //  48 hardwired user base IDENT, word; 0 not selected
    {0x00EC, 0},  //  49 individual short calls: 0 two digits, 1 three digits
    {0x04BD, 0},  //  50 individual short-call range Base, word
    {0x04C1, 0},  //  51 individual short-call range High, word
    {0x00EC, 1},  //  52 group short calls: 0 two digits, 1 three digits
    {0x04BF, 0},  //  53 group short-call range Base, word
    {0x04C3, 0},  //  54 group short-call range High, word
    {0x00EB, 5},  //  55 LS on at Receipt of Group Call
    {0x00F8, 0},  //  56 bits 2-0 samples code, bits 7-5 period code
    {0x00F9, 0},  //  57 Relinquishment Initial Timer / 10
    {0x00FA, 0},  //  58 Relinquishment Secondary Timer / 10
    {0x0488, 0},  //  59 Length of Area Sub-field
    {0x0487, 0},  //  60 Length of Zone Sub-field
    {0x0269, 0},  //  61 Lowest Channel Number minus 57, word
    {0x026B, 0},  //  62 Highest Channel Number minus 57, word
    {0x04F9, 0},  //  63 TA Timeout
    {0x04FA, 0},  //  64 TB Timeout
    {0x04FB, 0},  //  65 TC Timeout
    {0x04FC, 0},  //  66 TD Timeout
    {0x04FD, 0},  //  67 TI Timeout
    {0x04FE, 0},  //  68 TJ Timeout
    {0x04FF, 0},  //  69 TN Timeout
    {0x0500, 0},  //  70 TP Timeout
    {0x0501, 0},  //  71 TS Timeout
    {0x0502, 0},  //  72 TT Timeout
    {0x0503, 0},  //  73 TW Timeout
    {0x04E3, 0},  //  74 NC1 Continuous
    {0x04E4, 0},  //  75 NC1 Time-Shared
    {0x04E5, 0},  //  76 NC2 Continuous
    {0x04E6, 0},  //  77 NC2 Time-Shared
    {0x04E7, 0},  //  78 ND1 Timeout
    {0x04E8, 0},  //  79 ND2 Timeout
    {0x04E9, 0},  //  80 NE Timeout
    {0x04EA, 0},  //  81 NI Timeout
    {0x04EB, 0},  //  82 NR Timeout
    {0x04EC, 0},  //  83 NT Timeout, word
    {0x04F0, 0},  //  84 NW Timeout
    {0x04EE, 0},  //  85 NV1 Timeout
    {0x04EF, 0},  //  86 NV2 Timeout
    {0x04F1, 0},  //  87 NX1 Continuous
    {0x04F2, 0},  //  88 NX1 Time-Shared
    {0x04F3, 0},  //  89 NX2 Continuous
    {0x04F4, 0},  //  90 NX2 Time-Shared
    {0x04F5, 0},  //  91 NZ1 Continuous
    {0x04F6, 0},  //  92 NZ1 Time-Shared
    {0x04F7, 0},  //  93 NZ2 Continuous
    {0x04F8, 0},  //  94 NZ2 Time-Shared
    {0x0466, 0},  //  95 Pressel On
    {0x0466, 1},  //  96 Pressel Off
    {0x0466, 2},  //  97 Pressel Periodic
    {0x0466, 3},  //  98 Pressel Group
    {0x026F, 1},  //  99 Registration
    {0x048B, 0},  // 100 Fallback System ID
    {0x0471, 0},  // 101 Network Version Number
    {0x0469, 0},  // 102 Security Manufacturer's Number
    {0x046A, 0},  // 103 Security Model Number, low nibble
    {0x046B, 0},  // 104 Security Serial Number, 18 bits over 0x046B-0x046D
    {0x0513, 0},  // 105 the radio's serial number, 12 characters
}};
// clang-format on
static_assert(codeplug_map.size() == 106);

static_assert(codeplug_map[item_initial_text].address == 0x000A);
static_assert(codeplug_map[item_tw_timeout].address == 0x0503);
static_assert(codeplug_map[item_nz2_time_shared].address == 0x04F8);
static_assert(codeplug_map[item_pressel_group].bit == 3);
static_assert(codeplug_map[item_radio_serial].address == 0x0513);

// The items fall into groups that the decoder, the programmer and the eraser each handle in
// one routine of the group's name, in this order: network identity (items 0-3), channel table
// (4-8), access authorisation (11-12), control category (13), addresses (14-15), group
// addresses (16-17), volumes (18-21), alert tone (22), initial text (23), display language
// (24), status texts (25-26), emergency (27, 29, 30), call permissions (31-40), radio options
// (41-46), hardwired user (47-48), short calls (49-54), LS on group call (55), sampling (56),
// relinquishment timers (57-58); then the network data (59-101), which is programmed and
// cleared but never decoded, and the security numbers (102-104), which are only decoded. The
// eraser clears the PABX code (38) after the relinquishment timers, not with the call
// permissions.

// Individual and group short calls have the same layout: a bit that chooses three digits over
// two, the range as two words, and a Y/N field and a range field for each choice.
struct short_calls_layout {
    int three_digit_item;
    int base_item;
    int high_item;
    int two_digit_field;
    int three_digit_field;
    int two_digit_range_field;
    int three_digit_range_field;
};
constexpr short_calls_layout individual_short_calls{
    item_individual_short_calls, item_individual_range_base, item_individual_range_high,
    pf_individual_2_digit,       pf_individual_3_digit,      pf_individual_2_digit_range,
    pf_individual_3_digit_range,
};
constexpr short_calls_layout group_short_calls{
    item_group_short_calls, item_group_range_base,  item_group_range_high,  pf_group_2_digit,
    pf_group_3_digit,       pf_group_2_digit_range, pf_group_3_digit_range,
};

// The address of item k, plus d.
constexpr std::uint16_t item_address(int k, int d = 0) {
    return static_cast<std::uint16_t>(codeplug_map[static_cast<std::size_t>(k)].address + d);
}
constexpr int item_bit(int k) {
    return codeplug_map[static_cast<std::size_t>(k)].bit;
}

}  // namespace trvpg
