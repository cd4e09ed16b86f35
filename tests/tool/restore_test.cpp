// trvpg-tool restore: a backup written back into the emulated radio that DURAZ.CFG names.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/serial_emulator.hpp"
#include "support/fixture.hpp"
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

}  // namespace
}  // namespace trvpg
