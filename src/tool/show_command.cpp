// show: the listing of the Print menu, page for page as printed, on standard output.
#include <CLI/CLI.hpp>
#include <memory>

#include "data/defaults.hpp"
#include "platform/code_page.hpp"
#include "platform/printer.hpp"
#include "print/print_menu.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// The printed text with the characters of the data as the screen shows them: a line feed and
// the form feed that begins a page (at the start of a line) are the listing's own, every
// other byte below 0x20 or beyond 0x7E came from the data file and is written as its code
// page 437 character, so that no file can drive the terminal the listing is read on.
std::string screen_characters(const std::string& printed) {
    std::string out;
    std::size_t at = 0;
    while (at < printed.size()) {
        std::size_t page = at;
        do {
            page = printed.find('\f', page + 1);
        } while (page != std::string::npos && printed[page - 1] != '\n');
        const std::size_t end = page == std::string::npos ? printed.size() : page;
        const bool page_start = printed[at] == '\f' && (at == 0 || printed[at - 1] == '\n');
        if (page_start) out += '\f';
        const std::size_t from = page_start ? at + 1 : at;
        out += platform::cp437_to_utf8(std::string_view(printed).substr(from, end - from), "\n");
        at = end;
    }
    return out;
}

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
                                "give one radio data file (.BMR) or EEPROM image (.IMG), one "
                                "network data file (.BMN), or one of each"});
            return exit_usage;
        }
        slot = f;
    }
    if (!radio.empty() && !load_radio_data(radio, data_kind::radio, problems)) return exit_problem;
    // As the program lists a radio data file it has loaded: the serial-number identity is
    // the defaults', not the file's. An image holds the radio's own, as a read shows it.
    if (!radio.empty() && !is_image_path(radio)) set_default_serial_data();
    if (!network.empty() && !load_radio_data(network, data_kind::network, problems))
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
    const std::string shown = screen_characters(paper.printed);
    out = printer ? shown : without_date_lines(shown);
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
    command.add_option("FILE", o->file, "FILE.BMR or IMAGE.IMG, or NETWORK.BMN")->required();
    command.add_option("NETWORK.BMN", o->network, "the network data listed after the radio's");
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
