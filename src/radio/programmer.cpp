#include <string>

#include "radio/codeplug_map.hpp"
#include "radio/codeplug_writer.hpp"
#include "radio/field_text.hpp"
#include "radio/radio.hpp"

namespace trvpg {

namespace {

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
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale < 100000; ++i) {
            fraction = fraction * 10 + (text[i] - '0');
            scale *= 10;
        }
    }
    return static_cast<int>(whole * 10 + (fraction * 10 * 2 + scale) / (2 * scale));
}

void write_status_area(codeplug_writer& w, int item, int count_field, int first_field) {
    for (int a = 0; a < status_area_size; ++a)
        w.byte(item_address(item, a), 0);
    // Counts above 10 count as 10; an entry whose number is not 1 to 10 is skipped, so nothing
    // lands outside the area.
    int n = number(count_field);
    if (n > status_records) n = status_records;
    for (int i = 0; i < n; ++i) {
        const std::string entry = personality(first_field + i);
        const int slot = field_number(entry, 1, 2) - 1;
        if (slot < 0 || slot >= status_records) continue;
        const std::string text = entry.substr(2, 16);
        const int len = text_length(text);
        const int at = status_record_size * slot;
        w.byte(item_address(item, at), len);
        for (int j = 0; j < len; ++j)
            w.byte(item_address(item, at + 1 + j), static_cast<unsigned char>(text[j]));
    }
}

void bit_flag(codeplug_writer& w, int field, int item) {
    w.bit(item_address(item), item_bit(item), yes(field) ? 1 : 0);
}

