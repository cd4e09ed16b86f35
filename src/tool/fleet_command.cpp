// fleet: many radios programmed from one manifest: its radios' data checked, each radio on
// the line programmed with its own data and recorded, and the fleet's status from the record.
#include <time.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "fleet/fleet.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/operations.hpp"
#include "radio/settings.hpp"
#include "records/listing.hpp"
#include "records/record_operation.hpp"
#include "records/settings.hpp"
#include "tool/commands.hpp"
#include "tool/progress_line.hpp"
#include "tool/radio_options.hpp"

namespace trvpg {

namespace {

constexpr std::size_t problem_width = 200;
constexpr const char* command_name = "fleet program";

// The manifest read and every radio's data built and checked; false with the problems.
bool checked_fleet(const std::string& path, fleet_manifest& manifest,
                   std::vector<built_radio>& radios, problem_list& problems) {
    std::string text;
    if (!read_text_file(path, text, problems)) return false;
    // The radios of a manifest with a problem are still built, so that every problem is told.
    const bool read = read_manifest(text, path, manifest, problems);
    return build_fleet(manifest, tool_fleet_services(), radios, problems) && read;
}

// The manifest as the record names it, the same from any working directory.
std::string recorded_manifest(const std::string& path) {
    std::error_code err;
    const std::filesystem::path full = std::filesystem::absolute(path, err);
    return err ? path : full.lexically_normal().string();
}

// The latest record of each radio under the manifest; false with the problem when the store
// cannot be read.
bool latest_records(const std::string& manifest, std::vector<operation_record>& latest,
                    problem_list& problems) {
    std::string problem;
    const auto store =
        open_records(records_settings.location, records_settings.busy_timeout_ms, problem);
    if (store && latest_per_radio(*store, manifest, latest, problem) == records_ok) return true;
    problems.push_back({printable(records_settings.location), 0, printable(problem)});
    return false;
}

// Set between radios by an interrupt: the loop ends before it asks for the next radio.
std::atomic<bool> interrupted{false};

void on_interrupt(int) {
    interrupted = true;
}

// SIGINT and SIGTERM held for the loop: the radio being programmed is finished first.
class interrupt_guard {
  public:
    interrupt_guard() {
        interrupted = false;
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &old_int_);
        sigaction(SIGTERM, &action, &old_term_);
    }
    ~interrupt_guard() {
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGTERM, &old_term_, nullptr);
    }
    interrupt_guard(const interrupt_guard&) = delete;
    interrupt_guard& operator=(const interrupt_guard&) = delete;

  private:
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
};

// The line opened to a radio and its serial number read; link_ok with the line left open, or
// the failing link result with the line closed.
std::int16_t connect_radio(std::string& serial) {
    serial.clear();
    std::int16_t r = link_open();
    if (r == link_ok) r = link_connect();
    const int length = field_length(sf_serial_number, serial_set);
    for (int i = 0; r == link_ok && i < length; ++i) {
        std::uint8_t b = 0;
        r = link_read_byte(item_address(item_radio_serial, i), b);
        serial += static_cast<char>(b);
    }
    if (r != link_ok) link_close();
    return r;
}

// Polls for a radio whose serial number is not `gone`, sleeping between tries, for at most
// wait_seconds; false when none came or the user interrupted.
bool wait_for_radio(const std::string& gone, int wait_seconds, std::string& serial) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
    while (!interrupted) {
        if (connect_radio(serial) == link_ok) {
            if (serial != gone) return true;
            link_close();
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        const timespec pause{0, fleet_poll_interval_ms * 1000000L};
        nanosleep(&pause, nullptr);
    }
    return false;
}

struct fleet_run {
    const fleet_manifest& manifest;
    const std::vector<built_radio>& radios;
    std::vector<std::string> done;
    problem_list& problems;
    const progress_sink& sink;
};

