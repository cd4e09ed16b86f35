// Reading and erasing the emulated radio through the real program on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

// The program started on a copy of the demo radio, with a DURAZ.CFG that selects it.
std::function<int()> on_demo_radio(const char* emulator_line) {
    // Only the pointer is captured, so the text must outlive the session's start; the callers pass
    // string literals, which do. A literal may hold a newline to put a second setting into
    // DURAZ.CFG, as the recording test does.
    return [emulator_line] {
        std::filesystem::copy_file(std::string(TRVPG_SOURCE_DIR) + "/samples/RADIO.IMG",
                                   "RADIO.IMG");
        std::ofstream("DURAZ.CFG") << emulator_line << "\n";
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    };
}

::testing::AssertionResult reach_read_write_menu(terminal_session& s) {
    // A failure on the way to the main menu is handed on as it is, so the test reports the step
    // that really failed together with its screen.
    if (auto r = reach_main_menu(s); !r) return r;
    s.send_key("kf3");
    if (s.wait_for_text(3, 0, "Read/Write Menu") && s.wait_for_text(13, 14, "Read Radio")) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no Read/Write menu:\n" << s.screen_text();
}

TEST(Radio, ReadingAtThePaceOfTheLineShowsItsProgress) {
    terminal_session s({}, on_demo_radio("radio_emulator RADIO.IMG"));
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf6");
    ASSERT_TRUE(s.wait_for_text(12, 32, "Radio being read")) << s.screen_text();
    // The bar moves while the blocks come in, before the read is done.
    ASSERT_TRUE(s.wait_until([&] {
        // Only a state between start and end is accepted: at least one '#' drawn, and a count that
        // is not yet 176 of 176. A bar that jumped straight from empty to full would never satisfy
        // this.
        const std::string bar = s.row_text(14);
        return bar.find("#") != std::string::npos && bar.find(" of 176") != std::string::npos &&
               bar.find("176 of 176") == std::string::npos;
    })) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio successfully read", 20000)) << s.screen_text();
    // The menu again, without the bar.
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    EXPECT_EQ(s.row_text(14).find('#'), std::string::npos);
    EXPECT_EQ(s.row_text(3).substr(0, 15), "Read/Write Menu");
}

TEST(Radio, AKeyTypedDuringTheReadIsNotActedOnAfterIt) {
    terminal_session s({}, on_demo_radio("radio_emulator RADIO.IMG"));
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf6");
    // The first '#' proves that the read is under way. A key sent earlier could reach the menu
    // before the read began and would test something else.
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(14).find("#") != std::string::npos; }))
        << s.screen_text();
    // F10 would leave the menu, and its result with it.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio successfully read", 20000)) << s.screen_text();
    // The session goes on taking output for half a second after the result appears. If F10 had
    // been kept and acted on late, the menu and its message would be gone by the checks below.
    s.pump(500);
    EXPECT_EQ(s.text_at(2, 42, 23), "Radio successfully read") << s.screen_text();
    EXPECT_EQ(s.row_text(3).substr(0, 15), "Read/Write Menu");
    // The next key is read as usual.
    s.send_key("kf10");
    EXPECT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
}

TEST(Radio, NoRadioOnTheLineNamesTheDeviceAndShowsTheBarMeanwhile) {
    // A pseudo-terminal stands for a serial port with nothing on it.
    terminal_session s({}, [] {
        int master = -1;
        int slave = -1;
        char name[256] = {};
        // Status 126 marks a failure to set up the port, apart from 127 for a program that could
        // not be started.
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return 126;
        // Only the slave end is closed. The master stays open, also across execl, because closing
        // it would take the /dev/pts device away and the program would fail to open it instead of
        // waiting for an answer.
        close(slave);
        std::ofstream("DURAZ.CFG") << "serial_device " << name << "\n";
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf6");
    const std::string empty_bar = "[" + std::string(40, '.') + "]  0 of 176";
    ASSERT_TRUE(s.wait_for_text(14, 12, empty_bar)) << s.screen_text();
    // The 26 columns are the length of "Radio communication failed", so this shows that the error
    // has not come up while the empty bar is still displayed.
    EXPECT_EQ(s.text_at(2, 42, 26), blanks(26));
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio communication failed", 15000)) << s.screen_text();
    // The number of the pseudo-terminal differs from run to run, so only the directory and the
    // reason are compared, not the full name.
    const std::string detail = s.text_at(3, 42, 38);
    EXPECT_EQ(detail.substr(0, 9), "/dev/pts/") << detail;
    EXPECT_NE(detail.find(": no answer from the radio"), std::string::npos) << detail;
}

TEST(Radio, EraseThenReadGivesRadioNotProgrammed) {
    terminal_session s({}, on_demo_radio("radio_emulator RADIO.IMG fast"));
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf8");
    ASSERT_TRUE(s.wait_for_text(0, 42, "Erase codeplug")) << s.screen_text();
    EXPECT_EQ(s.text_at(1, 42, 18), "Are you sure (Y/N)");
    s.send("Y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio successfully erased", 20000)) << s.screen_text();
    // The erase must have given the menu back before F6 is sent, or the key could arrive while the
    // operation is still in progress.
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio"));
    s.send_key("kf6");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio not programmed", 20000)) << s.screen_text();
    // The count runs from the start of the session: the erase, its question and the read that
    // finds nothing programmed may ring only once between them.
    EXPECT_EQ(s.bells(), 1);
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
}

TEST(Radio, APortThatDoesNotOpenSaysWhy) {
    terminal_session s({}, on_demo_radio("serial_device /dev/ttyTRV9"));
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf6");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio communication failed")) << s.screen_text();
    // The message takes 28 characters and the ten blanks fill the row to column 79, so leftovers
    // of a longer text would be noticed.
    EXPECT_EQ(s.text_at(3, 42, 38), "/dev/ttyTRV9: no such device          ");
    EXPECT_EQ(s.cell(3, 42).bg, green);  // highlighted like the error above it
}

TEST(Radio, AFailureToRecordShowsBeneathTheMessageAndTheNextOperationRecords) {
    // The database path lies in a directory that does not exist yet, so the first read succeeds
    // while its record cannot be written.
    terminal_session s({},
                       on_demo_radio("radio_emulator RADIO.IMG fast\nrecords missing/records.db"));
    ASSERT_TRUE(reach_read_write_menu(s));
    s.send_key("kf6");
    ASSERT_TRUE(s.wait_for_text(3, 42, "Not recorded: ", 20000)) << s.screen_text();
    EXPECT_EQ(s.text_at(2, 42, 23), "Radio successfully read") << s.screen_text();
    const std::string beneath = s.text_at(3, 42, 38);
    // The expected text is exactly 38 characters, 14 for the prefix and 24 for the reason, which
    // fills columns 42 to 79.
    EXPECT_EQ(beneath, "Not recorded: unable to open database ") << beneath;

    const std::string records = s.directory() + "/missing/records.db";
    std::filesystem::create_directory(s.directory() + "/missing");
    s.send_key("kf6");
    // The success message from the first read looks the same as the one awaited, so it proves
    // nothing alone. The database file must also exist and the "Not recorded" line must be gone,
    // which only the second read can bring about.
    ASSERT_TRUE(s.wait_until(
        [&] {
            return std::filesystem::exists(records) &&
                   s.text_at(2, 42, 23) == "Radio successfully read" &&
                   s.row_text(3).find("Not recorded") == std::string::npos;
        },
        20000))
        << s.screen_text();
}

}  // namespace
}  // namespace trvpg::e2e
