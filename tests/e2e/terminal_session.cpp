/*
 * Runs a program on a pseudo-terminal and mirrors its screen in a libvterm emulator. The parent
 * holds the master side: bytes read from it go into a raw log and then into the emulator, whose
 * callbacks keep the cursor, the bell count and the screen properties. There is no reader thread,
 * so the screen advances only while a caller is inside a waiting or pumping method; all of those
 * end up in read_available. Typed keys and the emulator's own replies share one write path back to
 * the program.
 */
#include "e2e/terminal_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch.hpp"

namespace trvpg::e2e {

namespace {

using clock_type = std::chrono::steady_clock;

// Whole milliseconds, rounded down and never negative: poll takes a negative timeout as "wait for
// ever", so a deadline that has passed must give 0.
int ms_left(clock_type::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The number of bytes follows from the size of the code point, six bits to each continuation byte.
// U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example U+2500, a line-drawing character: E2 94 80.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The default is asked for first because a default colour in libvterm also carries an RGB or
// indexed type, and would otherwise be reported as -2 or as a palette number.
int palette_index(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // an RGB colour: not what the program sends
}

// The environment of the program: only what a terminal session would set.
std::vector<std::string> child_environment(const session_options& o, const std::string& home) {
    // Nothing is inherited from the shell that runs the tests, so a developer's own settings
    // cannot change what the program shows.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home, "TERM=" + o.term,
                                    "LC_ALL=" + o.locale};
    return env;
}

}  // namespace

// An empty body makes the child execute the program itself.
terminal_session::terminal_session(session_options options) : options_(std::move(options)) {
    start(nullptr);
}

terminal_session::terminal_session(session_options options, std::function<int()> body)
    : options_(std::move(options)) {
    start(std::move(body));
}

void terminal_session::start(std::function<int()> body) {
    // If this fails, pid_ and master_ stay -1 and vt_ stays null, which the destructor checks
    // before it cleans up.
    directory_ = testing::make_scratch_directory("trvpg-e2e");
    if (directory_.empty()) {
        ADD_FAILURE() << "cannot create a temporary directory: " << std::strerror(errno);
        return;
    }

    vt_ = vterm_new(options_.rows, options_.cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer, not a copy, and uses it for as long as the screen
    // lives.
    static const VTermScreenCallbacks callbacks = {
        on_damage, nullptr, on_move_cursor, on_set_prop, on_bell, nullptr, nullptr, nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm ignores a switch to the alternate screen, and alt_screen_ would stay
    // false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    // Both lists are built before the fork; the child takes pointers into them, so they must not
    // change after that.
    const std::vector<std::string> env = child_environment(options_, directory_);
    std::vector<std::string> args = {TRVPG_BINARY};
    args.insert(args.end(), options_.args.begin(), options_.args.end());

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(options_.rows);
    ws.ws_col = static_cast<unsigned short>(options_.cols);
    // Text still buffered in stdio would be copied into the child, and a flush there would write
    // it a second time.
    std::fflush(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
        ADD_FAILURE() << "forkpty: " << std::strerror(errno);
        return;
    }
    // The child leaves through _exit or execve and does not return from here, or a second copy of
    // the test runner would carry on.
    if (pid_ == 0) {
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // Comes before the redirections, whose file names are relative to this directory. Status
        // 126 marks a failed set-up, 127 a failed execve.
        if (chdir(directory_.c_str()) != 0) _exit(126);
        // An ignored signal stays ignored across execve, so the runner's setting must not reach
        // the program.
        signal(SIGPIPE, SIG_DFL);
        auto redirect = [](const std::string& file, int flags, int fd) {
            if (file.empty()) return;
            const int f = open(file.c_str(), flags, 0644);
            if (f < 0 || dup2(f, fd) < 0) _exit(126);
            close(f);
        };
        redirect(options_.stdin_file, O_RDONLY, STDIN_FILENO);
        redirect(options_.stdout_file, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        if (body) {
            // putenv stores the pointers themselves; env outlives the call to body, which ends in
            // _exit.
            clearenv();
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            _exit(body());
        }
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

terminal_session::~terminal_session() {
    // Once wait_exit has collected the status the pid may belong to another process, so it must
    // not be signalled. The child is gone before its directory is removed.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int st = 0;
        waitpid(pid_, &st, 0);
    }
    if (master_ >= 0) close(master_);
    if (vt_) vterm_free(vt_);
    if (!directory_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(directory_, ec);
    }
}

// A terminal may take fewer bytes than offered, so the rest is sent again until nothing is left.
void terminal_session::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ADD_FAILURE() << "write to the terminal: " << std::strerror(errno);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void terminal_session::send_key(const char* capability) {
    const std::string seq = terminfo_key(options_.term, capability);
    if (seq.empty()) {
        ADD_FAILURE() << options_.term << " has no key " << capability;
        return;
    }
    send(seq);
}

// Does at most one read, of up to 4096 bytes, and may return early; callers loop and keep their
// own deadline.
void terminal_session::read_available(int timeout_ms) {
    if (eof_) {
        // Sleeps for the timeout, since callers that loop until a deadline would otherwise spin.
        if (timeout_ms > 0) poll(nullptr, 0, timeout_ms);
        return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        // Taken before the emulator works on the bytes, so that its time is not counted.
        last_output_at_ = clock_type::now();
        output_.append(buffer, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
        vterm_screen_flush_damage(screen_);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // Linux reports this as the error EIO rather than as a read of 0 bytes.
        eof_ = true;  // the last holder of the terminal's other side has closed it
    }
}

void terminal_session::pump(int ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(ms);
    // Reads at least once, so even pump(0) takes in output that is already waiting.
    do {
        read_available(ms_left(deadline));
    } while (ms_left(deadline) > 0);
}

// The condition is asked before the clock is looked at, so one that already holds succeeds even
// with a timeout of 0. Settling may run past timeout_ms.
bool terminal_session::wait_until(const std::function<bool()>& condition, int timeout_ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition()) {
            // The program may be in the middle of a screen update: read on until it has
            // been quiet for a moment, and ask again.
            settle();
            if (condition()) return true;
        }
        const int left = ms_left(deadline);
        if (left == 0) return false;
        // Waits in slices of at most 50 ms, so a condition that depends on something other than
        // output is asked again too.
        read_available(std::min(left, 50));
    }
}

// Quiet means that output_ has not grown during one read_available call of up to 30 ms. A program
// that never stops writing is given up on after about two seconds.
void terminal_session::settle() {
    constexpr int quiet_ms = 30;
    const auto deadline = clock_type::now() + std::chrono::seconds(2);
    std::size_t seen = output_.size();
    do {
        read_available(quiet_ms);
        if (output_.size() == seen) return;
        seen = output_.size();
    } while (ms_left(deadline) > 0);
}

// The size of text in bytes is used as a number of cells, so text should consist of one-byte
// characters.
bool terminal_session::wait_for_text(int row, int col, std::string_view text, int timeout_ms) {
    const int length = static_cast<int>(text.size());
    return wait_until([&] { return text_at(row, col, length) == text; }, timeout_ms);
}

screen_cell terminal_session::cell(int row, int col) const {
    screen_cell out;
    VTermScreenCell c{};
    // A position outside the screen gives an empty text, which differs from the " " of a blank
    // cell.
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &c)) return out;
    if (c.chars[0] == 0) {
        out.text.assign(1, ' ');
    } else {
        // A cell holds a base character and any combining marks after it, ended by a 0 when there
        // is room.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) {
            append_utf8(out.text, c.chars[i]);
        }
    }
    out.fg = palette_index(c.fg, true);
    out.bg = palette_index(c.bg, false);
    out.reverse = c.attrs.reverse;
    out.bold = c.attrs.bold;
    return out;
}

std::string terminal_session::text_at(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c)
        out += cell(row, c).text;
    return out;
}

