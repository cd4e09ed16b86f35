// config: the settings of DURAZ.CFG (or of the file named) in force, each with the line that
// set it or "default", and every line the program could not use, so that a typing error shows
// at once instead of as a radio that does not answer.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "config/config.hpp"
#include "platform/text_escape.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// Wide enough for the longest key.
constexpr std::size_t key_column = 24;

std::string origin_text(const configuration_report& report, int setting) {
    const int line = report.origin[setting];
    return line == 0 ? "default" : report.file + ":" + std::to_string(line);
}

// One line a setting: "serial_port      COM2  (DURAZ.CFG:2)".
std::string settings_text(const configuration_report& report) {
    std::string out;
    for (int setting = 0; setting < setting_count; ++setting) {
        std::string line = configuration_keys[setting];
        line.resize(key_column, ' ');
        const std::string value = setting_in_force(setting);
        if (!value.empty()) line += value + "  ";
        out += line + "(" + origin_text(report, setting) + ")\n";
    }
    // Each drive a line maps: "drive D                 /home/tech/fleets  (DURAZ.CFG:4)".
    for (const auto& d : report.drives) {
        std::string line = std::string("drive ") + d.letter;
        line.resize(key_column, ' ');
        line += platform::shown_value(d.path) + "  (" + report.file + ":" + std::to_string(d.line) +
                ")\n";
        out += line;
    }
    return out;
}

// exit_problem when any line could not be used, exit_usage when the file named cannot be
// read.
int show_configuration(const std::string& file, bool named, std::string& out,
                       problem_list& problems) {
    start_tool_session();
    const configuration_report report = read_configuration(file.c_str());
    if (named && !report.opened) {
        problems.push_back({file, 0, "cannot be read"});
        return exit_usage;
    }
    out = settings_text(report);
    for (const unused_line& u : report.unused)
        problems.push_back({report.file, u.line, u.reason});
    return problems.empty() ? exit_ok : exit_problem;
}

std::function<int()> setup_config(CLI::App& command) {
    auto file = std::make_shared<std::string>();
    command.add_option("--config", *file, "the configuration file instead of DURAZ.CFG");
    return [file] {
        problem_list problems;
        std::string out;
        const bool named = !file->empty();
        int status =
            show_configuration(named ? *file : configuration_file_name, named, out, problems);
        if (!out.empty() && !write_text_output("", out, problems)) status = exit_usage;
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command config_command{
    "config",
    "the settings of DURAZ.CFG in force, where each came from, and every line that could not "
    "be used",
    setup_config};

}  // namespace trvpg
