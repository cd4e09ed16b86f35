// The main screen and the main menu's keys on a real terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

TEST(MainMenu, MainScreenLayout) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    const struct {
        int row, col;
        const char* text;
    } texts[] = {
        {0, 0, "KELVANOR RADIO SERVICE SOFTWARE"},
        {1, 0, "TRV8400 Programmer PKX2207"},
        {2, 0, "Model : TB8400-5512/00"},
        {3, 0, "Main menu"},
        {8, 6, "F1   -  Additional Information"},
        {9, 6, "F2   -  Not Used"},
        {10, 6, "F3   -  Read (Write) From (To) Radio or Diskette"},
        {11, 6, "F4   -  Entry and Edit of Radio Data"},
        {12, 6, "F5   -  Print List"},
        {13, 14, "Not Used"},
        {16, 14, "Not Used"},
        {17, 6, "F10  -  Exit Radio Programmer, Return To DOS"},
        {22, 0, "   F1      F2      F3      F4      F5      F6      F7      F8      F9      F10"},
        // Labels centred on the second character of their key number.
        {23, 0, "  HELP            LOAD    EDIT    PRINT"},
        {24, 0, "                  "},
        {24, 18, "SAVE"},
        {23, 75, "EXIT"},
    };
    for (const auto& t : texts) {
        const std::string text = t.text;
        EXPECT_EQ(s.text_at(t.row, t.col, static_cast<int>(text.size())), text)
            << "row " << t.row << " col " << t.col << "\n"
            << s.screen_text();
    }
    // The frame: a vertical line in column 40 over the header, joined to the line on row 4.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(s.text_at(row, 40, 1), "│") << row;
    EXPECT_EQ(s.row_text(4), repeat("─", 40) + "┴" + repeat("─", 39));
    EXPECT_EQ(s.row_text(21), repeat("─", 80));
    EXPECT_EQ(s.cell(4, 40).fg, green);
    EXPECT_EQ(s.cell(22, 3).fg, green);
    // The right half of the header and the body between the entries are blank.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(header_right(s, row), blanks(39));
    for (int row : {5, 6, 7, 18, 19, 20})
        EXPECT_EQ(s.row_text(row), blanks(80)) << row;
    EXPECT_EQ(s.bells(), 0);
}

TEST(MainMenu, InvalidKeyHighlightedWithOneBellUntilTheNextValidKey) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    const std::size_t before = s.output().size();
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
    EXPECT_EQ(s.bells(), 1);
    for (int c = 42; c < 42 + 11; ++c) {
        EXPECT_EQ(s.cell(2, c).fg, black) << c;
        EXPECT_EQ(s.cell(2, c).bg, green) << c;
    }
    EXPECT_EQ(s.cell(2, 41).bg, black);  // the highlight is the text only
    // Only the message went out, not the whole screen again.
    EXPECT_LT(s.output().size() - before, 200u);

    // The next valid key clears it: F10 asks the exit question with the message gone.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
    EXPECT_EQ(header_right(s, 2), blanks(39));
    EXPECT_EQ(s.bells(), 1);
}

TEST(MainMenu, UnusedKeysAnswerInvalidKeyEachWithOneBell) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    int bells = 0;
    for (const char* key : {"kf2", "kf6", "kf7", "kf8", "kf9", "kcuu1", "kf13"}) {
        SCOPED_TRACE(key);
        s.send_key(key);
        ++bells;
        ASSERT_TRUE(s.wait_until([&] { return s.bells() == bells; })) << s.screen_text();
        s.settle();
        EXPECT_EQ(s.bells(), bells);
        EXPECT_EQ(s.text_at(2, 42, 11), "Invalid key");
        EXPECT_EQ(header_right(s, 0), blanks(39));
    }
}

TEST(MainMenu, ExitQuestionForEscAndF10) {
    for (const char* key : {"esc", "kf10"}) {
        SCOPED_TRACE(key);
        terminal_session s;
        ASSERT_TRUE(reach_main_menu(s));
        const std::string menu = s.screen_text();
        if (std::string(key) == "esc") {
            s.send("\033");
        } else {
            s.send_key(key);
        }
        ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
        EXPECT_EQ(s.text_at(1, 42, 19), " Are You Sure (Y/N)");
        EXPECT_EQ(s.bells(), 0);

        // Another key: "Invalid key", and the question stays.
        s.send("x");
        ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.text_at(0, 42, 16), " Exit Programmer");

        // N: the menu as it was.
        s.send("n");
        ASSERT_TRUE(s.wait_until([&] { return header_right(s, 0) == blanks(39); }))
            << s.screen_text();
        EXPECT_EQ(s.screen_text(), menu);
        EXPECT_EQ(s.bells(), 1);

        // Again, and a lower-case y ends the program.
        s.send_key("kf10");
        ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
        s.send("y");
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << s.screen_text();
        EXPECT_TRUE(exited_with(status, 0));
        expect_terminal_restored(s);
    }
}