// The radio on the open line programmed with its entry's data, verified (a quick run compares
// what it wrote already), the line closed and the work recorded. false when it failed.
bool program_entry(fleet_run& run, const built_radio& radio) {
    std::memcpy(radio_data, radio.data.data(), radio.data.size());
    const bool quick = radio_settings.quick_program;
    operation_facts facts = facts_of(quick ? "quick program" : "program");
    radio_outcome outcome = program_operation(run.sink);
    if (outcome.done() && !quick) {
        const radio_outcome verified = verify_operation(run.sink);
        outcome.after = verified.done() ? verified.after : verified.before;
        if (!verified.done()) {
            outcome.result = verified.result;
            outcome.message = verified.message;
            outcome.detail = verified.detail;
            outcome.link_result = verified.link_result;
            outcome.differing_address = verified.differing_address;
        }
    }
    close_radio_line(command_name, run.problems);
    add_outcome(facts, outcome);
    facts.serial = radio.serial;
    facts.data_files = fleet_data_files(run.manifest, radio);
    facts.manifest = recorded_manifest(run.manifest.path);
    facts.manifest_entry = radio.text;
    if (!outcome.done())
        run.problems.push_back({run.manifest.path, radio.line,
                                "the radio " + radio.serial + ": " + outcome_problem(outcome)});
    std::string recorded;
    record_facts(facts, recorded, run.problems);
    if (outcome.done()) run.done.push_back(radio.serial);
    return outcome.done();
}

// What the record already holds as programmed with the manifest's present data.
std::vector<std::string> recorded_done(const fleet_manifest& manifest,
                                       const std::vector<built_radio>& radios,
                                       problem_list& problems) {
    std::vector<std::string> done;
    if (records_settings.location.empty()) return done;
    std::vector<operation_record> latest;
    if (!latest_records(recorded_manifest(manifest.path), latest, problems)) return done;
    for (const radio_status& s : fleet_status(radios, latest)) {
        if (s.state == fleet_state::programmed) done.push_back(s.serial);
    }
    return done;
}

std::string next_words(const std::vector<built_radio>& radios, const fleet_run& run,
                       const std::string& after) {
    const built_radio* next = next_radio(radios, run.done, after);
    if (next == nullptr) return "the fleet is done";
    return "connect the radio " + next->serial + " next (line " + std::to_string(next->line) + ")";
}

}  // namespace

fleet_services tool_fleet_services() {
    return {read_text_file, [](const std::string& file, int line, problem_list& problems) {
                const std::size_t before = problems.size();
                check_programming_data(file, true, problems);
                for (std::size_t i = before; i < problems.size(); ++i)
                    problems[i].line = line;
            }};
}

int fleet_check(const std::string& path, problem_list& problems) {
    start_tool_session();
    fleet_manifest manifest;
    std::vector<built_radio> radios;
    return checked_fleet(path, manifest, radios, problems) ? exit_ok : exit_problem;
}

int fleet_program(const std::string& path, const fleet_options& options,
                  const std::function<void(const std::string&)>& tell, problem_list& problems,
                  const progress_sink& sink) {
    start_tool_session();
    if (apply_radio_choice(options.radio, problems) != exit_ok) return exit_usage;
    fleet_manifest manifest;
    std::vector<built_radio> radios;
    if (!checked_fleet(path, manifest, radios, problems)) return exit_problem;
    fleet_run run{manifest, radios, recorded_done(manifest, radios, problems), problems, sink};
    interrupt_guard guard;
    std::string serial;
    if (const std::int16_t r = connect_radio(serial); r != link_ok) {
        problems.push_back({link_device_name(), 0, link_problem(r, problem_width)});
        return exit_problem;
    }
    // The status tells of the radio work alone: a record that could not be kept is a problem
    // on standard error, not a radio that failed.
    bool radio_refused = false;
    for (;;) {
        const built_radio* radio = fleet_entry(radios, serial);
        if (radio == nullptr) {
            link_close();
            problems.push_back(
                {path, 0, "the radio " + serial + " is not in the manifest; nothing written"});
            radio_refused = true;
            if (!options.loop) return exit_problem;
        } else if (program_entry(run, *radio)) {
            tell("programmed the radio " + serial + " (line " + std::to_string(radio->line) +
                 "); " + next_words(radios, run, serial));
        } else {
            radio_refused = true;
            if (!options.loop) return exit_problem;
        }
        if (!options.loop || next_radio(radios, run.done, serial) == nullptr) break;
        const std::string last = serial;
        if (!wait_for_radio(last, options.wait_seconds, serial)) {
            if (interrupted) {
                tell("stopped; " + next_words(radios, run, last));
                return exit_problem;
            }
            problems.push_back({link_device_name(), 0,
                                "no other radio answered within " +
                                    std::to_string(options.wait_seconds) + " seconds"});
            return exit_problem;
        }
    }
    return radio_refused ? exit_problem : exit_ok;
}

