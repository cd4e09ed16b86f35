// show: the listing of the Print menu, page for page as printed, on standard output.
#include <CLI/CLI.hpp>
#include <memory>

#include "data/defaults.hpp"
#include "platform/printer.hpp"
#include "print/print_menu.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// The printed text without each page's form feed and the heading line that carries the date.
std::string without_date_lines(const std::string& printed) {
    std::string out;
    std::size_t at = 0;
    while (at < printed.size()) {
        if (printed[at] == '\f') {
            const std::size_t end = printed.find('\n', at);
            at = end == std::string::npos ? printed.size() : end + 1;
            continue;
        }
        const std::size_t next = printed.find('\f', at);
        const std::size_t end = next == std::string::npos ? printed.size() : next;
        out.append(printed, at, end - at);
        at = end;
    }
    return out;
}

}  // namespace

int show_files(const std::vector<std::string>& files, bool printer, std::string& out,
               problem_list& problems) {
    start_tool_session();
    std::string radio;
    std::string network;
    for (const std::string& f : files) {
        const data_kind kind = data_kind_of(f);
        std::string& slot = kind == data_kind::radio ? radio : network;
        if (kind == data_kind::none || !slot.empty()) {
            problems.push_back({f, 0,
                                "give one radio data file (.BMR), one network data file "
                                "(.BMN), or one of each"});
            return exit_usage;
        }
        slot = f;
    }
    if (!radio.empty() && !load_data_file(radio, data_kind::radio, problems)) return exit_problem;
    // As the program lists a radio data file it has loaded: the serial-number identity is
    // the defaults', not the file's.
    if (!radio.empty()) set_default_serial_data();
    if (!network.empty() && !load_data_file(network, data_kind::network, problems))
        return exit_problem;

    platform::memory_printer paper;
    platform::set_printer(&paper);
    std::int16_t ok = 1;
    if (!radio.empty()) ok = print_page_list(2, radio_listing.data());
    if (ok == 1 && !network.empty()) ok = print_page_list(1, network_listing.data());
    platform::reset_printer();
    if (ok != 1) {
        problems.push_back({files.front(), 0, "Printer Error"});
        return exit_problem;
    }
    out = printer ? paper.printed : without_date_lines(paper.printed);
    return exit_ok;
}

namespace {

std::function<int()> setup_show(CLI::App& command) {
    struct options {
        std::string file;
        std::string network;
        bool printer = false;
    };
    auto o = std::make_shared<options>();
    // Two positionals, so that the usage line shows what the command takes.
    command.add_option("FILE", o->file, "FILE.BMR, or NETWORK.BMN")->required();
    command.add_option("NETWORK.BMN", o->network, "the network data listed after FILE.BMR");
    command.add_flag("--printer", o->printer,
                     "as sent to the printer: a form feed and the heading with time and date "
                     "before each page");
    return [o] {
        problem_list problems;
        std::string out;
        std::vector<std::string> files{o->file};
        if (!o->network.empty()) files.push_back(o->network);
        const int status = show_files(files, o->printer, out, problems);
        if (status == exit_ok && !write_text_output("", out, problems)) {
            problems.push_back({"standard output", 0, "cannot be written"});
        }
        report_problems(problems);
        return problems.empty() ? status : status == exit_ok ? exit_problem : status;
    };
}

}  // namespace

extern const tool_command show_command{
    "show", "the listing of the Print menu on standard output, page for page as printed",
    setup_show};

}  // namespace trvpg
