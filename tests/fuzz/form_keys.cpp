// libFuzzer target: random key scripts typed into the three forms and the nine table editors
// on the memory display. The first byte picks the form or table; each further byte is a key
// of the program's vocabulary, a raw console byte, or a pause in which the form sees idle
// turns. When the script is used up, the technician's way out (CANCEL, EXIT, DELETE, Esc and
// Y) is typed until the form or table ends. A form itself always lets him out that way, since
// CANCEL brings back a value its checks accepted; a table keeps what unchecked keys left in a
// cell, so a table that holds on is left by force.
//
// Checked whenever a key is read: every value text and table cell keeps its width, every
// table's rows in use stay within its limits, every item kind is one of the five, nothing is
// drawn outside the areas the forms own, and a running form shows exactly one pointer, on the
// line of one of its displayed items. On every F2 the cursor lies inside the form; every field
// checked is a field of the form.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/form_defs.hpp"
#include "forms/tables.hpp"
#include "platform/console.hpp"
#include "platform/video.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace {

namespace platform = trvpg::platform;
using namespace trvpg;

void fail(const char* what) {
    std::fprintf(stderr, "form keys fuzz: %s\n", what);
    std::abort();
}

// The checks themselves are no coverage to steer by.
#define TRVPG_NO_COVERAGE __attribute__((no_sanitize("coverage")))

constexpr int idle_marker = -1;

// Keys by index: characters, then extended keys as a zero byte and a scan code.
struct key_bytes {
    std::uint8_t first, second;  // second is used only after a zero first byte
};
constexpr std::array<key_bytes, 64> vocabulary = {{
    {'0', 0},  {'1', 0},  {'2', 0},  {'3', 0},  {'4', 0},  {'5', 0},  {'6', 0},  {'7', 0},
    {'8', 0},  {'9', 0},  {' ', 0},  {'.', 0},  {'Y', 0},  {'N', 0},  {'A', 0},  {'E', 0},
    {'F', 0},  {'Z', 0},  {'_', 0},  {8, 0},    {9, 0},    {13, 0},   {27, 0},   {0, 0x0F},
    {0, 0x50}, {0, 0x48}, {0, 0x4D}, {0, 0x4B}, {0, 0x47}, {0, 0x4F}, {0, 0x51}, {0, 0x49},
    {0, 0x3B}, {0, 0x3C}, {0, 0x3D}, {0, 0x3E}, {0, 0x3F}, {0, 0x40}, {0, 0x41}, {0, 0x42},
    {0, 0x43}, {0, 0x44}, {0, 0x52}, {0, 0x53}, {0, 0x73}, {0, 0x74}, {0, 0x75}, {0, 0x76},
    {0, 0x77}, {0, 0x84}, {0, 0x54}, {0, 0x55}, {0, 0x56}, {0, 0x57}, {0, 0x58}, {0, 0x59},
    {0, 0x5A}, {0, 0x5B}, {0, 0x5C}, {0, 0x5D}, {'D', 0},  {'a', 0},  {'e', 0},  {0x9C, 0},
}};
constexpr std::uint8_t first_pause = 0xF0;  // 0xF0-0xFE: 1 to 15 idle polls
constexpr std::uint8_t raw_next = 0xFF;     // the next input byte as it stands
// Input bytes from vocabulary.size() up to first_pause - 1 go to the console as they stand.

// F3 CANCEL, F10 EXIT, F9 DELETE, Esc and Y.
constexpr std::array<key_bytes, 5> way_out = {{{0, 0x3D}, {0, 0x44}, {0, 0x43}, {27, 0}, {'Y', 0}}};
constexpr int way_out_rounds = 60;
struct forced_exit {};

constexpr int target_count = 3 + table_count;
constexpr int form_numbers[] = {personality_form_number, network_form_number, serial_form_number};

struct run_state {
    const form_def* form = nullptr;  // the real definition, nullptr while a table runs alone
    check_fn real_check = nullptr;
    platform::video_state frame{};
    int rounds = 0;
};
run_state state;

// The cells the forms never write, one span of columns per row and run: the frame, the
// left header lines, the key numbers, and the body's first and last rows around the list.
struct span {
    int row, first, last;
};
struct frame_spans {
    std::array<span, 4 * platform::video_rows> spans{};
    int count = 0;
};
frame_spans make_frame_spans() {
    frame_spans f;
    for (int row = 0; row < platform::video_rows; ++row) {
        int first = -1;
        for (int col = 0; col <= platform::video_cols; ++col) {
            bool owned = col == platform::video_cols;
            for (int area : {area_title, area_header_right, area_form_list, area_key_labels}) {
                const rect& r = screen_area[static_cast<std::size_t>(area)];
                owned =
                    owned || (row >= r.top && row <= r.bottom && col >= r.left && col <= r.right);
            }
            if (!owned && first < 0) first = col;
            if (owned && first >= 0) {
                f.spans[static_cast<std::size_t>(f.count++)] = {row, first, col - 1};
                first = -1;
            }
        }
    }
    return f;
}
const frame_spans frame_cells = make_frame_spans();

