/*
 * Carries the parsed radio options into the global link and radio settings, and wraps a radio
 * operation in the opening and closing of its line and the filling of its record. The options are
 * bound first and applied after the parse; only then does the port reported for the record reflect
 * them. One operation_facts value is started with the port, then overwritten by the opening of the
 * line and by the outcome, and finally recorded. Failures are added to the caller's problem_list
 * as text, not thrown from here.
 */
#include "tool/radio_options.hpp"

#include <CLI/CLI.hpp>
#include <cctype>

#include "config/config.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "radio/settings.hpp"
#include "records/listing.hpp"
#include "records/sha256.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// The link's reasons on standard error are not cut to the screen's detail line.
constexpr std::size_t reason_width = 200;
constexpr std::size_t serial_number_length = 12;

std::string link_reason(std::int16_t code) {
    return link_problem(code, reason_width);
}

// The result of an outcome in a word or two, as the record keeps it.
const char* result_word(std::int16_t result) {
    switch (result) {
        case operation_done:
            return "ok";
        case operation_invalid_eeprom:
            return "invalid eeprom";
        case operation_not_programmed:
            return "not programmed";
        case operation_data_refused:
            return "data refused";
        case operation_other_radio:
            return "other radio";
        case operation_backup_failed:
            return "backup failed";
        case operation_differs:
            return "differs";
        // Codes without a case of their own share this word, operation_stopped among them; the
        // detail set by add_outcome tells them apart.
        default:
            return "failed";
    }
}

std::vector<std::uint8_t> bytes_of(const codeplug_bytes& image) {
    return {image.begin(), image.end()};
}

}  // namespace

// CLI11 keeps references to the fields of choice and fills them during the parse, so choice must
// outlive it and still holds its defaults when this returns.
void add_radio_options(CLI::App& command, radio_choice& choice, bool programming) {
    command.add_option("--config", choice.config, "another DURAZ.CFG than the current directory's")
        ->type_name("FILE");
    CLI::Option* port =
        command.add_option("--port", choice.port, "the radio on this serial device, for this run")
            ->type_name("DEVICE");
    CLI::Option* emulator =
        command
            .add_option("--emulator", choice.emulator,
                        "the emulated radio of this image file (1408 bytes), for this run")
            ->type_name("IMAGE");
    port->excludes(emulator);
    command
        .add_flag("--unpaced", choice.unpaced,
                  "the emulated radio of --emulator without the wire time of 9600 baud")
        ->needs(emulator);
    command.add_flag("-q,--quiet", choice.quiet, "no progress line on standard error");
    // Without programming the two flags are not registered, so quick and full stay false and
    // apply_radio_choice leaves quick_program alone.
    if (!programming) return;
    CLI::Option* quick = command.add_flag(
        "--quick", choice.quick, "write only the bytes that differ (quick_program yes), this run");
    CLI::Option* full = command.add_flag("--full", choice.full,
                                         "a whole programming run (quick_program no), this run");
    quick->excludes(full);
}

int apply_radio_choice(const radio_choice& choice, problem_list& problems) {
    if (!choice.config.empty()) {
        // read_configuration takes a missing file for one without lines; a file named on the
        // command line must be there.
        std::string text;
        if (!read_text_file(choice.config, text, problems)) return exit_usage;
        read_configuration(choice.config.c_str());
    } else {
        read_configuration();
    }
    // The overrides follow the configuration so that they win over it. The emulator has to be
    // cleared because chosen_radio_port looks at it first and would otherwise name the configured
    // image in spite of --port.
    if (!choice.port.empty()) {
        link_settings.serial_device = choice.port;
        link_settings.radio_emulator.clear();
    }
    // serial_device may keep its value, since a set emulator is preferred. emulator_fast is
    // assigned either way, so --emulator without --unpaced is paced whatever the setting held
    // before.
    if (!choice.emulator.empty()) {
        link_settings.radio_emulator = choice.emulator;
        link_settings.emulator_fast = choice.unpaced;
    }
    if (choice.quick) radio_settings.quick_program = true;
    if (choice.full) radio_settings.quick_program = false;
    return exit_ok;
}

