#include "radio/codeplug_map.hpp"
#include "radio/codeplug_writer.hpp"
#include "radio/radio.hpp"

namespace trvpg {

namespace {

void clear_bit(codeplug_writer& w, int item) {
    w.bit(item_address(item), item_bit(item), 0);
}
void clear_byte(codeplug_writer& w, int item, int offset = 0) {
    w.byte(item_address(item, offset), 0);
}
void clear_word(codeplug_writer& w, int item, int offset = 0) {
    w.word(item_address(item, offset), 0);
}

// The programmer's items in nearly its order, each cleared; item 101, the reserved items,
// the security numbers and the serial number stay as they are.
void erase_steps(codeplug_writer& w) {
    // 1.
    clear_byte(w, item_identity_kind);
    clear_byte(w, item_national_number);
    clear_byte(w, item_regional_identity);
    clear_word(w, item_registration_info);
    clear_byte(w, item_channel_count);
    // 2. Channel records.
    for (int i = 0; i < channel_records; ++i) {
        const int at = channel_record_size * i;
        clear_byte(w, item_channel_entry, at);
        clear_word(w, item_channel_number, at);
        clear_byte(w, item_channel_flags, at);
    }
    // 3.
    clear_word(w, item_fallback_channel);
    clear_byte(w, item_access_count);
    for (int i = 0; i < access_entries; ++i)
        clear_word(w, item_access_table, 2 * i);
    // 4.
    clear_byte(w, item_control_category);
    clear_byte(w, item_individual_address, 1);
    clear_word(w, item_individual_address, 3);
    clear_byte(w, item_default_address);
    clear_word(w, item_default_address, 1);
    // 5.
    clear_byte(w, item_group_count);
    for (int i = 0; i < group_records; ++i) {
        clear_byte(w, item_group_table, group_record_size * i);
        clear_word(w, item_group_table, group_record_size * i + 1);
    }
    // 6. Volumes: the other half of each byte stays as the radio holds it.
    std::uint8_t b = w.read(item_address(item_minimum_volume));
    w.byte(item_address(item_minimum_volume), b & 0x0F);
    b = w.read(item_address(item_maximum_volume));
    w.byte(item_address(item_maximum_volume), b & 0xF0);
    clear_byte(w, item_default_volume);
    b = w.read(item_address(item_alert_tone_level));
    w.byte(item_address(item_alert_tone_level), b & 0x0F);
    // 7-9.
    clear_byte(w, item_alert_tone_duration);
    clear_byte(w, item_initial_text);
    for (int j = 0; j < initial_text_area_size; ++j)
        clear_byte(w, item_initial_text, 1 + j);
    clear_byte(w, item_display_language);
    // 10. Status areas.
    for (int a = 0; a < status_area_size; ++a)
        clear_byte(w, item_incoming_status, a);
    for (int a = 0; a < status_area_size; ++a)
        clear_byte(w, item_outgoing_status, a);
    // 11. Options.
    for (const int item : {27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40})
        clear_bit(w, item);
    clear_byte(w, item_inactivity_timer);
    clear_bit(w, 42);
    for (const int item : {43, 44, 45, 46})
        clear_byte(w, item);
    clear_bit(w, item_hardwired_user_call);
    clear_word(w, item_hardwired_user_base);
    clear_bit(w, item_individual_short_calls);
    clear_word(w, item_individual_range_base);
    clear_word(w, item_individual_range_high);
    clear_bit(w, item_group_short_calls);
    clear_word(w, item_group_range_base);
    clear_word(w, item_group_range_high);
    clear_bit(w, item_ls_on_group_call);
    clear_byte(w, item_samples);
    clear_byte(w, item_relinquish_initial);
    clear_byte(w, item_relinquish_secondary);
    clear_byte(w, item_pabx_code);
    // 12. Network items.
    clear_byte(w, item_area_length);
    clear_byte(w, item_zone_length);
    clear_word(w, item_lowest_channel);
    clear_word(w, item_highest_channel);
    for (int item = item_first_timeout; item <= item_first_timeout + 10; ++item)
        clear_byte(w, item);
    for (int item = item_first_nc; item <= item_first_nc + 8; ++item)
        clear_byte(w, item);
    clear_word(w, item_nt_timeout);
    clear_byte(w, item_nw_timeout);
    clear_byte(w, item_nv1_timeout);
    clear_byte(w, item_nv2_timeout);
    for (int item = item_first_nx; item <= item_first_nx + 7; ++item)
        clear_byte(w, item);
    for (int item = item_first_pressel; item <= item_first_pressel + 3; ++item)
        clear_bit(w, item);
    clear_bit(w, item_registration);
    clear_byte(w, item_fallback_system_id);
}

}  // namespace

std::int16_t erase_codeplug() {
    codeplug_writer w(false, erase_operation_count());
    erase_steps(w);
    return w.result();
}

int erase_operation_count() {
    codeplug_writer w(true);
    erase_steps(w);
    return w.operations();
}

}  // namespace trvpg
