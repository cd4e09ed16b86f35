// restore: a radio's EEPROM as a backup saved it, written back into the radio that DURAZ.CFG
// names (the port, or the emulated radio), after the radio's serial number was found to be the
// image's.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "records/listing.hpp"
#include "records/record_operation.hpp"
#include "records/sha256.hpp"
#include "shell/config.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

constexpr std::size_t problem_width = 200;

std::string hex_address(int address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

std::string after_restore_failed(const restore_report& report) {
    if (report.outcome.differing_address >= 0)
        return "the radio reads back unlike the image at address " +
               hex_address(report.outcome.differing_address);
    return link_problem(report.outcome.link_result, problem_width);
}

// The port the radio is on, as the bench knows it.
std::string radio_port() {
    if (!link_settings.radio_emulator.empty()) return link_settings.radio_emulator;
    if (!link_settings.serial_device.empty()) return link_settings.serial_device;
    return serial_port_number == 1 ? "COM2" : "COM1";
}

std::vector<std::uint8_t> bytes_of(const codeplug_bytes& image) {
    return {image.begin(), image.end()};
}

// The restore as the radio saw it, from the link's first answer on.
int restored(const std::string& path, const codeplug_bytes& image, std::string& out,
             problem_list& problems, operation_facts& facts) {
    restore_report report;
    const std::int16_t r = restore_codeplug(image, report);
    link_close();
    facts.serial = report.radio_serial;
    facts.bytes_written = report.outcome.written;
    facts.backup_path = report.backup_path;
    // What the radio held before is what its backup holds.
    codeplug_bytes before{};
    if (!report.backup_path.empty() && load_codeplug_file(report.backup_path, before) == 0)
        facts.image_before = bytes_of(before);
    switch (r) {
        case 0:
            facts.image_after = bytes_of(image);
            out = "restored " + path + " into the radio " + report.radio_serial + ", " +
                  std::to_string(report.outcome.written) + " bytes written\n";
            if (!report.backup_path.empty())
                out += "what the radio held is saved in " + report.backup_path + "\n";
            return exit_ok;
        case restore_other_radio:
            facts.result = "other radio";
            facts.detail = "the image is of the radio " + image_serial_number(image) +
                           ", the radio is " + report.radio_serial + "; nothing written";
            problems.push_back({path, 0, facts.detail});
            return exit_problem;
        case restore_backup_failed:
            facts.result = "backup failed";
            facts.detail = "backup failed: " + codeplug_file_problem(report.backup_error) +
                           "; nothing written";
            problems.push_back({radio_settings.backup_directory, 0, facts.detail});
            return exit_problem;
        default:
            facts.result = "failed";
            facts.detail = "restore failed: " + after_restore_failed(report);
            problems.push_back({path, 0, facts.detail});
            return exit_problem;
    }
}

// The restore's work up to the radio's answer; the record starts there.
int restore_through_link(const std::string& path, const codeplug_bytes& image, std::string& out,
                         problem_list& problems, operation_facts& facts) {
    if (const std::int16_t opened = link_open(); opened != link_ok) {
        facts.result = "no link";
        facts.detail = link_problem(opened, problem_width);
        problems.push_back({path, 0, facts.detail});
        return exit_problem;
    }
    if (const std::int16_t answer = link_connect(); answer != link_ok) {
        link_close();
        facts.result = "no answer";
        facts.detail = link_problem(answer, problem_width);
        problems.push_back({path, 0, facts.detail});
        return exit_problem;
    }
    return restored(path, image, out, problems, facts);
}

}  // namespace

int restore_image(const std::string& path, std::string& out, problem_list& problems) {
    start_tool_session();
    read_configuration();
    codeplug_bytes image{};
    if (const int err = load_codeplug_file(path, image); err != 0) {
        problems.push_back({path, 0, codeplug_file_problem(err)});
        return exit_usage;
    }
    operation_facts facts;
    facts.operation = "restore";
    facts.result = "ok";
    facts.port = radio_port();
    facts.data_files = {{path, sha256_hex(std::span<const std::uint8_t>(image))}};
    const int status = restore_through_link(path, image, out, problems, facts);
    const std::string not_recorded = record_operation(facts, records_settings);
    if (!not_recorded.empty())
        problems.push_back({printable(records_settings.location), 0, printable(not_recorded)});
    else if (!records_settings.location.empty())
        out += "recorded in " + printable(records_settings.location) + "\n";
    return status;
}

namespace {

std::function<int()> setup_restore(CLI::App& command) {
    auto image = std::make_shared<std::string>();
    command.add_option("IMAGE", *image, "the backup image (1408 bytes) to write back")->required();
    return [image] {
        problem_list problems;
        std::string out;
        int status = restore_image(*image, out, problems);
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
