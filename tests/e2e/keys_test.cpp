// Keys as the terminals send them: xterm, tmux (tmux-256color and screen-256color) and the
// Linux console. First the console's byte stream itself, from a child that runs the
// terminal backend and hands back every byte it reads; then the program's main menu.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"
#include "platform/console.hpp"
#include "platform/terminal.hpp"
#include "platform/video.hpp"

namespace trvpg::e2e {
namespace {

const char* const terminal_types[] = {"xterm", "tmux-256color", "screen-256color", "linux"};

bool linux_console(const std::string& term) {
    return term == "linux";
}

// What a terminal of this type sends for the key: its terminfo sequence, or where its
// description has none (tmux under TERM=screen-256color sends the modified keys all the
// same), the sequence xterm sends.
std::string sequence_for(const std::string& term, const char* capability) {
    std::string seq = terminfo_key(term, capability);
    if (seq.empty()) seq = terminfo_key("xterm", capability);
    return seq;
}

struct byte_pipe {
    int fds[2] = {-1, -1};
    byte_pipe() {
        if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    }
    ~byte_pipe() {
        for (int fd : fds) {
            if (fd >= 0) close(fd);
        }
    }
    void close_write_end() {
        close(fds[1]);
        fds[1] = -1;
    }
    // Up to count bytes, waiting at most timeout_ms for each.
    std::vector<int> read(std::size_t count, int timeout_ms) {
        std::vector<int> out;
        while (out.size() < count) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeout_ms) <= 0) break;
            unsigned char b = 0;
            if (::read(fds[0], &b, 1) != 1) break;
            out.push_back(b);
        }
        return out;
    }
};

// The child: the terminal backend alone, every byte it reads written to fd.
int echo_console_bytes(int fd) {
    platform::install_terminal_restore_handlers();
    if (!platform::terminal_start()) return 2;
    platform::video_reset();
    for (const char ch : std::string("READY")) {
        platform::video_write_cell({0x07, static_cast<std::uint8_t>(ch)}, 1);
        int row = 0, col = 0;
        platform::video_get_cursor(row, col);
        platform::video_set_cursor(row, col + 1);
    }
    platform::video_present();
    for (;;) {
        const int b = platform::current_console().read_byte(-1);
        if (b < 0) continue;
        const unsigned char byte = static_cast<unsigned char>(b);
        if (write(fd, &byte, 1) != 1) break;
    }
    platform::terminal_stop();
    return 0;
}

struct key_case {
    std::string name;
    std::string sequence;
    std::vector<int> bytes;
};

std::vector<key_case> key_cases(const std::string& term) {
    std::vector<key_case> cases;
    auto key = [&](const char* cap, int scan) {
        cases.push_back({cap, sequence_for(term, cap), {0, scan}});
    };
    for (int n = 1; n <= 10; ++n) {
        const std::string cap = "kf" + std::to_string(n);
        key(cap.c_str(), 0x3B + n - 1);
    }
    // Shift-F1 to Shift-F10.
    const int first_shifted = linux_console(term) ? 11 : 13;
    for (int n = 0; n < 10; ++n) {
        const std::string cap = "kf" + std::to_string(first_shifted + n);
        key(cap.c_str(), 0x54 + n);
    }
    key("kcuu1", 0x48);
    key("kcud1", 0x50);
    key("kcuf1", 0x4D);
    key("kcub1", 0x4B);
    key("khome", 0x47);
    key("kend", 0x4F);
    key("knp", 0x51);
    key("kpp", 0x49);
    key("kich1", 0x52);
    key("kdch1", 0x53);
    key("kcbt", 0x0F);
    key("kLFT5", 0x73);
    key("kRIT5", 0x74);
    key("kEND5", 0x75);
    key("kNXT5", 0x76);
    key("kHOM5", 0x77);
    key("kPRV5", 0x84);
    if (!linux_console(term)) key("kf11", 0x85);  // F11: a key without a code
    cases.push_back({"Backspace", sequence_for(term, "kbs"), {8}});
    cases.push_back({"Ctrl-H", "\010", {8}});
    cases.push_back({"Enter", "\r", {13}});
    cases.push_back({"Tab", "\t", {9}});
    cases.push_back({"letter", "a", {'a'}});
    cases.push_back({"capital", "Y", {'Y'}});
    cases.push_back({"digit", "7", {'7'}});
    cases.push_back({"pound sign", "\xC2\xA3", {0x9C}});
    cases.push_back({"Ctrl-C", "\003", {3}});
    cases.push_back({"Alt-X", "\033x", {0, 0x2D}});
    cases.push_back({"unknown sequence", "\033[1;9A", {0, 0xFF}});
    cases.push_back({"Esc", "\033", {27}});
    return cases;
}

TEST(Keys, EveryKeyArrivesAsTheDosByteStream) {
    for (const std::string term : terminal_types) {
        SCOPED_TRACE(term);
        byte_pipe bytes;
        session_options o;
        o.term = term;
        terminal_session s(o, [&] {
            close(bytes.fds[0]);
            return echo_console_bytes(bytes.fds[1]);
        });
        bytes.close_write_end();
        ASSERT_TRUE(s.wait_for_text(0, 0, "READY")) << s.screen_text();
        for (const key_case& k : key_cases(term)) {
            ASSERT_FALSE(k.sequence.empty()) << k.name;
            s.send(k.sequence);
            EXPECT_EQ(bytes.read(k.bytes.size(), 2000), k.bytes) << k.name;
        }
        EXPECT_TRUE(bytes.read(1, 100).empty()) << "bytes left over";
    }
}

