#include "shell/startup.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config.hpp"
#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "help/help.hpp"
#include "platform/dos.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "shell/main_menu.hpp"

namespace trvpg {

namespace {

constexpr int required_columns = 80;
// Cells of the second line of a refusal: area_error_detail after its indent.
constexpr std::size_t detail_width = area_cells(area_error_detail) - 1;

// Where the texts of the title screen stand.
struct screen_place {
    int row;
    int column;
};
constexpr screen_place title_maker{7, 33};
constexpr screen_place title_program{17, 19};
constexpr screen_place title_version_label{20, 15};
constexpr screen_place title_version{20, 24};
constexpr screen_place title_date{20, 56};
constexpr screen_place title_continue{22, 27};
constexpr screen_place title_copyright{24, 12};

void write_at(screen_place place, const char* text) {
    write_text_normal(place.row, place.column, text);
}

void on_break(int) {
    break_handler();
}

// The first drive line of DURAZ.CFG that mapped nothing, over the main menu until the first
// key: the drive, and why with the path's end.
void show_drive_problems() {
    if (drive_problems.empty()) return;
    const drive_problem& p = drive_problems.front();
    const std::string drive = p.letter == '?' ? std::string("?") : std::string(1, p.letter);
    show_message(("DURAZ.CFG: drive " + drive + " not mapped").c_str(), area_error);
    std::string detail = p.reason;
    if (!p.path.empty()) {
        std::string path = p.path;
        const std::size_t room = detail_width - std::min(detail_width, detail.size() + 2);
        if (path.size() > room) path = room > 2 ? ".." + path.substr(path.size() - (room - 2)) : "";
        if (!path.empty()) detail += ": " + path;
    }
    show_message(detail.c_str(), area_error_detail);
}

}  // namespace

int check_environment() {
    if (screen_columns() != required_columns) {
        std::fputs("\nProgrammer aborted - Incorrect screen width \n\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    const platform::dos_version_number v = platform::dos_version();
    if (v.major < 3 && v.minor < 1) {
        std::fputs("\nProgrammer aborted - Incorrect Version of DOS.\n\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    return 1;
}

int break_handler() {
    return 0;
}

bool install_break_trap() {
    struct sigaction action {};
    action.sa_handler = on_break;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0;
}

void show_title_screen() {
    clear_screen();
    write_at(title_maker, "KELVANOR LTD.");
    write_at(title_program, "MPT1327 TRV8400 Radio Programmer - PKX2207");
    write_at(title_version_label, "Version : ");
    write_at(title_version, program_version);
    write_at(title_date, program_date);
    write_at(title_continue, "Press Any Key To Continue");
    write_at(title_copyright, "Copyright (C) KELVANOR LTD. 1992. All rights reserved.");
}

int run_session() {
    set_help_viewer(show_help);
    screen_init();
    show_title_screen();
    bool quit = false;
    if (read_raw_key() == 0 && read_raw_key() == scan_f10) quit = true;
    if (!quit) {
        compute_field_offsets();
        set_default_data();
        remember_radio_data();
        clear_screen();
        show_message("KELVANOR RADIO SERVICE SOFTWARE", area_maker);
        show_message("TRV8400 Programmer PKX2207", area_program_title);
        draw_frame();
        show_menu(main_menu);
        show_drive_problems();
        run_main_menu();
    }
    clear_screen();
    screen_restore();
    show_now();
    return 0;
}

}  // namespace trvpg
