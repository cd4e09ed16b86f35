// read, program, verify and erase: the radio operations of the Read/Write menu on the radio
// that DURAZ.CFG (or the command line) chooses, with the checks and messages of the program.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/defaults.hpp"
#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/operations.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "tool/commands.hpp"
#include "tool/progress_line.hpp"
#include "tool/radio_options.hpp"

namespace trvpg {

namespace {

constexpr const char* read_name = "read";
constexpr const char* program_name = "program";
constexpr const char* verify_name = "verify";
constexpr const char* erase_name = "erase";

// exit_usage, with the problem added, when path is given and is not a file of kind.
int check_kind(const std::string& path, data_kind kind, problem_list& problems) {
    if (path.empty() || data_kind_of(path) == kind) return exit_ok;
    problems.push_back({path, 0,
                        kind == data_kind::radio ? "not a radio data file (.BMR)"
                                                 : "not a network data file (.BMN)"});
    return exit_usage;
}

// radio_data as the program holds it after the network data and the radio data were loaded
// and the serial number typed into its form: the radio data's serial-number identity back at
// its defaults, as every load of radio data leaves it, and the serial number in serial field 4.
bool load_programming_data(const std::string& radio_file, const std::string& network_file,
                           const std::string& serial, problem_list& problems) {
    start_tool_session();
    if (!network_file.empty() && !load_data_file(network_file, data_kind::network, problems))
        return false;
    if (!load_data_file(radio_file, data_kind::radio, problems)) return false;
    set_default_serial_data();
    put_radio_field(sf_serial_number, serial_set, serial.c_str());
    return true;
}

// The files read and checked as check checks them, with the serial number given in place of
// the file's, then loaded afresh for the radio. exit_ok, exit_usage for files that cannot be
// read or a serial number that is none, exit_problem for data the checks refuse.
int prepare_programming(const std::string& radio_file, const std::string& network_file,
                        const std::string& given_serial, problem_list& problems) {
    std::string serial;
    if (!take_serial_number(given_serial, serial, problems)) return exit_usage;
    if (check_kind(radio_file, data_kind::radio, problems) != exit_ok ||
        check_kind(network_file, data_kind::network, problems) != exit_ok)
        return exit_usage;
    if (!load_programming_data(radio_file, network_file, serial, problems)) return exit_usage;
    const std::size_t before = problems.size();
    if (!network_file.empty()) check_loaded_network(network_file, problems);
    check_loaded_radio(radio_file, !network_file.empty(), problems);
    if (problems.size() != before) return exit_problem;
    return load_programming_data(radio_file, network_file, serial, problems) ? exit_ok : exit_usage;
}

// A refusal of the radio's, worded with the serial number asked for, and what it left in the
// radio: after, once the radio's data began to change (the work stops at the first failed
// link operation and undoes nothing), else nothing_done.
std::string refusal(const radio_outcome& outcome, bool changing, const char* nothing_done,
                    const char* after = "") {
    std::string text = outcome_problem(outcome);
    if (outcome.result == operation_other_radio) {
        text += ": the radio's serial number is ";
        if (!outcome.radio_serial.empty()) text += outcome.radio_serial + ", ";
        text += "not " + serial(sf_serial_number);
    }
    return text + (changing ? after : nothing_done);
}

// sink, which also notes in changing when a phase that changes the radio begins.
progress_sink noting_changes(const progress_sink& sink, bool& changing) {
    progress_sink noted = sink;
    noted.begin = [&sink, &changing](progress_phase phase) {
        if (phase == progress_phase::writing || phase == progress_phase::erasing) changing = true;
        sink.start(phase);
    };
    return noted;
}

void backup_note(const radio_outcome& outcome, std::string& out) {
    if (!outcome.backup_path.empty())
        out += "what the radio held is saved in " + outcome.backup_path + "\n";
}

// The radio's image and the files' as the items of the radio data that differ, radio value
// first; the first differing byte where no item shows the difference.
std::string differences(const radio_outcome& outcome) {
    const codeplug_bytes kept = codeplug_image;
    codeplug_image = *outcome.before;
    decode_codeplug();
    const std::vector<data_piece> radio = data_pieces(data_kind::radio);
    codeplug_image = *outcome.after;
    decode_codeplug();
    const std::vector<data_piece> files = data_pieces(data_kind::radio);
    codeplug_image = kept;
    std::string out = differing_pieces(radio, files);
    if (!out.empty()) return out;
    const auto a = static_cast<std::size_t>(outcome.differing_address);
    char text[80];
    std::snprintf(text, sizeof text, "EEPROM address 0x%04X: 0x%02X | 0x%02X\n",
                  static_cast<unsigned>(a), (*outcome.before)[a], (*outcome.after)[a]);
    return text;
}

// The work of a radio subcommand on the open line, recorded whatever its end once the line
// was tried: work gives the exit status and fills the facts.
template <typename work_on_line>
int recorded_work(const char* command, operation_facts& facts, std::string& out,
                  problem_list& problems, work_on_line work) {
    int status = exit_problem;
    if (open_radio_line(command, facts, problems)) status = work();
    record_facts(facts, out, problems);
    return status;
}

}  // namespace

int read_radio_into(const radio_choice& choice, const std::string& data_file,
                    const std::string& image_file, std::string& out, problem_list& problems,
                    const progress_sink& sink) {
    start_tool_session();
    if (check_kind(data_file, data_kind::radio, problems) != exit_ok) return exit_usage;
    if (const int status = apply_radio_choice(choice, problems); status != exit_ok) return status;
    operation_facts facts = facts_of(read_name);
    return recorded_work(read_name, facts, out, problems, [&] {
        const radio_outcome outcome = read_operation(sink);
        close_radio_line(read_name, problems);
        add_outcome(facts, outcome);
        if (!outcome.done()) {
            problems.push_back({read_name, 0, refusal(outcome, false, "; nothing saved")});
            return exit_problem;
        }
        out += "read the radio " + outcome.radio_serial + "\n";
        if (!image_file.empty()) {
            if (const int err = save_codeplug_file(image_file, *outcome.after); err != 0) {
                problems.push_back({image_file, 0, codeplug_file_problem(err)});
                return exit_problem;
            }
            add_data_file(facts, image_file);
            out += "its EEPROM is saved in " + image_file + "\n";
        }
        if (!data_file.empty()) {
            // The radio's own serial number in its form, as the technician types it before the
            // save: the file names the radio it came from, and the forms' checks accept it.
            put_radio_field(sf_serial_number, serial_set, outcome.radio_serial.c_str());
            if (!save_data_file(data_file, data_kind::radio, problems)) return exit_problem;
            add_data_file(facts, data_file);
            out += "its radio data is saved in " + data_file + "\n";
        }
        return exit_ok;
    });
}

namespace {

// The work of program and verify: the radio chosen, the files loaded and checked, then work on
// the open line, recorded as operation with the files.
template <typename work_on_line>
int work_with_files(const char* command, const radio_choice& choice, const std::string& radio_file,
                    const std::string& network_file, const std::string& serial_number,
                    std::string& out, problem_list& problems, work_on_line work) {
    start_tool_session();
    if (const int status = apply_radio_choice(choice, problems); status != exit_ok) return status;
    if (const int status = prepare_programming(radio_file, network_file, serial_number, problems);
        status != exit_ok)
        return status;
    const bool programming = std::strcmp(command, program_name) == 0;
    operation_facts facts = facts_of(!programming                   ? command
                                     : radio_settings.quick_program ? "quick program"
                                                                    : program_name);
    add_data_file(facts, radio_file);
    add_data_file(facts, network_file);
    return recorded_work(command, facts, out, problems, [&] { return work(facts); });
}

}  // namespace

int program_radio_from(const radio_choice& choice, const std::string& radio_file,
                       const std::string& network_file, const std::string& serial_number,
                       std::string& out, problem_list& problems, const progress_sink& sink) {
    return work_with_files(
        program_name, choice, radio_file, network_file, serial_number, out, problems,
        [&](operation_facts& facts) {
            bool changing = false;
            const radio_outcome outcome = program_operation(noting_changes(sink, changing));
            close_radio_line(program_name, problems);
            add_outcome(facts, outcome);
            if (!outcome.done()) {
                problems.push_back(
                    {program_name, 0,
                     refusal(outcome, changing, "; nothing written",
                             "; the radio may hold part of the new data: program it again")});
                backup_note(outcome, out);
                return exit_problem;
            }
            out += "programmed " + radio_file + " into the radio " + outcome.radio_serial + ", " +
                   std::to_string(outcome.written) + " writes\n";
            backup_note(outcome, out);
            return exit_ok;
        });
}

int verify_radio_against(const radio_choice& choice, const std::string& radio_file,
                         const std::string& network_file, const std::string& serial_number,
                         std::string& out, problem_list& problems, const progress_sink& sink) {
    return work_with_files(
        verify_name, choice, radio_file, network_file, serial_number, out, problems,
        [&](operation_facts& facts) {
            const radio_outcome outcome = verify_operation(sink);
            close_radio_line(verify_name, problems);
            add_outcome(facts, outcome);
            if (outcome.done()) {
                out +=
                    "the radio " + outcome.radio_serial + " holds what " + radio_file + " says\n";
                return exit_ok;
            }
            if (outcome.result != operation_differs) {
                problems.push_back({verify_name, 0, refusal(outcome, false, "")});
                return exit_problem;
            }
            out += differences(outcome);
            return exit_problem;
        });
}

int erase_radio_of(const radio_choice& choice, const std::string& serial_number, bool confirmed,
                   std::string& out, problem_list& problems, const progress_sink& sink) {
    start_tool_session();
    if (!confirmed) {
        problems.push_back({erase_name, 0,
                            "erasing clears the radio's data for good: say so with --yes "
                            "(nothing erased)"});
        return exit_usage;
    }
    std::string serial;
    if (!take_serial_number(serial_number, serial, problems)) return exit_usage;
    if (const int status = apply_radio_choice(choice, problems); status != exit_ok) return status;
    put_radio_field(sf_serial_number, serial_set, serial.c_str());
    operation_facts facts = facts_of(erase_name);
    return recorded_work(erase_name, facts, out, problems, [&] {
        bool changing = false;
        radio_outcome outcome = serial_number_operation();
        if (outcome.done()) outcome = erase_operation(noting_changes(sink, changing));
        close_radio_line(erase_name, problems);
        add_outcome(facts, outcome);
        if (!outcome.done()) {
            problems.push_back({erase_name, 0,
                                refusal(outcome, changing, "; nothing erased",
                                        "; the radio may be partly erased: erase it again")});
            backup_note(outcome, out);
            return exit_problem;
        }
        out += "erased the radio " + serial + "\n";
        backup_note(outcome, out);
        return exit_ok;
    });
}

namespace {

// What every radio subcommand does once its work is done: the progress line wiped, what was
// done on standard output, the problems on standard error.
int finish(int status, const progress_line& line, const std::string& out, problem_list& problems) {
    line.finish();
    if (!out.empty() && !write_text_output("", out, problems) && status == exit_ok)
        status = exit_problem;
    report_problems(problems);
    return status;
}

struct radio_files {
    radio_choice choice;
    std::string radio_file;
    std::string network_file;
    std::string serial;
};

// FILE.BMR [NETWORK.BMN] --serial SERIAL and the options of the radio, with programming those
// of the programming run.
void add_programming_arguments(CLI::App& command, radio_files& o, bool programming) {
    command.add_option("FILE.BMR", o.radio_file, "the radio data file")->required();
    command.add_option("NETWORK.BMN", o.network_file, "the network data file");
    command
        .add_option("--serial", o.serial,
                    "the radio's own serial number (12 letters and digits), which it must hold")
        ->type_name("SERIAL")
        ->required();
    add_radio_options(command, o.choice, programming);
}

std::function<int()> setup_read(CLI::App& command) {
    struct options {
        radio_choice choice;
        std::string data_file;
        std::string image_file;
    };
    auto o = std::make_shared<options>();
    command.add_option("-o,--output", o->data_file, "the radio data file to write")
        ->type_name("FILE.BMR");
    command.add_option("--image", o->image_file, "the file for the 1408 bytes of the EEPROM")
        ->type_name("FILE.IMG");
    add_radio_options(command, o->choice, false);
    return [o] {
        problem_list problems;
        std::string out;
        const progress_line line = terminal_progress_line(stderr, o->choice.quiet);
        const int status =
            read_radio_into(o->choice, o->data_file, o->image_file, out, problems, line.sink());
        return finish(status, line, out, problems);
    };
}

using files_work = int (*)(const radio_choice&, const std::string&, const std::string&,
                           const std::string&, std::string&, problem_list&, const progress_sink&);

// program and verify: FILE.BMR [NETWORK.BMN] --serial SERIAL, run by work.
std::function<int()> setup_with_files(CLI::App& command, bool programming, files_work work) {
    auto o = std::make_shared<radio_files>();
    add_programming_arguments(command, *o, programming);
    return [o, work] {
        problem_list problems;
        std::string out;
        const progress_line line = terminal_progress_line(stderr, o->choice.quiet);
        const int status =
            work(o->choice, o->radio_file, o->network_file, o->serial, out, problems, line.sink());
        return finish(status, line, out, problems);
    };
}

std::function<int()> setup_program(CLI::App& command) {
    return setup_with_files(command, true, program_radio_from);
}

std::function<int()> setup_verify(CLI::App& command) {
    return setup_with_files(command, false, verify_radio_against);
}

std::function<int()> setup_erase(CLI::App& command) {
    struct options {
        radio_choice choice;
        std::string serial;
        bool yes = false;
    };
    auto o = std::make_shared<options>();
    command.add_option("--serial", o->serial, "the radio's own serial number, which it must hold")
        ->type_name("SERIAL")
        ->required();
    command.add_flag("--yes", o->yes, "erase without a question: nothing erases without it");
    add_radio_options(command, o->choice, false);
    return [o] {
        problem_list problems;
        std::string out;
        const progress_line line = terminal_progress_line(stderr, o->choice.quiet);
        const int status = erase_radio_of(o->choice, o->serial, o->yes, out, problems, line.sink());
        return finish(status, line, out, problems);
    };
}

}  // namespace

extern const tool_command read_command{
    read_name, "the radio read into a radio data file and/or an EEPROM image", setup_read};
extern const tool_command program_command{
    program_name, "radio and network data programmed into the radio of the serial number given",
    setup_program};
extern const tool_command verify_command{
    verify_name,
    "the radio compared with what programming the files would leave; status 1 when it differs",
    setup_verify};
extern const tool_command erase_command{
    erase_name, "the radio of the serial number given erased (--yes required)", setup_erase};

}  // namespace trvpg