TEST(MainMenu, CtrlCIsJustAnInvalidKey) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    s.send("\003");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
    s.send("\034");  // Ctrl-\ (quit) too
    ASSERT_TRUE(s.wait_until([&] { return s.bells() == 2; }));
    EXPECT_FALSE(s.wait_exit(200));
}

TEST(MainMenu, MonochromeTerminalShowsNormalAndReverse) {
    session_options o;
    o.term = "vt100";
    terminal_session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
    EXPECT_TRUE(s.cell(2, 42).reverse);
    EXPECT_EQ(s.cell(2, 42).fg, -1);
    EXPECT_FALSE(s.cell(3, 0).reverse);
    EXPECT_EQ(s.cell(3, 0).fg, -1);
    EXPECT_EQ(s.cell(3, 0).bg, -1);
}

TEST(MainMenu, LineCharactersWithoutUtf8) {
    session_options o;
    o.locale = "C";
    // xterm's description has REP, which curses uses for runs of line characters; the
    // emulator here drops the character after a repeat that reaches the last column.
    o.term = "screen-256color";
    terminal_session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    EXPECT_EQ(s.row_text(4), repeat("─", 40) + "┴" + repeat("─", 39));
    EXPECT_EQ(s.text_at(0, 40, 1), "│");
    EXPECT_EQ(s.row_text(21), repeat("─", 80));
    EXPECT_EQ(s.text_at(3, 0, 9), "Main menu");
    // All of it came as plain 7-bit bytes.
    const std::string& out = s.output();
    EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](char c) { return c & 0x80; }));
}

TEST(MainMenu, SmallerTerminalShowsTheNoticeAndAllOfTheScreenWhenItGrowsBack) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    const std::string full = s.screen_text();

    // Too small both ways: the notice, cut to the width, around the middle row.
    s.resize(20, 60);
    const std::string notice = "trvpg needs a terminal of 80x25 - this one is 60x20: enlarge it";
    ASSERT_TRUE(s.wait_for_text(9, 0, notice.substr(0, 60))) << s.screen_text();
    EXPECT_EQ(s.row_text(10), notice.substr(60) + blanks(120 - static_cast<int>(notice.size())));
    for (int row : {0, 4, 8, 11, 17, 19})
        EXPECT_EQ(s.row_text(row), blanks(60)) << "row " << row;
    // A key at the notice acts on no screen: F2 would have given "Invalid key".
    s.send_key("kf2");
    s.settle();

    s.resize(25, 80);
    ASSERT_TRUE(s.wait_for_text(23, 75, "EXIT")) << s.screen_text();
    s.settle();
    EXPECT_EQ(s.screen_text(), full);
    EXPECT_EQ(s.bells(), 0);

    // The program still works after it.
    s.send_key("kf2");
    EXPECT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
}

TEST(MainMenu, A24RowTerminalShowsOnlyTheNoticeUntilItHas25) {
    session_options o;
    o.rows = 24;
    terminal_session s(o);
    const std::string notice = "trvpg needs a terminal of 80x25 - this one is 80x24: enlarge it";
    ASSERT_TRUE(s.wait_for_text(11, 8, notice)) << s.screen_text();
    s.settle();
    for (int row = 0; row < 24; ++row) {
        if (row == 11) continue;
        EXPECT_EQ(s.row_text(row), blanks(80)) << "row " << row;
    }
    EXPECT_EQ(s.text_at(11, 0, 8), blanks(8));
    EXPECT_FALSE(s.cursor_visible());

    s.resize(25, 80);
    ASSERT_TRUE(title_screen_shown(s));
    EXPECT_TRUE(s.wait_for_text(7, 33, "KELVANOR LTD."));
    EXPECT_EQ(s.text_at(11, 0, 80), blanks(80));
    // The main menu as usual, down to the second line of the key labels.
    ASSERT_TRUE(reach_main_menu(s));
    EXPECT_EQ(s.text_at(24, 18, 4), "SAVE");
}

}  // namespace
}  // namespace trvpg::e2e
