// The terminal presenter and console on ncursesw. This is the only file that talks to curses.
#include "platform/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/ending_signals.hpp"
#include "platform/terminal_tables.hpp"

namespace trvpg::platform {

namespace {

// ---- Restoring the terminal on every way out ----

// Everything the signal handlers read is prepared in advance: the tty modes found at start
// and the bytes that take the terminal out of the program's modes.
volatile sig_atomic_t curses_running = 0;
volatile sig_atomic_t have_saved_modes = 0;
termios saved_modes;
int tty_fd = STDOUT_FILENO;
char reset_bytes[512];
std::size_t reset_length = 0;

void restore_tty_now() {
    if (curses_running) {
        std::size_t done = 0;
        while (done < reset_length) {
            const ssize_t n = write(tty_fd, reset_bytes + done, reset_length - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    if (have_saved_modes) tcsetattr(tty_fd, TCSANOW, &saved_modes);
}

void on_terminate(int sig) {
    restore_tty_now();
    _exit(128 + sig);
}

void on_crash(int sig) {
    restore_tty_now();
    // The handler was installed with SA_RESETHAND, so this ends the program as the crash
    // itself would have.
    raise(sig);
}

void save_tty_modes() {
    if (have_saved_modes) return;
    tty_fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
    if (tcgetattr(tty_fd, &saved_modes) == 0) have_saved_modes = 1;
}

// Normal attributes, normal cursor, keypad off, primary screen: what endwin sends. Padding
// marks ($<5> and the like) are left out; they only ask for delays.
void prepare_reset_bytes() {
    reset_length = 0;
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        const char* s = tigetstr(cap);
        if (!s || s == reinterpret_cast<char*>(-1)) continue;
        for (; *s; ++s) {
            if (s[0] == '$' && s[1] == '<' && std::strchr(s, '>')) {
                s = std::strchr(s, '>');
                continue;
            }
            if (reset_length < sizeof reset_bytes) reset_bytes[reset_length++] = *s;
        }
    }
}

// ---- Presenting video memory ----

SCREEN* screen = nullptr;
bool utf8 = false;
bool mono = false;

struct presented_screen {
    cell cells[video_rows][video_cols];
    bool valid[video_rows][video_cols];
    int lines = -1;
    int cols = -1;
    int cursor = -1;  // the visibility last set
    bool redraw_all = true;
};
presented_screen shown;

// Colour pairs are given out as attributes first appear: index [bg][fg], 0 not yet given.
short pairs[8][16];
short next_pair = 1;

short pair_for(int fg, int bg, attr_t& extra) {
    short& p = pairs[bg][fg];
    if (p == 0) {
        if (next_pair < COLOR_PAIRS && next_pair < 256) {
            init_pair(next_pair, static_cast<short>(fg), static_cast<short>(bg));
            p = next_pair++;
        } else {
            p = -1;
        }
    }
    if (p > 0) return p;
    if (bg != 0) extra |= A_REVERSE;  // out of pairs: at least keep highlighting visible
    return 0;
}

void style_of(std::uint8_t attr, attr_t& attrs, short& pair) {
    attrs = A_NORMAL;
    pair = 0;
    if (mono) {
        const mono_style m = mono_style_of(attr);
        if (m.reverse) attrs |= A_REVERSE;
        if (m.bold) attrs |= A_BOLD;
        if (m.underline) attrs |= A_UNDERLINE;
        if (m.blink) attrs |= A_BLINK;
        return;
    }
    const colour_style s = colour_style_of(attr);
    int fg = s.fg;
    if (s.bright) {
        if (COLORS >= 16) {
            fg += 8;
        } else {
            attrs |= A_BOLD;
        }
    }
    if (s.blink) attrs |= A_BLINK;
    pair = pair_for(fg, s.bg, attrs);
}

void draw_cell(int row, int col, cell c) {
    attr_t attrs;
    short pair;
    style_of(c.attr, attrs, pair);
    if (utf8) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437_unicode[c.ch]), 0};
        if (wcwidth(text[0]) != 1) text[0] = static_cast<wchar_t>(cp437_ascii(c.ch));
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        mvwadd_wch(stdscr, row, col, &cc);
        return;
    }
    const char letter = cp437_acs_letter(c.ch);
    const chtype glyph = letter
                             ? NCURSES_ACS(letter)
                             : static_cast<chtype>(static_cast<unsigned char>(cp437_ascii(c.ch)));
    mvwaddch(stdscr, row, col, glyph | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
}

// ---- A terminal too small for the screen ----

// The size the notice was drawn for; -1 while the screen itself is shown.
int notice_lines = -1;
int notice_cols = -1;

bool notice_shown() {
    return notice_lines >= 0;
}

// Takes the terminal's size now, so that a resize during long work, when no key is read, is
// seen at the next presentation.
void follow_terminal_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    if (ws.ws_row != LINES || ws.ws_col != COLS) resizeterm(ws.ws_row, ws.ws_col);
}

// Draws the notice line by line, cut to the width of the terminal, around its middle row.
void draw_size_notice() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "trvpg needs a terminal of %dx%d - this one is %dx%d: enlarge it", video_cols,
                  video_rows, COLS, LINES);
    const std::string notice = text;
    const int width = std::max(COLS, 1);
    const int lines = static_cast<int>((notice.size() + static_cast<std::size_t>(width) - 1) /
                                       static_cast<std::size_t>(width));
    const int top = std::max((LINES - lines) / 2, 0);
    const int left = lines == 1 ? (COLS - static_cast<int>(notice.size())) / 2 : 0;
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    for (int i = 0; i < lines && top + i < LINES; ++i) {
        const std::string part =
            notice.substr(static_cast<std::size_t>(i * width), static_cast<std::size_t>(width));
        mvwaddnstr(stdscr, top + i, left, part.c_str(), width);
    }
    curs_set(0);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

