// Data directories as a technician's machine has them, through the real program: hyphens in
// names, a directory deeper than the input line reached through a mapped drive, names that
// differ only in case, and the reason beneath a refused name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

namespace fs = std::filesystem;

const std::string sample = std::string(TRVPG_SOURCE_DIR) + "/samples/VAN01.BMR";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The DOS path of a host path on drive C:.
std::string on_drive_c(const std::string& host) {
    std::string dos = "C:" + host;
    for (char& c : dos) {
        if (c == '/') c = '\\';
    }
    return dos;
}

// The program started after setup() has run in its working directory.
template <typename F>
std::function<int()> after(F setup) {
    return [setup] {
        setup();
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    };
}

::testing::AssertionResult open_dialog(terminal_session& s, const char* key, const char* title) {
    s.send_key("kf3");
    if (!s.wait_for_text(13, 14, "Read Radio"))
        return ::testing::AssertionFailure() << "no Read/Write menu:\n" << s.screen_text();
    s.send_key(key);
    if (!s.wait_for_text(3, 0, title) || !s.wait_for_text(5, 0, "Listed Directory:"))
        return ::testing::AssertionFailure() << "no dialog:\n" << s.screen_text();
    s.settle();
    return ::testing::AssertionSuccess();
}

// F4 clears the input line; the name is typed and Enter pressed.
void enter_name(terminal_session& s, const std::string& name) {
    s.send_key("kf4");
    s.send(name);
    s.send("\r");
}

TEST(Paths, ATypedPathWithHyphensLoadsItsFile) {
    terminal_session s({}, after([] {
                           fs::create_directories("radio-prog/north-2");
                           fs::copy_file(sample, "radio-prog/north-2/VAN-01.BMR");
                       }));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(open_dialog(s, "kf2", "Load Radio Data from Disk"));
    const std::string name = on_drive_c(s.directory()) + "\\radio-prog\\north-2\\VAN-01";
    ASSERT_LE(name.size(), 58u);
    enter_name(s, name);
    ASSERT_TRUE(s.wait_for_text(0, 42, "Current settings to be overwritten?")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully loaded")) << s.screen_text();
    // Typed letters come in capitals; the line keeps them as typed.
    std::string typed = name;
    for (char& c : typed) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    EXPECT_EQ(s.text_at(19, 0, static_cast<int>(name.size())), typed);
}

// A directory whose host path is 80 characters or more, mapped as D:.
const std::string deep_tail =
    "/radio-programming/customer-fleets/northern-region-depots/vehicles-2026";

TEST(Paths, AMappedDriveReachesADeepDirectoryToLoadAndSave) {
    terminal_session s({}, after([] {
                           const std::string deep = fs::current_path().string() + deep_tail;
                           fs::create_directories(deep);
                           fs::copy_file(sample, deep + "/VAN01.BMR");
                           std::ofstream("DURAZ.CFG") << "drive D " << deep << "\n"
                                                      << "data_file_path D:\\\n";
                       }));
    const std::string deep = s.directory() + deep_tail;
    ASSERT_GE(deep.size(), 80u);
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(open_dialog(s, "kf2", "Load Radio Data from Disk"));
    EXPECT_EQ(s.text_at(6, 0, 4), "D:\\ ");
    ASSERT_TRUE(s.wait_for_text(7, 0, " - VAN01")) << s.screen_text();
    s.send_key("kcud1");
    ASSERT_TRUE(s.wait_for_text(19, 0, "D:\\VAN01 ")) << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(0, 42, "Current settings to be overwritten?")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully loaded")) << s.screen_text();

    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf5");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Save Radio Data to Disk")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(6, 0, "D:\\ ")) << s.screen_text();
    enter_name(s, "D:\\VAN02");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully saved")) << s.screen_text();
    const std::string saved = read_file(deep + "/VAN02.BMR");
    EXPECT_EQ(saved.size(), 856u);
    EXPECT_NE(saved.find("DEPOT 7"), std::string::npos) << "the personality loaded from D:";

    // A name that is not there: the reason names it by its drive.
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_for_text(5, 0, "Listed Directory:")) << s.screen_text();
    enter_name(s, "D:\\VAN99");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid specification")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(3, 42, "no such file: D:\\VAN99.BMR")) << s.screen_text();
}

TEST(Paths, WithoutAMappedDriveTheDeepDirectoryIsRefusedWithTheRemedy) {
    terminal_session s({}, after([] {
                           const std::string deep = fs::current_path().string() + deep_tail;
                           fs::create_directories(deep);
                           fs::copy_file(sample, deep + "/VAN01.BMR");
                       }));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(open_dialog(s, "kf2", "Load Radio Data from Disk"));
    ASSERT_TRUE(s.wait_for_text(7, 0, " - \\radio-progr~")) << s.screen_text();
    // Down into the listed directories until one no longer fits the line.
    for (int depth = 0; depth < 4; ++depth) {
        s.send_key("kcud1");
        s.settle();
        if (s.text_at(2, 42, 21) == "Invalid specification") break;
        s.send_key("kf2");
        s.send("\r");
        s.settle();
    }
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid specification")) << s.screen_text();
    EXPECT_EQ(s.text_at(3, 42, 38), "path over 59: map a drive in DURAZ.CFG") << s.screen_text();
}

TEST(Paths, EachOfTwoNamesInDifferentCasesLoadsItsOwnFile) {
    terminal_session s({}, after([] {
                           // The capital one is damaged: the program refuses what it reads.
                           std::string damaged = read_file(sample);
                           damaged[100] ^= 1;
                           std::ofstream("VAN03.BMR", std::ios::binary) << damaged;
                           fs::copy_file(sample, "van03.bmr");
                       }));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(open_dialog(s, "kf2", "Load Radio Data from Disk"));
    ASSERT_TRUE(s.wait_for_text(7, 0, " - VAN03         - van03")) << s.screen_text();
    s.send_key("kcud1");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(19).find("\\VAN03 ") != std::string::npos; }))
        << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid radio file")) << s.screen_text();
    // Tab to the second entry: the input line names the lower-case file, which loads.
    s.send("\t");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(19).find("\\van03 ") != std::string::npos; }))
        << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(0, 42, "Current settings to be overwritten?")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully loaded")) << s.screen_text();
    // Typed, the name matches both files and loads neither.
    enter_name(s, on_drive_c(s.directory()) + "\\VAN03");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Invalid specification")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(3, 42, "both: VAN03.BMR van03.bmr")) << s.screen_text();
}

TEST(Paths, ADriveLineThatNamesNoDirectoryIsReportedAtStartUp) {
    terminal_session s({}, after([] { std::ofstream("DURAZ.CFG") << "drive Q /no/such/dir\n"; }));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(s.wait_for_text(2, 42, "DURAZ.CFG: drive Q not mapped")) << s.screen_text();
    EXPECT_EQ(s.text_at(3, 42, 31), "no such directory: /no/such/dir");
}

}  // namespace
}  // namespace trvpg::e2e
