// The Print menu through the real program on a terminal: the listings on the screen, printing
// through a print command, and the printer's failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

// The program started beside the sample files, printing through the command.
std::function<int()> with_samples_printing_to(std::string command) {
    // The lambda keeps its own copy of the command, since it is run after this function has
    // returned. The bare file names make everything land in the child's working directory, which
    // is the session's own: the tests later read listing.txt and runs.txt from s.directory().
    return [command] {
        for (const char* name : {"VAN01.BMR", "NATIONAL.BMN"})
            std::filesystem::copy_file(std::string(TRVPG_SOURCE_DIR) + "/samples/" + name, name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // DURAZ.CFG. That has to happen before execl, which replaces the process without running
        // destructors and would lose text still in a buffer.
        std::ofstream("DURAZ.CFG") << "printer_command " << command << "\r\n";
        // execl comes back only when it fails, so an exit status of 127 means the program was
        // never started. The cast matters because the end of a variadic argument list must be a
        // null of pointer type.
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    };
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened yields an empty string rather than an error, so a missing file
    // shows up in the caller's comparison. Binary mode keeps the form feeds and line ends as they
    // were written.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file listed first by the load dialog on F2 (radio) or F3 (network) of the
// Read/Write menu, and goes back to the main menu.
::testing::AssertionResult load_first_file(terminal_session& s, const char* key, const char* name) {
    s.send_key("kf3");
    if (!s.wait_for_text(13, 14, "Read Radio"))
        return ::testing::AssertionFailure() << "no Read/Write menu:\n" << s.screen_text();
    s.send_key(key);
    if (!s.wait_for_text(7, 0, std::string(" - ") + name))
        return ::testing::AssertionFailure() << "no " << name << " listed:\n" << s.screen_text();
    // Key names are terminfo capabilities: kcud1 is cursor down, knp and kpp are PgDn and PgUp,
    // and kNXT5 is xterm's name for Ctrl-PgDn.
    s.send_key("kcud1");
    s.settle();
    s.send("\r");
    s.settle();
    // The question starting with "Current " does not come up on every load, so the screen is
    // looked at once, without waiting. The settle before it gives the question time to appear; if
    // it is absent no "y" is sent, as the key would go to whatever is showing.
    if (s.text_at(0, 42, 8) == "Current ") s.send("y");
    if (!s.wait_for_text(2, 42, "File successfully loaded"))
        return ::testing::AssertionFailure() << name << " not loaded:\n" << s.screen_text();
    s.send_key("kf10");
    s.send_key("kf10");
    if (!s.wait_for_text(3, 0, "Main menu"))
        return ::testing::AssertionFailure() << "no main menu:\n" << s.screen_text();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult reach_print_menu(terminal_session& s) {
    s.send_key("kf5");
    // The title and an item further down are both awaited, so that the next key is not sent to a
    // half-drawn menu.
    if (s.wait_for_text(3, 0, "Print menu") &&
        s.wait_for_text(9, 6, "F2   -  List Radio Data to Screen")) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no Print menu:\n" << s.screen_text();
}

TEST(Print, TheRadioListingPageByPageAndListByList) {
    terminal_session s({}, with_samples_printing_to("cat >> listing.txt"));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(reach_print_menu(s));

    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Radio Dependant Data ")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(6, 0, "  Radio Model Number")) << s.screen_text();
    EXPECT_EQ(s.text_at(6, 42, 14), "TB8400-5512/00");
    EXPECT_EQ(header_right(s, 0), blanks(39)) << "one page: no PgUp/PgDn hint";
    EXPECT_EQ(s.text_at(1, 42, 37), "Use Ctrl-PgUp/Ctrl-PgDn to view lists");
    EXPECT_EQ(s.row_text(23).substr(0, 8), "  HELP  ");
    // Columns 8 to 74 must be blank (8 + 67 = 75). The last five columns are left out because the
    // EXIT label starts at column 75.
    EXPECT_EQ(s.row_text(23).substr(8, 67), blanks(67));

    // The default personality has no network identity.
    s.send_key("kNXT5");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Personality Data ")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(6, 0, "  Network not enabled")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Print menu")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();

    ASSERT_TRUE(load_first_file(s, "kf2", "VAN01"));
    ASSERT_TRUE(reach_print_menu(s));
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Radio Dependant Data ")) << s.screen_text();
    s.send_key("kNXT5");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Personality Data ")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(0, 42, "Use PgUp/PgDn keys to view pages")) << s.screen_text();
    EXPECT_EQ(s.text_at(1, 42, 37), "Use Ctrl-PgUp/Ctrl-PgDn to view lists");
    ASSERT_TRUE(s.wait_for_text(6, 0, "  National Network Number")) << s.screen_text();
    // The whole screen is kept as the mark for having come round to page 1, so drawing must be
    // finished first. A snapshot of a partly drawn page would never be matched again and the loop
    // below would run to its limit.
    s.settle();
    const std::string page_1 = s.screen_text();
    // The sample van's personality takes ten pages; PgDn on the last shows page 1 again.
    std::string previous = page_1;
    // The count starts at 1 for the page already showing. With ten pages, the ninth PgDn shows
    // page 10 and the count becomes 10; the tenth shows page 1 and breaks before another
    // increment. The limit of 20 ends the loop if page 1 never returns, and the check after it
    // then fails.
    int pages = 1;
    for (; pages < 20; ++pages) {
        s.send_key("knp");
        ASSERT_TRUE(s.wait_until([&] { return s.screen_text() != previous; }))
            << "after page " << pages << "\n"
            << s.screen_text();
        s.settle();
        if (s.screen_text() == page_1) break;
        previous = s.screen_text();
    }
    EXPECT_EQ(pages, 10);
    // The loop breaks before updating previous, so it still holds the page seen just before page 1
    // came back. PgUp from page 1 must show exactly that screen, which proves the wrap in the
    // other direction.
    const std::string last_page = previous;
    s.send_key("kpp");
    ASSERT_TRUE(s.wait_until([&] { return s.screen_text() == last_page; })) << s.screen_text();

    s.send_key("kNXT5");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Radio Dependant Data ")) << s.screen_text();
    s.settle();
    EXPECT_EQ(header_right(s, 0), blanks(39));
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Print menu")) << s.screen_text();
    EXPECT_EQ(header_right(s, 0), blanks(39));
    EXPECT_EQ(header_right(s, 1), blanks(39));
    // Paging past either end and going from the second list round to the first are ordinary moves,
    // so the whole session must not have rung the bell.
    EXPECT_EQ(s.bells(), 0);
}

TEST(Print, TheNetworkListingIsOneList) {
    terminal_session s({}, with_samples_printing_to("cat >> listing.txt"));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(reach_print_menu(s));
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Network Data ")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(6, 0, "  Network not enabled")) << s.screen_text();
    // Both hint rows stay empty here: the listing has a single page, and there is no other list
    // for Ctrl-PgDn to go to. That is why the same key is answered with "Invalid key" below, with
    // the listing left in place.
    EXPECT_EQ(header_right(s, 0), blanks(39));
    EXPECT_EQ(header_right(s, 1), blanks(39));
    s.send_key("kNXT5");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid key")) << s.screen_text();
    EXPECT_EQ(s.text_at(6, 0, 21), "  Network not enabled");
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Print menu")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();

    ASSERT_TRUE(load_first_file(s, "kf3", "NATIONAL"));
    ASSERT_TRUE(reach_print_menu(s));
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(6, 0, "  National Network Number                 2"))
        << s.screen_text();
    EXPECT_EQ(s.text_at(8, 0, 24), "  Network Version Number");
}

TEST(Print, PrintingAppendsTheListingsToTheCommandsFile) {
    terminal_session s({}, with_samples_printing_to("cat >> listing.txt"));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(load_first_file(s, "kf2", "VAN01"));
    ASSERT_TRUE(reach_print_menu(s));
    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Printing Complete")) << s.screen_text();
    // The waiting message is replaced once the job ends, so it is looked for in everything the
    // program has written and not on the screen.
    EXPECT_NE(s.output().find("Please wait - Printing in progress"), std::string::npos);
    EXPECT_EQ(s.text_at(3, 0, 10), "Print menu");
    s.send_key("kf5");
    // The F3 job left "Printing Complete" at this same place. Without the settle, the wait below
    // could be met by that old message before F5 had printed anything.
    s.settle();
    ASSERT_TRUE(s.wait_for_text(2, 42, "Printing Complete")) << s.screen_text();

    const std::string listing = read_file(s.directory() + "/listing.txt");
    // Three jobs: the serial number page, the personality page, the network page.
    const auto jobs = std::count(listing.begin(), listing.end(), '\f');
    // Each page begins with a form feed, and the command appends with >>, so the jobs add up in
    // one file: two from F3 and one from F5.
    EXPECT_EQ(jobs, 3);
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the file starts with the text; a match further on gives npos.
    EXPECT_EQ(listing.rfind("\fRadio Data ", 0), 0u);
    EXPECT_NE(listing.find("\nRadio Dependant Data \n \n \n  Radio Model Number"),
              std::string::npos);
    EXPECT_NE(listing.find("\nPersonality Data \n \n \n  "), std::string::npos);
    EXPECT_NE(listing.find("\fNetwork Data "), std::string::npos);
    EXPECT_NE(listing.find("\n  Network not enabled\n"), std::string::npos);
}

TEST(Print, PrinterFailuresEndTheJobWithPrinterError) {
    // Each command first appends a line to runs.txt, so that file counts how often it was started,
    // and then fails in its own way. The last one closes its input and lives on for a moment, so
    // the printer's data has no reader although the command is still running.
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"a command that does not exist", "echo run >> runs.txt; no_such_print_command_here"},
        {"a command that exits 1", "echo run >> runs.txt; exit 1"},
        {"a command that closes its input early", "echo run >> runs.txt; exec 0<&-; sleep 0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terminal_session s({}, with_samples_printing_to(c.command));
        ASSERT_TRUE(reach_main_menu(s));
        ASSERT_TRUE(reach_print_menu(s));
        s.send_key("kf3");
        ASSERT_TRUE(s.wait_for_text(2, 42, "Printer Error")) << s.screen_text();
        s.settle();
        EXPECT_NE(s.output().find("Please wait - Printing in progress"), std::string::npos);
        EXPECT_EQ(s.output().find("Printing Complete"), std::string::npos);
        // Exactly one line means one start: F3 normally prints two pages, and the second must not
        // be tried after the first has failed.
        EXPECT_EQ(read_file(s.directory() + "/runs.txt"), "run\n")
            << "the personality page is not attempted";
        // The program goes on: the menu takes its keys.
        s.send_key("kf10");
        ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    }
}

}  // namespace
}  // namespace trvpg::e2e