// With fewer rows or columns than the screen has, shows the notice in place of the screen and
// returns true. Video memory stays as it is: once the terminal is large enough again, the
// whole screen is drawn anew.
bool present_size_notice() {
    follow_terminal_size();
    if (LINES >= video_rows && COLS >= video_cols) {
        if (notice_shown()) {
            notice_lines = notice_cols = -1;
            shown.redraw_all = true;
            shown.cursor = -1;
        }
        return false;
    }
    if (LINES != notice_lines || COLS != notice_cols) {
        notice_lines = LINES;
        notice_cols = COLS;
        draw_size_notice();
    }
    return true;
}

void present_now() {
    if (!curses_running) return;
    if (present_size_notice()) return;
    if (LINES != shown.lines || COLS != shown.cols) {
        shown.lines = LINES;
        shown.cols = COLS;
        shown.redraw_all = true;
    }
    if (shown.redraw_all) {
        werase(stdscr);
        clearok(curscr, TRUE);
        std::memset(shown.valid, 0, sizeof shown.valid);
        shown.redraw_all = false;
    }
    // A terminal smaller than the screen shows what fits. Rows that a scroll of video memory
    // moved are written here again, but only into the curses window: when curses brings the
    // terminal up to date it finds whole lines that moved and scrolls them with the terminal's
    // scrolling region, sending only the lines that came in. It knows every column of the
    // terminal, so that is right on a terminal wider than the screen too.
    const int rows = std::min(LINES, video_rows);
    const int cols = std::min(COLS, video_cols);
    const video_state& v = video();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (shown.valid[r][c] && shown.cells[r][c] == v.cells[r][c]) continue;
            draw_cell(r, c, v.cells[r][c]);
            shown.cells[r][c] = v.cells[r][c];
            shown.valid[r][c] = true;
        }
    }
    int visibility = cursor_visibility(v.cursor_start, v.cursor_end);
    if (v.cursor_row >= rows || v.cursor_col >= cols) visibility = 0;
    if (visibility != shown.cursor) {
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        shown.cursor = visibility;
    }
    if (visibility) wmove(stdscr, v.cursor_row, v.cursor_col);
    leaveok(stdscr, visibility == 0);
    wnoutrefresh(stdscr);
    doupdate();
}

