// libFuzzer target: any bytes as the help file of a topic, paged forwards and backwards and
// left with F10. Whatever the file holds, the viewer reads only its own keys, shows the text
// exactly when the file holds a line, and puts the screen back cell for cell.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "help/help.hpp"
#include "platform/console.hpp"
#include "platform/dos_files.hpp"
#include "platform/video.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"

namespace {

namespace platform = trvpg::platform;

void fail(const char* what) {
    std::fprintf(stderr, "help file fuzz: %s\n", what);
    std::abort();
}

struct fuzz_setup {
    platform::temp_disk disk;
    platform::scripted_console keys;
    platform::memory_display display;

    fuzz_setup() {
        platform::set_dos_disk(&disk);
        platform::set_console(&keys);
        platform::set_display(&display);
        keys.on_exhausted = [] { fail("the viewer read more keys than it was given"); };
        trvpg::screen_init();
    }
};

fuzz_setup& setup() {
    static fuzz_setup s;
    return s;
}

// Every cell different from its neighbours, so that a misplaced cell shows.
void fill_screen() {
    for (int row = 0; row < platform::video_rows; ++row) {
        for (int col = 0; col < platform::video_cols; ++col) {
            platform::video_set_cursor(row, col);
            const auto ch = static_cast<std::uint8_t>('!' + (row * 7 + col) % 90);
            const auto attr = static_cast<std::uint8_t>(1 + (row + col) % 0x7F);
            platform::video_write_cell({attr, ch}, 1);
        }
    }
    platform::video_set_cursor(19, 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    fuzz_setup& s = setup();
    std::FILE* f = std::fopen(s.disk.host("TRVPG011.HLP").c_str(), "wb");
    if (f == nullptr) fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write the input file");
    std::fclose(f);

    fill_screen();
    const platform::video_state before = platform::video();
    s.keys.bytes.clear();
    for (int i = 0; i < 3; ++i)
        s.keys.push_extended(0x51);  // PgDn
    for (int i = 0; i < 5; ++i)
        s.keys.push_extended(0x49);  // PgUp
    s.keys.push_extended(scan_f10);
    const std::size_t script = s.keys.bytes.size();

    help_topic = 11;
    menu_level = 2;
    if (show_help() != key_f10) fail("help not left with F10");
    if (help_active != 0) fail("help_active left set");

    const bool has_line = size > 0 && std::memchr(data, '\n', size) != nullptr;
    const bool shown = s.keys.bytes.size() != script;
    if (shown != has_line) fail(has_line ? "a file with a line was not shown" : "no line shown");
    if (shown && !s.keys.bytes.empty()) fail("keys left over after F10");
    const platform::video_state& after = platform::video();
    for (int row = 0; row < platform::video_rows; ++row) {
        for (int col = 0; col < platform::video_cols; ++col) {
            const bool message_cell = !shown && row == 2 && col >= 41;
            if (!message_cell && !(after.cells[row][col] == before.cells[row][col])) {
                fail("the screen was not put back");
            }
        }
    }
    if (after.cursor_row != before.cursor_row || after.cursor_col != before.cursor_col) {
        fail("the cursor was not put back");
    }
    return 0;
}
