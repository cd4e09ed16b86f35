#include "radio/operations.hpp"

#include <cstdio>
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "link/codeplug_file.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"

namespace trvpg {

namespace {

const char* const communication_failed = "Radio communication failed";
const char* const backup_failed = "Backup failed";
constexpr int serial_number_length = 12;

bool backing_up() {
    return !radio_settings.backup_directory.empty();
}

// The work ended on a stop request, after outcome.written writes.
void stopped(radio_outcome& outcome) {
    outcome.result = operation_stopped;
    outcome.message = "Radio work stopped";
    outcome.link_result = link_stopped;
    outcome.stop_signal = link_stop_signal();
    outcome.detail = "after " + std::to_string(outcome.written) + " writes";
    if (outcome.to_write >= 0) outcome.detail += " of " + std::to_string(outcome.to_write);
}

// The outcome of a failed link operation, with the port and what went wrong beneath it.
void link_failure(radio_outcome& outcome, std::int16_t code, const char* message) {
    if (code == link_stopped) {
        stopped(outcome);
        return;
    }
    outcome.result = message == backup_failed ? operation_backup_failed : operation_link_failed;
    outcome.message = message;
    outcome.link_result = code;
    outcome.detail = link_problem(code, outcome_detail_width);
}

// A failed check_codeplug_state or check_eeprom: a link failure with the port and what went
// wrong, or the radio's answer.
void state_failure(radio_outcome& outcome, std::int16_t check) {
    if (check == check_link_failed && link_stop_signal() != 0) {
        stopped(outcome);
    } else if (check == check_link_failed) {
        link_failure(outcome, checked_link_result(), communication_failed);
    } else if (check == check_invalid_eeprom) {
        outcome.result = operation_invalid_eeprom;
        outcome.message = "Invalid Eeprom";
    } else if (check == check_not_programmed) {
        outcome.result = operation_not_programmed;
        outcome.message = "Radio not programmed";
    }
}

void other_radio(radio_outcome& outcome) {
    outcome.result = operation_other_radio;
    outcome.message = "Serial Number Inconsistancy";
}

// "NAME: reason" in at most outcome_detail_width characters, the end of the name kept.
std::string named_reason(std::string name, const std::string& reason) {
    constexpr auto width = static_cast<std::size_t>(outcome_detail_width);
    const std::string tail = ": " + reason;
    if (tail.size() + 3 >= width) return reason.substr(0, width);
    if (name.size() + tail.size() > width)
        name = ".." + name.substr(name.size() - (width - tail.size() - 2));
    return name + tail;
}

void backup_failure(radio_outcome& outcome, int err) {
    outcome.result = operation_backup_failed;
    outcome.message = backup_failed;
    outcome.backup_error = err;
    outcome.detail = named_reason(radio_settings.backup_directory, codeplug_file_problem(err));
}

// The whole EEPROM read into now, as the first codeplug_blocks steps of whole, and saved when
// backups are kept. False, with the failure in outcome, when nothing may be written.
bool back_up(codeplug_bytes& now, int whole, const progress_sink& sink, radio_outcome& outcome) {
    const progress_phase phase =
        backing_up() ? progress_phase::backing_up : progress_phase::reading;
    sink.start(phase);
    if (const std::int16_t r = read_whole_codeplug(now, 0, whole, sink, phase); r != link_ok) {
        link_failure(outcome, r, backing_up() ? backup_failed : communication_failed);
        return false;
    }
    outcome.before = now;
    outcome.radio_serial = image_serial_number(now);
    if (!backing_up()) return true;
    if (const int err = save_backup(now, outcome.backup_path); err != 0) {
        outcome.backup_path.clear();
        backup_failure(outcome, err);
        return false;
    }
    return true;
}

// The outcome of bringing the radio from now to wanted byte by byte.
void image_written(radio_outcome& outcome, const image_outcome& work,
                   const codeplug_bytes& wanted) {
    outcome.written = work.written;
    outcome.to_write = work.differing;
    outcome.link_result = work.link_result;
    outcome.differing_address = work.differing_address;
    if (work.link_result != link_ok) {
        link_failure(outcome, work.link_result, communication_failed);
    } else if (work.differing_address >= 0) {
        char text[40];
        std::snprintf(text, sizeof text, "EEPROM differs at address 0x%04X",
                      static_cast<unsigned>(work.differing_address));
        outcome.result = operation_differs;
        outcome.message = communication_failed;
        outcome.detail = text;
    } else {
        outcome.after = wanted;
    }
}

// A whole programming or erasing run of `operations` link operations after `before` steps,
// reported to sink: a link failure with the port and what went wrong, a stop after the
// operations done so far, or every one of them written.
void whole_run(radio_outcome& outcome, int before, int whole, int operations,
               std::int16_t (*run)(int, int, const progress_sink&), const progress_sink& sink) {
    int done = 0;
    progress_sink counting = sink;
    counting.step = [&](int step, int total, progress_phase phase) {
        done = step - before;
        sink.report(step, total, phase);
    };
    outcome.to_write = operations;
    const std::int16_t r = run(before, whole, counting);
    if (r == link_ok) {
        outcome.written = operations;
    } else if (link_stop_signal() != 0) {
        outcome.written = done;
        stopped(outcome);
    } else {
        // What went before the failing operation is in the radio: the record says so.
        outcome.written = done;
        link_failure(outcome, r, communication_failed);
    }
}

// Programming once every check has passed: the backup, then the whole run, or the quick one
// from the radio's bytes just read.
void program_work(int whole, const progress_sink& sink, radio_outcome& outcome) {
    const bool quick = radio_settings.quick_program;
    codeplug_bytes now{};
    if ((backing_up() || quick) && !back_up(now, whole, sink, outcome)) return;
    if (!quick) {
        sink.start(progress_phase::writing);
        whole_run(outcome, backing_up() ? codeplug_blocks : 0, whole, program_operation_count(),
                  program_codeplug_within, sink);
        return;
    }
    codeplug_bytes wanted{};
    if (const std::int16_t r = programmed_image(now, wanted); r != link_ok) {
        // The run on the memory radio refuses its operations too once a stop is requested.
        link_failure(outcome, link_stop_signal() != 0 ? link_stopped : r, communication_failed);
        return;
    }
    // The radio's bytes were read just now on this line and every write is read back: the
    // written radio holds wanted without a second whole read.
    image_written(
        outcome,
        write_differences(now, wanted, codeplug_blocks, sink, after_writes::trust_verified_writes),
        wanted);
}

}  // namespace

int program_steps_known() {
    // A quick run's writes are known only once the radio has been read; until then the whole
    // run's operations stand for them, which they seldom exceed, so that the bar does not fill
    // with the read and fall back when the writes begin.
    if (radio_settings.quick_program) return codeplug_blocks + program_operation_count();
    return (backing_up() ? codeplug_blocks : 0) + program_operation_count();
}

int erase_steps_known() {
    return (backing_up() ? codeplug_blocks : 0) + erase_operation_count();
}

radio_outcome read_operation(const progress_sink& sink) {
    radio_outcome outcome;
    sink.start(progress_phase::checking);
    if (const std::int16_t state = check_codeplug_state(); state != check_passed) {
        state_failure(outcome, state);
        return outcome;
    }
    sink.start(progress_phase::reading);
    sink.report(0, codeplug_blocks, progress_phase::reading);
    const std::int16_t r =
        read_whole_codeplug(codeplug_image, 0, codeplug_blocks, sink, progress_phase::reading);
    if (r != link_ok) {
        link_failure(outcome, r, communication_failed);
        return outcome;
    }
    decode_codeplug();
    remember_radio_data();
    outcome.before = codeplug_image;
    outcome.after = codeplug_image;
    outcome.radio_serial = image_serial_number(codeplug_image);
    return outcome;
}

namespace {

// The checks of programming in their order: radio_data, then the radio's serial number and its
// EEPROM. False, with the failure in outcome, when the radio may not be programmed.
bool may_program(const progress_sink& sink, radio_outcome& outcome) {
    if (data_problem refused = programming_data_problem()) {
        outcome.result = operation_data_refused;
        outcome.message = refused.message;
        outcome.detail = std::move(refused.detail);
        return false;
    }
    sink.start(progress_phase::checking);
    const std::int16_t serial_check = check_serial_number_match();
    const std::int16_t eeprom_check = serial_check == check_passed ? check_eeprom() : check_passed;
    if (serial_check == check_link_failed || eeprom_check == check_link_failed) {
        state_failure(outcome, check_link_failed);
        return false;
    }
    if (serial_check == check_other_serial_number) {
        other_radio(outcome);
        return false;
    }
    if (eeprom_check != check_passed) {
        state_failure(outcome, eeprom_check);
        return false;
    }
    outcome.radio_serial = serial(sf_serial_number);
    return true;
}

}  // namespace

radio_outcome program_operation(const progress_sink& sink) {
    radio_outcome outcome;
    if (!may_program(sink, outcome)) return outcome;
    program_work(program_steps_known(), sink, outcome);
    if (outcome.done()) remember_radio_data();
    return outcome;
}

radio_outcome verify_operation(const progress_sink& sink) {
    radio_outcome outcome;
    if (!may_program(sink, outcome)) return outcome;
    codeplug_bytes now{};
    sink.start(progress_phase::reading);
    sink.report(0, codeplug_blocks, progress_phase::reading);
    if (const std::int16_t r =
            read_whole_codeplug(now, 0, codeplug_blocks, sink, progress_phase::reading);
        r != link_ok) {
        link_failure(outcome, r, communication_failed);
        return outcome;
    }
    outcome.before = now;
    codeplug_bytes wanted{};
    if (const std::int16_t r = programmed_image(now, wanted); r != link_ok) {
        link_failure(outcome, r, communication_failed);
        return outcome;
    }
    outcome.after = wanted;
    for (std::size_t a = 0; a < now.size(); ++a) {
        if (now[a] == wanted[a]) continue;
        char text[40];
        std::snprintf(text, sizeof text, "EEPROM differs at address 0x%04X",
                      static_cast<unsigned>(a));
        outcome.result = operation_differs;
        outcome.message = "Radio differs from the data";
        outcome.detail = text;
        outcome.differing_address = static_cast<int>(a);
        break;
    }
    return outcome;
}

radio_outcome serial_number_operation() {
    radio_outcome outcome;
    std::string held;
    for (int i = 0; i < serial_number_length; ++i) {
        std::uint8_t b = 0;
        if (const std::int16_t r = link_read_byte(item_address(item_radio_serial, i), b);
            r != link_ok) {
            link_failure(outcome, r, communication_failed);
            return outcome;
        }
        held += static_cast<char>(b);
    }
    outcome.radio_serial = held;
    if (held != serial(sf_serial_number).substr(0, serial_number_length)) other_radio(outcome);
    return outcome;
}

radio_outcome erase_operation(const progress_sink& sink) {
    radio_outcome outcome;
    sink.start(progress_phase::checking);
    if (const std::int16_t check = check_eeprom(); check != check_passed) {
        state_failure(outcome, check);
        return outcome;
    }
    const int whole = erase_steps_known();
    codeplug_bytes now{};
    if (backing_up() && !back_up(now, whole, sink, outcome)) return outcome;
    sink.start(progress_phase::erasing);
    whole_run(outcome, backing_up() ? codeplug_blocks : 0, whole, erase_operation_count(),
              erase_codeplug_within, sink);
    return outcome;
}

radio_outcome restore_operation(const codeplug_bytes& image, const progress_sink& sink) {
    radio_outcome outcome;
    restore_report report;
    const std::int16_t r = restore_codeplug(image, report, sink);
    outcome.radio_serial = report.radio_serial;
    outcome.backup_path = report.backup_path;
    switch (r) {
        case 0:
            outcome.before = report.before;
            image_written(outcome, report.outcome, image);
            break;
        case restore_other_radio:
            other_radio(outcome);
            break;
        case restore_backup_failed:
            outcome.backup_path.clear();
            backup_failure(outcome, report.backup_error);
            break;
        default:
            outcome.before = report.before;
            image_written(outcome, report.outcome, image);
            break;
    }
    return outcome;
}

}  // namespace trvpg