int fleet_status_lines(const std::string& path, const std::string& config, std::string& out,
                       problem_list& problems) {
    start_tool_session();
    radio_choice configuration;
    configuration.config = config;
    if (apply_radio_choice(configuration, problems) != exit_ok) return exit_usage;
    if (records_settings.location.empty()) {
        problems.push_back({config.empty() ? "DURAZ.CFG" : config, 0,
                            "the fleet's status needs a record store: name it with records"});
        return exit_usage;
    }
    fleet_manifest manifest;
    std::vector<built_radio> radios;
    std::string text;
    if (!read_text_file(path, text, problems)) return exit_problem;
    // A radio whose data does not build is still shown, as far as the record knows it.
    const bool read = read_manifest(text, path, manifest, problems);
    if (!manifest.document) return exit_problem;
    const bool built = build_fleet(manifest, tool_fleet_services(), radios, problems) && read;
    std::vector<operation_record> latest;
    if (!latest_records(recorded_manifest(path), latest, problems)) return exit_problem;
    for (const radio_status& s : fleet_status(radios, latest))
        out += printable(status_line(s)) + "\n";
    return built ? exit_ok : exit_problem;
}

namespace {

std::function<int()> setup_fleet(CLI::App& command) {
    struct settings {
        std::string manifest;
        fleet_options options;
        std::string status_config;
    };
    auto s = std::make_shared<settings>();
    command.require_subcommand(1);
    CLI::App* check = command.add_subcommand(
        "check", "every radio's data built and checked, and the checks across the fleet");
    CLI::App* program = command.add_subcommand(
        "program", "the radio on the line programmed with its data from the manifest");
    CLI::App* status =
        command.add_subcommand("status", "each radio of the manifest as the record knows it");
    for (CLI::App* c : {check, program, status})
        c->add_option("FLEET", s->manifest, "the fleet manifest (FLEET.toml)")->required();
    program->add_flag("--loop", s->options.loop,
                      "after each radio, wait for the next one until the fleet is done");
    program
        ->add_option("--wait", s->options.wait_seconds,
                     "seconds --loop waits for the next radio (default 600)")
        ->check(CLI::Range(1, 86400));
    add_radio_options(*program, s->options.radio, true);
    status
        ->add_option("--config", s->status_config, "another DURAZ.CFG than the current directory's")
        ->type_name("FILE");
    return [s, check, program] {
        problem_list problems;
        int status = exit_ok;
        if (check->parsed()) {
            status = fleet_check(s->manifest, problems);
        } else if (program->parsed()) {
            const progress_line line = terminal_progress_line(stderr, s->options.radio.quiet);
            status = fleet_program(
                s->manifest, s->options,
                [&](const std::string& text) {
                    line.finish();
                    std::printf("%s\n", printable(text).c_str());
                    std::fflush(stdout);
                },
                problems, line.sink());
            line.finish();
        } else {
            std::string out;
            status = fleet_status_lines(s->manifest, s->status_config, out, problems);
            if (!out.empty() && !write_text_output("", out, problems)) status = exit_usage;
        }
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command fleet_command{
    "fleet", "fleet manifests: each radio's data checked, programmed and its status", setup_fleet};

}  // namespace trvpg
