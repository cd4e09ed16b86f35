// check: data files checked as the load dialog, the forms and programming check them.
#include <CLI/CLI.hpp>
#include <memory>

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "fleet/form_text.hpp"
#include "forms/checks.hpp"
#include "forms/form_numbers.hpp"
#include "forms/tables.hpp"
#include "platform/text_escape.hpp"
#include "radio/radio.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// The count fields of the personality's tables, which a file may set beyond its table.
struct table_count {
    int field;
    int table;
    const char* label;
};
constexpr table_count table_counts[] = {
    {pf_channel_count, table_channels, "Channel Table"},
    {pf_access_count, table_access, "Access Authorisation"},
    {pf_group_count, table_group_addresses, "Group Addresses"},
    {pf_incoming_count, table_incoming_status, "Incoming Status Text"},
    {pf_outgoing_count, table_outgoing_status, "Outgoing Status Text"},
};

// The tables whose count the file sets beyond them; their rows are left unchecked, since the
// conversion fills what does not fit with blank rows.
std::vector<int> check_counts(const std::string& file, problem_list& problems) {
    std::vector<int> refused;
    for (const table_count& c : table_counts) {
        const std::string count = radio_field(c.field, personality_set);
        const int max = table_defs[static_cast<std::size_t>(c.table)].max_rows;
        std::int64_t n = 0;
        if (digits_number(count.data(), static_cast<int>(count.size()), n) && n <= max) continue;
        problems.push_back({file, 0,
                            std::string(c.label) + ": a count of " + platform::quoted_value(count) +
                                " rows, the table holds " + std::to_string(max)});
        refused.push_back(c.table);
    }
    return refused;
}

}  // namespace

void check_programming_data(const std::string& file, bool network_given, problem_list& problems) {
    data_problem problem;
    if (network_given) {
        problem = programming_data_problem();
    } else {
        // Without network data only the radio's own required data can be judged.
        const std::int16_t result = check_required_data();
        if (result == check_no_serial_number || result == check_no_personality_kind)
            problem.message = required_data_problem(result);
    }
    if (!problem) return;
    std::string text = std::string("programming: ") + problem.message;
    if (!problem.detail.empty()) text += " (" + problem.detail + ")";
    // The detail quotes the data, which may hold any byte.
    problems.push_back({file, 0, platform::escaped_text(text)});
}

void check_loaded_network(const std::string& file, problem_list& problems) {
    sections_from_data(data_kind::network);
    check_forms(data_kind::network, file, nullptr, problems);
}

void check_loaded_radio(const std::string& file, bool network_given, problem_list& problems) {
    const std::vector<int> refused = check_counts(file, problems);
    sections_from_data(data_kind::radio);
    for (const int table : refused)
        tables[static_cast<std::size_t>(table)].rows_in_use = 0;
    check_forms(data_kind::radio, file, nullptr, problems);
    check_programming_data(file, network_given, problems);
}

int check_files(const std::vector<std::string>& files, problem_list& problems) {
    start_tool_session();
    const std::size_t before = problems.size();
    std::vector<std::string> radios;
    bool network_given = false;
    for (const std::string& f : files) {
        switch (data_kind_of(f)) {
            case data_kind::radio:
                radios.push_back(f);
                break;
            case data_kind::network:
                // The network checked on its own; the last one good stays for the radios.
                if (load_radio_data(f, data_kind::network, problems)) {
                    check_loaded_network(f, problems);
                    network_given = true;
                }
                break;
            case data_kind::none:
                problems.push_back({f, 0,
                                    "not a radio (.BMR) or network (.BMN) data file or an "
                                    "EEPROM image (.IMG)"});
                return exit_usage;
        }
    }
    for (const std::string& f : radios) {
        if (load_radio_data(f, data_kind::radio, problems))
            check_loaded_radio(f, network_given, problems);
    }
    return problems.size() == before ? exit_ok : exit_problem;
}

namespace {

std::function<int()> setup_check(CLI::App& command) {
    auto files = std::make_shared<std::vector<std::string>>();
    command
        .add_option("FILE", *files,
                    "radio (.BMR) and network (.BMN) data files, EEPROM images (.IMG)")
        ->required();
    return [files] {
        problem_list problems;
        const int status = check_files(*files, problems);
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command check_command{
    "check", "data files checked as loading, the forms and programming check them", setup_check};

}  // namespace trvpg
