// records: the record of radio operations that DURAZ.CFG names, listed as plain lines, CSV or
// JSON, for one radio or all, from a date or time on.
#include <CLI/CLI.hpp>
#include <memory>

#include "config/config.hpp"
#include "records/listing.hpp"
#include "records/records.hpp"
#include "records/settings.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// Positions beyond the end count as no digit, so a text that is too short gives false and is not
// read out of range.
bool digits_at(const std::string& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

// Checks the shape, not the calendar: "2026-12-25" (10 characters) and "2026-12-25T02:29:00Z" (20)
// pass, and so does "2026-13-99".
bool valid_since(const std::string& since) {
    // The length is tested first because since[4] and since[7] are read without a bounds check of
    // their own.
    const bool date = since.size() >= 10 && digits_at(since, 0, 4) && since[4] == '-' &&
                      digits_at(since, 5, 2) && since[7] == '-' && digits_at(since, 8, 2);
    if (!date) return false;
    if (since.size() == 10) return true;
    return since.size() == 20 && since[10] == 'T' && digits_at(since, 11, 2) && since[13] == ':' &&
           digits_at(since, 14, 2) && since[16] == ':' && digits_at(since, 17, 2) &&
           since[19] == 'Z';
}

// Reads the current directory's configuration, then refuses a bad date before any store is opened.
// out is assigned only on success; each failure adds one problem.
int list_operation_records(const record_filter& filter, records_format format, std::string& out,
                           problem_list& problems) {
    read_configuration();
    const std::string& location = records_settings.location;
    if (!filter.since.empty() && !valid_since(filter.since)) {
        problems.push_back({"--since", 0,
                            "not a date (YYYY-MM-DD) or UTC time (YYYY-MM-DDTHH:MM:SSZ): " +
                                printable(filter.since)});
        return exit_usage;
    }
    if (location.empty()) {
        problems.push_back({configuration_file_name, 0, "no records are kept (no records line)"});
        return exit_problem;
    }
    std::string problem;
    const auto store = open_records(location, records_settings.busy_timeout_ms, problem);
    std::vector<operation_record> records;
    // The null test must come first, as list_records dereferences the store. Whichever call fails,
    // its reason is expected in the same problem text.
    if (!store || list_records(*store, filter, records, problem) != records_ok) {
        problems.push_back({printable(location), 0, printable(problem)});
        return exit_problem;
    }
    switch (format) {
        case records_format::text:
            out = records_as_text(records);
            break;
        case records_format::csv:
            out = records_as_csv(records);
            break;
        case records_format::json:
            out = records_as_json(records);
            break;
    }
    return exit_ok;
}

namespace {

struct records_options {
    record_filter filter;
    bool json = false;
    bool csv = false;
};

std::function<int()> setup_records(CLI::App& command) {
    // The parser writes into these options after this function has returned. The shared pointer
    // captured by the returned action keeps them alive until that action has run.
    auto options = std::make_shared<records_options>();
    command.add_option("--serial", options->filter.serial, "only the radio of this serial number");
    command.add_option("--since", options->filter.since,
                       "only records from this date (YYYY-MM-DD) or UTC time on");
    auto* json = command.add_flag("--json", options->json, "as JSON");
    command.add_flag("--csv", options->csv, "as CSV")->excludes(json);
    return [options] {
        problem_list problems;
        std::string out;
        // The parse refuses --json with --csv, so the order of the tests never decides between
        // them.
        const records_format format = options->json  ? records_format::json
                                      : options->csv ? records_format::csv
                                                     : records_format::text;
        int status = list_operation_records(options->filter, format, out, problems);
        // A failed write overrides the listing's status. Problems are reported afterwards so that
        // this one is among them.
        if (!out.empty() && !write_text_output("", out, problems)) status = exit_usage;
        report_problems(problems);
        return status;
    };
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern makes the command visible to
// other sources.
extern const tool_command records_command{
    "records",
    "the record of radio operations that DURAZ.CFG names, for one radio or all, from a date on",
    setup_records};

}  // namespace trvpg