TEST(Keys, BareEscArrivesWithinAFewTensOfMilliseconds) {
    byte_pipe bytes;
    terminal_session s(session_options{}, [&] {
        close(bytes.fds[0]);
        return echo_console_bytes(bytes.fds[1]);
    });
    bytes.close_write_end();
    ASSERT_TRUE(s.wait_for_text(0, 0, "READY"));
    double slowest_ms = 0;
    for (int i = 0; i < 5; ++i) {
        const auto sent = std::chrono::steady_clock::now();
        s.send("\033");
        ASSERT_EQ(bytes.read(1, 2000), std::vector<int>{27});
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - sent;
        slowest_ms = std::max(slowest_ms, took.count());
    }
    std::cout << "[ figure   ] bare Esc arrived after at most " << slowest_ms << " ms\n";
    EXPECT_LT(slowest_ms, 200);
}

TEST(Keys, FunctionKeysAndEscAtTheMainMenuOnEveryTerminal) {
    for (const std::string term : terminal_types) {
        SCOPED_TRACE(term);
        session_options o;
        o.term = term;
        terminal_session s(o);
        ASSERT_TRUE(reach_main_menu(s));
        int bells = 0;
        auto expect_invalid = [&](const std::string& name, const std::string& seq) {
            s.send(seq);
            ++bells;
            ASSERT_TRUE(s.wait_until([&] { return s.bells() >= bells; })) << name;
            s.settle();
            EXPECT_EQ(s.bells(), bells) << name;
            EXPECT_EQ(s.text_at(2, 42, 11), "Invalid key") << name;
            EXPECT_EQ(header_right(s, 0), blanks(39)) << name;
        };
        auto expect_exit_question = [&](const std::string& name, const std::string& seq) {
            s.send(seq);
            ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << name;
            EXPECT_EQ(s.bells(), bells) << name;
            s.send("N");
            ASSERT_TRUE(s.wait_until([&] { return header_right(s, 0) == blanks(39); })) << name;
        };
        for (int n = 2; n <= 9; ++n) {
            // F3, F4 and F5 open the Read/Write, Edit and Print menus.
            if (n == 3 || n == 4 || n == 5) continue;
            const std::string cap = "kf" + std::to_string(n);
            expect_invalid(cap, sequence_for(term, cap.c_str()));
        }
        expect_invalid("Shift-F1", sequence_for(term, linux_console(term) ? "kf11" : "kf13"));
        expect_invalid("Ctrl-Left", sequence_for(term, "kLFT5"));
        expect_exit_question("F10", sequence_for(term, "kf10"));
        expect_exit_question("Esc", "\033");
        // F1 at the main menu opens its help menu; F10 there gives the main menu back.
        s.send(sequence_for(term, "kf1"));
        ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Main Menu")) << s.screen_text();
        s.send(sequence_for(term, "kf10"));
        ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
        EXPECT_EQ(s.text_at(8, 14, 22), "Additional Information");
    }
}

// The program with the shipped help texts in its working directory (the help directory
// when DURAZ.CFG names none).
std::function<int()> with_help_texts() {
    return [] {
        const std::filesystem::path source = std::string(TRVPG_SOURCE_DIR) + "/help";
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::copy_file(entry.path(), entry.path().filename());
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    };
}

TEST(Keys, HelpAtTheMainMenuShowsItsTextsAndGivesTheMenuBackIntact) {
    terminal_session s({}, with_help_texts());
    ASSERT_TRUE(reach_main_menu(s));
    s.settle();
    const std::string main_screen = s.screen_text();

    s.send_key("kf1");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Main Menu")) << s.screen_text();
    EXPECT_EQ(s.text_at(8, 6, 22), "F1   -  Keyboard usage");
    EXPECT_EQ(s.text_at(17, 14, 30), "Exit Help, Return to Main Menu");
    EXPECT_EQ(s.text_at(2, 0, 40), blanks(40));  // the model line is covered
    EXPECT_EQ(s.text_at(23, 75, 4), "EXIT");

    // F3: the text behind "Read (Write) From (To) Radio or Diskette", from TRVPG013.HLP.
    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help Text")) << s.screen_text();
    EXPECT_EQ(s.text_at(3, 26, 13), "Page  1 of 1 ");
    EXPECT_EQ(s.text_at(5, 0, 40), "READ (WRITE) FROM (TO) RADIO OR DISKETTE");
    EXPECT_EQ(s.text_at(23, 0, 75), blanks(75));

    // Keyboard usage has pages: PgDn turns them, and wraps round.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Main Menu")) << s.screen_text();
    s.send_key("kf1");
    ASSERT_TRUE(s.wait_for_text(5, 0, "KEYBOARD USAGE")) << s.screen_text();
    EXPECT_EQ(s.text_at(3, 26, 13), "Page  1 of 3 ");
    s.send_key("kpp");
    ASSERT_TRUE(s.wait_for_text(3, 26, "Page  3 of 3 ")) << s.screen_text();
    EXPECT_EQ(s.text_at(5, 0, 15), "EDITING A FIELD");

    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Main Menu")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    s.settle();
    EXPECT_EQ(s.screen_text(), main_screen);
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_EQ(s.cell(8, 6).fg, green);
    EXPECT_EQ(s.bells(), 0);

    // Esc inside help asks; Y goes back to the main menu, drawn again in full.
    s.send_key("kf1");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Main Menu")) << s.screen_text();
    s.send("\033");
    ASSERT_TRUE(s.wait_for_text(0, 42, " Return to main menu")) << s.screen_text();
    EXPECT_EQ(s.text_at(1, 42, 19), " Are You Sure (Y/N)");
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    s.settle();
    EXPECT_EQ(s.screen_text(), main_screen);

    // And the program still ends as ever.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
    s.send("Y");
    EXPECT_TRUE(exited_with(s.wait_exit(), 0));
}

}  // namespace
}  // namespace trvpg::e2e
