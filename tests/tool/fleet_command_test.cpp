// trvpg-tool fleet: a fleet of emulated radios programmed one after another by the binary, each
// radio's EEPROM against programming its data in-process, and the fleet's status after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/radio_data.hpp"
#include "fleet/fleet.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/radio.hpp"
#include "support/fixture.hpp"
#include "support/fleet_samples.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;
// SetUp moves into a scratch directory, so the samples are reached through the source directory's
// macro and not through a path relative to the current directory.
const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples";

// A file that does not exist gives an empty string, the same as an empty one. wait_for_lines
// relies on this, because loop.out may not be there yet when it first looks.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An erased radio with the serial number of radio k of the sample fleet.
radio_eeprom erased_radio(int k) {
    // The serial number is copied without a terminator over the bytes at its fixed address.
    // Everything else stays erased, so two calls with the same k give equal images and a test can
    // compare against a fresh one to show that nothing was written.
    radio_eeprom image = platform::radio_erased_image();
    const std::string serial = testing::fleet_serial(k);
    std::memcpy(image.data() + platform::radio_serial_address, serial.data(), serial.size());
    return image;
}

// The radio connected: its image put in place of the emulator's in one step.
void connect(const radio_eeprom& image) {
    // The loop under test may look at RADIO.IMG at any moment. Writing it directly could show half
    // an image, while the rename replaces the old radio with the new one at once. If the write
    // fails, the assertion returns before the rename and the old radio stays connected.
    ASSERT_TRUE(platform::write_radio_image("NEXT.IMG", image));
    fs::rename("NEXT.IMG", "RADIO.IMG");
}

// The tests give bare file names such as FLEET.toml and fleet.db. These work because SetUp makes
// the scratch directory the current one and the binary inherits it, whether through run or
// start_loop.
class fleet_command_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        dir = testing::make_scratch_directory("trvpg-fleet");
        ASSERT_FALSE(dir.empty());
        old_cwd = fs::current_path();
        fs::current_path(dir);
        fs::create_directory("backups");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the binary starts. A test that writes DURAZ.CFG again replaces all three settings
        // and loses those it does not repeat.
        std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                      "backup_directory backups\r\n"
                                      "records fleet.db\r\n";
    }
    void TearDown() override {
        // The old directory is restored before the scratch one is removed, so that the process
        // does not stand in a deleted directory for the next test.
        fs::current_path(old_cwd);
        fs::remove_all(dir);
        testing::reset_globals();
    }
    // The binary run with arguments; its exit status, standard output and error.
    int run(const std::string& arguments, std::string& out, std::string& err) {
        // Standard input comes from /dev/null, so the binary cannot sit waiting for a key. The
        // arguments go through the shell and are split at blanks there.
        const std::string command =
            std::string(TRVPG_TOOL_BINARY) + " " + arguments + " >tool.out 2>tool.err </dev/null";
        const int status = std::system(command.c_str());
        out = read_file("tool.out");
        err = read_file("tool.err");
        // A binary ended by a signal gives -1, which no exit status can equal, so a crash cannot
        // pass for an expected failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What the full-screen program's programming makes of radio k's erased EEPROM with the
    // radio's data as the manifest builds it.
    radio_eeprom reference(const std::vector<built_radio>& radios, int k) {
        // Radios are counted from 1 and the vector from 0, so radio 7 is element 6. The data goes
        // into the global radio_data, so each call overwrites what the one before left there.
        std::memcpy(radio_data, radios[static_cast<std::size_t>(k - 1)].data.data(),
                    radio_data_size);
        // The start is the same erased image that the tests connect for the binary, so the two
        // results can be compared byte for byte.
        const radio_eeprom now = erased_radio(k);
        codeplug_bytes wanted{};
        EXPECT_EQ(programmed_image(now, wanted), link_ok);
        return wanted;
    }
    // Reads and builds the same manifest text in the test's own process. The data that reference
    // programs therefore does not depend on a run of the binary.
    std::vector<built_radio> built(const std::string& text) {
        start_tool_session();
        fleet_manifest manifest;
        std::vector<built_radio> radios;
        problem_list problems;
        EXPECT_TRUE(read_manifest(text, "FLEET.toml", manifest, problems));
        EXPECT_TRUE(build_fleet(manifest, tool_fleet_services(), radios, problems));
        return radios;
    }
    std::string dir;
    fs::path old_cwd;
};