TRVPG_NO_COVERAGE void check_texts() {
    for (int f = 1; f < field_def_count; ++f) {
        if (std::strlen(field_value(f)) != static_cast<std::size_t>(field_defs[f].width)) {
            fail("a value text changed its width");
        }
    }
    for (int t = 1; t <= table_count; ++t) {
        const table_def& def = table_defs[static_cast<std::size_t>(t)];
        const int rows = tables[static_cast<std::size_t>(t)].rows_in_use;
        if (rows < table_min_rows || rows > def.max_rows) fail("rows in use outside the table");
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= def.columns; ++column) {
                const auto& cell = def.cells[static_cast<std::size_t>(column - 1)];
                if (std::strlen(table_cell_value(t, row, column)) !=
                    static_cast<std::size_t>(cell.width)) {
                    fail("a table cell changed its width");
                }
            }
        }
    }
    for (int n : form_numbers) {
        const form_def& form = form_for_number(n);
        for (int i = 1; i <= form.count; ++i) {
            const std::int16_t k = form.items[i].kind;
            if (k != option_on && k != option_off && k != entry && k != entry_off &&
                k != hidden_entry) {
                fail("an item kind outside the five");
            }
        }
    }
}

// The running form shows its title, not that of a table opened from it.
TRVPG_NO_COVERAGE bool form_on_screen() {
    if (state.form == nullptr) return false;
    const char* title = state.form->title;
    for (int col = 0; title[col] != '\0'; ++col) {
        if (platform::video().cells[3][col].ch != static_cast<std::uint8_t>(title[col])) {
            return false;
        }
    }
    return true;
}

TRVPG_NO_COVERAGE void check_screen() {
    const platform::video_state& now = platform::video();
    for (int i = 0; i < frame_cells.count; ++i) {
        const span& s = frame_cells.spans[static_cast<std::size_t>(i)];
        if (std::memcmp(&now.cells[s.row][s.first], &state.frame.cells[s.row][s.first],
                        sizeof(platform::cell) * static_cast<std::size_t>(s.last - s.first + 1)) !=
            0) {
            fail("a cell outside the form's areas changed");
        }
    }
    if (!form_on_screen()) return;
    const form_def* form = state.form;
    int pointers = 0;
    int pointer_row = 0;
    for (int row = 0; row < platform::video_rows; ++row) {
        if (now.cells[row][1].ch != '-' || now.cells[row][2].ch != '>') continue;
        if (row < 6 || row > 19) fail("a pointer outside the list");
        ++pointers;
        pointer_row = row;
    }
    if (pointers != 1) fail("not exactly one pointer on a running form");
    for (int i = 1; i <= form->count; ++i) {
        const form_item& item = form->items[i];
        if (item.row == row_hidden || item.label == nullptr) continue;
        const std::size_t n = std::strlen(item.label);
        std::size_t k = 0;
        while (k < n &&
               now.cells[pointer_row][4 + k].ch == static_cast<std::uint8_t>(item.label[k]))
            ++k;
        if (k == n) return;
    }
    fail("the pointer is on no displayed item's line");
}

int check_cursor(int, const form_def& form, form_cursor& c) {
    const auto displayed = [&](int i) {
        return i >= 1 && i <= form.count && form.items[i].row != row_hidden;
    };
    if (!displayed(c.top) || !displayed(c.current) || !displayed(c.bottom)) {
        fail("the cursor names an item outside the form or never displayed");
    }
    if (c.top > c.current || c.current > c.bottom) fail("the current item is off the page");
    const form_item& item = form.items[c.current];
    if (c.field != item.first && (c.field < item.first || c.field > item.last)) {
        fail("the current field is not a field of the current item");
    }
    if (c.top_gap < 0 || c.top_gap >= 14) fail("the top gap leaves the list");
    const int row = item_screen_row(form, c, c.current);
    if (row < 6 || row > 19) fail("the current item's line is off the list");
    return 1;
}

check_result check_field(int phase, int& redraw, key_code& key, int field, char* edit_text) {
    bool found = false;
    for (int i = 1; i <= state.form->count && !found; ++i) {
        const form_item& item = state.form->items[i];
        found = item.first != 0 && field >= item.first && field <= item.last;
    }
    if (!found) fail("a check of a field outside the form");
    if (std::strlen(edit_text) != static_cast<std::size_t>(field_defs[field].width)) {
        fail("the edit text is not as wide as its field");
    }
    return state.real_check ? state.real_check(phase, redraw, key, field, edit_text)
                            : check_result{};
}

