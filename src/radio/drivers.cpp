#include <cstdio>
#include <cstring>
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/operations.hpp"
#include "radio/progress.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {

// The line that names the work under way, above the progress bar, each text about centred.
constexpr int progress_text_row = 12;
constexpr int work_text_column = 32;         // "Radio being read", "Radio being erased"
constexpr int programming_text_column = 29;  // "Radio being programmed"
constexpr int reason_width = outcome_detail_width;

// The two marker bytes the drivers read themselves.
constexpr std::uint16_t marker_valid = 0x0000;
constexpr std::uint16_t marker_programmed = 0x000A;

constexpr int serial_number_length = 12;

const char* const communication_failed = "Radio communication failed";

void fail(const char* message) {
    show_message(message, area_error);
}

// How every driver ends once the port was open: the port closed, and a note in the refusal
// line when the link trace had to be dropped.
void close_radio() {
    link_close();
    const std::string trace = link_trace_problem(reason_width);
    if (!trace.empty()) show_message(trace.c_str(), area_error_detail);
}

// The failure of an operation as the screen shows it: the message, and beneath it the detail.
void show_failure(const radio_outcome& outcome) {
    fail(outcome.message);
    if (!outcome.detail.empty()) show_message(outcome.detail.c_str(), area_error_detail);
}

// "Radio communication failed", and beneath it the device and what went wrong: the outcome of
// a driver that ends before the operation.
radio_outcome fail_on_link(std::int16_t code) {
    radio_outcome outcome;
    outcome.result = operation_link_failed;
    outcome.message = communication_failed;
    outcome.link_result = code;
    outcome.detail = link_problem(code, reason_width);
    show_failure(outcome);
    return outcome;
}

// How every driver begins: the body cleared, the line opened, a radio found. The empty
// progress bar of the whole operation (of `operations` steps) shows while the link waits for
// the radio. False, with the failure in outcome, when the driver must end (the port is then
// closed, or was never opened).
bool open_radio(const char* text, int column, int operations, radio_outcome& outcome) {
    clear_area(area_body);
    clear_area(area_key_labels);
    if (text) write_text_normal(progress_text_row, column, text);
    show_now();
    const std::int16_t r = link_open();
    if (r != link_ok) {
        outcome = fail_on_link(r);
        return false;
    }
    show_progress(0, operations);
    const std::int16_t answer = link_connect();
    if (answer != link_ok) {
        outcome = fail_on_link(answer);
        close_radio();
        return false;
    }
    return true;
}

// The end of a driver once the operation ran: its message, the port closed.
// The link result behind the last check_link_failed, for the detail line beneath it.
std::int16_t failed_check_link = link_ok;

std::int16_t check_link_failure(std::int16_t r) {
    failed_check_link = r;
    return check_link_failed;
}

radio_outcome report(radio_outcome outcome, const char* done_message, int done_area) {
    if (outcome.done())
        show_message(done_message, done_area);
    else
        show_failure(outcome);
    close_radio();
    return outcome;
}

}  // namespace

std::int16_t checked_link_result() {
    return failed_check_link;
}

std::int16_t check_codeplug_state() {
    std::uint8_t b = 0;
    if (const std::int16_t r = link_read_byte(marker_valid, b); r != link_ok)
        return check_link_failure(r);
    if (b != 0) return check_invalid_eeprom;
    if (const std::int16_t r = link_read_byte(marker_programmed, b); r != link_ok)
        return check_link_failure(r);
    if (b == 0) return check_not_programmed;
    return check_passed;
}

std::int16_t image_codeplug_state(const codeplug_bytes& bytes) {
    if (bytes[marker_valid] != 0) return check_invalid_eeprom;
    if (bytes[marker_programmed] == 0) return check_not_programmed;
    return check_passed;
}

void decode_image(const codeplug_bytes& bytes) {
    codeplug_image = bytes;
    decode_codeplug();
    put_radio_field(sf_serial_number, serial_set, image_serial_number(bytes).c_str());
}

std::int16_t read_codeplug() {
    show_progress(0, codeplug_blocks);
    return read_whole_codeplug(codeplug_image, 0, codeplug_blocks, progress_bar(),
                               progress_phase::reading);
}

std::int16_t check_required_data(std::string* detail) {
    if (serial(sf_serial_number).substr(0, 10).find(' ') != std::string::npos)
        return check_no_serial_number;
    const char personality_kind = personality(pf_identity_kind)[0];
    const char network_kind = network(nf_identity_kind)[0];
    if (personality_kind == identity_none[0]) return check_no_personality_kind;
    if (network_kind == identity_none[0]) return check_no_network_kind;
    if (personality_kind != network_kind) {
        if (detail)
            *detail =
                std::string("Identity kind ") + personality_kind + ", network's " + network_kind;
        return check_kinds_differ;
    }
    return check_passed;
}

std::int16_t check_channel_numbers(std::string* detail) {
    const int lowest = field_number(network(nf_lowest_channel));
    const int highest = field_number(network(nf_highest_channel));
    // The table has 32 entries; a larger count does not reach the fields after it.
    int n = field_number(personality(pf_channel_count));
    if (n > channel_records) n = channel_records;
    for (int i = 0; i < n; ++i) {
        const int channel = field_number(personality(pf_first_channel + i), 1, 4);
        if (channel >= lowest && channel <= highest) continue;
        if (detail) {
            char text[reason_width + 8];
            if (channel < lowest)
                std::snprintf(text, sizeof text, "Channel row %d: %04d under lowest %04d", i + 1,
                              channel, lowest);
            else
                std::snprintf(text, sizeof text, "Channel row %d: %04d over highest %04d", i + 1,
                              channel, highest);
            *detail = text;
        }
        return check_channel_out_of_range;
    }
    return check_passed;
}

