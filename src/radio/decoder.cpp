/*
 * Turns the codeplug image in memory into the text of the personality fields, and the radio's
 * security numbers into fields of the serial set. decode_codeplug runs one decoder for each group
 * of settings; a decoder finds its bytes, words or bits through the item addresses and stores
 * strings. The image must be filled first, as decode_image and read_codeplug do. Several fields
 * are left alone when the image holds no value for them, so the result can depend on what the
 * fields held before.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/radio.hpp"

namespace trvpg {

namespace {

// The offset counts bytes from the start of the item, which is how records and multi-byte items
// are reached.
int byte_of(int item, int offset = 0) {
    return get_image_byte(item_address(item, offset));
}
int word_of(int item, int offset = 0) {
    return get_image_word(item_address(item, offset));
}
int bit_of(int item) {
    return get_image_bit(item_address(item), item_bit(item));
}
const char* yes_no(bool yes) {
    return yes ? "Y" : "N";
}
void put_flag(int field, int item) {
    put_personality(field, yes_no(bit_of(item) == 1));
}
// A whole-byte flag: its bit 0.
void put_byte_flag(int field, int item) {
    put_personality(field, yes_no((byte_of(item) & 1) == 1));
}

// n bytes of the image from the address, as text.
std::string image_text(std::uint16_t address, int n) {
    // Copies exactly n bytes without stopping at a NUL, so the callers limit n to the size of the
    // text first.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(get_image_byte(address + i));
    return s;
}

// Kind identity_none leaves the identity value as it was.
void decode_network_identity() {
    // The kind byte also selects which item supplies the value: 0 takes the national number, 1 the
    // regional identity.
    switch (byte_of(item_identity_kind)) {
        case 0:
            put_personality(pf_identity_kind, identity_national);
            put_personality(pf_identity_value, decimal(byte_of(item_national_number), 3));
            break;
        case 1:
            put_personality(pf_identity_kind, identity_regional);
            put_personality(pf_identity_value, decimal(byte_of(item_regional_identity), 3));
            break;
        default:
            put_personality(pf_identity_kind, identity_none);
            break;
    }
    put_personality(pf_registration_info, decimal(word_of(item_registration_info), 5));
}

// Channel numbers as stored, relative to a Numeric Offset of 0; the entry numbers are not read.
void decode_channel_table() {
    put_personality(pf_numeric_offset, "0000");
    // The count is a raw byte from the image and may be as high as 255; the cap keeps the loop
    // within the channel records and their fields.
    const int n = std::min(byte_of(item_channel_count), channel_records);
    put_personality(pf_channel_count, decimal(n, 2));
    for (int i = 0; i < n; ++i) {
        const int at = channel_record_size * i;
        const int flags = byte_of(item_channel_flags, at);
        // The whole byte is compared, not single bits, so 0 and anything above 3 give "NN"; 5 does
        // too, although its lowest bit is set.
        const char* flag_text = flags == 1 ? "YN" : flags == 2 ? "NY" : flags == 3 ? "YY" : "NN";
        // Number 123 with flags 2 is stored as "0123NY".
        put_personality(pf_first_channel + i,
                        decimal(word_of(item_channel_number, at), 4) + flag_text);
    }
    put_personality(pf_fallback_channel, decimal(word_of(item_fallback_channel), 4));
}

void decode_access_authorisation() {
    const int n = std::min(byte_of(item_access_count), access_entries);
    // With no entries the count field still gets "01", and the entry fields keep their contents.
    if (n == 0) {
        put_personality(pf_access_selected, "N");
        put_personality(pf_access_count, "01");
    } else {
        put_personality(pf_access_selected, "Y");
        put_personality(pf_access_count, decimal(n, 2));
    }
    for (int i = 0; i < n; ++i) {
        // Entries are two bytes each: the top two bits hold the kind, the lower 14 the value.
        // 0x4005 has kind 1 and value 5 and reads "F005"; 0x800C reads "Z012". Kinds 2 and 3 both
        // give 'Z'.
        const int w = word_of(item_access_table, 2 * i);
        const int kind = w >> 14;
        std::string entry(1, kind == 0 ? 'A' : kind == 1 ? 'F' : 'Z');
        entry += decimal(w & 0x3FFF, 3);
        put_personality(pf_first_access + i, entry);
    }
}

void decode_control_category() {
    // A byte outside 4 to 7 leaves this blank in place, so the field is overwritten in every case.
    const char* category = " ";
    switch (byte_of(item_control_category)) {
        case 4:
            category = "A";
            break;
        case 5:
            category = "B";
            break;
        case 6:
            category = "C";
            break;
        case 7:
            category = "D";
            break;
        default:
            break;
    }
    put_personality(pf_control_category, category);
}

// The radio's Individual Address and its Default Address.
void decode_addresses() {
    // The two addresses are laid out differently: here the prefix is at offset 1 and the ident
    // word at 3, while the Default Address has them at 0 and 1.
    put_personality(pf_individual_pfix, decimal(byte_of(item_individual_address, 1), 3));
    put_personality(pf_individual_ident, decimal(word_of(item_individual_address, 3), 4));
    put_personality(pf_default_pfix, decimal(byte_of(item_default_address), 3));
    put_personality(pf_default_ident, decimal(word_of(item_default_address, 1), 4));
}

// With none, the count and the entries keep their contents.
void decode_group_addresses() {
    const int n = std::min(byte_of(item_group_count), group_records);
    if (n == 0) {
        put_personality(pf_group_calls, "N");
        return;
    }
    put_personality(pf_group_calls, "Y");
    put_personality(pf_group_count, decimal(n, 2));
    for (int i = 0; i < n; ++i) {
        // A record starts with the prefix byte, followed directly by the ident word; prefix 7 and
        // ident 1234 become "0071234".
        const int at = group_record_size * i;
        put_personality(pf_first_group + i, decimal(byte_of(item_group_table, at), 3) +
                                                decimal(word_of(item_group_table, at + 1), 4));
    }
}

// One digit each, from their nibbles.
void decode_volumes() {
    // The minimum volume and the alert tone level sit in the high nibble, the maximum in the low
    // one: a minimum byte of 0x30 gives "3", and so does a maximum byte of 0x03.
    put_personality(pf_minimum_volume, decimal(byte_of(item_minimum_volume) >> 4, 1));
    put_personality(pf_maximum_volume, decimal(byte_of(item_maximum_volume) & 0x0F, 1));
    put_personality(pf_default_volume, decimal(byte_of(item_default_volume), 1));
    put_personality(pf_alert_tone_level, decimal(byte_of(item_alert_tone_level) >> 4, 1));
}

// A continuous tone leaves the duration as it was; a duration in tenths reads "02.5".
void decode_alert_tone() {
    const int tone = byte_of(item_alert_tone_duration);
    // 0xFF marks a continuous tone and has to be caught before the conversion, which would
    // otherwise show it as 25.5.
    if (tone == 0xFF) {
        put_personality(pf_alert_duration_selected, "N");
        put_personality(pf_alert_continuous, "Y");
        return;
    }
    // The last digit becomes the tenths: 25 is first "025", then split into "02" and "5".
    const std::string digits = decimal(tone, 3);
    put_personality(pf_alert_duration,
                    digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1));
    put_personality(pf_alert_duration_selected, "Y");
    put_personality(pf_alert_continuous, "N");
}

// Only the first n characters of the text change; with none, the text stays as it was.
void decode_initial_text() {
    // The item's first byte is the length and the characters follow from offset 1; the cap limits
    // how many are read.
    const int n = std::min(byte_of(item_initial_text), initial_text_max);
    if (n > 0) {
        put_personality(pf_initial_text_selected, "Y");
        put_personality(pf_initial_text, image_text(item_address(item_initial_text, 1), n));
    } else {
        put_personality(pf_initial_text_selected, "N");
    }
}

// A byte above 3 leaves the field as it was.
void decode_display_language() {
    constexpr const char* languages[] = {" E", " G", " F", "DK"};
    const int language = byte_of(item_display_language);
    // The byte is used directly as an index, so this test also keeps the lookup inside the four
    // entries.
    if (language <= 3) put_personality(pf_display_language, languages[language]);
}

// Status slots of one area: the texts stay in the fields of their slots; returns the count.
int decode_status_area(int item, int first_field) {
    int count = 0;
    for (int i = 0; i < status_records; ++i) {
        int n = byte_of(item, status_record_size * i);
        // A length of 0 marks an unused slot; it is not counted, and its field keeps whatever it
        // held.
        if (n == 0) continue;
        ++count;
        if (n > status_text_max) n = status_text_max;
        // The field starts with the slot number in two digits, counted from 1, and the text
        // follows: "OK" in the third slot gives "03OK". The text begins one byte after the slot's
        // length.
        put_personality(
            first_field + i,
            decimal(i + 1, 2) + image_text(item_address(item, status_record_size * i + 1), n));
    }
    return count;
}

// Each call fills the text fields of its area while its count is being worked out, so the texts
// are stored before the count.
void decode_status_texts() {
    put_personality(pf_incoming_count,
                    decimal(decode_status_area(item_incoming_status, pf_first_incoming), 2));
    put_personality(pf_outgoing_count,
                    decimal(decode_status_area(item_outgoing_status, pf_first_outgoing), 2));
}

// Activation by button brings the key delay with it; activation by 999 leaves the delay as
// it was.
void decode_emergency() {
    put_flag(pf_emergency_calls, item_emergency_calls);
    // A clear bit means activation by button. The delay bit is read only in that case: set gives
    // "1", clear gives "5".
    if (bit_of(item_emergency_activation) == 0) {
        put_personality(pf_emergency_by_button, "Y");
        put_personality(pf_emergency_by_999, "N");
        put_personality(pf_emergency_delay_selected, "Y");
        put_personality(pf_emergency_delay, bit_of(item_emergency_delay) == 1 ? "1" : "5");
    } else {
        put_personality(pf_emergency_by_999, "Y");
        put_personality(pf_emergency_by_button, "N");
        put_personality(pf_emergency_delay_selected, "N");
    }
}

// The call permissions and the PABX network code; Shortform Dialling is stored inverted.
void decode_call_permissions() {
    put_personality(pf_shortform_dialling, bit_of(item_shortform_dialling) == 1 ? "N" : "Y");
    put_flag(pf_non_prescribed_data, item_non_prescribed_data);
    put_flag(pf_priority_call, item_priority_call);
    put_flag(pf_call_alert, item_call_alert);
    put_flag(pf_interprefix_calls, item_interprefix_calls);
    put_flag(pf_status_calls, item_status_calls);
    put_flag(pf_pabx_calls, item_pabx_calls);
    const int pabx = byte_of(item_pabx_code);
    // 0xFF stands for no code; the field is then reset to "00" rather than left alone.
    if (pabx == 0xFF) {
        put_personality(pf_pabx_code_selected, "N");
        put_personality(pf_pabx_code, "00");
    } else {
        char hex[3];
        // The code is shown by its hex digits, so byte 0x12 reads "12" and not "18". Two digits
        // and the NUL fill the buffer exactly.
        std::snprintf(hex, sizeof hex, "%02x", pabx);
        put_personality(pf_pabx_code_selected, "Y");
        put_personality(pf_pabx_code, hex);
    }
    put_flag(pf_pstn_calls, item_pstn_calls);
    put_flag(pf_unattended_mode, item_unattended_mode);
}

// The Inactivity Timer and the options of the radio's own behaviour.
void decode_radio_options() {
    put_personality(pf_inactivity_timer, decimal(byte_of(item_inactivity_timer), 2));
    put_flag(pf_hookswitch_cleardown, item_hookswitch_cleardown);
    put_byte_flag(pf_silent_messenger, item_silent_messenger);
    put_byte_flag(pf_rf_power_reduced, item_rf_power_reduced);
    // One byte drives both fields: 0 sets the first to "Y", 2 the second, and any other value
    // leaves both at "N".
    const int power_switch = byte_of(item_power_switch);
    put_personality(pf_on_off_disabled, yes_no(power_switch == 0));
    put_personality(pf_power_drop_recovery, yes_no(power_switch == 2));
    put_byte_flag(pf_acoustic_feedback, item_acoustic_feedback);
}

// A base IDENT that is not positive as a signed word leaves the field as it was.
void decode_hardwired_user() {
    put_flag(pf_hardwired_user_call, item_hardwired_user_call);
    // The cast gives words from 0x8000 up a negative value, so 0xFFFF becomes -1 and counts as no
    // base, as 0 does. The largest base accepted is 32767.
    const auto base =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(word_of(item_hardwired_user_base)));
    if (base > 0) {
        put_personality(pf_hardwired_base_selected, "Y");
        put_personality(pf_hardwired_base, decimal(base, 4));
    } else {
        put_personality(pf_hardwired_base_selected, "N");
    }
}

// The range goes to the field of the chosen digits; the other range keeps its contents.
void decode_short_calls(const short_calls_layout& calls) {
    // Base and high number are joined without a separator, four digits each: 10 and 49 give
    // "00100049".
    const std::string range =
        decimal(word_of(calls.base_item), 4) + decimal(word_of(calls.high_item), 4);
    // This single bit decides both flags, so exactly one of them is "Y", and it also picks the
    // field that receives the range.
    const bool three = bit_of(calls.three_digit_item) == 1;
    put_personality(calls.two_digit_field, yes_no(!three));
    put_personality(calls.three_digit_field, yes_no(three));
    put_personality(three ? calls.three_digit_range_field : calls.two_digit_range_field, range);
}

void decode_ls_on_group_call() {
    put_flag(pf_ls_on_group_call, item_ls_on_group_call);
}

// Number of Samples from bits 2-0, Sample Period from bits 7-5.
void decode_sampling() {
    constexpr const char* samples[] = {"001", "002", "004", "008", "016", "032", "064", "128"};
    constexpr const char* periods[] = {"005", "009", "013", "020", "030", "050", "070", "100"};
    // Both tables have eight entries and both indexes are masked to three bits, so no byte can
    // reach past them. 0xA3 has 3 in its low bits and 5 in its top bits, giving "008" and "050";
    // bits 3 and 4 are ignored.
    const int sampling = byte_of(item_samples);
    put_personality(pf_number_of_samples, samples[sampling & 0x07]);
    put_personality(pf_sample_period, periods[(sampling >> 5) & 0x07]);
}

// Stored in tens.
void decode_relinquishment_timers() {
    // A stored 25 becomes "0250"; the largest byte gives 2550, which still fits the four digits.
    put_personality(pf_relinquish_initial, decimal(byte_of(item_relinquish_initial) * 10, 4));
    put_personality(pf_relinquish_secondary, decimal(byte_of(item_relinquish_secondary) * 10, 4));
}

// The radio's own numbers, into the serial set.
void decode_security_numbers() {
    // These come from items of their own; the Serial Number in the same set is stored by
    // decode_image.
    put_radio_field(sf_security_maker, serial_set,
                    decimal(byte_of(item_security_manufacturer), 3).c_str());
    put_radio_field(sf_security_model, serial_set,
                    decimal(byte_of(item_security_model) & 0x0F, 2).c_str());
    // An 18-bit number, highest part first: the low two bits of the first byte, then two whole
    // bytes. Bytes 1, 2, 3 give 0x10203, or "066051". The maximum, 262143, fits the six digits.
    const long security = (static_cast<long>(byte_of(item_security_serial) & 0x03) << 16) |
                          (byte_of(item_security_serial, 1) << 8) |
                          byte_of(item_security_serial, 2);
    put_radio_field(sf_security_serial, serial_set, decimal(security, 6).c_str());
}

}  // namespace

// The decoders take their input from the image alone and none reads a field back, so no step here
// needs the result of an earlier one.
void decode_codeplug() {
    decode_network_identity();
    decode_channel_table();
    decode_access_authorisation();
    decode_control_category();
    decode_addresses();
    decode_group_addresses();
    decode_volumes();
    decode_alert_tone();
    decode_initial_text();
    decode_display_language();
    decode_status_texts();
    decode_emergency();
    decode_call_permissions();
    decode_radio_options();
    decode_hardwired_user();
    // The layout passed in names both the image items and the target fields, so one routine
    // handles individual and group calls.
    decode_short_calls(individual_short_calls);
    decode_short_calls(group_short_calls);
    decode_ls_on_group_call();
    decode_sampling();
    decode_relinquishment_timers();
    decode_security_numbers();
}

}  // namespace trvpg
