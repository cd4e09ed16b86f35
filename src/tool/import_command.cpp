// import: TOML text checked with the forms' rules and saved as a radio or network data file.
#include <CLI/CLI.hpp>
#include <memory>

#include "fleet/form_text.hpp"
#include "tool/commands.hpp"

namespace trvpg {

// The extension of out_path picks the data kind before the text is read, so a wrong output name
// gives exit_usage and every later failure exit_problem.
int import_file(const std::string& text_path, const std::string& out_path, problem_list& problems) {
    start_tool_session();
    const data_kind kind = data_kind_of(out_path);
    if (kind == data_kind::none) {
        problems.push_back({out_path, 0, "the output must be a .BMR or .BMN data file"});
        return exit_usage;
    }
    std::string text;
    if (!read_text_file(text_path, text, problems)) return exit_problem;
    if (!data_from_toml(text, text_path, kind, problems)) return exit_problem;
    // What check would refuse is not written either.
    const std::size_t before = problems.size();
    if (kind == data_kind::radio) check_programming_data(text_path, false, problems);
    // The caller's list may already hold entries, so growth, not emptiness, tells a refusal: 2
    // before and 3 after returns without saving.
    if (problems.size() != before) return exit_problem;
    return save_data_file(out_path, kind, problems) ? exit_ok : exit_problem;
}

namespace {

std::function<int()> setup_import(CLI::App& command) {
    struct options {
        std::string text;
        std::string output;
    };
    // CLI11 keeps references to these strings and fills them while parsing, after this function
    // has returned; the copy of the pointer in the returned function keeps them alive until then.
    auto o = std::make_shared<options>();
    command.add_option("TEXT", o->text, "the TOML text (- for standard input)")->required();
    command.add_option("-o,--output", o->output, "FILE.BMR or FILE.BMN to write")->required();
    return [o] {
        problem_list problems;
        const int status = import_file(o->text, o->output, problems);
        report_problems(problems);
        return status;
    };
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other files refer to it.
extern const tool_command import_command{
    "import", "TOML text checked like the forms and saved as a data file, or nothing written",
    setup_import};

}  // namespace trvpg