struct fuzz_console : platform::console {
    std::deque<int> script;

    void push_key(key_bytes k) {
        script.push_back(k.first);
        if (k.first == 0) script.push_back(k.second);
    }

    int read_byte(int timeout_ms) override {
        // The first byte of every key is polled for while a form runs; a scan code that
        // follows its zero byte is waited for, with nothing drawn in between.
        if (timeout_ms >= 0) {
            check_texts();
            check_screen();
        }
        for (;;) {
            if (script.empty()) {
                if (++state.rounds > way_out_rounds) {
                    if (form_on_screen()) fail("the form could not be left");
                    throw forced_exit{};
                }
                for (key_bytes k : way_out)
                    push_key(k);
            }
            const int b = script.front();
            script.pop_front();
            if (b != idle_marker) return b;
            if (timeout_ms >= 0) return -1;
        }
    }
};

fuzz_console& console() {
    static fuzz_console c;
    static const bool ready = [] {
        platform::set_console(&c);
        platform::set_display(&platform::default_memory_display());
        set_help_viewer(nullptr);
        return true;
    }();
    (void)ready;
    return c;
}

void put(char* value, const char* text) {
    const std::size_t width = std::strlen(value);
    const std::size_t n = std::min(std::strlen(text), width);
    std::memcpy(value, text, n);
    std::memset(value + n, ' ', width - n);
}

// Values every check accepts: numbers at their rule's minimum, one valid row in each table.
void fill_valid_data() {
    for (int f = 1; f < field_def_count; ++f) {
        const field_def& def = field_defs[f];
        std::string text(static_cast<std::size_t>(def.width), '0');
        if (def.kind == input_table_button) continue;
        if (def.kind == input_number || def.kind == input_offset) {
            const std::string digits =
                std::to_string(numeric_rules[static_cast<std::size_t>(def.rule)].minimum);
            text.replace(text.size() - digits.size(), digits.size(), digits);
        } else if (def.kind == input_decimal) {
            text = "01.0";
        } else if (def.kind == input_a_to_d) {
            text = "A";
        } else if (def.kind == input_language) {
            text = " E";
        } else if (def.kind == input_one_or_five) {
            text = "1";
        }
        put(field_value(f), text.c_str());
    }
    const char* rows[table_count + 1][3] = {
        {},
        {"000", "A", ""},
        {"000", "0001", ""},
        {"0001", "N", "Y"},
        {"01", "STATUS ONE", ""},
        {"01", "STATUS ONE", ""},
        {"0002", "0002", ""},
        {"0002", "0002", ""},
        {"0002", "0002", ""},
        {"0002", "0002", ""},
    };
    for (int t = 1; t <= table_count; ++t) {
        for (int column = 1; column <= table_defs[static_cast<std::size_t>(t)].columns; ++column)
            put(table_cell_value(t, 1, column), rows[t][column - 1]);
    }
}

void draw_program_screen() {
    platform::video_reset();
    screen_init();
    show_message("KELVANOR RADIO SERVICE SOFTWARE", area_maker);
    show_message("TRV8400 Programmer PKX2207", area_program_title);
    write_text_normal(2, 0, "Model : TRV8400");
    draw_frame();
    state.frame = platform::video();
}

key_code run_target(int target) {
    key_code k = key_none;
    if (target < 3) {
        const form_def& real = form_for_number(form_numbers[target]);
        form_def watched = real;
        watched.check_callback = check_field;
        watched.select_callback = check_cursor;
        state.form = &real;
        state.real_check = real.check_callback;
        k = run_form(watched);
        if (key_poll_mode != 0) fail("key_poll_mode left on");
    } else {
        state.form = nullptr;
        key_poll_mode = 1;  // as inside a running form
        k = open_table(target - 3 + 1);
        key_poll_mode = 0;
    }
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz_console& keys = console();
    keys.script.clear();
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < vocabulary.size()) {
            keys.push_key(vocabulary[b]);
        } else if (b == raw_next) {
            if (++i < size) keys.script.push_back(data[i]);
        } else if (b >= first_pause) {
            keys.script.insert(keys.script.end(), b - first_pause + 1, idle_marker);
        } else {
            keys.script.push_back(b);
        }
    }

    reset_forms();
    reset_checks();
    reset_tables();
    fill_valid_data();
    draw_program_screen();
    menu_level = 2;
    key_poll_mode = 0;
    case_preserve = 0;
    state.rounds = 0;

    const int target = data[0] % target_count;
    key_code k = key_none;
    try {
        k = run_target(target);
    } catch (const forced_exit&) {
        k = key_f10;
    }
    if (k != key_f10 && k != key_esc) fail("ended with a key other than F10 or Esc");
    if (case_preserve != 0 && state.rounds <= way_out_rounds) fail("case_preserve left on");
    check_texts();
    return 0;
}
