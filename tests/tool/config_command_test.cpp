// trvpg-tool config: the settings in force with their lines, and the lines not used, as the
// binary prints them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config.hpp"
#include "support/scratch.hpp"
#include "tool/tool.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they were written. A file that cannot be opened gives "".
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the built tool as a process of its own against files in a scratch directory. A test writes
// its configuration with write, starts the tool with run, and then looks at err or, through
// setting_line, at out; both hold the output of the latest run.
class config_command_test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::make_scratch_directory("trvpg-config");
        // A fatal failure in SetUp keeps the test body from running, where an empty dir would make
        // write aim at the root directory.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the tool starts. An existing file is replaced.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // trvpg-tool config with the arguments, run in the scratch directory; out and err hold
    // what it wrote.
    int run(const std::string& arguments) {
        // The arguments reach the shell as they are, so a name with a space needs its own quotes,
        // as in --config 'van 12.cfg'. The tool does not start if the cd fails.
        const std::string command = "cd '" + dir + "' && " + TRVPG_TOOL_BINARY + " config " +
                                    arguments + " >config.out 2>config.err";
        const int status = std::system(command.c_str());
        out = contents(dir + "/config.out");
        err = contents(dir + "/config.err");
        // -1 stands for a shell that did not exit normally and cannot be confused with an exit
        // status, which is 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The line of out that shows the setting; "" when there is none.
    std::string setting_line(const std::string& key) const {
        for (std::size_t begin = 0; begin < out.size();) {
            const std::size_t end = out.find('\n', begin);
            const std::string line = out.substr(begin, end - begin);
            // The space after the key keeps a key from matching a longer one that begins with it.
            if (line.compare(0, key.size() + 1, key + " ") == 0) return line;
            // The last line may lack its newline. Without this break, npos + 1 would wrap to 0 and
            // the search would start over for ever.
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        return "";
    }

    std::string dir;
    std::string out;
    std::string err;
};

TEST_F(config_command_test, each_setting_shows_its_line_and_each_unused_line_its_reason) {
    write("DURAZ.CFG",
          "# van 12\r\n"
          "serial_port COM3\r\n"
          "radio_emulater RADIO.IMG\r\n"
          "backup_directory        my backups\r\n"
          "radio_emulator          van 12.img fast\r\n"
          "link_trace \x1B[2Jtrace\r\n");
    // One line that cannot be used is enough for exit_problem, though the rest of the file still
    // takes effect.
    EXPECT_EQ(run(""), exit_problem);
    EXPECT_EQ(err,
              "DURAZ.CFG:2: serial_port COM3: neither COM1 nor COM2, COM1 used\n"
              "DURAZ.CFG:3: unknown key radio_emulater\n");
    EXPECT_EQ(setting_line("printer_port"), "printer_port            LPT1  (default)");
    // The refused COM3 falls back to COM1, yet the setting still names the line that tried to set
    // it.
    EXPECT_EQ(setting_line("serial_port"), "serial_port             COM1  (DURAZ.CFG:2)");
    EXPECT_EQ(setting_line("serial_device"), "serial_device           (default)");
    // The run of spaces after the key is dropped, while the single spaces inside the value stay.
    EXPECT_EQ(setting_line("radio_emulator"),
              "radio_emulator          van 12.img fast  (DURAZ.CFG:5)");
    EXPECT_EQ(setting_line("backup_directory"),
              "backup_directory        my backups  (DURAZ.CFG:4)");
    EXPECT_EQ(setting_line("link_trace"), "link_trace              \\u001B[2Jtrace  (DURAZ.CFG:6)");
    EXPECT_EQ(setting_line("quick_program"), "quick_program           no  (default)");
    // Every known key has to appear, whether the file sets it or not.
    for (const char* key : configuration_keys)
        EXPECT_NE(setting_line(key), "") << key << "\n" << out;
    EXPECT_EQ(out.find('\x1B'), std::string::npos);
}

// Each drive a line maps is shown with its directory and its line; one that maps nothing is
// a line that could not be used.
TEST_F(config_command_test, mapped_drives_are_shown_with_their_lines) {
    fs::create_directory(dir + "/customer fleets");
    // The lower-case e must come out as drive E, and the space in the directory name must survive.
    write("DURAZ.CFG",
          "drive e " + dir + "/customer fleets\r\n" + "drive F\r\n" + "drive D " + dir + "\r\n");
    EXPECT_EQ(run(""), exit_problem);
    EXPECT_EQ(setting_line("drive E"),
              "drive E                 " + dir + "/customer fleets  (DURAZ.CFG:1)");
    EXPECT_EQ(setting_line("drive D"), "drive D                 " + dir + "  (DURAZ.CFG:3)");
    // A drive without a directory is reported in err and gets no line among the settings.
    EXPECT_EQ(setting_line("drive F"), "");
    EXPECT_EQ(err, "DURAZ.CFG:2: drive F: no directory after the letter\n");
}

TEST_F(config_command_test, exit_status_tells_a_clean_file_from_a_bad_one_and_bad_usage) {
    // A null err means that only the exit status is compared, not the wording of the message.
    const struct {
        const char* name;
        const char* file;  // DURAZ.CFG, or nullptr for none
        const char* arguments;
        int status;
        const char* err;
    } cases[] = {
        {"no file", nullptr, "", exit_ok, ""},
        {"only notes and blank lines", "# note\r\n\r\n   \r\n", "", exit_ok, ""},
        {"every line used", "serial_port COM2\r\nquick_program yes\r\n", "", exit_ok, ""},
        {"an unused line", "serial_port COM2\r\nquick_program y\r\n", "", exit_problem,
         "DURAZ.CFG:2: quick_program y: neither yes nor no, no used\n"},
        {"another file named", nullptr, "--config 'van 12.cfg'", exit_problem,
         "van 12.cfg:1: unknown key radio_emulater\n"},
        {"a file named that is missing", nullptr, "--config missing.cfg", exit_usage,
         "missing.cfg: cannot be read\n"},
        {"an argument too many", nullptr, "DURAZ.CFG", exit_usage, nullptr},
        {"--config without its file", nullptr, "--config", exit_usage, nullptr},
    };
    // Written once for all cases, as the loop removes only DURAZ.CFG. The first case also shows
    // that this file is ignored unless --config names it.
    write("van 12.cfg", "radio_emulater x\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a case without a file from reading the one left by the case before. Removing a
        // file that does not exist is no error.
        fs::remove(dir + "/DURAZ.CFG");
        if (c.file) write("DURAZ.CFG", c.file);
        EXPECT_EQ(run(c.arguments), c.status) << err;
        if (c.err) {
            EXPECT_EQ(err, c.err);
        }
        // The settings must be listed even when a line was refused; after a usage error they are
        // not looked for.
        if (c.status != exit_usage) {
            EXPECT_NE(setting_line("serial_port"), "") << out;
        }
    }
}

// Five spellings of quick_program through the binary: yes and no in any case are taken,
// anything else is reported and leaves whole programming runs.
TEST_F(config_command_test, quick_program_is_yes_or_no_in_any_case) {
    // The value is the whole rest of the line, so "yes please" is refused instead of being taken
    // for its first word.
    const struct {
        const char* value;
        const char* shown;
        int status;
    } cases[] = {
        {"yes", "quick_program           yes  (DURAZ.CFG:1)", exit_ok},
        {"YES", "quick_program           yes  (DURAZ.CFG:1)", exit_ok},
        {"No", "quick_program           no  (DURAZ.CFG:1)", exit_ok},
        {"yes please", "quick_program           no  (DURAZ.CFG:1)", exit_problem},
        {"true", "quick_program           no  (DURAZ.CFG:1)", exit_problem},
    };
    for (const auto& c : cases) {
        write("DURAZ.CFG", std::string("quick_program ") + c.value + "\r\n");
        EXPECT_EQ(run(""), c.status) << c.value;
        // A refused value shows no, but with the line number and not as a default.
        EXPECT_EQ(setting_line("quick_program"), c.shown) << c.value;
        if (c.status == exit_problem) {
            EXPECT_EQ(err, std::string("DURAZ.CFG:1: quick_program ") + c.value +
                               ": neither yes nor no, no used\n");
        }
    }
}

}  // namespace
}  // namespace trvpg