// Must be at least 7, because the loop test changes an item of radio 7 afterwards.
constexpr int fleet_size = 20;

// fleet program --loop on FLEET.toml, its output in loop.out and loop.err.
pid_t start_loop() {
    // The child inherits the scratch directory and sends its two outputs to files that the test
    // can read while the loop still runs. A failed fork returns -1, which the callers reject with
    // ASSERT_GT before they wait for or signal the process.
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open("loop.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("loop.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // The path is given twice, once as the file to run and once as the program's own name. The
        // closing null is cast because a variadic call does not convert it to a pointer by itself.
        execl(TRVPG_TOOL_BINARY, TRVPG_TOOL_BINARY, "fleet", "program", "--loop", "--wait", "30",
              "FLEET.toml", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be written a second time.
        _exit(127);
    }
    return child;
}

// The loop's output until it has said `lines` lines or has ended; false after the limit.
bool wait_for_lines(pid_t child, int lines, std::string& out, bool& ended) {
    // The steady clock keeps the 60 seconds right even if the system time is set during the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        out = read_file("loop.out");
        // Only newlines are counted, so a line still being written does not count as said.
        if (std::count(out.begin(), out.end(), '\n') >= lines) return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            // The loop may have written its last lines between the read at the top and its end.
            // Reading once more after the end keeps them from being missed.
            out = read_file("loop.out");
            return std::count(out.begin(), out.end(), '\n') >= lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Radio 1 is connected before the loop starts. Each later radio is connected only after the loop
// has finished the one before and asked for it by serial number, so the order in the manifest is
// checked along the way.
TEST_F(fleet_command_test, a_loop_programs_every_radio_as_it_is_connected) {
    const std::string text = testing::fleet_manifest_text(samples, fleet_size);
    std::ofstream("FLEET.toml") << text;
    connect(erased_radio(1));
    const pid_t child = start_loop();
    ASSERT_GT(child, 0);
    // Each radio is taken off when the tool has said it is done, and the one it asks for next
    // is connected.
    std::map<std::string, radio_eeprom> programmed;
    std::string out;
    bool ended = false;
    for (int n = 1; n <= fleet_size; ++n) {
        // Each programmed radio adds one line and the output is read whole every time, so after
        // the third radio the wait is for three lines.
        ASSERT_TRUE(wait_for_lines(child, n, out, ended)) << out << read_file("loop.err");
        std::istringstream lines(out);
        std::string line;
        for (int i = 0; i < n; ++i)
            std::getline(lines, line);
        const std::string done = "programmed the radio ";
        // Finding the text with a search that starts and ends at position 0 means the line begins
        // with it. The 12 characters that follow are the serial number.
        ASSERT_EQ(line.rfind(done, 0), 0U) << line;
        const std::string serial = line.substr(done.size(), 12);
        radio_eeprom image{};
        // The image is read after the tool has said it is done and before connect replaces it, so
        // it is the finished radio.
        ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", image));
        programmed[serial] = image;
        if (n == fleet_size) {
            EXPECT_NE(line.find("; the fleet is done"), std::string::npos) << line;
            break;
        }
        const std::string next = "connect the radio ";
        const std::size_t at = line.find(next);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(line.substr(at + next.size(), 12), testing::fleet_serial(n + 1));
        connect(erased_radio(n + 1));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file("loop.err");

    const std::vector<built_radio> radios = built(text);
    // The map is keyed by serial number, so a radio programmed twice would overwrite its own entry
    // and leave fewer than 20.
    ASSERT_EQ(programmed.size(), static_cast<std::size_t>(fleet_size));
    for (int k = 1; k <= fleet_size; ++k)
        EXPECT_EQ(programmed[testing::fleet_serial(k)], reference(radios, k)) << k;

    std::string err;
    ASSERT_EQ(run("fleet status FLEET.toml", out, err), 0) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), fleet_size) << out;
    for (int k = 1; k <= fleet_size; ++k)
        EXPECT_NE(out.find(testing::fleet_serial(k) + ": programmed 20"), std::string::npos) << out;

    // One radio's item changed: that radio alone has older data.
    std::string changed = text;
    // The search text is 7 characters long with its quotes, which keep the match to the whole
    // value. If it were not found, replace would throw and the test would fail here.
    changed.replace(changed.find("\"VAN 7\""), 7, "\"VAN 77\"");
    std::ofstream("FLEET.toml") << changed;
    ASSERT_EQ(run("fleet status FLEET.toml", out, err), 0) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), fleet_size) << out;
    EXPECT_NE(out.find(testing::fleet_serial(7) + ": programmed with older data 20"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("; changed since: Initial Text\n"), std::string::npos) << out;
    std::size_t older = 0;
    // Each search starts one past the last match, so the loop counts all places that say older
    // data. The count of 1 shows that the other 19 radios are not affected.
    for (std::size_t at = 0; (at = out.find("older data", at)) != std::string::npos; ++at)
        ++older;
    EXPECT_EQ(older, 1U) << out;
}