struct terminal_display final : display {
    int columns() override { return terminal_measure_columns(); }
    bool monochrome() override { return mono; }
    void present() override { present_now(); }
    void bell() override {
        if (curses_running) beep();
    }
};
terminal_display the_display;

// ---- Reading keys ----

// How long one wait for a key lasts when the caller waits for as long as it takes; the
// caller simply waits again.
constexpr int key_wait_slice_ms = 1000;
// How long the terminal may take to send the rest of an escape sequence.
constexpr int escape_delay_ms = 25;
// Key codes given to sequences defined here, clear of the codes curses hands out.
constexpr int first_own_key_code = KEY_MAX + 0x1000;

struct bound_key {
    int code;
    dos_key key;
};
std::vector<bound_key> bound_keys;

void bind(int code, dos_key key) {
    for (const bound_key& b : bound_keys) {
        if (b.code == code) return;  // the first binding of a sequence wins
    }
    bound_keys.push_back({code, key});
}

bool is_string(const char* s) {
    return s && s != reinterpret_cast<char*>(-1) && *s;
}

// Binds each key of the table to the curses key code of its terminfo sequence; where the
// terminfo lacks a capability, its xterm-style sequence is defined, unless that sequence
// already belongs to another key.
void bind_keys() {
    bound_keys.clear();
    int next_code = first_own_key_code;
    const auto bindings = key_bindings(is_linux_console(termname()));
    auto code_of = [&](const char* seq) {
        int code = key_defined(seq);
        if (code == 0 && define_key(seq, next_code) == OK) code = next_code++;
        return code;
    };
    for (const key_binding& b : bindings) {
        const char* s = tigetstr(b.capability);
        if (!is_string(s)) continue;
        const int code = code_of(s);
        if (code > 0) bind(code, b.key);
    }
    for (const key_binding& b : bindings) {
        if (is_string(tigetstr(b.capability)) || !b.fallback) continue;
        if (key_defined(b.fallback) != 0) continue;
        const int code = code_of(b.fallback);
        if (code > 0) bind(code, b.key);
    }
}

dos_key key_of_code(int code) {
    for (const bound_key& b : bound_keys) {
        if (b.code == code) return b.key;
    }
    return dos_extended(scan_unknown);
}

void note_resize() {
    shown.redraw_all = true;
    present_now();
}

// What is waiting right now, without waiting: a character, a keypad key or nothing.
int waiting_input() {
    wtimeout(stdscr, 0);
    wint_t wc = 0;
    const int r = wget_wch(stdscr, &wc);
    if (r == ERR) return nothing_followed;
    if (r == KEY_CODE_YES) {
        if (wc == KEY_RESIZE) {
            note_resize();
            return nothing_followed;
        }
        return keypad_key_followed;
    }
    return static_cast<int>(wc);
}

struct waiting_characters final : pending_input {
    int next() override { return waiting_input(); }
};

int ms_since(std::chrono::steady_clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t)
            .count());
}

// Sleeps in the kernel until input comes or the time is up; true when input is readable.
// When the terminal has hung up, ends the program as SIGHUP would.
bool wait_for_input(int ms) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) on_terminate(SIGHUP);
    return (p.revents & POLLIN) != 0;
}

// Input that stays readable while curses finds nothing in it is at its end: nobody can type
// any more, so the program ends as on a hang-up rather than spin.
constexpr int empty_reads_at_end = 3;

struct terminal_console final : console {
    std::uint8_t queued[2];
    int queued_count = 0;
    int queued_next = 0;
    int empty_reads = 0;

    int take() {
        const int b = queued[queued_next++];
        if (queued_next == queued_count) queued_count = queued_next = 0;
        return b;
    }

    void queue(dos_key k) {
        queued_count = queued_next = 0;
        if (k.extended) queued[queued_count++] = 0;
        queued[queued_count++] = k.code;
    }

