// restore: a radio's EEPROM as a backup saved it, written back into the radio that DURAZ.CFG
// names (the port, or the emulated radio), after the radio's serial number was found to be the
// image's.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "config/config.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/operations.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "tool/commands.hpp"
#include "tool/progress_line.hpp"
#include "tool/stop_signals.hpp"

namespace trvpg {

namespace {

constexpr std::size_t problem_width = 200;

std::string hex_address(int address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

std::string after_restore_failed(const radio_outcome& outcome) {
    std::string text;
    if (outcome.differing_address >= 0)
        text = "the radio reads back unlike the image at address " +
               hex_address(outcome.differing_address);
    else
        text =
            std::string(outcome.message) + ": " + link_problem(outcome.link_result, problem_width);
    if (!outcome.backup_path.empty())
        text += "; the radio held before this run what " + outcome.backup_path +
                " holds: trvpg-tool restore " + outcome.backup_path + " puts it back";
    return text;
}

}  // namespace

int restore_image(const std::string& path, std::string& out, problem_list& problems,
                  const progress_sink& sink) {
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
    radio_outcome outcome;
    {
        const radio_stop_signals stop;
        outcome = restore_operation(image, sink);
    }
    link_close();
    switch (outcome.result) {
        case operation_done:
            out = "restored " + path + " into the radio " + outcome.radio_serial + ", " +
                  std::to_string(outcome.written) + " bytes written\n";
            if (!outcome.backup_path.empty())
                out += "what the radio held is saved in " + outcome.backup_path + "\n";
            return exit_ok;
        case operation_other_radio:
            problems.push_back({path, 0,
                                "the image is of the radio " + image_serial_number(image) +
                                    ", the radio is " + outcome.radio_serial +
                                    "; nothing written"});
            return exit_problem;
        case operation_backup_failed:
            problems.push_back({radio_settings.backup_directory, 0,
                                "backup failed: " + codeplug_file_problem(outcome.backup_error) +
                                    "; nothing written"});
            return exit_problem;
        case operation_stopped:
            problems.push_back({path, 0, stopped_text("restore", outcome)});
            return stopped_status(outcome.stop_signal);
        default:
            problems.push_back({path, 0, "restore failed: " + after_restore_failed(outcome)});
            return exit_problem;
    }
}

namespace {

std::function<int()> setup_restore(CLI::App& command) {
    auto image = std::make_shared<std::string>();
    auto quiet = std::make_shared<bool>(false);
    command.add_option("IMAGE", *image, "the backup image (1408 bytes) to write back")->required();
    command.add_flag("-q,--quiet", *quiet, "no progress line on standard error");
    return [image, quiet] {
        problem_list problems;
        std::string out;
        const progress_line line = terminal_progress_line(stderr, *quiet);
        int status = restore_image(*image, out, problems, line.sink());
        line.finish();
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