std::string terminal_session::row_text(int row) const {
    int rows = 0, cols = 0;
    // Asked of the emulator because resize changes the size there and not in options_.
    vterm_get_size(vt_, &rows, &cols);
    return text_at(row, 0, cols);
}

std::string terminal_session::screen_text() const {
    int rows = 0, cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    std::string out;
    for (int r = 0; r < rows; ++r)
        out += row_text(r) + "\n";
    return out;
}

void terminal_session::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    // The emulator changes first, so that what the program draws after SIGWINCH lands on a grid of
    // the new size.
    vterm_set_size(vt_, rows, cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

termios terminal_session::tty_modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
}

// The result is the raw wait status: an exit code of 3 comes back as 768, to be taken apart with
// WIFEXITED and WEXITSTATUS. It is kept because a child can be waited for only once.
std::optional<int> terminal_session::wait_exit(int timeout_ms) {
    if (status_) return status_;
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = st;
            pump(20);  // the last output
            return status_;
        }
        const int left = ms_left(deadline);
        if (left == 0) return std::nullopt;
        // Output must be drained while waiting: a program blocked on a full terminal buffer would
        // never reach its end.
        read_available(std::min(left, 20));
    }
}

int terminal_session::on_move_cursor(VTermPos pos, VTermPos, int, void* user) {
    static_cast<terminal_session*>(user)->cursor_ = pos;
    return 1;
}

int terminal_session::on_set_prop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<terminal_session*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
        self->alt_screen_ = value->boolean;
        // Stays set after the program has left the alternate screen, so it can still be checked
        // after the exit.
        if (value->boolean) self->alt_screen_ever_ = true;
    } else if (prop == VTERM_PROP_CURSORVISIBLE) {
        self->cursor_visible_ = value->boolean;
    }
    return 1;
}

int terminal_session::on_bell(void* user) {
    ++static_cast<terminal_session*>(user)->bells_;
    return 1;
}

void terminal_session::on_output(const char* bytes, size_t length, void* user) {
    // The terminal's answers to the program's queries go back to it.
    auto* self = static_cast<terminal_session*>(user);
    // Runs inside vterm_input_write, so an answer goes out while read_available is still at work.
    // Before the fork there is no terminal to write to.
    if (self->master_ >= 0) self->send(std::string_view(bytes, length));
}

double cpu_seconds(pid_t pid) {
    // The scheduler's own count, in nanoseconds, where the kernel keeps it.
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long on_cpu_ns = 0;
    if (sched >> on_cpu_ns) return static_cast<double>(on_cpu_ns) / 1e9;
    // Else user and system time in clock ticks; the fields after the command name (which
    // may hold spaces) start after the last ')'.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last one, because the name may itself contain a ')'.
    const std::size_t close = stat.rfind(')');
    // Also the way out when the process no longer exists: the file does not open and stat is
    // empty.
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Counting starts at 3, the state, as the pid and the name are cut off. Fields 14 and 15 are
    // the two times: 120 and 30 ticks at 100 per second give 1.5.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace trvpg::e2e