std::int16_t check_access_authorisation(std::string* detail) {
    const int a = field_number(network(nf_area_length));
    const int z = field_number(network(nf_zone_length));
    auto limit = [](int bits) { return bits <= 0 ? 0 : bits >= 15 ? 0x7FFF : (1 << bits) - 1; };
    int n = field_number(personality(pf_access_count));
    if (n > access_entries) n = access_entries;
    for (int i = 0; i < n; ++i) {
        const std::string entry = personality(pf_first_access + i);
        const int value = field_number(entry, 2, 3);
        const bool area = entry[0] == 'A';
        if (!(area && value > limit(a)) && !(entry[0] == 'Z' && value > limit(z))) continue;
        if (detail) {
            char text[reason_width + 8];
            std::snprintf(text, sizeof text, "Access row %d: %s %03d beyond %d bits", i + 1,
                          area ? "area" : "zone", value, area ? a : z);
            *detail = text;
        }
        return check_access_beyond_field;
    }
    return check_passed;
}

namespace {

// The first control character of text before its NUL, or -1.
int control_character_at(const std::string& text) {
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return static_cast<int>(i);
    }
    return -1;
}

// The status texts in use of one table, as programming writes them: the count capped at the
// table's size, entries whose number is outside 1 to 10 skipped.
bool status_texts_clean(const char* label, int count_field, int first_field, std::string* detail) {
    int n = field_number(personality(count_field));
    if (n > status_records) n = status_records;
    for (int i = 0; i < n; ++i) {
        const std::string entry = personality(first_field + i);
        const int slot = field_number(entry, 1, 2);
        if (slot < 1 || slot > status_records) continue;
        const int at = control_character_at(entry.substr(2, 16));
        if (at < 0) continue;
        if (detail) {
            char text[reason_width + 8];
            std::snprintf(text, sizeof text, "%s row %d: byte 0x%02X", label, i + 1,
                          static_cast<unsigned char>(entry[static_cast<std::size_t>(at) + 2]));
            *detail = text;
        }
        return false;
    }
    return true;
}

}  // namespace

std::int16_t check_text_characters(std::string* detail) {
    const std::string initial = personality(pf_initial_text);
    if (const int at = control_character_at(initial); at >= 0) {
        if (detail) {
            char text[reason_width + 8];
            std::snprintf(text, sizeof text, "Initial Text: byte 0x%02X",
                          static_cast<unsigned char>(initial[static_cast<std::size_t>(at)]));
            *detail = text;
        }
        return check_control_character;
    }
    if (!status_texts_clean("Incoming Status Text", pf_incoming_count, pf_first_incoming, detail) ||
        !status_texts_clean("Outgoing Status Text", pf_outgoing_count, pf_first_outgoing, detail))
        return check_control_character;
    return check_passed;
}

std::int16_t check_serial_number_match() {
    const std::string wanted = serial(sf_serial_number);
    for (int i = 0; i < serial_number_length; ++i) {
        std::uint8_t b = 0;
        if (const std::int16_t r = link_read_byte(item_address(item_radio_serial, i), b);
            r != link_ok)
            return check_link_failure(r);
        if (b != static_cast<unsigned char>(wanted[static_cast<std::size_t>(i)]))
            return check_other_serial_number;
    }
    return check_passed;
}

std::int16_t check_eeprom() {
    std::uint8_t b = 0;
    if (const std::int16_t r = link_read_byte(marker_valid, b); r != link_ok)
        return check_link_failure(r);
    return b == 0 ? check_passed : check_invalid_eeprom;
}

const char* required_data_problem(std::int16_t result) {
    switch (result) {
        case check_no_serial_number:
            return "Serial Number not specified";
        case check_no_personality_kind:
            return "Radio Personality Data missing";
        case check_no_network_kind:
            return "Network Data missing";
        case check_kinds_differ:
            return "Network Data mismatch";
        default:
            return nullptr;
    }
}

data_problem programming_data_problem() {
    data_problem problem;
    if (const char* message = required_data_problem(check_required_data(&problem.detail))) {
        problem.message = message;
    } else if (check_channel_numbers(&problem.detail) != check_passed) {
        problem.message = "Invalid Channel Number Data";
    } else if (check_access_authorisation(&problem.detail) != check_passed) {
        problem.message = "Invalid Access Authorisation Data";
    } else if (check_text_characters(&problem.detail) != check_passed) {
        problem.message = "Invalid Text Data";
    }
    return problem;
}

radio_outcome read_radio() {
    radio_outcome outcome;
    if (!open_radio("Radio being read", work_text_column, codeplug_blocks, outcome)) return outcome;
    return report(read_operation(progress_bar()), "Radio successfully read", area_status);
}

radio_outcome program_radio() {
    radio_outcome outcome;
    if (!open_radio(nullptr, 0, program_steps_known(), outcome)) return outcome;
    progress_sink sink = progress_bar();
    // The text appears once the data passed its checks, before the radio is asked anything.
    sink.begin = [](progress_phase phase) {
        if (phase != progress_phase::checking) return;
        write_text_normal(progress_text_row, programming_text_column, "Radio being programmed");
        show_now();
    };
    return report(program_operation(sink), "Radio successfully programmed", area_work_done);
}

radio_outcome erase_radio() {
    radio_outcome outcome;
    if (!open_radio("Radio being erased", work_text_column, erase_steps_known(), outcome))
        return outcome;
    return report(erase_operation(progress_bar()), "Radio successfully erased", area_work_done);
}

}  // namespace trvpg
