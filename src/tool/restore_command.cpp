// restore: a radio's EEPROM as a backup saved it, written back into the radio that DURAZ.CFG
// names (the port, or the emulated radio), after the radio's serial number was found to be the
// image's.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "radio/operations.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "records/listing.hpp"
#include "records/record_operation.hpp"
#include "records/sha256.hpp"
#include "tool/commands.hpp"
#include "tool/progress_line.hpp"
#include "tool/radio_options.hpp"

namespace trvpg {

namespace {

constexpr std::size_t problem_width = 200;

// Pads to at least four hex digits: address 10 gives "0x000A", 1407 gives "0x057F".
std::string hex_address(int address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

// A negative differing_address means no mismatch was found, and the link's reason is given
// instead. Address 0 is a valid mismatch, hence >= 0.
std::string after_restore_failed(const radio_outcome& outcome) {
    if (outcome.differing_address >= 0)
        return "the radio reads back unlike the image at address " +
               hex_address(outcome.differing_address);
    return link_problem(outcome.link_result, problem_width);
}

std::vector<std::uint8_t> bytes_of(const codeplug_bytes& image) {
    return {image.begin(), image.end()};
}

// The restore as the radio saw it, from the link's first answer on.
int restored(const std::string& path, const codeplug_bytes& image, std::string& out,
             problem_list& problems, operation_facts& facts, const progress_sink& sink) {
    const radio_outcome outcome = restore_operation(image, sink);
    // Closed before the outcome is looked at, so every branch below returns with the line closed.
    link_close();
    // Filled in before the switch so that a refused or failed restore is also recorded with the
    // serial number, the bytes written and any images.
    facts.serial = outcome.radio_serial;
    facts.bytes_written = outcome.written;
    facts.backup_path = outcome.backup_path;
    if (outcome.before) facts.image_before = bytes_of(*outcome.before);
    if (outcome.after) facts.image_after = bytes_of(*outcome.after);
    switch (outcome.result) {
        // facts.result is not touched here: it keeps the "ok" that restore_image set beforehand.
        // The other branches must each replace it.
        case operation_done:
            out = "restored " + path + " into the radio " + outcome.radio_serial + ", " +
                  std::to_string(outcome.written) + " bytes written\n";
            if (!outcome.backup_path.empty())
                out += "what the radio held is saved in " + outcome.backup_path + "\n";
            return exit_ok;
        case operation_other_radio:
            facts.result = "other radio";
            facts.detail = "the image is of the radio " + image_serial_number(image) +
                           ", the radio is " + outcome.radio_serial + "; nothing written";
            problems.push_back({path, 0, facts.detail});
            return exit_problem;
        // The problem is filed under the backup directory, not the image path, because that is
        // where the failure arose.
        case operation_backup_failed:
            facts.result = "backup failed";
            facts.detail = "backup failed: " + codeplug_file_problem(outcome.backup_error) +
                           "; nothing written";
            problems.push_back({radio_settings.backup_directory, 0, facts.detail});
            return exit_problem;
        // Any other result ends here. Bytes may already have been written, so unlike the two
        // refusals above the text does not claim "nothing written".
        default:
            facts.result = "failed";
            facts.detail = "restore failed: " + after_restore_failed(outcome);
            problems.push_back({path, 0, facts.detail});
            return exit_problem;
    }
}

// The restore's work up to the radio's answer; the record starts there.
int restore_through_link(const std::string& path, const codeplug_bytes& image, std::string& out,
                         problem_list& problems, operation_facts& facts,
                         const progress_sink& sink) {
    // Nothing was opened on this path, so it returns without link_close, unlike the failed connect
    // below.
    if (const std::int16_t opened = link_open(); opened != link_ok) {
        facts.result = "no link";
        facts.detail = link_problem(opened, problem_width);
        problems.push_back({path, 0, facts.detail});
        return exit_problem;
    }
    // The open line has to be closed here, since restored, which closes it otherwise, is not
    // reached.
    if (const std::int16_t answer = link_connect(); answer != link_ok) {
        link_close();
        facts.result = "no answer";
        facts.detail = link_problem(answer, problem_width);
        problems.push_back({path, 0, facts.detail});
        return exit_problem;
    }
    return restored(path, image, out, problems, facts, sink);
}

}  // namespace

// The order matters: the session is reset, the configuration and overrides are applied, and the
// image is loaded before the line is opened. A bad configuration or image thus returns without
// touching the radio and without a record; from the link's opening on, success and failure alike
// are recorded.
int restore_image(const std::string& path, std::string& out, problem_list& problems,
                  const progress_sink& sink, const radio_choice& choice) {
    start_tool_session();
    if (const int status = apply_radio_choice(choice, problems); status != exit_ok) return status;
    codeplug_bytes image{};
    if (const int err = load_codeplug_file(path, image); err != 0) {
        problems.push_back({path, 0, codeplug_file_problem(err)});
        return exit_usage;
    }
    operation_facts facts;
    facts.operation = "restore";
    // Assumed until a later step replaces it; only a completed restore leaves it standing.
    facts.result = "ok";
    // Must follow apply_radio_choice, which sets the link settings this reads.
    facts.port = chosen_radio_port();
    facts.data_files = {{path, sha256_hex(std::span<const std::uint8_t>(image))}};
    // The status is fixed before recording, so a record that cannot be kept adds a problem but
    // leaves the restore's exit status as it was.
    const int status = restore_through_link(path, image, out, problems, facts, sink);
    const std::string not_recorded = record_operation(facts, records_settings);
    if (!not_recorded.empty())
        problems.push_back({printable(records_settings.location), 0, printable(not_recorded)});
    else if (!records_settings.location.empty())
        out += "recorded in " + printable(records_settings.location) + "\n";
    return status;
}

namespace {

std::function<int()> setup_restore(CLI::App& command) {
    // Both objects are filled by the parse after this function returns, so the returned action
    // shares ownership of them.
    auto image = std::make_shared<std::string>();
    auto choice = std::make_shared<radio_choice>();
    command.add_option("IMAGE", *image, "the backup image (1408 bytes) to write back")->required();
    // false leaves out --quick and --full, so quick_program stays as the configuration has it.
    add_radio_options(command, *choice, false);
    return [image, choice] {
        problem_list problems;
        std::string out;
        const progress_line line = terminal_progress_line(stderr, choice->quiet);
        int status = restore_image(*image, out, problems, line.sink(), *choice);
        // Finished before the result and the problems are written, so that they do not run into
        // the progress line on a terminal.
        line.finish();
        // A failed write turns even a completed restore into exit_usage, although the radio has
        // already been written.
        if (!out.empty() && !write_text_output("", out, problems)) status = exit_usage;
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command restore_command{
    "restore",
    "a backup image written back into the radio of DURAZ.CFG, if its serial number is the "
    "image's",
    setup_restore};

}  // namespace trvpg
