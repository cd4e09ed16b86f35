// Help through the real program with the shipped help texts: the Read/Write menu's help on
// the keys of its menu, and the help of a listing on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

// Runs as the session's child. The help files are copied under their bare names into the working
// directory, where the program looks for them, and must be there before execl replaces this
// process. The return is reached only when execl fails.
int with_shipped_help() {
    const std::filesystem::path source = std::string(TRVPG_SOURCE_DIR) + "/help";
    for (const auto& entry : std::filesystem::directory_iterator(source))
        std::filesystem::copy_file(entry.path(), entry.path().filename());
    execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
    return 127;
}

TEST(Help, TheReadWriteHelpMenuExplainsEachKeyOfItsMenu) {
    terminal_session s({}, with_shipped_help);
    ASSERT_TRUE(reach_main_menu(s));
    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Read/Write Menu")) << s.screen_text();
    s.send_key("kf1");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Read/Write Menu")) << s.screen_text();

    // The menu has nothing on F4, and neither has its help.
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();

    const struct {
        const char* key;
        const char* heading;
    } entries[] = {
        {"kf5", "SAVE RADIO DATA TO DISK (F5 of the Read/Write Menu)"},
        {"kf6", "READ RADIO (F6 of the Read/Write Menu)"},
        {"kf7", "PROGRAM RADIO (F7 of the Read/Write Menu)"},
        {"kf8", "ERASE RADIO EEPROM (F8 of the Read/Write Menu)"},
    };
    // F10 leads from each text back to the help menu, which has to be on the screen before the
    // next key is sent, or that key would go to the wrong screen.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        s.send_key(e.key);
        ASSERT_TRUE(s.wait_for_text(5, 0, e.heading)) << s.screen_text();
        s.send_key("kf10");
        ASSERT_TRUE(s.wait_for_text(3, 0, "Help for Read/Write Menu")) << s.screen_text();
    }
    s.send_key("kf10");
    // The help menu's title has Help at column 0, so this matches only once the Read/Write menu
    // itself is back.
    ASSERT_TRUE(s.wait_for_text(3, 0, "Read/Write Menu ")) << s.screen_text();
}

TEST(Help, F1InAListingShowsItsHelp) {
    terminal_session s({}, with_shipped_help);
    ASSERT_TRUE(reach_main_menu(s));
    s.send_key("kf5");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Print menu")) << s.screen_text();
    const struct {
        const char* key;
        const char* listing;
        const char* heading;
    } listings[] = {
        {"kf2", "Radio Dependant Data ", "RADIO DATA LISTING"},
        {"kf4", "Network Data ", "NETWORK DATA LISTING"},
    };
    for (const auto& l : listings) {
        SCOPED_TRACE(l.key);
        s.send_key(l.key);
        ASSERT_TRUE(s.wait_for_text(3, 0, l.listing)) << s.screen_text();
        // The title alone does not prove that the listing is fully drawn, so F1 waits for the
        // screen to settle.
        s.settle();
        s.send_key("kf1");
        ASSERT_TRUE(s.wait_for_text(5, 0, l.heading)) << s.screen_text();
        // A refused key puts its message at this place, so blanks here show that F1 was accepted.
        EXPECT_EQ(s.text_at(2, 42, 31), blanks(31)) << "no message over the help";
        // The first F10 closes the help and the second the listing, which returns to the Print
        // menu that the next entry starts from.
        s.send_key("kf10");
        s.send_key("kf10");
        ASSERT_TRUE(s.wait_for_text(3, 0, "Print menu")) << s.screen_text();
    }
}

}  // namespace
}  // namespace trvpg::e2e
