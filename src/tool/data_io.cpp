// Data files named on the command line: host paths, loaded and saved through the program's
// own file operations and checks.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/tables.hpp"
#include "print/listing.hpp"
#include "print/output.hpp"
#include "tool/tool.hpp"

namespace trvpg {

void report_problems(const problem_list& problems) {
    for (const problem& p : problems)
        std::fprintf(stderr, "%s\n", problem_text(p).c_str());
}

void start_tool_session() {
    compute_field_offsets();
    set_default_data();
    reset_forms();
    reset_checks();
    reset_tables();
    reset_output();
    reset_listing();
}

bool save_data_file(const std::string& path, data_kind kind, problem_list& problems) {
    char check[2];
    if (kind == data_kind::radio) {
        compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
        put_radio_field(sf_check_character, serial_set, check);
    } else {
        compute_check_character(check_network_data, radio_data, 0, check);
        put_network_field(nf_check_character, check);
    }
    const file_status status =
        save_named_file(path.c_str(), radio_data + data_set_position(kind), data_file_length(kind));
    if (status == file_ok) return true;
    problems.push_back({path, 0, file_status_messages[static_cast<std::size_t>(status)]});
    return false;
}

}  // namespace trvpg
