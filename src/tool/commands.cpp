/*
 * Turns a command line into one subcommand's run and its exit status, and moves whole texts
 * between the subcommands and files or the standard streams. run_tool lets each descriptor in the
 * table add its options to the parser and keeps the function it returns; once the parse succeeds,
 * it calls the function of the subcommand that was named. The text helpers print no errors
 * themselves: what goes wrong with a named file is added to the caller's problem_list.
 */
#include "tool/commands.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/data_files.hpp"
#include "platform/dos_files.hpp"

namespace trvpg {

extern const tool_command show_command;
extern const tool_command export_command;
extern const tool_command import_command;
extern const tool_command check_command;
extern const tool_command diff_command;
extern const tool_command restore_command;
extern const tool_command read_command;
extern const tool_command program_command;
extern const tool_command verify_command;
extern const tool_command erase_command;
extern const tool_command records_command;
extern const tool_command config_command;
extern const tool_command fleet_command;

// Holds only addresses, so it can be built before the descriptors defined in other files are
// initialised.
const std::vector<const tool_command*> tool_commands{
    &show_command,    &export_command,  &import_command, &check_command, &diff_command,
    &read_command,    &program_command, &verify_command, &erase_command, &restore_command,
    &records_command, &config_command,  &fleet_command,
};

namespace {

// The first argument that is no option names the subcommand: nullptr when it names one of the
// table or there is none, else that argument.
const char* unknown_subcommand(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // Options are passed over: in "-x shwo A.BMR" the first word tested is shwo, which is
        // returned, and A.BMR is not looked at.
        if (argv[i][0] == '-') continue;
        for (const tool_command* c : tool_commands)
            if (std::strcmp(c->name, argv[i]) == 0) return nullptr;
        return argv[i];
    }
    return nullptr;
}

}  // namespace

int run_tool(int argc, const char* const* argv) {
    CLI::App app{
        "Radio and network data files of the TRV8400 as text, checked, compared and "
        "listed with the labels and rules of the program's forms.",
        "trvpg-tool"};
    app.set_version_flag("-V,--version", std::string("trvpg-tool ") + TRVPG_VERSION);
    app.require_subcommand(1);
    // Filled in step with commands: the same index in both belongs to the same subcommand.
    std::vector<std::function<int()>> runs;
    std::vector<CLI::App*> commands;
    for (const tool_command* c : tool_commands) {
        CLI::App* command = app.add_subcommand(c->name, c->description);
        commands.push_back(command);
        // setup has to run before the parse, which needs the options declared; the function it
        // returns is called only after the parse has filled them in.
        runs.push_back(c->setup(*command));
    }
    // Asked before the parser runs, so that a mistyped name is answered with the list of valid
    // ones.
    if (const char* name = unknown_subcommand(argc, argv)) {
        std::string names;
        for (const tool_command* c : tool_commands)
            names += std::string(names.empty() ? "" : ", ") + c->name;
        std::fprintf(stderr, "unknown subcommand: %s\nthe subcommands are %s; see %s --help\n",
                     name, names.c_str(), "trvpg-tool");
        return exit_usage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version; exit prints their text and gives 0. Its
        // various error codes all become exit_usage.
        const int status = app.exit(e);
        return status == 0 ? exit_ok : exit_usage;
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // require_subcommand(1) lets exactly one through, so the first match is the only one.
        if (commands[i]->parsed()) return runs[i]();
    }
    return exit_usage;
}

namespace {

bool too_large(const std::string& path, const std::string& text, problem_list& problems) {
    // The limit itself still fits: 262144 bytes pass, 262145 do not.
    if (text.size() <= text_file_limit) return false;
    problems.push_back({path, 0,
                        "more than " + std::to_string(text_file_limit / 1024) +
                            " KiB, larger than any radio or network data text"});
    return true;
}

}  // namespace

bool read_text_file(const std::string& path, std::string& text, problem_list& problems) {
    text.clear();
    char buffer[4096];
    if (path == "-") {
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            text.append(buffer, got);
            // Tested after each chunk, so the text outgrows the limit by at most one buffer before
            // reading stops.
            if (too_large(path, text, problems)) return false;
        }
        return true;
    }
    int handle = 0;
    if (platform::dos_open(path.c_str(), platform::dos_read_access, handle) != platform::dos_ok) {
        problems.push_back({path, 0, file_status_messages[file_open_error]});
        return false;
    }
    int got = 0;
    int err = platform::dos_ok;
    // A successful read of 0 bytes is the end of the file. err outlives the loop so that the end
    // can be told from a failure once the handle is closed.
    while ((err = platform::dos_read(handle, buffer, sizeof buffer, got)) == platform::dos_ok &&
           got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (too_large(path, text, problems)) {
            platform::dos_close(handle);
            return false;
        }
    }
    platform::dos_close(handle);
    if (err != platform::dos_ok) {
        problems.push_back({path, 0, file_status_messages[file_read_error]});
        return false;
    }
    return true;
}

bool write_text_output(const std::string& path, const std::string& text, problem_list& problems) {
    if (path.empty() || path == "-") {
        // The flush brings out a write error that buffering would otherwise hide until exit.
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
               std::fflush(stdout) == 0;
    }
    const file_status status =
        save_named_file(path.c_str(), text.data(), static_cast<int>(text.size()));
    if (status == file_ok) return true;
    // The status is the index of its message, so the message table must keep the order of
    // file_status.
    problems.push_back({path, 0, file_status_messages[static_cast<std::size_t>(status)]});
    return false;
}

}  // namespace trvpg
