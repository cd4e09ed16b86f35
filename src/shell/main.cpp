#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/config.hpp"
#include "platform/terminal.hpp"
#include "platform/video.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "shell/startup.hpp"

namespace {

constexpr const char* usage_text =
    "Usage: trvpg [-h | --help | -V | --version]\n"
    "\n"
    "Service and programming tool of the TRV8400 MPT1327 trunked radio. Run it without\n"
    "arguments in a terminal of at least 80x25, in the directory that holds DURAZ.CFG.\n"
    "Every screen is worked with the function keys F1-F10; F1 gives help, F10 leaves.\n";

// The screen needs a terminal that can place the cursor; a type that cannot would only show
// the screens as lines run together. False, after saying so, for such a terminal.
bool refuse_terminal_without_cursor_addressing() {
    if (trvpg::platform::terminal_can_place_cursor()) return true;
    const char* type = std::getenv("TERM");
    std::fprintf(stderr,
                 "trvpg: the terminal type \"%s\" cannot place the cursor; run trvpg in a "
                 "terminal such as xterm or the Linux console\n",
                 type && *type ? type : "unknown");
    return false;
}

constexpr const char* usage_line = "usage: trvpg [-h | --help | -V | --version]\n";

// Exit status of a command line the program does not understand.
constexpr int bad_usage_status = 2;

enum class request { run, help, version, bad };

request requested(int argc, char** argv) {
    if (argc == 1) return request::run;
    if (argc > 2) return request::bad;
    const char* arg = argv[1];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return request::help;
    if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-V") == 0) {
        return request::version;
    }
    return request::bad;
}

// The side that is not a terminal, or nullptr when both are.
const char* not_a_terminal() {
    if (!isatty(STDIN_FILENO)) return "standard input";
    if (!isatty(STDOUT_FILENO)) return "standard output";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trvpg;
    switch (requested(argc, argv)) {
        case request::help:
            std::fputs(usage_text, stdout);
            return 0;
        case request::version:
            std::printf("trvpg %s - MPT1327 TRV8400 Radio Programmer %s of %s\n", TRVPG_VERSION,
                        program_version, program_date);
            return 0;
        case request::bad:
            if (argc > 2 && requested(2, argv) != request::bad) {
                std::fprintf(stderr, "trvpg: too many arguments; %s", usage_line);
            } else {
                std::fprintf(stderr, "trvpg: unknown option '%s'; %s", argv[1], usage_line);
            }
            return bad_usage_status;
        case request::run:
            break;
    }
    if (const char* side = not_a_terminal()) {
        std::fprintf(stderr, "trvpg: must run in a terminal (%s is not one)\n", side);
        return 1;
    }
    // The width is measured before anything touches the screen, so that a refusal leaves
    // the terminal as it was.
    platform::memory_display probe;
    probe.cols = platform::terminal_measure_columns();
    platform::set_display(&probe);
    if (check_environment() == 0) return 1;
    platform::set_display(nullptr);
    if (!refuse_terminal_without_cursor_addressing()) return 1;

    platform::install_terminal_restore_handlers();
    const bool break_trap = install_break_trap();
    read_configuration();
    if (!platform::terminal_start()) {
        std::fputs("trvpg: the terminal could not be started\n", stderr);
        return 1;
    }
    if (!break_trap) show_message(" Can't set up break trap ", area_error);
    const int status = run_session();
    platform::terminal_stop();
    return status;
}
