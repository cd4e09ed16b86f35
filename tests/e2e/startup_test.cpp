// The start of the program on a real terminal: the width check, the title screen and F10 on
// it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

TEST(Startup, TitleScreenTextsAtTheirPlacesInTheNormalAttribute) {
    terminal_session s;
    ASSERT_TRUE(title_screen_shown(s));
    const struct {
        int row, col;
        const char* text;
    } texts[] = {
        {7, 33, "KELVANOR LTD."}, {17, 19, "MPT1327 TRV8400 Radio Programmer - PKX2207"},
        {20, 15, "Version :"},    {20, 24, "R02.00.00"},
        {20, 56, "24 Sep 92"},    {22, 27, "Press Any Key To Continue"},
    };
    for (const auto& t : texts) {
        // The size in bytes serves as the width in columns, which holds only while these texts are
        // plain ASCII.
        const int length = static_cast<int>(std::string(t.text).size());
        EXPECT_EQ(s.text_at(t.row, t.col, length), t.text) << s.screen_text();
        // The colours are checked cell by cell, spaces inside the text included, since comparing
        // the text alone would not notice a highlighted stretch.
        for (int c = t.col; c < t.col + length; ++c) {
            const screen_cell cell = s.cell(t.row, c);
            EXPECT_EQ(cell.fg, green) << "row " << t.row << " col " << c;
            EXPECT_EQ(cell.bg, black) << "row " << t.row << " col " << c;
        }
    }
    // The rights notice on row 24 from column 12; nothing before it.
    EXPECT_EQ(s.text_at(24, 0, 12), blanks(12));
    // Only the first character of the notice is checked, to fix where it starts without tying the
    // test to its wording.
    EXPECT_NE(s.text_at(24, 12, 1), " ");
    // Nothing else on the screen.
    for (int row : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 19, 21, 23}) {
        EXPECT_EQ(s.row_text(row), blanks(80)) << "row " << row;
    }
    EXPECT_TRUE(s.alt_screen());
    EXPECT_FALSE(s.cursor_visible());
}

TEST(Startup, F10OnTheTitleScreenEndsWithoutTheMainMenu) {
    terminal_session s;
    ASSERT_TRUE(title_screen_shown(s));
    s.send_key("kf10");
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen_text();
    EXPECT_TRUE(exited_with(status, 0));
    // The search covers everything written since the start, so a main menu drawn for an instant
    // and then cleared would be found too.
    EXPECT_EQ(s.output().find("Main menu"), std::string::npos);
    expect_terminal_restored(s);
}

TEST(Startup, OtherFunctionKeysOnTheTitleScreenGoOn) {
    // The title screen comes only at the start, so each key needs a program of its own. F10 is the
    // exception tested above; these keys count as any other key and must not ring the bell.
    for (const char* key : {"kf1", "kf2", "kf9", "kcuu1"}) {
        SCOPED_TRACE(key);
        terminal_session s;
        ASSERT_TRUE(title_screen_shown(s));
        s.send_key(key);
        EXPECT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
        EXPECT_EQ(s.bells(), 0);
    }
}

TEST(Startup, NarrowTerminalGetsOnlyTheWidthMessage) {
    // 79 is the widest terminal that is still too narrow, one column short of the 80 that the
    // screens use, so it catches a limit that is off by one.
    for (const int cols : {40, 79}) {
        SCOPED_TRACE(cols);
        session_options o;
        o.cols = cols;
        terminal_session s(o);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 1));
        // Every byte the program wrote, the newlines as the terminal's output processing
        // turns them.
        EXPECT_EQ(s.output(), "\r\nProgrammer aborted - Incorrect screen width \r\n\r\n");
        // This asks about the whole run, where alt_screen() tells only the present state: a
        // program that entered the alternate screen and left it again would pass the latter.
        EXPECT_FALSE(s.alt_screen_ever());
        expect_terminal_restored(s);
    }
}