void program_steps(codeplug_writer& w) {
    // 1. Network identity.
    const char kind = personality(0)[0];
    if (kind == 'R') {
        w.byte(item_address(item_identity_kind), 1);
        w.byte(item_address(item_regional_identity), number(1));
    } else if (kind == 'N') {
        w.byte(item_address(item_identity_kind), 0);
        w.byte(item_address(item_national_number), number(1));
    } else {
        w.byte(item_address(item_identity_kind), 2);
    }
    // 2-4.
    w.word(item_address(item_registration_info), number(2));
    const int channels = number(4);
    w.byte(item_address(item_channel_count), channels);
    const int offset = number(3);
    // 5. Channel table: entry number, channel word, flags, record by record.
    for (int i = 0; i < channel_records; ++i) {
        const int at = channel_record_size * i;
        if (i < channels) {
            const std::string entry = personality(5 + i);
            w.byte(item_address(item_channel_entry, at), i + 1);
            w.word(item_address(item_channel_number, at), field_number(entry, 1, 4) - offset);
            w.byte(item_address(item_channel_flags, at),
                   (entry[4] == 'Y' ? 1 : 0) + (entry[5] == 'Y' ? 2 : 0));
        } else {
            w.byte(item_address(item_channel_entry, at), 0);
            w.word(item_address(item_channel_number, at), 0);
            w.byte(item_address(item_channel_flags, at), 0);
        }
    }
    // 6.
    w.word(item_address(item_fallback_channel), number(37) - offset);
    // 7. Access authorisation.
    const int access = personality(38)[0] == 'N' ? 0 : number(39);
    w.byte(item_address(item_access_count), access);
    for (int i = 0; i < access_entries; ++i) {
        int value = 0;
        if (i < access) {
            const std::string entry = personality(40 + i);
            value = field_number(entry, 2, 3);
            if (entry[0] == 'F') {
                value += 0x4000;
            } else if (entry[0] != 'A') {
                value += 0x8000;
            }
        }
        w.word(item_address(item_access_table, 2 * i), value);
    }
    // 8. Control Category; anything else leaves the byte alone.
    const std::string category = personality(50);
    constexpr const char* categories = " ABCD";
    constexpr int category_codes[] = {0, 4, 5, 6, 7};
    for (int c = 0; c < 5; ++c) {
        if (category[0] == categories[c])
            w.byte(item_address(item_control_category), category_codes[c]);
    }
    // 9. Addresses.
    w.byte(item_address(item_individual_address, 1), number(51));
    w.word(item_address(item_individual_address, 3), number(52));
    w.byte(item_address(item_default_address), number(53));
    w.word(item_address(item_default_address, 1), number(54));
    // 10. Group addresses.
    const int groups = personality(55)[0] == 'N' ? 0 : number(56);
    w.byte(item_address(item_group_count), groups);
    for (int i = 0; i < group_records; ++i) {
        const int at = group_record_size * i;
        const std::string entry = i < groups ? personality(57 + i) : std::string();
        w.byte(item_address(item_group_table, at), i < groups ? field_number(entry, 1, 3) : 0);
        w.word(item_address(item_group_table, at + 1), i < groups ? field_number(entry, 4, 4) : 0);
    }
    // 11. Volumes: each nibble write keeps the other half as the radio holds it.
    std::uint8_t b = w.read(item_address(item_minimum_volume));
    w.byte(item_address(item_minimum_volume), ((number(67) * 16) & 0xF0) + (b & 0x0F));
    b = w.read(item_address(item_maximum_volume));
    w.byte(item_address(item_maximum_volume), (number(68) & 0x0F) + (b & 0xF0));
    w.byte(item_address(item_default_volume), number(69));
    b = w.read(item_address(item_alert_tone_level));
    w.byte(item_address(item_alert_tone_level), ((number(70) * 16) & 0xF0) + (b & 0x0F));
    // 12. Alert tone.
    w.byte(item_address(item_alert_tone_duration), yes(73) ? 0xFF : tenths(personality(72)));
    // 13. Initial text: length, the area cleared, then the characters.
    const std::string text = personality(75);
    const int len = text_length(text);
    w.byte(item_address(item_initial_text), len);
    for (int j = 0; j < initial_text_area_size; ++j)
        w.byte(item_address(item_initial_text, 1 + j), 0);
    for (int j = 0; j < len; ++j)
        w.byte(item_address(item_initial_text, 1 + j), static_cast<unsigned char>(text[j]));
    // 14. Display Language; anything else leaves the byte alone.
    const std::string language = personality(76);
    constexpr const char* languages[] = {" E", " G", " F", "DK"};
    for (int l = 0; l < 4; ++l) {
        if (language == languages[l]) w.byte(item_address(item_display_language), l);
    }
    // 15-16. Status texts.
    write_status_area(w, item_incoming_status, 77, 78);
    write_status_area(w, item_outgoing_status, 88, 89);
    // 17. Options.
    bit_flag(w, 99, item_emergency_calls);
    if (yes(101)) {
        w.bit(item_address(item_emergency_activation), item_bit(item_emergency_activation), 0);
        w.bit(item_address(item_emergency_delay), item_bit(item_emergency_delay),
              personality(103)[0] == '5' ? 0 : 1);
    } else {
        w.bit(item_address(item_emergency_activation), item_bit(item_emergency_activation), 1);
    }
    w.bit(item_address(item_shortform_dialling), item_bit(item_shortform_dialling),
          yes(104) ? 0 : 1);
    for (int f = 105; f <= 110; ++f)
        bit_flag(w, f, 32 + (f - 105));
    if (yes(111)) {
        const std::string code = personality(112);
        w.byte(item_address(item_pabx_code), ((code[0] - 48) * 16 + (code[1] - 48)) & 0xFF);
    } else {
        w.byte(item_address(item_pabx_code), 0xFF);
    }
    bit_flag(w, 113, 39);
    bit_flag(w, 114, 40);
    w.byte(item_address(item_inactivity_timer), number(115));
    bit_flag(w, 116, 42);
    w.byte(item_address(43), yes(117) ? 1 : 0);
    w.byte(item_address(44), yes(118) ? 1 : 0);
    w.byte(item_address(item_power_switch), yes(119) ? 0 : personality(120)[0] == 'N' ? 1 : 2);
    w.byte(item_address(item_acoustic_feedback), yes(121) ? 1 : 0);
    bit_flag(w, 122, item_hardwired_user_call);
    w.word(item_address(item_hardwired_user_base), yes(123) ? number(124) : 0);
    const bool three_individual = yes(126);
    w.bit(item_address(item_individual_short_calls), item_bit(item_individual_short_calls),
          three_individual ? 1 : 0);
    const std::string individual = personality(three_individual ? 128 : 127);
    w.word(item_address(item_individual_range_base), field_number(individual, 1, 4));
    w.word(item_address(item_individual_range_high), field_number(individual, 5, 4));
    const bool three_group = yes(130);
    w.bit(item_address(item_group_short_calls), item_bit(item_group_short_calls),
          three_group ? 1 : 0);
    const std::string group = personality(three_group ? 132 : 131);
    w.word(item_address(item_group_range_base), field_number(group, 1, 4));
    w.word(item_address(item_group_range_high), field_number(group, 5, 4));
    bit_flag(w, 133, item_ls_on_group_call);
    constexpr int sample_counts[] = {2, 4, 8, 16, 32, 64, 128};
    constexpr int sample_periods[] = {9, 13, 20, 30, 50, 70, 100};
    int samples = 0;
    int period = 0;
    for (int c = 0; c < 7; ++c) {
        if (number(134) == sample_counts[c]) samples = c + 1;
        if (number(135) == sample_periods[c]) period = c + 1;
    }
    w.byte(item_address(item_samples), samples + 32 * period);
    w.byte(item_address(item_relinquish_initial), number(136) / 10);
    w.byte(item_address(item_relinquish_secondary), number(137) / 10);
    // 18. Network data.
    w.byte(item_address(item_network_version), net_number(4));
    w.byte(item_address(item_area_length), net_number(5));
    w.byte(item_address(item_zone_length), net_number(6));
    w.word(item_address(item_lowest_channel), net_number(7) - 57);
    w.word(item_address(item_highest_channel), net_number(8) - 57);
    for (int i = 0; i <= 10; ++i)
        w.byte(item_address(item_first_timeout + i), net_number(9 + i));
    for (int i = 0; i <= 8; ++i)
        w.byte(item_address(item_first_nc + i), net_number(20 + i));
    w.word(item_address(item_nt_timeout), net_number(29));
    w.byte(item_address(item_nw_timeout), net_number(30));
    w.byte(item_address(item_nv1_timeout), net_number(31));
    w.byte(item_address(item_nv2_timeout), net_number(32));
    for (int i = 0; i <= 7; ++i)
        w.byte(item_address(item_first_nx + i), net_number(33 + i));
    for (int i = 0; i <= 3; ++i) {
        const int item = item_first_pressel + i;
        w.bit(item_address(item), item_bit(item), network(41 + i)[0] == 'Y' ? 1 : 0);
    }
    w.bit(item_address(item_registration), item_bit(item_registration),
          network(45)[0] == 'Y' ? 1 : 0);
    w.byte(item_address(item_fallback_system_id), net_number(46));
}

}  // namespace

std::int16_t program_codeplug() {
    codeplug_writer w(false, program_operation_count());
    program_steps(w);
    return w.result();
}

int program_operation_count() {
    codeplug_writer w(true);
    program_steps(w);
    return w.operations();
}

}  // namespace trvpg
