/*
 * Clears the programmed items of the radio's codeplug to zero, one small step per group of items.
 * The steps share a codeplug_writer passed by reference, return nothing and test nothing, so the
 * outcome is known only from the writer once they have run. One list, erase_steps, serves both the
 * real erase and the count that sizes its progress. That count holds only while no step chooses
 * its writes by what it reads, which is why every loop here has fixed bounds.
 */
#include "link/link.hpp"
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

void clear_network_identity(codeplug_writer& w) {
    clear_byte(w, item_identity_kind);
    clear_byte(w, item_national_number);
    clear_byte(w, item_regional_identity);
    clear_word(w, item_registration_info);
}

// The count, then every record: entry number, channel word, flags; then the Fallback Control
// Channel.
void clear_channel_table(codeplug_writer& w) {
    clear_byte(w, item_channel_count);
    // Every possible record is cleared, not just as many as the count names, so no old channel
    // stays behind the zeroed count.
    for (int i = 0; i < channel_records; ++i) {
        // Byte offset of record i from the start of the table, added to the address of each of the
        // three fields; record 0 gives 0, record 2 gives two whole record sizes.
        const int at = channel_record_size * i;
        clear_byte(w, item_channel_entry, at);
        clear_word(w, item_channel_number, at);
        clear_byte(w, item_channel_flags, at);
    }
    clear_word(w, item_fallback_channel);
}

void clear_access_authorisation(codeplug_writer& w) {
    clear_byte(w, item_access_count);
    // Entries are words, so the offset advances by two: entry 3 is cleared at offset 6.
    for (int i = 0; i < access_entries; ++i)
        clear_word(w, item_access_table, 2 * i);
}

void clear_control_category(codeplug_writer& w) {
    clear_byte(w, item_control_category);
}

void clear_addresses(codeplug_writer& w) {
    // This item is cleared from offset 1 and again from offset 3; offsets 0 and 2 are not written
    // here. The default address below has its byte at 0 and its word at 1 instead, so the two
    // layouts must not be mixed up.
    clear_byte(w, item_individual_address, 1);
    clear_word(w, item_individual_address, 3);
    clear_byte(w, item_default_address);
    clear_word(w, item_default_address, 1);
}

void clear_group_addresses(codeplug_writer& w) {
    clear_byte(w, item_group_count);
    for (int i = 0; i < group_records; ++i) {
        // A group record is a byte followed directly by a word, hence the + 1 on the next line.
        clear_byte(w, item_group_table, group_record_size * i);
        clear_word(w, item_group_table, group_record_size * i + 1);
    }
}

// The other half of each nibble's byte stays as the radio holds it.
void clear_volumes(codeplug_writer& w) {
    // These levels fill half a byte, so the byte is read and masked before it goes back. The masks
    // differ by which half the level uses: for 0x5A, & 0x0F gives 0x0A for the minimum volume and
    // the alert tone level, while & 0xF0 gives 0x50 for the maximum volume.
    std::uint8_t b = w.read(item_address(item_minimum_volume));
    w.byte(item_address(item_minimum_volume), b & 0x0F);
    b = w.read(item_address(item_maximum_volume));
    w.byte(item_address(item_maximum_volume), b & 0xF0);
    clear_byte(w, item_default_volume);
    b = w.read(item_address(item_alert_tone_level));
    w.byte(item_address(item_alert_tone_level), b & 0x0F);
}

void clear_alert_tone(codeplug_writer& w) {
    clear_byte(w, item_alert_tone_duration);
}

// The length byte, then the text area; a radio whose length byte is 0 is not programmed.
void clear_initial_text(codeplug_writer& w) {
    clear_byte(w, item_initial_text);
    // Offset 0 is the length byte, so the text runs from offset 1 up to and including
    // initial_text_area_size.
    for (int j = 0; j < initial_text_area_size; ++j)
        clear_byte(w, item_initial_text, 1 + j);
}

void clear_display_language(codeplug_writer& w) {
    clear_byte(w, item_display_language);
}

void clear_status_texts(codeplug_writer& w) {
    // Both status areas are cleared in full whatever they hold, and both take their length from
    // status_area_size.
    for (int a = 0; a < status_area_size; ++a)
        clear_byte(w, item_incoming_status, a);
    for (int a = 0; a < status_area_size; ++a)
        clear_byte(w, item_outgoing_status, a);
}

// The key delay is cleared whatever the activation.
void clear_emergency(codeplug_writer& w) {
    clear_bit(w, item_emergency_calls);
    clear_bit(w, item_emergency_activation);
    clear_bit(w, item_emergency_delay);
}

