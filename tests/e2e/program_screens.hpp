// Steps and checks that the end-to-end tests of the program share.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {

// The program's normal and highlighted attributes as a colour terminal shows them.
constexpr int green = 2;
constexpr int black = 0;

inline ::testing::AssertionResult title_screen_shown(terminal_session& s) {
    if (s.wait_for_text(22, 27, "Press Any Key To Continue")) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no title screen:\n" << s.screen_text();
}

// From the start to the main menu, past the title screen with an ordinary key.
inline ::testing::AssertionResult reach_main_menu(terminal_session& s) {
    if (auto r = title_screen_shown(s); !r) return r;
    s.send(" ");
    if (s.wait_for_text(3, 0, "Main menu") && s.wait_for_text(23, 75, "EXIT") &&
        s.wait_for_text(2, 8, "TB8400-5512/00")) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no main menu:\n" << s.screen_text();
}

inline std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

inline std::string repeat(const char* text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// The right half of the header, rows 0-3, columns 41-79.
inline std::string header_right(const terminal_session& s, int row) {
    return s.text_at(row, 41, 39);
}

// The terminal as the program found it: primary screen, visible cursor, line discipline
// back in cooked mode with echo and signals.
inline void expect_terminal_restored(const terminal_session& s) {
    EXPECT_FALSE(s.alt_screen()) << "still on the alternate screen";
    EXPECT_TRUE(s.cursor_visible()) << "cursor left hidden";
    const termios t = s.tty_modes();
    EXPECT_TRUE(t.c_lflag & ICANON) << "line editing not restored";
    EXPECT_TRUE(t.c_lflag & ECHO) << "echo not restored";
    EXPECT_TRUE(t.c_lflag & ISIG) << "signal keys not restored";
    EXPECT_TRUE(t.c_iflag & ICRNL) << "CR to NL not restored";
    EXPECT_TRUE(t.c_oflag & OPOST) << "output processing not restored";
}

inline bool exited_with(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

}  // namespace trvpg::e2e
