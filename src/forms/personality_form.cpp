// The personality form: every option and value of the radio's personality.
#include "forms/checks.hpp"
#include "forms/form_defs.hpp"

namespace trvpg {

namespace {

constexpr std::int16_t personality_help_topic = 85;

// Callers that need a block list but no field must pass 0, 0 to reach the block argument, as Alert
// Tone Continuous does. When such an option is switched on, enable() copies first into
// cursor.field, which then becomes 0.
constexpr form_item option(const char* label, std::int16_t first = 0, std::int16_t last = 0,
                           const std::int16_t* block = list_none,
                           const std::int16_t* requires_list = list_none) {
    // The excludes slot stays list_none, so a clash between these options is settled by the block
    // lists: enabling one switches its partner off instead of refusing with "Selection
    // incompatible with".
    return {0, option_off, first, last, 0, list_none, block, requires_list, label};
}

// first and last differ where one item spans two fields: Individual Address runs from field 9 to
// field 10.
constexpr form_item value(const char* label, std::int16_t first, std::int16_t last) {
    return {0, entry, first, last, 0, list_none, list_none, list_none, label};
}

}  // namespace

// The order must match personality_item, as the rule lists refer to items by index. Paired options
// name each other in their block lists, so enabling either one clears the other. Emergency Key
// Delay is the only item here with a requires list: while Activation by Button is off, enabling it
// ends in "Option requirements not met", and while both are on, selecting the button to switch it
// off is refused.
constexpr personality_items_array personality_items_start{{
    {},  // no item 0
    option("National Network Number", fld_national_network, fld_national_network,
           block_regional_operator),
    option("Regional Operator Identity", fld_regional_operator, fld_regional_operator,
           block_national_network),
    value("Registration INFO", fld_registration_info, fld_registration_info),
    value("Numeric Offset", fld_numeric_offset, fld_numeric_offset),
    value("Channel Table", fld_channel_table, fld_channel_table),
    value("Fallback Control Channel", fld_fallback_channel, fld_fallback_channel),
    option("Access Authorisation", fld_access_table, fld_access_table),
    value("Control Category", fld_control_category, fld_control_category),
    value("Individual Address", fld_individual_pfix, fld_individual_ident),
    value("Default Address", fld_default_pfix, fld_default_ident),
    option("Group Calls Permitted"),
    option("Group Addresses", fld_group_table, fld_group_table),
    value("Minimum Volume", fld_minimum_volume, fld_minimum_volume),
    value("Maximum Volume", fld_maximum_volume, fld_maximum_volume),
    value("Default Volume", fld_default_volume, fld_default_volume),
    value("Alert Tone Level", fld_alert_tone_level, fld_alert_tone_level),
    option("Alert Tone Duration", fld_alert_tone_duration, fld_alert_tone_duration,
           block_alert_tone_continuous),
    option("Alert Tone Continuous", 0, 0, block_alert_tone_duration),
    option("Initial Text", fld_initial_text, fld_initial_text),
    value("Display Language", fld_display_language, fld_display_language),
    option("Incoming Status Text", fld_incoming_status_table, fld_incoming_status_table),
    option("Outgoing Status Text", fld_outgoing_status_table, fld_outgoing_status_table),
    option("Emergency Calls"),
    option("Emergency Call Activation by 999", 0, 0, block_key_delay_and_button),
    option("Emergency Call Activation by Button", 0, 0, block_emergency_by_999),
    option("Emergency Key Delay", fld_emergency_key_delay, fld_emergency_key_delay, list_none,
           requires_emergency_by_button),
    option("Shortform Dialling"),
    option("Non Prescribed Data"),
    option("Priority Call"),
    option("Call Alert"),
    option("Interprefix Calls"),
    option("Status Calls"),
    option("PABX Calls"),
    option("PABX Network Code", fld_pabx_network_code, fld_pabx_network_code),
    option("PSTN Calls"),
    option("Unattended Mode"),
    value("Inactivity Timer", fld_inactivity_timer, fld_inactivity_timer),
    option("Hookswitch Cleardown"),
    option("Silent Messenger"),
    option("RF Power Reduced (7 Watts)"),
    option("ON/OFF Switch Disabled", 0, 0, block_power_drop_recovery),
    option("Power Drop Recovery", 0, 0, block_on_off_disabled),
    option("Acoustic Feedback"),
    option("Hardwired User Call"),
    option("Hardwired User Base", fld_hardwired_user_base, fld_hardwired_user_base),
    option("2 Digit Individual Calls", fld_individual_2_digit_table, fld_individual_2_digit_table,
           block_individual_3_digit),
    option("3 Digit Individual Calls", fld_individual_3_digit_table, fld_individual_3_digit_table,
           block_individual_2_digit),
    option("2 Digit Group Calls", fld_group_2_digit_table, fld_group_2_digit_table,
           block_group_3_digit),
    option("3 Digit Group Calls", fld_group_3_digit_table, fld_group_3_digit_table,
           block_group_2_digit),
    option("LS on at Receipt of Group Call"),
    value("Number of Samples", fld_number_of_samples, fld_number_of_samples),
    value("Sample Period", fld_sample_period, fld_sample_period),
    value("Relinquishment Initial Timer", fld_relinquish_initial, fld_relinquish_initial),
    value("Relinquishment Secondary Timer", fld_relinquish_secondary, fld_relinquish_secondary),
}};
// 54 items plus the empty element 0. The size follows personality_item_count, so a changed count
// stops the build here until the table is looked at again.
static_assert(personality_items_start.size() == 55);

// Switching an option writes its kind into this copy through personality_form, which is why it is
// not const while the start table is.
personality_items_array personality_items = personality_items_start;

// The form is const but its items are not: select_option changes them through the stored pointer,
// so code that reads personality_form sees the current state of the options.
const form_def personality_form{personality_items.data(),
                                "Entry and Edit of Personality",
                                personality_item_count,
                                &form_key_labels,
                                personality_char_list,
                                personality_check,
                                nullptr,
                                personality_help_topic};

}  // namespace trvpg
