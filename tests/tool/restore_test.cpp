// trvpg-tool restore: a backup written back into the emulated radio that DURAZ.CFG names.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "support/fixture.hpp"
#include "support/radio_fixture.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;

class restore_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        dir = testing::make_scratch_directory("trvpg-restore");
        ASSERT_FALSE(dir.empty());
        old_cwd = fs::current_path();
        fs::current_path(dir);
        fs::create_directory("backups");
        std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                      "backup_directory backups\r\n";
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        fs::remove_all(dir);
        testing::reset_globals();
    }
    radio_eeprom radio_now() {
        radio_eeprom image{};
        EXPECT_TRUE(platform::read_radio_image(dir + "/RADIO.IMG", image));
        return image;
    }
    // A programmed radio as a backup holds it: bytes in many places.
    static radio_eeprom backup_image() {
        radio_eeprom image = platform::radio_erased_image();
        for (int a = 0; a < 0x0500; a += 7)
            image[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 13);
        image[0] = 0;
        return image;
    }
    // The directory holds one backup, of the erased radio that the restore wrote over.
    static void expect_one_erased_backup_in(const std::string& directory) {
        int files = 0;
        for (const auto& e : fs::directory_iterator(directory)) {
            ++files;
            radio_eeprom kept{};
            EXPECT_TRUE(platform::read_radio_image(e.path().string(), kept));
            EXPECT_EQ(kept, platform::radio_erased_image());
        }
        EXPECT_EQ(files, 1) << directory;
    }
    int run_restore(const std::string& arguments, std::string& err) {
        const std::string command =
            std::string(TRVPG_TOOL_BINARY) + " restore " + arguments + " 2>restore.err >/dev/null";
        const int status = std::system(command.c_str());
        std::ifstream in("restore.err");
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dir;
    fs::path old_cwd;
};

TEST_F(restore_test, an_erased_radio_gets_its_backup_back) {
    const radio_eeprom backup = backup_image();
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup));
    ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
    std::string out;
    problem_list problems;
    EXPECT_EQ(restore_image("VAN.IMG", out, problems), exit_ok)
        << (problems.empty() ? "" : problem_text(problems[0]));
    EXPECT_EQ(radio_now(), backup);
    EXPECT_NE(out.find("restored VAN.IMG into the radio TR8400123456"), std::string::npos) << out;
    EXPECT_NE(out.find("saved in backups/TR8400123456-"), std::string::npos) << out;
    expect_one_erased_backup_in("backups");
}

TEST_F(restore_test, the_binary_refuses_another_radio_and_files_that_are_no_image) {
    radio_eeprom other = backup_image();
    std::memcpy(&other[0x0513], "TR8400999999", 12);
    ASSERT_TRUE(platform::write_radio_image("OTHER.IMG", other));
    ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
    std::ofstream("SHORT.IMG") << "not 1408 bytes";
    std::string err;
    EXPECT_EQ(run_restore("OTHER.IMG", err), exit_problem);
    EXPECT_NE(err.find("the image is of the radio TR8400999999, the radio is TR8400123456; "
                       "nothing written"),
              std::string::npos)
        << err;
    EXPECT_EQ(radio_now(), platform::radio_erased_image());
    // Standard error is no terminal here: the refusal is all it gets, with --quiet or without.
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    EXPECT_EQ(run_restore("--quiet OTHER.IMG", err), exit_problem);
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
    EXPECT_EQ(run_restore("SHORT.IMG", err), exit_usage);
    EXPECT_NE(err.find("not a radio image"), std::string::npos) << err;
    EXPECT_EQ(run_restore("MISSING.IMG", err), exit_usage);
    EXPECT_EQ(run_restore("", err), exit_usage);
    EXPECT_EQ(radio_now(), platform::radio_erased_image());
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup_image()));
    EXPECT_EQ(run_restore("VAN.IMG", err), exit_ok) << err;
    EXPECT_EQ(radio_now(), backup_image());
}

// Through a modelled USB adapter that loses the radio's pulses, named in DURAZ.CFG, the
// binary restores the backup byte for byte.
TEST_F(restore_test, the_binary_restores_through_a_lossy_usb_adapter) {
    std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                  "radio_emulator_adapter 16 lossy\r\n"
                                  "backup_directory backups\r\n";
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup_image()));
    ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
    std::string err;
    EXPECT_EQ(run_restore("VAN.IMG", err), exit_ok) << err;
    EXPECT_EQ(radio_now(), backup_image());
}

