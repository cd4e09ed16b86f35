#include <cstdio>
#include <cstring>
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/progress.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {

constexpr int progress_text_row = 12;
constexpr int reason_width = 38;

// The two marker bytes the drivers read themselves.
constexpr std::uint16_t marker_valid = 0x0000;
constexpr std::uint16_t marker_programmed = 0x000A;

constexpr int serial_number_length = 12;

const char* const communication_failed = "Radio communication failed";
const char* const backup_failed = "Backup failed";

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

// "Radio communication failed", and beneath it the device and what went wrong.
void fail_on_link(std::int16_t code) {
    fail(communication_failed);
    show_message(link_problem(code, reason_width).c_str(), area_error_detail);
}

// "NAME: reason" in at most reason_width characters, the end of the name kept.
std::string named_reason(std::string name, const std::string& reason) {
    const std::string tail = ": " + reason;
    if (tail.size() + 3 >= static_cast<std::size_t>(reason_width))
        return reason.substr(0, reason_width);
    if (name.size() + tail.size() > static_cast<std::size_t>(reason_width))
        name = ".." + name.substr(name.size() - (reason_width - tail.size() - 2));
    return name + tail;
}

bool backing_up() {
    return !radio_settings.backup_directory.empty();
}

// How the work of programming or erasing ended: no problem, or the message of the failure
// with its second line in detail.
struct radio_work {
    const char* problem = nullptr;
    std::string detail;
};

// The whole EEPROM read into now, as the first codeplug_blocks steps of whole, and saved when
// backups are kept. False, with the problem in work, when nothing may be written.
bool back_up(codeplug_bytes& now, int whole, radio_work& work) {
    if (const std::int16_t r = read_whole_codeplug(now, 0, whole); r != link_ok) {
        work.problem = backing_up() ? backup_failed : communication_failed;
        work.detail = link_problem(r, reason_width);
        return false;
    }
    if (!backing_up()) return true;
    std::string path;
    if (const int err = save_backup(now, path); err != 0) {
        work.problem = backup_failed;
        work.detail = named_reason(radio_settings.backup_directory, codeplug_file_problem(err));
        return false;
    }
    return true;
}

// Programming once every check has passed: the backup, then the whole run, or the quick one
// from the radio's bytes just read.
radio_work program_work(int whole) {
    radio_work work;
    const bool quick = radio_settings.quick_program;
    codeplug_bytes now{};
    if ((backing_up() || quick) && !back_up(now, whole, work)) return work;
    if (!quick) {
        if (program_codeplug_within(backing_up() ? codeplug_blocks : 0, whole) != 0)
            work.problem = communication_failed;
        return work;
    }
    const image_outcome outcome = quick_program_codeplug(now, codeplug_blocks);
    if (outcome.link_result != link_ok) {
        work.problem = communication_failed;
        work.detail = link_problem(outcome.link_result, reason_width);
    } else if (outcome.differing_address >= 0) {
        char text[40];
        std::snprintf(text, sizeof text, "EEPROM differs at address 0x%04X",
                      static_cast<unsigned>(outcome.differing_address));
        work.problem = communication_failed;
        work.detail = text;
    }
    return work;
}

// The progress bar's whole of a programming run: the reads of a backup and of a quick run
// come first; the writes of a quick run are added once they are known.
int program_steps_known() {
    if (radio_settings.quick_program) return 2 * codeplug_blocks;
    return (backing_up() ? codeplug_blocks : 0) + program_operation_count();
}

int erase_steps_known() {
    return (backing_up() ? codeplug_blocks : 0) + erase_operation_count();
}

// How every driver begins: the body cleared, the line opened, a radio found. The empty
// progress bar of the whole operation (of `operations` steps) shows while the link waits for
// the radio. False when the driver must end (the port is then closed, or was never opened).
bool open_radio(const char* text, int column, int operations) {
    clear_area(area_body);
    clear_area(area_key_labels);
    if (text) write_text_normal(progress_text_row, column, text);
    show_now();
    const std::int16_t r = link_open();
    if (r != link_ok) {
        fail_on_link(r);
        return false;
    }
    show_progress(0, operations);
    const std::int16_t answer = link_connect();
    if (answer != link_ok) {
        fail_on_link(answer);
        close_radio();
        return false;
    }
    return true;
}

}  // namespace

std::int16_t check_codeplug_state() {
    std::uint8_t b = 0;
    if (link_read_byte(marker_valid, b) != link_ok) return -1;
    if (b != 0) return -2;
    if (link_read_byte(marker_programmed, b) != link_ok) return -1;
    if (b == 0) return -3;
    return 0;
}

std::int16_t read_codeplug() {
    show_progress(0, codeplug_blocks);
    return read_whole_codeplug(codeplug_image, 0, codeplug_blocks);
}

std::int16_t check_required_data() {
    if (serial(sf_serial_number).substr(0, 10).find(' ') != std::string::npos) return -1;
    const char personality_kind = personality(pf_identity_kind)[0];
    const char network_kind = network(nf_identity_kind)[0];
    if (personality_kind == identity_none[0]) return -2;
    if (network_kind == identity_none[0]) return -3;
    if (personality_kind != network_kind) return -4;
    return 0;
}