TEST(Startup, HelpAndVersionPrintAndEndBeforeAnyScreenHandling) {
    const struct {
        const char* arg;
        std::vector<std::string> texts;
    } cases[] = {
        {"--help", {"Usage: trvpg [-h | --help | -V | --version]"}},
        {"-h", {"Usage: trvpg [-h | --help | -V | --version]"}},
        {"--version", {"trvpg ", "R02.00.00", "24 Sep 92"}},
        {"-V", {"trvpg ", "R02.00.00", "24 Sep 92"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        session_options o;
        o.args = {c.arg};
        terminal_session s(o);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 0));
        for (const std::string& text : c.texts)
            EXPECT_NE(s.output().find(text), std::string::npos) << text << "\n" << s.output();
        EXPECT_FALSE(s.alt_screen_ever());
        expect_terminal_restored(s);
    }
}

TEST(Startup, BadCommandLinesAndMissingTerminalsEndWithOneLineOnStandardError) {
    // The message is read back through the terminal, whose output processing turns "\n" into
    // "\r\n". The test that sends standard error to a file expects a plain "\n" instead.
    const std::string usage = "usage: trvpg [-h | --help | -V | --version]\r\n";
    // An empty file name leaves that stream on the terminal. A bad command line ends with status 2
    // and a missing terminal with 1, so the last case, which has both faults, shows by its 2 that
    // the arguments are checked first.
    const struct {
        std::vector<std::string> args;
        const char* stdin_file;
        const char* stdout_file;
        int status;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "", "", 2, "trvpg: unknown option '--bogus'; " + usage},
        {{"x"}, "", "", 2, "trvpg: unknown option 'x'; " + usage},
        {{"-V", "-h"}, "", "", 2, "trvpg: too many arguments; " + usage},
        {{}, "/dev/null", "", 1, "trvpg: must run in a terminal (standard input is not one)\r\n"},
        {{}, "", "out.txt", 1, "trvpg: must run in a terminal (standard output is not one)\r\n"},
        // A bad option is refused whatever the terminal.
        {{"--bogus"}, "/dev/null", "out.txt", 2, "trvpg: unknown option '--bogus'; " + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + c.stdin_file + " " + c.stdout_file);
        session_options o;
        o.args = c.args;
        o.stdin_file = c.stdin_file;
        o.stdout_file = c.stdout_file;
        terminal_session s(o);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, c.status)) << *status;
        // Standard error is the terminal: the message is all that reached it.
        EXPECT_EQ(s.output(), c.message);
        EXPECT_FALSE(s.alt_screen_ever());
        if (*c.stdout_file) {
            std::ifstream out(s.directory() + "/" + c.stdout_file);
            // The extra parentheses around the first iterator are needed: without them the line
            // would declare a function named written instead of a string.
            const std::string written((std::istreambuf_iterator<char>(out)),
                                      std::istreambuf_iterator<char>());
            EXPECT_EQ(written, "");
        }
        expect_terminal_restored(s);
    }
}

TEST(Startup, WiderAndTallerTerminalUsesTheTopLeft80x25) {
    session_options o;
    o.rows = 30;
    o.cols = 100;
    terminal_session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    // The rule character takes three bytes in UTF-8, so it is repeated as a string, and text_at
    // counts screen columns, not bytes.
    EXPECT_EQ(s.text_at(21, 0, 80), repeat("─", 80));
    // Columns 80 to 99 lie right of the 80 used, and row 25 is the first below rows 0 to 24. Both
    // must stay blank, so the screen is neither stretched nor centred.
    EXPECT_EQ(s.text_at(21, 80, 20), blanks(20));
    EXPECT_EQ(s.row_text(25), blanks(100));
}

// A terminal that cannot place the cursor would show the screens as lines run together: the
// program refuses it on standard error before it writes anything to the terminal.
TEST(Startup, TerminalWithoutCursorAddressingIsRefused) {
    for (const char* type : {"dumb"}) {
        SCOPED_TRACE(type);
        session_options o;
        o.term = type;
        terminal_session s(o, [] {
            const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Standard error would otherwise be the terminal as well. Sending it to a file
            // separates the refusal from the terminal's output, so the test can demand that
            // nothing at all was written there.
            if (err < 0 || dup2(err, STDERR_FILENO) < 0) return 126;
            execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
            return 127;
        });
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 1)) << *status;
        EXPECT_EQ(s.output(), "");
        std::ifstream in(s.directory() + "/stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), std::string("trvpg: the terminal type \"") + type +
                                  "\" cannot place the cursor; run trvpg in a terminal such as "
                                  "xterm or the Linux console\n");
        expect_terminal_restored(s);
    }
}

}  // namespace
}  // namespace trvpg::e2e
