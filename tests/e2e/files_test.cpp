// Loading a sample radio data file through the real program on a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

// The program started in a directory that holds the sample radio data file.
int with_sample_radio_file() {
    std::filesystem::copy_file(std::string(TRVPG_SOURCE_DIR) + "/samples/VAN01.BMR", "VAN01.BMR");
    execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
    return 127;
}

TEST(Files, TheSampleRadioFileLoadsFromTheListing) {
    terminal_session s({}, with_sample_radio_file);
    ASSERT_TRUE(reach_main_menu(s));
    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Load Radio Data from Disk")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(7, 0, " - VAN01")) << s.screen_text();
    EXPECT_EQ(s.text_at(18, 0, 10).substr(0, 10), "Load File:");

    // The cursor key picks the listed name; Enter loads it after the question.
    s.send_key("kcud1");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(19).find("\\VAN01 ") != std::string::npos; }))
        << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(0, 42, "Current settings to be overwritten?")) << s.screen_text();
    EXPECT_EQ(s.text_at(1, 42, 18), "Please confirm Y/N");
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully loaded")) << s.screen_text();
    EXPECT_EQ(s.bells(), 0);

    // F10 back to the menu, whose model line is blank until the main menu draws it again.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    EXPECT_EQ(s.text_at(2, 8, 14), blanks(14));
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(2, 8, "TB8400-5512/00")) << s.screen_text();
}

}  // namespace
}  // namespace trvpg::e2e