// One line of output means that radio 1 is done and the loop is waiting for radio 2, so the signal
// arrives between radios.
TEST_F(fleet_command_test, an_interrupt_between_radios_ends_the_loop) {
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 3);
    connect(erased_radio(1));
    const pid_t child = start_loop();
    ASSERT_GT(child, 0);
    std::string out;
    bool ended = false;
    ASSERT_TRUE(wait_for_lines(child, 1, out, ended)) << read_file("loop.err");
    // A process that has already been waited for no longer owns its number, so the signal is sent
    // only while the loop is known to run.
    ASSERT_FALSE(ended);
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED shows that the program handled the interrupt and left by itself with status 1,
    // instead of being killed by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    out = read_file("loop.out");
    // The newline in front requires the message to start a line of its own.
    EXPECT_NE(out.find("\nstopped; connect the radio " + testing::fleet_serial(2) + " next"),
              std::string::npos)
        << out;
}

TEST_F(fleet_command_test, nothing_is_written_into_a_radio_the_manifest_does_not_list) {
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 3);
    connect(erased_radio(9));
    std::string out;
    std::string err;
    EXPECT_EQ(run("fleet program FLEET.toml", out, err), 1);
    EXPECT_NE(err.find("the radio " + testing::fleet_serial(9) +
                       " is not in the manifest; nothing written"),
              std::string::npos)
        << err;
    radio_eeprom now{};
    ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", now));
    EXPECT_EQ(now, erased_radio(9));
}

TEST_F(fleet_command_test, nothing_is_programmed_from_a_manifest_with_a_problem) {
    std::string text = testing::fleet_manifest_text(samples, 3);
    // Both texts are 14 characters long. Radio 1 already has the IDENT 1001, so the manifest now
    // gives one address to two radios.
    text.replace(text.find("IDENT = \"1003\""), 14, "IDENT = \"1001\"");
    std::ofstream("FLEET.toml") << text;
    connect(erased_radio(1));
    std::string out;
    std::string err;
    EXPECT_EQ(run("fleet program FLEET.toml", out, err), 1);
    EXPECT_NE(err.find("FLEET.toml:"), std::string::npos) << err;
    EXPECT_NE(err.find("is also that of the radio " + testing::fleet_serial(1)), std::string::npos)
        << err;
    radio_eeprom now{};
    ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", now));
    EXPECT_EQ(now, erased_radio(1));
    EXPECT_EQ(run("fleet check FLEET.toml", out, err), 1);
    EXPECT_EQ(run("fleet status FLEET.toml", out, err), 1);
    // Status returns 1 for the problem but still lists the radios on standard output.
    EXPECT_NE(out.find(testing::fleet_serial(1) + ": not yet programmed"), std::string::npos);
}

TEST_F(fleet_command_test, one_radio_at_a_time_and_the_status_of_the_rest) {
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 3);
    std::string out;
    std::string err;
    EXPECT_EQ(run("fleet check FLEET.toml", out, err), 0) << err;
    connect(erased_radio(2));
    ASSERT_EQ(run("fleet program FLEET.toml", out, err), 0) << err;
    // Radio 2 was connected first, and the next one named is radio 3, not the skipped radio 1. The
    // line numbers are the radios' places in the manifest text, five lines apart.
    EXPECT_EQ(out, "programmed the radio " + testing::fleet_serial(2) +
                       " (line 10); connect the radio " + testing::fleet_serial(3) +
                       " next (line 15)\n");
    EXPECT_FALSE(fs::is_empty("backups"));
    ASSERT_EQ(run("fleet status FLEET.toml", out, err), 0) << err;
    EXPECT_NE(out.find(testing::fleet_serial(1) + ": not yet programmed\n"), std::string::npos);
    EXPECT_NE(out.find(testing::fleet_serial(2) + ": programmed 20"), std::string::npos) << out;
    // A radio the manifest no longer lists is told after the others.
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 1);
    ASSERT_EQ(run("fleet status FLEET.toml", out, err), 0) << err;
    // Radio 2 is now known only from the records of the earlier run, so status has to go through
    // the store as well as the manifest.
    EXPECT_NE(out.find(testing::fleet_serial(2) + ": no longer in the manifest; last program ok"),
              std::string::npos)
        << out;
}

