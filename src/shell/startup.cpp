/*
 * Checks the machine, sets the Ctrl-C trap and carries the session from title screen to exit. The
 * caller runs check_environment and install_break_trap before run_session, which prepares the
 * data, draws the main screen and gives control to run_main_menu. Both ways out of the session
 * pass through the same screen restore.
 */
#include "shell/startup.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>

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

void on_break(int) {
    // This runs in signal context, so break_handler may only do what is async-signal-safe; at
    // present it just returns.
    break_handler();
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
    // Without SA_RESTART, a Ctrl-C during a blocking read could make it fail with EINTR instead of
    // carrying on.
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0;
}

void show_title_screen() {
    clear_screen();
    write_text_normal(7, 33, "KELVANOR LTD.");
    write_text_normal(17, 19, "MPT1327 TRV8400 Radio Programmer - PKX2207");
    write_text_normal(20, 15, "Version : ");
    write_text_normal(20, 24, program_version);
    write_text_normal(20, 56, program_date);
    write_text_normal(22, 27, "Press Any Key To Continue");
    write_text_normal(24, 12, "Copyright (C) KELVANOR LTD. 1992. All rights reserved.");
}

int run_session() {
    set_help_viewer(show_help);
    screen_init();
    show_title_screen();
    bool quit = false;
    // A function key arrives as 0 followed by its scan code. The second read happens only after a
    // 0, so an ordinary key is used up by one read and starts the program.
    if (read_raw_key() == 0 && read_raw_key() == scan_f10) quit = true;
    if (!quit) {
        compute_field_offsets();
        set_default_data();
        // Follows the defaults, so that an untouched session has nothing unsaved to warn about.
        remember_radio_data();
        clear_screen();
        show_message("KELVANOR RADIO SERVICE SOFTWARE", area_maker);
        show_message("TRV8400 Programmer PKX2207", area_program_title);
        draw_frame();
        show_menu(main_menu);
        run_main_menu();
    }
    clear_screen();
    screen_restore();
    show_now();
    return 0;
}

}  // namespace trvpg