std::int16_t check_channel_numbers() {
    const int lowest = field_number(network(nf_lowest_channel));
    const int highest = field_number(network(nf_highest_channel));
    // The table has 32 entries; a larger count does not reach the fields after it.
    int n = field_number(personality(pf_channel_count));
    if (n > channel_records) n = channel_records;
    std::int16_t result = 0;
    for (int i = 0; i < n; ++i) {
        const int channel = field_number(personality(pf_first_channel + i), 1, 4);
        if (channel < lowest || channel > highest) result = -1;
    }
    return result;
}

std::int16_t check_access_authorisation() {
    const int a = field_number(network(nf_area_length));
    const int z = field_number(network(nf_zone_length));
    auto limit = [](int bits) { return bits <= 0 ? 0 : bits >= 15 ? 0x7FFF : (1 << bits) - 1; };
    int n = field_number(personality(pf_access_count));
    if (n > access_entries) n = access_entries;
    std::int16_t result = 0;
    for (int i = 0; i < n; ++i) {
        const std::string entry = personality(pf_first_access + i);
        const int value = field_number(entry, 2, 3);
        if ((entry[0] == 'A' && value > limit(a)) || (entry[0] == 'Z' && value > limit(z)))
            result = -1;
    }
    return result;
}

std::int16_t check_serial_number_match() {
    const std::string wanted = serial(sf_serial_number);
    for (int i = 0; i < serial_number_length; ++i) {
        std::uint8_t b = 0;
        if (link_read_byte(item_address(item_radio_serial, i), b) != link_ok) return -1;
        if (b != static_cast<unsigned char>(wanted[static_cast<std::size_t>(i)])) return -2;
    }
    return 0;
}

std::int16_t check_eeprom() {
    std::uint8_t b = 0;
    if (link_read_byte(marker_valid, b) != link_ok) return -1;
    return b == 0 ? 0 : -2;
}

void read_radio() {
    if (!open_radio("Radio being read", 32, codeplug_blocks)) return;
    switch (check_codeplug_state()) {
        case -1:
            fail(communication_failed);
            break;
        case -2:
            fail("Invalid Eeprom");
            break;
        case -3:
            fail("Radio not programmed");
            break;
        default:
            if (const std::int16_t r = read_codeplug(); r != 0) {
                fail_on_link(r);
            } else {
                decode_codeplug();
                remember_radio_data();
                show_message("Radio successfully read", area_status);
            }
            break;
    }
    close_radio();
}

const char* required_data_problem(std::int16_t result) {
    switch (result) {
        case -1:
            return "Serial Number not specified";
        case -2:
            return "Radio Personality Data missing";
        case -3:
            return "Network Data missing";
        case -4:
            return "Network Data mismatch";
        default:
            return nullptr;
    }
}

const char* programming_data_problem() {
    if (const char* problem = required_data_problem(check_required_data())) return problem;
    if (check_channel_numbers() != 0) return "Invalid Channel Number Data";
    if (check_access_authorisation() != 0) return "Invalid Access Authorisation Data";
    return nullptr;
}

void program_radio() {
    const int whole = program_steps_known();
    if (!open_radio(nullptr, 0, whole)) return;
    const char* problem = programming_data_problem();
    std::string detail;
    if (!problem) {
        write_text_normal(progress_text_row, 29, "Radio being programmed");
        show_now();
        const std::int16_t serial_check = check_serial_number_match();
        const std::int16_t eeprom_check = serial_check == 0 ? check_eeprom() : 0;
        if (serial_check == -1 || eeprom_check == -1) {
            problem = communication_failed;
        } else if (serial_check == -2) {
            problem = "Serial Number Inconsistancy";
        } else if (eeprom_check == -2) {
            problem = "Invalid Eeprom";
        } else {
            const radio_work work = program_work(whole);
            problem = work.problem;
            detail = work.detail;
        }
    }
    if (problem) {
        fail(problem);
        if (!detail.empty()) show_message(detail.c_str(), area_error_detail);
    } else {
        remember_radio_data();
        show_message("Radio successfully programmed", area_work_done);
    }
    close_radio();
}

void erase_radio() {
    const int whole = erase_steps_known();
    if (!open_radio("Radio being erased", 32, whole)) return;
    switch (check_eeprom()) {
        case -1:
            fail(communication_failed);
            break;
        case -2:
            fail("Invalid Eeprom");
            break;
        default: {
            radio_work work;
            codeplug_bytes now{};
            if (backing_up() && !back_up(now, whole, work)) {
                fail(work.problem);
                show_message(work.detail.c_str(), area_error_detail);
            } else if (erase_codeplug_within(backing_up() ? codeplug_blocks : 0, whole) != 0) {
                fail(communication_failed);
            } else {
                show_message("Radio successfully erased", area_work_done);
            }
            break;
        }
    }
    close_radio();
}

}  // namespace trvpg
