// restore: a radio's EEPROM as a backup saved it, written back into the radio that DURAZ.CFG
// names (the port, or the emulated radio), after the radio's serial number was found to be the
// image's.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config/config.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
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

}  // namespace

int restore_image(const std::string& path, std::string& out, problem_list& problems) {
    start_tool_session();
    read_configuration();
    codeplug_bytes image{};
    if (const int err = load_codeplug_file(path, image); err != 0) {
        problems.push_back({path, 0, codeplug_file_problem(err)});
        return exit_usage;
    }
    const std::int16_t opened = link_open();
    if (opened != link_ok) {
        problems.push_back({path, 0, link_problem(opened, problem_width)});
        return exit_problem;
    }
    if (const std::int16_t answer = link_connect(); answer != link_ok) {
        link_close();
        problems.push_back({path, 0, link_problem(answer, problem_width)});
        return exit_problem;
    }
    restore_report report;
    const std::int16_t r = restore_codeplug(image, report);
    link_close();
    switch (r) {
        case 0:
            out = "restored " + path + " into the radio " + report.radio_serial + ", " +
                  std::to_string(report.outcome.written) + " bytes written\n";
            if (!report.backup_path.empty())
                out += "what the radio held is saved in " + report.backup_path + "\n";
            return exit_ok;
        case restore_other_radio:
            problems.push_back({path, 0,
                                "the image is of the radio " + image_serial_number(image) +
                                    ", the radio is " + report.radio_serial + "; nothing written"});
            return exit_problem;
        case restore_backup_failed:
            problems.push_back({radio_settings.backup_directory, 0,
                                "backup failed: " + codeplug_file_problem(report.backup_error) +
                                    "; nothing written"});
            return exit_problem;
        default:
            problems.push_back({path, 0, "restore failed: " + after_restore_failed(report)});
            return exit_problem;
    }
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
