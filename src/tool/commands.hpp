// The subcommands of trvpg-tool: a table of descriptors, one file each, and the work of each
// as a function that the tests call without the command line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fleet/fleet.hpp"
#include "radio/progress.hpp"
#include "records/records.hpp"
#include "tool/radio_options.hpp"
#include "tool/tool.hpp"

namespace CLI {
class App;
}

namespace trvpg {

// A subcommand: its name and one line for --help, and setup, which adds its arguments and
// options to the subcommand and returns what runs it, giving the exit status.
struct tool_command {
    const char* name;
    const char* description;
    std::function<int()> (*setup)(CLI::App& command);
};

// The subcommands in the order of --help, defined in commands.cpp. A new subcommand is a file
// of its own that defines its tool_command, and one line in that table.
extern const std::vector<const tool_command*> tool_commands;

// Parses the command line and runs the subcommand it names: exit_ok, exit_problem, or
// exit_usage for a command line that names no subcommand or does not fit it.
int run_tool(int argc, const char* const* argv);

// The most a text file may hold. A radio data text with every table full is under 10 KiB;
// the limit leaves room for comments and line ends many times over, and keeps a file that
// no data text can be from being read whole.
constexpr std::size_t text_file_limit = 256 * 1024;

// The whole text of a file named on the command line ("-" is standard input); false with the
// problem added when it cannot be read or holds more than text_file_limit bytes, which are
// not read beyond that.
bool read_text_file(const std::string& path, std::string& text, problem_list& problems);
// Writes text to a file with the safe save, or to standard output for "-" or "".
bool write_text_output(const std::string& path, const std::string& text, problem_list& problems);

// The work of the subcommands. Each starts a tool session of its own.

// The listing of the Print menu for a radio data file (and after it the network listing when
// a network data file comes too) or a network data file. Without printer, each printed page
// loses its form feed and the heading line with the date.
int show_files(const std::vector<std::string>& files, bool printer, std::string& out,
               problem_list& problems);
// The data file as TOML.
int export_file(const std::string& path, std::string& text, problem_list& problems);
// The TOML text file read, checked and saved as the data file out_path (its extension tells
// the kind); nothing is written when anything is wrong.
int import_file(const std::string& text_path, const std::string& out_path, problem_list& problems);
// Every file checked: a network data file first on its own, then each radio data file with
// the last network data file given.
int check_files(const std::vector<std::string>& files, problem_list& problems);
// The checks programming makes before it asks the radio anything: with network data given
// all of them, else those of the radio's own data (serial number, network identity kind).
void check_programming_data(const std::string& file, bool network_given, problem_list& problems);
// The checks of check over the data loaded into radio_data from file: the network data's,
// and the radio data's with programming's (all of them when network data is loaded too).
void check_loaded_network(const std::string& file, problem_list& problems);
void check_loaded_radio(const std::string& file, bool network_given, problem_list& problems);

// One comparable piece of the data by its label: an option state, a value, or a table row.
struct data_piece {
    std::string name;
    std::string text;
};
// The pieces of the set of kind in radio_data, in the forms' order.
std::vector<data_piece> data_pieces(data_kind kind);
// One line for each piece that differs, "label: first | second".
std::string differing_pieces(const std::vector<data_piece>& first,
                             const std::vector<data_piece>& second);

// The items that differ between two data files of one kind, one line each; exit_problem when
// any differs.
int diff_files(const std::string& a, const std::string& b, std::string& out,
               problem_list& problems);
// The backup image written back into the radio that DURAZ.CFG in the current directory names,
// or choice (restore_operation), its progress reported to sink; what was done in out.
// Every restore that reached the radio is recorded when DURAZ.CFG names a record store; a
// failure to record is added to problems without changing the result.
int restore_image(const std::string& path, std::string& out, problem_list& problems,
                  const progress_sink& sink = no_progress, const radio_choice& choice = {});

// The radio work of the subcommands, on the radio that choice names (DURAZ.CFG, its overrides),
// its progress reported to sink and what was done in out.

// The radio read as the Read/Write menu reads it, then saved as radio data (data_file, .BMR)
// as the program saves it after a read with the radio's serial number typed into its form,
// and/or as its EEPROM image (image_file); either may be empty. Nothing is written when the
// read fails.
int read_radio_into(const radio_choice& choice, const std::string& data_file,
                    const std::string& image_file, std::string& out, problem_list& problems,
                    const progress_sink& sink = no_progress);
// The files, checked as check checks them, programmed as the program programs them once they
// are loaded and serial_number is typed into the serial-number form.
int program_radio_from(const radio_choice& choice, const std::string& radio_file,
                       const std::string& network_file, const std::string& serial_number,
                       std::string& out, problem_list& problems,
                       const progress_sink& sink = no_progress);
// The radio compared with what programming the files would leave in it: exit_ok when it holds
// exactly that, else exit_problem with the items that differ in out, "label: radio | file".
int verify_radio_against(const radio_choice& choice, const std::string& radio_file,
                         const std::string& network_file, const std::string& serial_number,
                         std::string& out, problem_list& problems,
                         const progress_sink& sink = no_progress);
// The radio of serial_number erased as the menu erases it; exit_usage, nothing asked of the
// radio, unless confirmed.
int erase_radio_of(const radio_choice& choice, const std::string& serial_number, bool confirmed,
                   std::string& out, problem_list& problems,
                   const progress_sink& sink = no_progress);

enum class records_format { text, csv, json };
// A --since value: a date YYYY-MM-DD or a UTC time YYYY-MM-DDTHH:MM:SSZ.
bool valid_since(const std::string& since);
// The records that DURAZ.CFG in the current directory names, as the format gives them.
int list_operation_records(const record_filter& filter, records_format format, std::string& out,
                           problem_list& problems);

// What fleet/ needs of the tool to build a fleet: text files read as the tool reads them, and
// check_programming_data with the network data, its problems at the radio's line.
fleet_services tool_fleet_services();
// fleet check: the manifest read, every radio's data built from the common data and its items
// and checked as check checks a data file, and the checks across the fleet.
int fleet_check(const std::string& manifest, problem_list& problems);

struct fleet_options {
    radio_choice radio;      // which radio, as for program
    bool loop = false;       // after each radio, wait for the next one
    int wait_seconds = 600;  // how long the loop waits for it
};
// How often the loop asks the line for the next radio.
constexpr long fleet_poll_interval_ms = 250;
// fleet program: the radio on the line of DURAZ.CFG (or options.radio) found in the checked
// manifest by its serial number, backed up, programmed with its data, verified and recorded; tell
// gets one line for each radio programmed, saying which radio comes next or that the fleet is done.
// Nothing is written from a manifest with a problem, nor into a radio it does not list.
int fleet_program(const std::string& manifest, const fleet_options& options,
                  const std::function<void(const std::string&)>& tell, problem_list& problems,
                  const progress_sink& sink = no_progress);
// fleet status: one line per radio of the manifest from the record that DURAZ.CFG (or config)
// names, then the radios recorded under it that it no longer lists; exit_usage without a
// record store.
int fleet_status_lines(const std::string& manifest, const std::string& config, std::string& out,
                       problem_list& problems);

}  // namespace trvpg