TEST_F(fleet_command_test, quick_and_whole_programming_leave_the_same_radio) {
    const std::string text = testing::fleet_manifest_text(samples, 2);
    std::ofstream("FLEET.toml") << text;
    const std::vector<built_radio> radios = built(text);
    // The radio and the kind of run as DURAZ.CFG names them, and as the options override it.
    struct run_case {
        const char* name;
        const char* config;
        const char* options;
        const char* recorded;
    };
    // Each case sets the configuration against the options. The first names no radio and asks for
    // quick runs, which the options replace with RADIO.IMG and a whole run. The second has the
    // radio but no quick setting, and --quick adds it.
    const run_case cases[] = {
        {"whole by the options", "records fleet.db\r\nquick_program yes\r\n",
         "--full --emulator RADIO.IMG --unpaced", " program ok"},
        {"quick by the options", "radio_emulator RADIO.IMG fast\r\nrecords fleet.db\r\n", "--quick",
         " quick program ok"},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the records command would also list the run of the case before.
        fs::remove("fleet.db");
        std::ofstream("DURAZ.CFG") << c.config;
        connect(erased_radio(1));
        std::string out;
        std::string err;
        ASSERT_EQ(run(std::string("fleet program ") + c.options + " FLEET.toml", out, err), 0)
            << err;
        radio_eeprom now{};
        ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", now));
        EXPECT_EQ(now, reference(radios, 1));
        ASSERT_EQ(run("records", out, err), 0) << err;
        EXPECT_NE(out.find(c.recorded), std::string::npos) << out;
    }
}

TEST_F(fleet_command_test, a_radio_that_stops_answering_is_recorded_as_failed) {
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 2);
    std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\nrecords fleet.db\r\n"
                                  "radio_emulator_fault silence 300\r\n";
    connect(erased_radio(1));
    std::string out;
    std::string err;
    EXPECT_EQ(run("fleet program FLEET.toml", out, err), 1);
    // The message names the manifest line of the radio that failed, 5 for radio 1.
    EXPECT_NE(err.find("FLEET.toml:5: the radio " + testing::fleet_serial(1) +
                       ": Radio communication failed"),
              std::string::npos)
        << err;
    // Status returns 0 although the radio failed, because the status itself could be given.
    ASSERT_EQ(run("fleet status FLEET.toml", out, err), 0) << err;
    EXPECT_NE(out.find(testing::fleet_serial(1) + ": failed 20"), std::string::npos) << out;
    EXPECT_NE(out.find(": Radio communication failed (..DIO.IMG: the radio stopped answering)\n"),
              std::string::npos)
        << out;
}

// A record that cannot be kept is told on standard error; the radio is programmed all the same
// and the status is the radio work's.
TEST_F(fleet_command_test, a_record_that_cannot_be_kept_leaves_the_radio_work_done) {
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 1);
    // The directory named missing is never made, so the store cannot be opened there.
    std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\nrecords missing/fleet.db\r\n";
    connect(erased_radio(1));
    std::string out;
    std::string err;
    EXPECT_EQ(run("fleet program FLEET.toml", out, err), 0) << err;
    EXPECT_NE(out.find("programmed the radio " + testing::fleet_serial(1)), std::string::npos)
        << out;
    EXPECT_NE(err.find("missing/fleet.db"), std::string::npos) << err;
    radio_eeprom now{};
    ASSERT_TRUE(platform::read_radio_image("RADIO.IMG", now));
    // The exit status alone would not show that the radio was written; the changed image does.
    EXPECT_NE(now, erased_radio(1));
}

TEST_F(fleet_command_test, status_needs_a_record_store) {
    std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n";
    std::ofstream("FLEET.toml") << testing::fleet_manifest_text(samples, 1);
    std::string out;
    std::string err;
    // Without a records line the status is 2, unlike the 1 that a problem in the manifest gives.
    EXPECT_EQ(run("fleet status FLEET.toml", out, err), 2);
    EXPECT_NE(err.find("needs a record store"), std::string::npos) << err;
}

}  // namespace
}  // namespace trvpg