    int read_byte(int timeout_ms) override {
        if (queued_count) return take();
        const int limit = timeout_ms < 0 ? key_wait_slice_ms : timeout_ms;
        const auto start = std::chrono::steady_clock::now();
        if (!curses_running) {
            wait_for_input(limit);
            return -1;
        }
        for (;;) {
            const int left = limit - ms_since(start);
            if (left <= 0 && timeout_ms != 0) return -1;
            wtimeout(stdscr, std::max(left, 0));
            wint_t wc = 0;
            const int r = wget_wch(stdscr, &wc);
            if (r == ERR) {
                if (timeout_ms == 0) return -1;
                const int rest = limit - ms_since(start);
                if (rest <= 0) continue;
                if (!wait_for_input(rest)) {
                    empty_reads = 0;
                } else if (++empty_reads >= empty_reads_at_end) {
                    on_terminate(SIGHUP);
                }
                continue;
            }
            empty_reads = 0;
            if (r == KEY_CODE_YES) {
                if (wc == KEY_RESIZE) {
                    note_resize();
                    continue;
                }
                queue(key_of_code(static_cast<int>(wc)));
            } else if (wc == 27) {
                waiting_characters rest;
                queue(decode_after_escape(waiting_input(), rest));
            } else {
                queue(translate_char(static_cast<char32_t>(wc)));
            }
            // Keys typed at the notice act on no screen the user can see.
            if (notice_shown()) {
                queued_count = queued_next = 0;
                continue;
            }
            return take();
        }
    }

    void discard_pending() override {
        queued_count = queued_next = 0;
        if (curses_running) flushinp();
    }
};
terminal_console the_console;

}  // namespace

int terminal_measure_columns() {
    if (!isatty(STDOUT_FILENO)) return 0;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_col < video_cols ? ws.ws_col : video_cols;
}

void install_terminal_restore_handlers() {
    save_tty_modes();

    // The handlers of the list of ending signals: an ignored one does nothing (a broken pipe
    // and a write past the file size limit are failed writes, reported where they happen),
    // an ending one restores the terminal and ends the program, and a crash restores it and
    // ends the program by the same signal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);

    struct sigaction end {};
    end.sa_handler = on_terminate;
    end.sa_mask = ending_signal_set();

    // Crash handlers run on a stack of their own, so that a stack overflow restores too.
    static char crash_stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = crash_stack;
    ss.ss_size = sizeof crash_stack;
    sigaltstack(&ss, nullptr);
    struct sigaction crash {};
    crash.sa_handler = on_crash;
    crash.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&crash.sa_mask);

    for_each_ending_signal([&](int sig, signal_handling handling) {
        switch (handling) {
            case signal_handling::ignored:
                sigaction(sig, &ignore, nullptr);
                break;
            case signal_handling::ends:
                sigaction(sig, &end, nullptr);
                break;
            case signal_handling::crash:
                sigaction(sig, &crash, nullptr);
                break;
        }
    });
}

bool terminal_start() {
    if (curses_running) return true;
    save_tty_modes();
    std::setlocale(LC_CTYPE, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) return false;
    set_escdelay(escape_delay_ms);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    mono = !has_colors();
    if (!mono) start_color();
    std::memset(pairs, 0, sizeof pairs);
    next_pair = 1;
    bind_keys();
    prepare_reset_bytes();
    shown = presented_screen{};
    notice_lines = notice_cols = -1;
    set_display(&the_display);
    set_console(&the_console);
    static const bool stop_at_exit = std::atexit(terminal_stop) == 0;
    (void)stop_at_exit;
    curses_running = 1;
    return true;
}

void terminal_stop() {
    if (!curses_running) return;
    curses_running = 0;
    set_display(nullptr);
    set_console(nullptr);
    endwin();
    delscreen(screen);
    screen = nullptr;
    if (have_saved_modes) tcsetattr(tty_fd, TCSANOW, &saved_modes);
}

}  // namespace trvpg::platform

// ---- The terminal type's capabilities, looked up before curses starts ----

// term.h defines a macro for the name of every capability, so it comes last, after every
// other use of such names in this file.
#include <term.h>

namespace trvpg::platform {

bool terminal_can_place_cursor() {
    int err = 0;
    // A type the terminfo database does not know is refused by terminal_start itself.
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return true;
    const bool addressing = is_string(tigetstr("cup"));
    del_curterm(cur_term);
    return addressing;
}

}  // namespace trvpg::platform
