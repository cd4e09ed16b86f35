/*
 * Turns the personality and network fields into writes of codeplug items, one small routine per
 * group of items. program_steps runs these routines in a fixed order against a codeplug_writer,
 * which either counts the operations or carries them out on the link. The counting run supplies
 * the total that the progress bar needs before the real run begins. The routines return nothing: a
 * link failure stays in the writer, and program_codeplug_within asks for it at the end. Where the
 * radio's old value must partly survive, a routine reads the byte first or leaves the item
 * unwritten.
 */
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/codeplug_writer.hpp"
#include "radio/radio.hpp"

namespace trvpg {

namespace {

// Only a capital Y counts, so an empty or blank field is a no. Some routines below compare with
// 'N' instead, and there a blank counts as a yes.
bool yes(int field) {
    return personality(field)[0] == 'Y';
}
int number(int field) {
    return field_number(personality(field));
}
int net_number(int field) {
    return field_number(network(field));
}

// Characters up to the first NUL of a field's text.
int text_length(const std::string& text) {
    // A std::string can hold NULs inside it, so size() alone could count padding behind the text.
    const auto nul = text.find('\0');
    return static_cast<int>(nul == std::string::npos ? text.size() : nul);
}

// "02.5" as tenths, rounded: 25.
int tenths(const std::string& text) {
    std::size_t i = 0;
    long whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        whole = whole * 10 + (text[i] - '0');
    long fraction = 0;
    long scale = 1;
    if (i < text.size() && text[i] == '.') {
        // Takes five decimals at most, which keeps the rounding sum below small enough for a
        // 32-bit long; further digits are ignored.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale < 100000; ++i) {
            fraction = fraction * 10 + (text[i] - '0');
            scale *= 10;
        }
    }
    // Adding half a unit before the division rounds halves up. "0.25" has fraction 25 and scale
    // 100, so (500 + 100) / 200 gives 3. "1.96" gives 10 + 10 = 20, the carry reaching the whole
    // part by itself.
    return static_cast<int>(whole * 10 + (fraction * 10 * 2 + scale) / (2 * scale));
}

void write_status_area(codeplug_writer& w, int item, int count_field, int first_field) {
    // Clearing the whole area first leaves length 0 in every slot that no entry claims, so texts
    // of an earlier programming do not linger.
    for (int a = 0; a < status_area_size; ++a)
        w.byte(item_address(item, a), 0);
    // Counts above 10 count as 10; an entry whose number is not 1 to 10 is skipped, so nothing
    // lands outside the area.
    int n = number(count_field);
    if (n > status_records) n = status_records;
    for (int i = 0; i < n; ++i) {
        const std::string entry = personality(first_field + i);
        // The entry's own number picks the record, not its place in the list: an entry starting
        // "03" goes to slot 2, at twice the record size. If two entries carry the same number, the
        // later one is written over the earlier.
        const int slot = field_number(entry, 1, 2) - 1;
        if (slot < 0 || slot >= status_records) continue;
        // The text follows the two-digit number. substr throws when the entry is shorter than two
        // characters, so the field must have at least its number columns.
        const std::string text = entry.substr(2, 16);
        const int len = text_length(text);
        const int at = status_record_size * slot;
        // A record is a length byte followed by the characters, hence the + 1 below.
        w.byte(item_address(item, at), len);
        for (int j = 0; j < len; ++j)
            w.byte(item_address(item, at + 1 + j), static_cast<unsigned char>(text[j]));
    }
}

void bit_flag(codeplug_writer& w, int field, int item) {
    w.bit(item_address(item), item_bit(item), yes(field) ? 1 : 0);
}
// A whole-byte flag: 1 or 0.
void byte_flag(codeplug_writer& w, int field, int item) {
    w.byte(item_address(item), yes(field) ? 1 : 0);
}

// A regional or national identity with its value; any other kind writes 2 and no value.
void program_network_identity(codeplug_writer& w) {
    const char kind = personality(pf_identity_kind)[0];
    if (kind == identity_regional[0]) {
        w.byte(item_address(item_identity_kind), 1);
        // Just the item of the chosen kind is written; the other identity item keeps what the
        // radio holds.
        w.byte(item_address(item_regional_identity), number(pf_identity_value));
    } else if (kind == identity_national[0]) {
        w.byte(item_address(item_identity_kind), 0);
        w.byte(item_address(item_national_number), number(pf_identity_value));
    } else {
        w.byte(item_address(item_identity_kind), 2);
    }
    w.word(item_address(item_registration_info), number(pf_registration_info));
}

// The count as given (not limited to the table), then every record: entry number, channel
// word, flags; the channel numbers and the Fallback Control Channel less the Numeric Offset.
void program_channel_table(codeplug_writer& w) {
    const int channels = number(pf_channel_count);
    w.byte(item_address(item_channel_count), channels);
    const int offset = number(pf_numeric_offset);
    // The loop runs over the whole table, not just the count, so records past the count are
    // zeroed.
    for (int i = 0; i < channel_records; ++i) {
        const int at = channel_record_size * i;
        if (i < channels) {
            const std::string entry = personality(pf_first_channel + i);
            w.byte(item_address(item_channel_entry, at), i + 1);
            // Characters 1 to 4 are the channel number. With a Numeric Offset of 1000, channel
            // 1012 is stored as 12.
            w.word(item_address(item_channel_number, at), field_number(entry, 1, 4) - offset);
            // The fifth character sets bit 0 and the sixth bit 1: "YN" gives 1, "NY" gives 2, "YY"
            // gives 3.
            w.byte(item_address(item_channel_flags, at),
                   (entry[4] == 'Y' ? 1 : 0) + (entry[5] == 'Y' ? 2 : 0));
        } else {
            w.byte(item_address(item_channel_entry, at), 0);
            w.word(item_address(item_channel_number, at), 0);
            w.byte(item_address(item_channel_flags, at), 0);
        }
    }
    w.word(item_address(item_fallback_channel), number(pf_fallback_channel) - offset);
}

void program_access_authorisation(codeplug_writer& w) {
    // Only 'N' turns the table off; with any other character, a blank included, the count field
    // decides. A count of 0 makes the loop below clear every entry.
    const int access = personality(pf_access_selected)[0] == 'N' ? 0 : number(pf_access_count);
    w.byte(item_address(item_access_count), access);
    for (int i = 0; i < access_entries; ++i) {
        int value = 0;
        if (i < access) {
            const std::string entry = personality(pf_first_access + i);
            // The kind letter comes first, then three digits. These reach 999 at most, below
            // 0x4000, so the marks added next cannot collide with the number: "F005" becomes
            // 0x4005 and "A012" stays 12.
            value = field_number(entry, 2, 3);
            if (entry[0] == 'F') {
                value += 0x4000;
            } else if (entry[0] != 'A') {
                value += 0x8000;
            }
        }
        w.word(item_address(item_access_table, 2 * i), value);
    }
}

// A category outside " ABCD" leaves the byte alone.
void program_control_category(codeplug_writer& w) {
    const std::string category = personality(pf_control_category);
    constexpr const char* categories = " ABCD";
    // Parallel to the string above: blank gives 0, 'A' gives 4 and 'D' gives 7. The loop's five
    // steps must match both lists.
    constexpr int category_codes[] = {0, 4, 5, 6, 7};
    for (int c = 0; c < 5; ++c) {
        if (category[0] == categories[c])
            w.byte(item_address(item_control_category), category_codes[c]);
    }
}

void program_addresses(codeplug_writer& w) {
    // The PFIX byte is at offset 1 and the IDENT word at offset 3. The default address has no such
    // gaps: its word directly follows its byte.
    w.byte(item_address(item_individual_address, 1), number(pf_individual_pfix));
    w.word(item_address(item_individual_address, 3), number(pf_individual_ident));
    w.byte(item_address(item_default_address), number(pf_default_pfix));
    w.word(item_address(item_default_address, 1), number(pf_default_ident));
}

void program_group_addresses(codeplug_writer& w) {
    const int groups = personality(pf_group_calls)[0] == 'N' ? 0 : number(pf_group_count);
    w.byte(item_address(item_group_count), groups);
    for (int i = 0; i < group_records; ++i) {
        const int at = group_record_size * i;
        // Past the count the entry stays empty and is never parsed; the record gets zeros instead.
        const std::string entry = i < groups ? personality(pf_first_group + i) : std::string();
        // Three digits of the entry go to the byte and the next four to the word behind it:
        // "0051234" gives 5 and 1234.
        w.byte(item_address(item_group_table, at), i < groups ? field_number(entry, 1, 3) : 0);
        w.word(item_address(item_group_table, at + 1), i < groups ? field_number(entry, 4, 4) : 0);
    }
}

// Each nibble write keeps the other half as the radio holds it.
void program_volumes(codeplug_writer& w) {
    // The minimum goes in the upper half: volume 3 over a held 0x25 gives 0x30 + 0x05 = 0x35. The
    // mask drops anything above 15, so a wrong value cannot spill out of the byte.
    std::uint8_t b = w.read(item_address(item_minimum_volume));
    w.byte(item_address(item_minimum_volume),
           ((number(pf_minimum_volume) * 16) & 0xF0) + (b & 0x0F));
    // Read only after the minimum has been written, so that the half kept here is the current one
    // even if both items share a byte. The maximum goes in the lower half.
    b = w.read(item_address(item_maximum_volume));
    w.byte(item_address(item_maximum_volume), (number(pf_maximum_volume) & 0x0F) + (b & 0xF0));
    w.byte(item_address(item_default_volume), number(pf_default_volume));
    b = w.read(item_address(item_alert_tone_level));
    w.byte(item_address(item_alert_tone_level),
           ((number(pf_alert_tone_level) * 16) & 0xF0) + (b & 0x0F));
}

void program_alert_tone(codeplug_writer& w) {
    // Continuous is stored as 0xFF in place of a duration; otherwise "02.5" is stored as 25.
    w.byte(item_address(item_alert_tone_duration),
           yes(pf_alert_continuous) ? 0xFF : tenths(personality(pf_alert_duration)));
}

// Length, the whole text area cleared, then the characters.
void program_initial_text(codeplug_writer& w) {
    const std::string text = personality(pf_initial_text);
    const int len = text_length(text);
    w.byte(item_address(item_initial_text), len);
    // Without this clearing, the end of a longer old text would stay behind a shorter new one.
    for (int j = 0; j < initial_text_area_size; ++j)
        w.byte(item_address(item_initial_text, 1 + j), 0);
    for (int j = 0; j < len; ++j)
        w.byte(item_address(item_initial_text, 1 + j), static_cast<unsigned char>(text[j]));
}

// A language outside the list leaves the byte alone.
void program_display_language(codeplug_writer& w) {
    const std::string language = personality(pf_display_language);
    // The position in the list is the stored code, " E" 0 to "DK" 3, so the order must not change.
    // The whole field is compared, leading blank included.
    constexpr const char* languages[] = {" E", " G", " F", "DK"};
    for (int l = 0; l < 4; ++l) {
        if (language == languages[l]) w.byte(item_address(item_display_language), l);
    }
}

void program_status_texts(codeplug_writer& w) {
    write_status_area(w, item_incoming_status, pf_incoming_count, pf_first_incoming);
    write_status_area(w, item_outgoing_status, pf_outgoing_count, pf_first_outgoing);
}

// Activation by 999 leaves the key delay as the radio holds it.
void program_emergency(codeplug_writer& w) {
    bit_flag(w, pf_emergency_calls, item_emergency_calls);
    if (yes(pf_emergency_by_button)) {
        w.bit(item_address(item_emergency_activation), item_bit(item_emergency_activation), 0);
        // A delay field starting with '5' stores 0; every other text stores 1.
        w.bit(item_address(item_emergency_delay), item_bit(item_emergency_delay),
              personality(pf_emergency_delay)[0] == '5' ? 0 : 1);
    } else {
        w.bit(item_address(item_emergency_activation), item_bit(item_emergency_activation), 1);
    }
}

// The call permissions and the PABX network code (two BCD digits, 0xFF for none); Shortform
// Dialling is stored inverted.
void program_call_permissions(codeplug_writer& w) {
    w.bit(item_address(item_shortform_dialling), item_bit(item_shortform_dialling),
          yes(pf_shortform_dialling) ? 0 : 1);
    bit_flag(w, pf_non_prescribed_data, item_non_prescribed_data);
    bit_flag(w, pf_priority_call, item_priority_call);
    bit_flag(w, pf_call_alert, item_call_alert);
    bit_flag(w, pf_interprefix_calls, item_interprefix_calls);
    bit_flag(w, pf_status_calls, item_status_calls);
    bit_flag(w, pf_pabx_calls, item_pabx_calls);
    if (yes(pf_pabx_code_selected)) {
        const std::string code = personality(pf_pabx_code);
        // 48 is the code of '0', so "47" gives 4 * 16 + 7 = 0x47. Both characters must be digits
        // for the byte to be valid BCD.
        w.byte(item_address(item_pabx_code), ((code[0] - 48) * 16 + (code[1] - 48)) & 0xFF);
    } else {
        w.byte(item_address(item_pabx_code), 0xFF);
    }
    bit_flag(w, pf_pstn_calls, item_pstn_calls);
    bit_flag(w, pf_unattended_mode, item_unattended_mode);
}

// The Inactivity Timer and the options of the radio's own behaviour. The power switch byte:
// 0 ON/OFF Switch Disabled, 2 Power Drop Recovery, 1 neither.
void program_radio_options(codeplug_writer& w) {
    w.byte(item_address(item_inactivity_timer), number(pf_inactivity_timer));
    bit_flag(w, pf_hookswitch_cleardown, item_hookswitch_cleardown);
    byte_flag(w, pf_silent_messenger, item_silent_messenger);
    byte_flag(w, pf_rf_power_reduced, item_rf_power_reduced);
    int power_switch = 2;
    // Tested first, so a disabled switch wins whatever the recovery field says. Only an 'N' there
    // gives 1; a blank keeps 2.
    if (yes(pf_on_off_disabled)) {
        power_switch = 0;
    } else if (personality(pf_power_drop_recovery)[0] == 'N') {
        power_switch = 1;
    }
    w.byte(item_address(item_power_switch), power_switch);
    byte_flag(w, pf_acoustic_feedback, item_acoustic_feedback);
}

// The base IDENT, or 0 when none is selected.
void program_hardwired_user(codeplug_writer& w) {
    bit_flag(w, pf_hardwired_user_call, item_hardwired_user_call);
    // Written in both cases, so that deselecting the base also removes an old one from the radio.
    w.word(item_address(item_hardwired_user_base),
           yes(pf_hardwired_base_selected) ? number(pf_hardwired_base) : 0);
}

// The choice of digits, then the range of the chosen one: Base, High.
void program_short_calls(codeplug_writer& w, const short_calls_layout& calls) {
    // Both choices share the base and high items, so just the chosen range reaches the radio. The
    // range field holds two four-digit numbers side by side: "02000299" gives base 200 and high
    // 299.
    const bool three = yes(calls.three_digit_field);
    w.bit(item_address(calls.three_digit_item), item_bit(calls.three_digit_item), three ? 1 : 0);
    const std::string range =
        personality(three ? calls.three_digit_range_field : calls.two_digit_range_field);
    w.word(item_address(calls.base_item), field_number(range, 1, 4));
    w.word(item_address(calls.high_item), field_number(range, 5, 4));
}

void program_ls_on_group_call(codeplug_writer& w) {
    bit_flag(w, pf_ls_on_group_call, item_ls_on_group_call);
}

// Samples code + 32 x period code; a value outside the lists gives code 0.
void program_sampling(codeplug_writer& w) {
    constexpr int sample_counts[] = {2, 4, 8, 16, 32, 64, 128};
    constexpr int sample_periods[] = {9, 13, 20, 30, 50, 70, 100};
    int samples = 0;
    int period = 0;
    for (int c = 0; c < 7; ++c) {
        // Codes start at 1 so that 0 can stand for no match. 16 samples give code 4 and a period
        // of 50 gives code 5, stored as 4 + 32 * 5 = 164. The highest pair, 7 and 7, gives 255 and
        // still fits the byte.
        if (number(pf_number_of_samples) == sample_counts[c]) samples = c + 1;
        if (number(pf_sample_period) == sample_periods[c]) period = c + 1;
    }
    w.byte(item_address(item_samples), samples + 32 * period);
}

// Stored in tens, the remainder dropped.
void program_relinquishment_timers(codeplug_writer& w) {
    w.byte(item_address(item_relinquish_initial), number(pf_relinquish_initial) / 10);
    w.byte(item_address(item_relinquish_secondary), number(pf_relinquish_secondary) / 10);
}

// The items of a run take the network fields of the same run in turn.
void program_network_run(codeplug_writer& w, int first_item, int last_item, int first_field) {
    // Both ends are included. The pairing rests on position alone, so items and fields must be
    // declared in the same order.
    for (int item = first_item; item <= last_item; ++item)
        w.byte(item_address(item), net_number(first_field + (item - first_item)));
}
// These catch a run that gained or lost a member on one side only. They cannot see two members
// swapped, as the distance stays the same.
static_assert(item_tw_timeout - item_ta_timeout == nf_tw_timeout - nf_ta_timeout);
static_assert(item_nr_timeout - item_nc1_continuous == nf_nr_timeout - nf_nc1_continuous);
static_assert(item_nz2_time_shared - item_nx1_continuous == nf_nz2_time_shared - nf_nx1_continuous);
static_assert(item_pressel_group - item_pressel_on == nf_pressel_group - nf_pressel_on);

// Values unscaled, in the unit their field shows; only the channel limits have an offset.
void program_network_data(codeplug_writer& w) {
    constexpr int channel_limit_offset = 57;
    w.byte(item_address(item_network_version), net_number(nf_version_number));
    w.byte(item_address(item_area_length), net_number(nf_area_length));
    w.byte(item_address(item_zone_length), net_number(nf_zone_length));
    // This fixed offset applies to the network's limits, not the Numeric Offset of the channel
    // table: a limit of 100 is stored as 43.
    w.word(item_address(item_lowest_channel), net_number(nf_lowest_channel) - channel_limit_offset);
    w.word(item_address(item_highest_channel),
           net_number(nf_highest_channel) - channel_limit_offset);
    program_network_run(w, item_ta_timeout, item_tw_timeout, nf_ta_timeout);
    program_network_run(w, item_nc1_continuous, item_nr_timeout, nf_nc1_continuous);
    // A word among byte timeouts, so it cannot be part of a run.
    w.word(item_address(item_nt_timeout), net_number(nf_nt_timeout));
    w.byte(item_address(item_nw_timeout), net_number(nf_nw_timeout));
    w.byte(item_address(item_nv1_timeout), net_number(nf_nv1_timeout));
    w.byte(item_address(item_nv2_timeout), net_number(nf_nv2_timeout));
    program_network_run(w, item_nx1_continuous, item_nz2_time_shared, nf_nx1_continuous);
    // These items are single bits, which program_network_run, writing whole bytes, cannot handle.
    for (int item = item_pressel_on; item <= item_pressel_group; ++item) {
        const int field = nf_pressel_on + (item - item_pressel_on);
        w.bit(item_address(item), item_bit(item), network(field)[0] == 'Y' ? 1 : 0);
    }
    w.bit(item_address(item_registration), item_bit(item_registration),
          network(nf_registration)[0] == 'Y' ? 1 : 0);
    w.byte(item_address(item_fallback_system_id), net_number(nf_fallback_system_id));
}

// Every write in its order on the line.
void program_steps(codeplug_writer& w) {
    // Both the count and the real run pass through here, so a step added here is counted too. The
    // number of operations must depend on radio_data alone, never on a value read from the radio,
    // or the progress total would be wrong.
    program_network_identity(w);
    program_channel_table(w);
    program_access_authorisation(w);
    program_control_category(w);
    program_addresses(w);
    program_group_addresses(w);
    program_volumes(w);
    program_alert_tone(w);
    program_initial_text(w);
    program_display_language(w);
    program_status_texts(w);
    program_emergency(w);
    program_call_permissions(w);
    program_radio_options(w);
    program_hardwired_user(w);
    program_short_calls(w, individual_short_calls);
    program_short_calls(w, group_short_calls);
    program_ls_on_group_call(w);
    program_sampling(w);
    program_relinquishment_timers(w);
    program_network_data(w);
}

}  // namespace

std::int16_t program_codeplug() {
    // The counting run finishes before the first write. The link result is reduced to 0 or 1 here;
    // a caller that needs the reason uses program_codeplug_within.
    return program_codeplug_within(0, program_operation_count(), progress_bar()) == link_ok ? 0 : 1;
}

std::int16_t program_codeplug_within(int before, int whole, const progress_sink& sink) {
    codeplug_writer w(false, whole, before, sink, progress_phase::writing);
    program_steps(w);
    return w.link_result();
}

int program_operation_count() {
    // The total varies with the data, as each character of a text is a write of its own. It holds
    // only while radio_data stays unchanged until the real run.
    codeplug_writer w(true);
    program_steps(w);
    return w.operations();
}

}  // namespace trvpg