// Checks and capitalises in one pass: "tr8400123456" gives "TR8400123456", while "TR84-0123456"
// has the right length but fails at the hyphen. serial is overwritten even on refusal, so only the
// return value tells whether it may be used.
bool take_serial_number(const std::string& given, std::string& serial, problem_list& problems) {
    serial = given;
    bool letters_and_digits = serial.size() == serial_number_length;
    for (char& c : serial) {
        // The casts keep a char above 0x7F from reaching the ctype functions as a negative value,
        // which is undefined.
        letters_and_digits = letters_and_digits && std::isalnum(static_cast<unsigned char>(c));
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (letters_and_digits) return true;
    problems.push_back({"--serial", 0,
                        "\"" + given +
                            "\" is no serial number: the radio's is 12 letters and "
                            "digits"});
    return false;
}

bool open_radio_line(const char* command, operation_facts& facts, problem_list& problems) {
    std::int16_t r = link_open();
    // The result is set ahead of the check, so a failure leaves the word of the step that failed.
    facts.result = "no link";
    if (r == link_ok) {
        r = link_connect();
        facts.result = "no answer";
        // A line that opened without an answer is closed here, so after false the caller has
        // nothing to close.
        if (r != link_ok) link_close();
    }
    if (r == link_ok) {
        facts.result = "ok";
        return true;
    }
    facts.detail = "Radio communication failed: " + link_reason(r);
    problems.push_back({command, 0, facts.detail});
    return false;
}

std::string chosen_radio_port() {
    if (!link_settings.radio_emulator.empty()) return link_settings.radio_emulator;
    if (!link_settings.serial_device.empty()) return link_settings.serial_device;
    // Port number 1 means COM2; any other value gives COM1.
    return serial_port_number == 1 ? "COM2" : "COM1";
}

operation_facts facts_of(const std::string& operation) {
    operation_facts facts;
    facts.operation = operation;
    facts.result = "ok";
    facts.port = chosen_radio_port();
    return facts;
}

// Replaces the "ok" that facts_of put in. The detail is written only on failure, and an image only
// when the outcome holds one.
void add_outcome(operation_facts& facts, const radio_outcome& outcome) {
    facts.result = result_word(outcome.result);
    if (!outcome.done()) facts.detail = outcome_problem(outcome);
    facts.serial = outcome.radio_serial;
    facts.bytes_written = outcome.written;
    facts.backup_path = outcome.backup_path;
    if (outcome.before) facts.image_before = bytes_of(*outcome.before);
    if (outcome.after) facts.image_after = bytes_of(*outcome.after);
}

// An unreadable file simply gets no entry: its problem goes into a local list that is dropped.
void add_data_file(operation_facts& facts, const std::string& path) {
    std::string bytes;
    problem_list unread;
    if (!path.empty() && read_text_file(path, bytes, unread))
        facts.data_files.push_back({path, sha256_hex(bytes)});
}

// An empty text from record_operation with an empty location means no record is kept, and nothing
// is said. The line is appended to out, so a command must assign its own text before this call.
void record_facts(const operation_facts& facts, std::string& out, problem_list& problems) {
    const std::string not_recorded = record_operation(facts, records_settings);
    if (!not_recorded.empty())
        problems.push_back({printable(records_settings.location), 0, printable(not_recorded)});
    else if (!records_settings.location.empty())
        out += "recorded in " + printable(records_settings.location) + "\n";
}

void close_radio_line(const char* command, problem_list& problems) {
    link_close();
    const std::string trace = link_trace_problem(reason_width);
    if (!trace.empty()) problems.push_back({command, 0, trace});
}

// The most specific reason wins: a backup error replaces the link's reason, which replaces the
// outcome's detail. A null message falls back to a general one.
std::string outcome_problem(const radio_outcome& outcome) {
    std::string text = outcome.message ? outcome.message : "Radio work failed";
    std::string reason = outcome.detail;
    if (outcome.link_result != link_ok) reason = link_reason(outcome.link_result);
    if (outcome.result == operation_backup_failed && outcome.backup_error != 0)
        reason =
            radio_settings.backup_directory + ": " + codeplug_file_problem(outcome.backup_error);
    if (!reason.empty()) text += ": " + reason;
    return text;
}

}  // namespace trvpg
