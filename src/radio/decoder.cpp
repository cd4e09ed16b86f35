#include <algorithm>
#include <cstdio>
#include <string>

#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/field_text.hpp"
#include "radio/radio.hpp"

namespace trvpg {

namespace {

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

// n bytes of the image from the address, as text.
std::string image_text(std::uint16_t address, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(get_image_byte(address + i));
    return s;
}

// Status slots of one area: the texts stay in the fields of their slots; returns the count.
int decode_status_area(int item, int first_field) {
    int count = 0;
    for (int i = 0; i < status_records; ++i) {
        int n = byte_of(item, status_record_size * i);
        if (n == 0) continue;
        ++count;
        if (n > 17) n = 17;
        put_personality(
            first_field + i,
            decimal(i + 1, 2) + image_text(item_address(item, status_record_size * i + 1), n));
    }
    return count;
}

}  // namespace

void decode_codeplug() {
    // 1. Network identity.
    switch (byte_of(item_identity_kind)) {
        case 0:
            put_personality(0, "N");
            put_personality(1, decimal(byte_of(item_national_number), 3));
            break;
        case 1:
            put_personality(0, "R");
            put_personality(1, decimal(byte_of(item_regional_identity), 3));
            break;
        default:
            put_personality(0, "D");
            break;
    }
    // 2-4.
    put_personality(2, decimal(word_of(item_registration_info), 5));
    put_personality(37, decimal(word_of(item_fallback_channel), 4));
    put_personality(3, "0000");
    // 5. Channel table, as stored (relative to a Numeric Offset of 0).
    int n = std::min(byte_of(item_channel_count), channel_records);
    put_personality(4, decimal(n, 2));
    for (int i = 0; i < n; ++i) {
        const int flags = byte_of(item_channel_flags, channel_record_size * i);
        const char* flag_text = flags == 1 ? "YN" : flags == 2 ? "NY" : flags == 3 ? "YY" : "NN";
        put_personality(
            5 + i, decimal(word_of(item_channel_number, channel_record_size * i), 4) + flag_text);
    }
    // 6. Access authorisation.
    n = std::min(byte_of(item_access_count), access_entries);
    if (n == 0) {
        put_personality(38, "N");
        put_personality(39, "01");
    } else {
        put_personality(38, "Y");
        put_personality(39, decimal(n, 2));
    }
    for (int i = 0; i < n; ++i) {
        const int w = word_of(item_access_table, 2 * i);
        const int kind = w >> 14;
        std::string entry(1, kind == 0 ? 'A' : kind == 1 ? 'F' : 'Z');
        entry += decimal(w & 0x3FFF, 3);
        put_personality(40 + i, entry);
    }
    // 7. Control Category.
    switch (byte_of(item_control_category)) {
        case 4:
            put_personality(50, "A");
            break;
        case 5:
            put_personality(50, "B");
            break;
        case 6:
            put_personality(50, "C");
            break;
        case 7:
            put_personality(50, "D");
            break;
        default:
            put_personality(50, " ");
            break;
    }
    // 8-9. Individual and default address.
    put_personality(51, decimal(byte_of(item_individual_address, 1), 3));
    put_personality(52, decimal(word_of(item_individual_address, 3), 4));
    put_personality(53, decimal(byte_of(item_default_address), 3));
    put_personality(54, decimal(word_of(item_default_address, 1), 4));
    // 10. Group addresses; with none, the count and entries keep their contents.
    n = std::min(byte_of(item_group_count), group_records);
    if (n > 0) {
        put_personality(55, "Y");
        put_personality(56, decimal(n, 2));
        for (int i = 0; i < n; ++i) {
            put_personality(57 + i,
                            decimal(byte_of(item_group_table, group_record_size * i), 3) +
                                decimal(word_of(item_group_table, group_record_size * i + 1), 4));
        }
    } else {
        put_personality(55, "N");
    }
    // 11. Alert tone.
    const int tone = byte_of(item_alert_tone_duration);
    if (tone == 0xFF) {
        put_personality(71, "N");
        put_personality(73, "Y");
    } else {
        const std::string digits = decimal(tone, 3);
        put_personality(
            72, digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1));
        put_personality(71, "Y");
        put_personality(73, "N");
    }
    // 12-13. Emergency.
    put_personality(99, yes_no(bit_of(item_emergency_calls) == 1));
    if (bit_of(item_emergency_activation) == 0) {
        put_personality(101, "Y");
        put_personality(100, "N");
        put_personality(102, "Y");
        put_personality(103, bit_of(item_emergency_delay) == 1 ? "1" : "5");
    } else {
        put_personality(100, "Y");
        put_personality(101, "N");
        put_personality(102, "N");
    }
    // 14-16.
    put_personality(122, yes_no(bit_of(item_hardwired_user_call) == 1));
    const auto base =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(word_of(item_hardwired_user_base)));
    if (base > 0) {
        put_personality(123, "Y");
        put_personality(124, decimal(base, 4));
    } else {
        put_personality(123, "N");
    }
    put_personality(104, bit_of(item_shortform_dialling) == 1 ? "N" : "Y");
    // 17. Single flags.
    constexpr int flag_items[][2] = {{105, 32}, {106, 33}, {107, 34}, {108, 35}, {109, 36},
                                     {110, 37}, {113, 39}, {114, 40}, {116, 42}};
    for (const auto& f : flag_items)
        put_personality(f[0], yes_no(bit_of(f[1]) == 1));
    put_personality(117, yes_no((byte_of(43) & 1) == 1));
    put_personality(118, yes_no((byte_of(44) & 1) == 1));
    // 18. Power switch.
    put_personality(119, "N");
    put_personality(120, "N");
    if (byte_of(item_power_switch) == 0) put_personality(119, "Y");
    if (byte_of(item_power_switch) == 2) put_personality(120, "Y");
    // 19.
    put_personality(121, yes_no((byte_of(item_acoustic_feedback) & 1) == 1));
    put_personality(133, yes_no(bit_of(item_ls_on_group_call) == 1));
    // 20. Volumes.
    put_personality(67, decimal(byte_of(item_minimum_volume) >> 4, 1));
    put_personality(68, decimal(byte_of(item_maximum_volume) & 0x0F, 1));
    put_personality(69, decimal(byte_of(item_default_volume), 1));
    put_personality(70, decimal(byte_of(item_alert_tone_level) >> 4, 1));
    // 21. Initial text: only its first n characters change.
    n = std::min(byte_of(item_initial_text), 10);
    if (n > 0) {
        put_personality(74, "Y");
        put_personality(75, image_text(item_address(item_initial_text, 1), n));
    } else {
        put_personality(74, "N");
    }
    // 22. Display Language; a byte above 3 leaves the field as it was.
    constexpr const char* languages[] = {" E", " G", " F", "DK"};
    const int language = byte_of(item_display_language);
    if (language <= 3) put_personality(76, languages[language]);
    // 23.
    put_personality(115, decimal(byte_of(item_inactivity_timer), 2));
    // 24-25. Status texts.
    put_personality(77, decimal(decode_status_area(item_incoming_status, 78), 2));
    put_personality(88, decimal(decode_status_area(item_outgoing_status, 89), 2));
    // 26-27. Short calls; the range of the other choice keeps its contents.
    const std::string individual = decimal(word_of(item_individual_range_base), 4) +
                                   decimal(word_of(item_individual_range_high), 4);
    if (bit_of(item_individual_short_calls) == 0) {
        put_personality(125, "Y");
        put_personality(126, "N");
        put_personality(127, individual);
    } else {
        put_personality(126, "Y");
        put_personality(125, "N");
        put_personality(128, individual);
    }
    const std::string group =
        decimal(word_of(item_group_range_base), 4) + decimal(word_of(item_group_range_high), 4);
    if (bit_of(item_group_short_calls) == 0) {
        put_personality(129, "Y");
        put_personality(130, "N");
        put_personality(131, group);
    } else {
        put_personality(130, "Y");
        put_personality(129, "N");
        put_personality(132, group);
    }
    // 28. Security numbers into the serial set.
    put_radio_field(5, serial_set, decimal(byte_of(item_security_manufacturer), 3).c_str());
    put_radio_field(6, serial_set, decimal(byte_of(item_security_model) & 0x0F, 2).c_str());
    const long security = (static_cast<long>(byte_of(item_security_serial) & 0x03) << 16) |
                          (byte_of(item_security_serial, 1) << 8) |
                          byte_of(item_security_serial, 2);
    put_radio_field(7, serial_set, decimal(security, 6).c_str());
    // 29. PABX.
    const int pabx = byte_of(item_pabx_code);
    if (pabx == 0xFF) {
        put_personality(111, "N");
        put_personality(112, "00");
    } else {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", pabx);
        put_personality(111, "Y");
        put_personality(112, hex);
    }
    // 30. Samples and period.
    constexpr const char* samples[] = {"001", "002", "004", "008", "016", "032", "064", "128"};
    constexpr const char* periods[] = {"005", "009", "013", "020", "030", "050", "070", "100"};
    const int sampling = byte_of(item_samples);
    put_personality(134, samples[sampling & 0x07]);
    put_personality(135, periods[(sampling >> 5) & 0x07]);
    // 31. Relinquishment timers.
    put_personality(136, decimal(byte_of(item_relinquish_initial) * 10, 4));
    put_personality(137, decimal(byte_of(item_relinquish_secondary) * 10, 4));
}

}  // namespace trvpg