// The emulated radio's faults from DURAZ.CFG, at an exchange of the backup read, of the
// writing and of the read back (a refused write only where writes are still to come; the
// restore takes about 720 exchanges): each restore ends in the fault's message, and every byte of
// the radio is either what it held or what the backup holds.
TEST_F(restore_test, the_binary_ends_in_the_message_of_each_fault_of_the_emulated_radio) {
    struct fault_case {
        const char* kind;
        const char* message;
        std::vector<int> exchanges;
    };
    const fault_case cases[] = {
        {"stall", "the radio stopped answering", {2, 300, 650}},
        {"silence", "the radio stopped answering", {2, 300, 650}},
        {"garble", "garbled reply from the radio", {2, 300, 650}},
        {"refuse_write", "a written byte did not stick", {2, 300}},
    };
    const radio_eeprom backup = backup_image();
    const radio_eeprom before = platform::radio_erased_image();
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup));
    for (const fault_case& c : cases) {
        for (const int at : c.exchanges) {
            SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(at));
            std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                          "radio_emulator_fault "
                                       << c.kind << " " << at << "\r\nbackup_directory backups\r\n";
            ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", before));
            std::string err;
            EXPECT_EQ(run_restore("VAN.IMG", err), exit_problem) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            const radio_eeprom now = radio_now();
            int mixed = 0;
            for (std::size_t a = 0; a < now.size(); ++a) {
                if (now[a] != before[a] && now[a] != backup[a]) ++mixed;
            }
            EXPECT_EQ(mixed, 0);
        }
    }
}

// The backup directory is the rest of its line, spaces and all.
TEST_F(restore_test, the_backup_lands_in_a_directory_with_a_space_in_its_name) {
    fs::create_directory("my backups");
    std::ofstream("DURAZ.CFG", std::ios::trunc) << "radio_emulator RADIO.IMG fast\r\n"
                                                   "backup_directory my backups \r\n";
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup_image()));
    ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
    std::string err;
    EXPECT_EQ(run_restore("VAN.IMG", err), exit_ok) << err;
    EXPECT_EQ(radio_now(), backup_image());
    expect_one_erased_backup_in("my backups");
    EXPECT_FALSE(fs::exists("my"));
    EXPECT_TRUE(fs::is_empty("backups"));
}

TEST_F(restore_test, a_signal_ends_the_restore_after_a_verified_write_and_names_the_backup) {
    const radio_eeprom backup = backup_image();
    const radio_eeprom erased = platform::radio_erased_image();
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup));
    int differing = 0;
    for (std::size_t a = 0; a < backup.size(); ++a)
        differing += backup[a] != erased[a];
    for (const auto& [sig, sig_name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"},
                                        std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(sig_name);
        fs::remove_all("backups");
        fs::create_directory("backups");
        ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", erased));
        testing::radio_acting_at_write radio(dir + "/RADIO.IMG", 5, [sig] { std::raise(sig); });
        link_use_device(&radio);
        std::string out;
        problem_list problems;
        EXPECT_EQ(restore_image("VAN.IMG", out, problems), 128 + sig);
        link_use_device(nullptr);
        EXPECT_EQ(radio.writes(), 5);
        ASSERT_EQ(problems.size(), 1u);
        const std::string text = problem_text(problems[0]);
        std::vector<fs::path> kept(fs::directory_iterator("backups"), fs::directory_iterator{});
        ASSERT_EQ(kept.size(), 1u);
        const std::string name = "backups/" + kept[0].filename().string();
        EXPECT_EQ(text, "VAN.IMG: restore stopped by " + std::string(sig_name) + " after 5 of " +
                            std::to_string(differing) +
                            " writes, each one verified; the radio held before this run what " +
                            name + " holds: trvpg-tool restore " + name + " puts it back");
        // Each byte is the radio's old one or the image's, and the handlers are put back.
        const radio_eeprom now = radio_now();
        for (std::size_t a = 0; a < now.size(); ++a)
            ASSERT_TRUE(now[a] == erased[a] || now[a] == backup[a]) << a;
        struct sigaction now_action {};
        sigaction(sig, nullptr, &now_action);
        EXPECT_EQ(now_action.sa_handler, SIG_DFL);
        EXPECT_EQ(link_stop_signal(), 0);

        // The named backup gives the radio's bytes back.
        EXPECT_EQ(restore_image(name, out, problems), exit_ok) << problem_text(problems.back());
        EXPECT_EQ(radio_now(), erased);
    }
}

TEST_F(restore_test, a_radio_that_stops_answering_mid_run_keeps_its_backup_named) {
    ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup_image()));
    ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
    platform::emulated_radio radio(dir + "/RADIO.IMG", true);
    // Past the serial number and the whole read, among the writes.
    radio.set_fault(
        {platform::radio_fault_kind::stall, 12 + 176 + 10, 0, platform::radio_stall_point::reply});
    link_use_device(&radio);
    std::string out;
    problem_list problems;
    EXPECT_EQ(restore_image("VAN.IMG", out, problems), exit_problem);
    link_use_device(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    std::vector<fs::path> kept(fs::directory_iterator("backups"), fs::directory_iterator{});
    ASSERT_EQ(kept.size(), 1u);
    const std::string name = "backups/" + kept[0].filename().string();
    EXPECT_EQ(problem_text(problems[0]),
              "VAN.IMG: restore failed: Radio communication failed: emulated radio " + dir +
                  "/RADIO.IMG: the radio stopped answering; the radio held before this run what " +
                  name + " holds: trvpg-tool restore " + name + " puts it back");
    radio_eeprom kept_bytes{};
    ASSERT_TRUE(platform::read_radio_image(name, kept_bytes));
    EXPECT_EQ(kept_bytes, platform::radio_erased_image());
}

}  // namespace
}  // namespace trvpg
