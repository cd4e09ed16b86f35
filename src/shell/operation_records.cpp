#include "shell/operation_records.hpp"

#include <span>
#include <vector>

#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/dialogs.hpp"
#include "files/paths.hpp"
#include "link/settings.hpp"
#include "radio/settings.hpp"
#include "records/listing.hpp"
#include "records/outcome_facts.hpp"
#include "records/record_operation.hpp"
#include "records/settings.hpp"
#include "records/sha256.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

known_data_file last_radio_file;
known_data_file last_network_file;

void reset_operation_records() {
    last_radio_file = {};
    last_network_file = {};
}

namespace {

// The cells of the line beneath a message, after its indent.
constexpr std::size_t detail_width = area_cells(area_error_detail) - 1;

std::string digest(const char* bytes, int length) {
    return sha256_hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes),
                                                    static_cast<std::size_t>(length)));
}

// Where one set of radio_data came from: the file of that kind last loaded or saved, else the
// set itself as programming wrote it, under the name given.
data_file_hash data_source(const known_data_file& file, const char* name, const char* bytes,
                           int length) {
    if (!file.path.empty()) return {file.path, file.sha256};
    return {name, digest(bytes, length)};
}

// The data a programming run worked from: the radio and network data files last loaded or
// saved, or the data itself.
std::vector<data_file_hash> programmed_data() {
    return {data_source(last_radio_file, "radio data as programmed",
                        radio_data + serial_data_position(), radio_file_length()),
            data_source(last_network_file, "network data as programmed", radio_data,
                        network_file_length())};
}

// "Not recorded: " and the reason, in the line beneath the message: the whole reason when it
// fits, else its last part (the innermost cause), cut after the last word that fits.
std::string screen_problem(const std::string& problem) {
    const std::string not_recorded = "not recorded: ";
    const std::string lead = "Not recorded: ";
    std::string reason = printable(
        problem.rfind(not_recorded, 0) == 0 ? problem.substr(not_recorded.size()) : problem);
    if (lead.size() + reason.size() > detail_width) {
        if (const std::size_t cut = reason.rfind(": "); cut != std::string::npos)
            reason.erase(0, cut + 2);
    }
    const std::string text = lead + reason;
    if (text.size() <= detail_width) return text;
    const std::size_t space = text.rfind(' ', detail_width);
    return text.substr(0, space > lead.size() ? space : detail_width);
}

}  // namespace

void remember_data_file(known_data_file& file, const char* extension, const char* bytes,
                        int length) {
    // The file the dialog last loaded or saved: the line it kept in data_path, or the file
    // chosen from the listing that gave that line.
    const std::string line = data_path;
    file.path = !chosen_file.empty() && line == chosen_spec ? chosen_file : line + "." + extension;
    file.sha256 = digest(bytes, length);
}

const char* programming_operation() {
    return radio_settings.quick_program ? "quick program" : "program";
}

std::string record_radio_work(const char* operation, const radio_outcome& outcome) {
    const std::string name = operation;
    const bool programming = name == "program" || name == "quick program";
    // A read replaces the data a radio file had put into radio_data.
    if (name == "read" && outcome.done()) last_radio_file = {};
    const operation_facts facts = outcome_facts(
        operation, outcome,
        record_port(link_settings.radio_emulator, link_settings.serial_device, serial_port_number),
        programming ? programmed_data() : std::vector<data_file_hash>{});
    const std::string problem = record_operation(facts, records_settings);
    if (problem.empty()) return "";
    const std::string shown = screen_problem(problem);
    show_message(shown.c_str(), area_error_detail);
    return shown;
}

}  // namespace trvpg
