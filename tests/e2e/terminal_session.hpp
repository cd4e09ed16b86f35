// A program on a pseudo-terminal, its screen read through libvterm: what a user at a
// terminal of a given type and size sees, and what the terminal sends for their keys.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trvpg::e2e {

struct session_options {
    int rows = 25;
    int cols = 80;
    std::string term = "xterm";
    std::string locale = "C.UTF-8";
    std::vector<std::string> args;  // after the program's name
    // When set, standard input is read from / standard output written to this file (relative
    // to the working directory) instead of the terminal; standard error stays on it.
    std::string stdin_file;
    std::string stdout_file;
};

struct screen_cell {
    std::string text;  // the character as UTF-8; a blank cell is " "
    int fg = -1;       // palette index, -1 for the terminal's default
    int bg = -1;
    bool reverse = false;
    bool bold = false;
};

// The sequence a terminal of type term sends for the key named by the terminfo capability,
// or "" when its description has none.
std::string terminfo_key(const std::string& term, const char* capability);

class terminal_session {
  public:
    // Starts the program (TRVPG_BINARY) in a new temporary working directory.
    explicit terminal_session(session_options options = {});
    // Runs body in the child process on the terminal instead; its result is the exit status.
    terminal_session(session_options options, std::function<int()> body);
    ~terminal_session();
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    const session_options& options() const { return options_; }
    pid_t pid() const { return pid_; }
    const std::string& directory() const { return directory_; }

    // What the user types: raw bytes, or the key a terminfo capability names, sent as this
    // session's terminal type sends it (the test fails when the type has no such key).
    void send(std::string_view bytes);
    void send_key(const char* capability);

    // Feeds what the program writes into the screen for ms milliseconds.
    void pump(int ms);
    // Pumps until the condition holds or timeout_ms have passed; false on time-out.
    bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);
    bool wait_for_text(int row, int col, std::string_view text, int timeout_ms = 5000);
    // Pumps until the program has written nothing for a moment.
    void settle();

    std::string row_text(int row) const;
    std::string text_at(int row, int col, int length) const;
    std::string screen_text() const;  // every row, one per line, for failure messages
    screen_cell cell(int row, int col) const;
    VTermPos cursor() const { return cursor_; }
    int bells() const { return bells_; }
    bool alt_screen() const { return alt_screen_; }
    bool alt_screen_ever() const { return alt_screen_ever_; }
    bool cursor_visible() const { return cursor_visible_; }
    // Every byte the program has written so far.
    const std::string& output() const { return output_; }
    // When the last of those bytes was read: each read is timed as it returns, so that a time
    // from a key to the answer's last byte does not depend on how long the caller pumps.
    std::chrono::steady_clock::time_point last_output_at() const { return last_output_at_; }

    // Resizes the terminal as a window would (the program gets SIGWINCH).
    void resize(int rows, int cols);
    // The tty modes of the terminal now.
    termios tty_modes() const;

    // Pumps until the program has ended; its wait status, or nothing on time-out.
    std::optional<int> wait_exit(int timeout_ms = 5000);

  private:
    void start(std::function<int()> body);
    void read_available(int timeout_ms);

    static int on_damage(VTermRect, void*) { return 1; }
    static int on_move_cursor(VTermPos pos, VTermPos, int, void* user);
    static int on_set_prop(VTermProp prop, VTermValue* value, void* user);
    static int on_bell(void* user);
    static void on_output(const char* bytes, size_t length, void* user);

    session_options options_;
    std::string directory_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool eof_ = false;
    std::optional<int> status_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermPos cursor_{0, 0};
    int bells_ = 0;
    bool alt_screen_ = false;
    bool alt_screen_ever_ = false;
    bool cursor_visible_ = true;
    std::string output_;
    std::chrono::steady_clock::time_point last_output_at_{};
};

// The CPU time (user and system) a process has used so far, in seconds.
double cpu_seconds(pid_t pid);

}  // namespace trvpg::e2e