// All but the PABX code, which clear_pabx_code clears later.
void clear_call_permissions(codeplug_writer& w) {
    for (const int item : {item_shortform_dialling, item_non_prescribed_data, item_priority_call,
                           item_call_alert, item_interprefix_calls, item_status_calls,
                           item_pabx_calls, item_pstn_calls, item_unattended_mode})
        clear_bit(w, item);
}

void clear_radio_options(codeplug_writer& w) {
    clear_byte(w, item_inactivity_timer);
    clear_bit(w, item_hookswitch_cleardown);
    // These four options take a whole byte each, unlike the hookswitch item above, which is a
    // single bit of its byte.
    for (const int item :
         {item_silent_messenger, item_rf_power_reduced, item_power_switch, item_acoustic_feedback})
        clear_byte(w, item);
}

void clear_hardwired_user(codeplug_writer& w) {
    clear_bit(w, item_hardwired_user_call);
    clear_word(w, item_hardwired_user_base);
}

// The layout says which three items to clear, so one function serves both the individual and the
// group short calls.
void clear_short_calls(codeplug_writer& w, const short_calls_layout& calls) {
    clear_bit(w, calls.three_digit_item);
    clear_word(w, calls.base_item);
    clear_word(w, calls.high_item);
}

void clear_ls_on_group_call(codeplug_writer& w) {
    clear_bit(w, item_ls_on_group_call);
}

void clear_sampling(codeplug_writer& w) {
    clear_byte(w, item_samples);
}

void clear_relinquishment_timers(codeplug_writer& w) {
    clear_byte(w, item_relinquish_initial);
    clear_byte(w, item_relinquish_secondary);
}

// Written as 0, not as the 0xFF of "no code".
void clear_pabx_code(codeplug_writer& w) {
    clear_byte(w, item_pabx_code);
}

// All but the Network Version Number.
void clear_network_data(codeplug_writer& w) {
    clear_byte(w, item_area_length);
    clear_byte(w, item_zone_length);
    clear_word(w, item_lowest_channel);
    clear_word(w, item_highest_channel);
    // The range loops in this function rely on the item constants being consecutive, and both ends
    // are included. A new item numbered inside a range is cleared with it, as a byte or a bit
    // according to the loop, so one of another size needs its own line.
    for (int item = item_ta_timeout; item <= item_tw_timeout; ++item)
        clear_byte(w, item);
    for (int item = item_nc1_continuous; item <= item_nr_timeout; ++item)
        clear_byte(w, item);
    // A word, so it stands apart from the byte loops, which would clear only half of it.
    clear_word(w, item_nt_timeout);
    clear_byte(w, item_nw_timeout);
    clear_byte(w, item_nv1_timeout);
    clear_byte(w, item_nv2_timeout);
    for (int item = item_nx1_continuous; item <= item_nz2_time_shared; ++item)
        clear_byte(w, item);
    for (int item = item_pressel_on; item <= item_pressel_group; ++item)
        clear_bit(w, item);
    clear_bit(w, item_registration);
    clear_byte(w, item_fallback_system_id);
}

// The programmer's items in its order, the PABX code moved after the relinquishment timers;
// the reserved items, the security numbers and the serial number stay as they are.
void erase_steps(codeplug_writer& w) {
    clear_network_identity(w);
    clear_channel_table(w);
    clear_access_authorisation(w);
    clear_control_category(w);
    clear_addresses(w);
    clear_group_addresses(w);
    clear_volumes(w);
    clear_alert_tone(w);
    clear_initial_text(w);
    clear_display_language(w);
    clear_status_texts(w);
    clear_emergency(w);
    clear_call_permissions(w);
    clear_radio_options(w);
    clear_hardwired_user(w);
    clear_short_calls(w, individual_short_calls);
    clear_short_calls(w, group_short_calls);
    clear_ls_on_group_call(w);
    clear_sampling(w);
    clear_relinquishment_timers(w);
    clear_pabx_code(w);
    clear_network_data(w);
}

}  // namespace

std::int16_t erase_codeplug() {
    // Reduces the link result to 0 for success and 1 for any failure; a caller that needs the
    // reason uses erase_codeplug_within.
    return erase_codeplug_within(0, erase_operation_count(), progress_bar()) == link_ok ? 0 : 1;
}

// Returns the link result itself. The before argument is the number of steps already reported,
// such as the blocks read for a backup, and whole is the total including them, so one bar can run
// through both jobs.
std::int16_t erase_codeplug_within(int before, int whole, const progress_sink& sink) {
    codeplug_writer w(false, whole, before, sink, progress_phase::erasing);
    erase_steps(w);
    return w.link_result();
}

// Runs the same steps on a writer constructed with true and returns its operation count, so a step
// added to erase_steps enters the total by itself.
int erase_operation_count() {
    codeplug_writer w(true);
    erase_steps(w);
    return w.operations();
}

}  // namespace trvpg
