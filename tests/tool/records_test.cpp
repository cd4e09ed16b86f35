// The record of trvpg-tool restore, and trvpg-tool records listing it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/serial_emulator.hpp"
#include "records/records.hpp"
#include "records/sha256.hpp"
#include "support/fixture.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;

// Checks that a restore leaves a record of itself and that the records command lists it. Each test
// runs in its own scratch directory, where DURAZ.CFG, the emulated radio RADIO.IMG, the backup
// VAN.IMG and the record store are all reached by relative paths. Three tests call restore_image
// in this process and then look at the store or the radio image; the last runs the built binary,
// which inherits the working directory and so reads the same files.
class records_tool_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        dir = testing::make_scratch_directory("trvpg-records-tool");
        ASSERT_FALSE(dir.empty());
        old_cwd = fs::current_path();
        // Every later relative path depends on this change, so it comes before the first file is
        // written and after the old directory is noted for TearDown.
        fs::current_path(dir);
        fs::create_directory("backups");
        configure("records.db");
        ASSERT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
        ASSERT_TRUE(platform::write_radio_image("VAN.IMG", backup_image()));
    }
    void TearDown() override {
        // Leaves the scratch directory before deleting it, so the process never stands in a
        // removed directory.
        fs::current_path(old_cwd);
        fs::remove_all(dir);
        testing::reset_globals();
    }
    static void configure(const std::string& records) {
        // Opening the stream truncates the file, so a test can call this again to replace the
        // settings. An empty argument leaves the records line out altogether.
        std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                      "backup_directory backups\r\n"
                                   << (records.empty() ? "" : "records " + records + "\r\n");
    }
    static radio_eeprom backup_image() {
        radio_eeprom image = platform::radio_erased_image();
        // Writes every fifth byte below 0x0500, cut to eight bits: address 40 gets 280 - 256 = 24.
        // The serial number at 0x0513 lies above the range and stays that of the erased image, so
        // the restore accepts this image for the emulated radio.
        for (int a = 0; a < 0x0500; a += 5)
            image[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 7);
        image[0] = 0;
        return image;
    }
    static std::vector<operation_record> recorded() {
        std::string problem;
        auto store = open_records("records.db", problem);
        EXPECT_TRUE(store) << problem;
        std::vector<operation_record> records;
        // A failed EXPECT does not end the function, and ASSERT cannot be used in one that returns
        // a value, so this guards the dereference.
        if (store) {
            EXPECT_EQ(list_records(*store, {}, records, problem), records_ok) << problem;
        }
        return records;
    }
    // The tool's exit status, with its standard output and standard error.
    static int run_tool(const std::string& arguments, std::string& out, std::string& err) {
        const std::string command =
            std::string(TRVPG_TOOL_BINARY) + " " + arguments + " >tool.out 2>tool.err";
        const int status = std::system(command.c_str());
        std::ifstream o("tool.out"), e("tool.err");
        out.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
        err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        // std::system returns a wait status, not the exit code. A run that did not exit normally
        // gives -1, which matches no expected status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dir;
    fs::path old_cwd;
};

TEST_F(records_tool_test, a_restore_is_recorded_with_its_images_and_files) {
    std::string out;
    problem_list problems;
    ASSERT_EQ(restore_image("VAN.IMG", out, problems), exit_ok)
        << (problems.empty() ? "" : problem_text(problems[0]));
    EXPECT_TRUE(problems.empty());
    EXPECT_NE(out.find("recorded in records.db"), std::string::npos) << out;
    const auto records = recorded();
    ASSERT_EQ(records.size(), 1u);
    const operation_record& r = records[0];
    const radio_eeprom erased = platform::radio_erased_image();
    const radio_eeprom image = backup_image();
    EXPECT_EQ(r.operation, "restore");
    EXPECT_EQ(r.result, "ok");
    EXPECT_EQ(r.serial, "TR8400123456");
    EXPECT_EQ(r.port, "RADIO.IMG");
    // The leading comma and space pin the whole number: without them a count of 75 would also
    // match "275 bytes written".
    EXPECT_NE(out.find(", " + std::to_string(r.bytes_written) + " bytes written"),
              std::string::npos);
    EXPECT_GT(r.bytes_written, 0);
    EXPECT_EQ(r.sha256_before, sha256_hex(std::span<const std::uint8_t>(erased)));
    EXPECT_EQ(r.sha256_after, sha256_hex(std::span<const std::uint8_t>(image)));
    // rfind with position 0 tests only the start of the string, as the rest of the backup's name
    // is not fixed here.
    EXPECT_EQ(r.backup_path.rfind("backups/TR8400123456-", 0), 0u) << r.backup_path;
    EXPECT_EQ(r.data_files, (std::vector<data_file_hash>{
                                {"VAN.IMG", sha256_hex(std::span<const std::uint8_t>(image))}}));
}

