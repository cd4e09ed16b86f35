// export: a radio or network data file as TOML text.
#include <CLI/CLI.hpp>
#include <memory>

#include "fleet/form_text.hpp"
#include "tool/commands.hpp"

namespace trvpg {

// The path alone decides the kind, and one that fits none is exit_usage; a file of a known kind
// that does not load is exit_problem. text is set only on success.
int export_file(const std::string& path, std::string& text, problem_list& problems) {
    start_tool_session();
    const data_kind kind = data_kind_of(path);
    if (kind == data_kind::none) {
        problems.push_back(
            {path, 0, "not a radio (.BMR) or network (.BMN) data file or an EEPROM image (.IMG)"});
        return exit_usage;
    }
    if (!load_radio_data(path, kind, problems)) return exit_problem;
    const char* what = kind == data_kind::radio ? "radio data" : "network data";
    // The second argument names the source, as in "trvpg radio data: A.BMR".
    text = sections_to_toml(sections_from_data(kind), std::string("trvpg ") + what + ": " + path);
    return exit_ok;
}

namespace {

std::function<int()> setup_export(CLI::App& command) {
    struct options {
        std::string file;
        std::string output;
    };
    auto o = std::make_shared<options>();
    command.add_option("FILE", o->file, "FILE.BMR, FILE.BMN or IMAGE.IMG")->required();
    // Left out, it stays empty, which write_text_output takes as standard output.
    command.add_option("-o,--output", o->output, "the text file to write (standard output)");
    return [o] {
        problem_list problems;
        std::string text;
        int status = export_file(o->file, text, problems);
        // Written only after a successful export, so a failed one leaves an existing output file
        // as it was.
        if (status == exit_ok && !write_text_output(o->output, text, problems))
            status = exit_problem;
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command export_command{
    "export", "a radio or network data file as TOML text, by the labels of the forms",
    setup_export};

}  // namespace trvpg