TEST_F(records_tool_test, a_refused_restore_is_recorded_with_its_reason) {
    radio_eeprom other = backup_image();
    // Replaces the twelve serial characters, without a terminator, so the image belongs to a
    // different radio.
    std::memcpy(&other[0x0513], "TR8400999999", 12);
    ASSERT_TRUE(platform::write_radio_image("OTHER.IMG", other));
    std::string out;
    problem_list problems;
    EXPECT_EQ(restore_image("OTHER.IMG", out, problems), exit_problem);
    const auto records = recorded();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].result, "Serial Number Inconsistancy");
    EXPECT_EQ(records[0].detail,
              "the image is of the radio TR8400999999, the radio is TR8400123456; nothing "
              "written");
    EXPECT_EQ(records[0].bytes_written, 0);
    EXPECT_EQ(records[0].sha256_after, "");
}

TEST_F(records_tool_test, a_failure_to_record_leaves_the_restore_done) {
    // The directory is never created, so the store cannot be opened there while the restore itself
    // can still run.
    configure("no-such-directory/records.db");
    std::string out;
    problem_list problems;
    EXPECT_EQ(restore_image("VAN.IMG", out, problems), exit_ok);
    radio_eeprom now{};
    ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", now));
    EXPECT_EQ(now, backup_image());
    EXPECT_NE(out.find("restored VAN.IMG"), std::string::npos) << out;
    EXPECT_EQ(out.find("recorded"), std::string::npos) << out;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "no-such-directory/records.db");
    EXPECT_EQ(problems[0].text.rfind("not recorded: ", 0), 0u) << problems[0].text;
}

TEST_F(records_tool_test, the_binary_lists_the_records_as_asked) {
    std::string out, err;
    ASSERT_EQ(run_tool("restore VAN.IMG", out, err), exit_ok) << err;
    ASSERT_EQ(run_tool("restore VAN.IMG", out, err), exit_ok) << err;

    ASSERT_EQ(run_tool("records", out, err), exit_ok) << err;
    // The plain listing has one line per record and no header, so two restores of the same file
    // give two newlines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    EXPECT_NE(out.find(" TR8400123456 restore ok "), std::string::npos) << out;

    ASSERT_EQ(run_tool("records --json --serial TR8400123456", out, err), exit_ok) << err;
    const nlohmann::json list = nlohmann::json::parse(out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["operation"], "restore");
    EXPECT_EQ(list[1]["version"], TRVPG_VERSION);

    ASSERT_EQ(run_tool("records --csv --since 2999-01-01", out, err), exit_ok) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;  // the header alone
    // A filter that matches nothing is a success with empty output, not an error.
    ASSERT_EQ(run_tool("records --serial TR8400999999", out, err), exit_ok) << err;
    EXPECT_EQ(out, "");

    struct {
        const char* arguments;
        int status;
        const char* message;
    } const refusals[] = {
        {"records --since yesterday", exit_usage, "not a date"},
        {"records --since 2026-3-1", exit_usage, "not a date"},
        {"records --json --csv", exit_usage, "excludes"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(run_tool(r.arguments, out, err), r.status) << r.arguments;
        EXPECT_NE(err.find(r.message), std::string::npos) << r.arguments << ": " << err;
    }
    // records.db still exists from the runs above, but without its line in DURAZ.CFG the command
    // reports a problem instead of finding it.
    configure("");
    EXPECT_EQ(run_tool("records", out, err), exit_problem);
    EXPECT_NE(err.find("no records are kept"), std::string::npos) << err;
}

}  // namespace
}  // namespace trvpg
