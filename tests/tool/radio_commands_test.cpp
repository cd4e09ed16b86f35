// trvpg-tool read, program, verify and erase through the binary on the emulated radio, against
// the full-screen program's drivers on the same radio and files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "platform/serial_emulator.hpp"
#include "platform/video.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "support/child_process.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples/";
// The number an erased emulated radio carries. Commands on the test's radios must name it, and
// TR8400999999 stands for some other radio.
const std::string radio_serial = platform::radio_default_serial;

// A missing file reads as an empty string, so a failed comparison and not an exception tells that
// a command wrote nothing.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct run_result {
    int status = -1;
    std::string out;
    std::string err;
};

// The emulated radio RADIO.IMG of DURAZ.CFG in the test's directory, programmed from files
// both by the binary and by the full-screen program's driver.
class radio_commands_test : public testing::radio_screen_test {
  protected:
    // The base class comes first because dir is used right after it. The binary works on TOOL.IMG,
    // while the full-screen program's driver has the fixture's own radio, so neither can change
    // the image the other is judged by.
    void SetUp() override {
        radio_screen_test::SetUp();
        tool_image = dir.file("TOOL.IMG");
        write_config("radio_emulator TOOL.IMG fast\r\n");
        fs::copy_file(samples + "VAN01.BMR", dir.file("VAN01.BMR"));
        fs::copy_file(samples + "NATIONAL.BMN", dir.file("NATIONAL.BMN"));
        fs::copy_file(samples + "REGIONAL.BMN", dir.file("REGIONAL.BMN"));
    }

    // Replaces the whole file, so settings from an earlier call are gone unless they are repeated.
    void write_config(const std::string& text) const {
        std::ofstream(dir.file("DURAZ.CFG"), std::ios::binary) << text;
    }

    // The binary run in the test's directory, its standard error into the file err_to.
    run_result tool(const std::string& arguments, const std::string& err_to = "tool.err") const {
        // The shell changes directory, not the test process, so relative names in the arguments
        // and in DURAZ.CFG are taken from the test's directory.
        const std::string command = "cd '" + dir.path + "' && " + TRVPG_TOOL_BINARY + " " +
                                    arguments + " >tool.out 2>" + err_to;
        run_result r;
        const int status = std::system(command.c_str());
        // A run that a signal ended gives -1, which matches no expected status.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = file_text(dir.file("tool.out"));
        // Standard error is read from tool.err whatever err_to says. When a test sends it to a
        // terminal, r.err is what an earlier run left there, or empty.
        r.err = file_text(dir.file("tool.err"));
        return r;
    }

    void set_tool_radio(const radio_eeprom& image) const {
        ASSERT_TRUE(platform::write_radio_image(tool_image, image));
    }
    radio_eeprom tool_radio() const {
        radio_eeprom image{};
        EXPECT_TRUE(platform::read_radio_image(tool_image, image));
        return image;
    }

    // What the full-screen program leaves in a radio that held start after its F7, with the
    // files loaded as its dialogs load them and serial typed into the serial-number form.
    radio_eeprom programmed_by_program(const radio_eeprom& start, const std::string& radio_file,
                                       const std::string& network_file, bool quick) {
        // The offsets and defaults come first because the copies and the field write below build
        // on them. This is the expected side of the comparison, made by the driver in the test
        // process without the binary.
        compute_field_offsets();
        set_default_data();
        const std::string net = file_text(dir.file(network_file));
        const std::string rad = file_text(dir.file(radio_file));
        EXPECT_EQ(static_cast<int>(net.size()), network_data_length());
        // A radio file holds the serial data followed by the personality, and a network file the
        // network data alone. The sizes are checked because the two copies below rely on them.
        EXPECT_EQ(static_cast<int>(rad.size()), serial_data_length() + personality_data_length());
        std::memcpy(radio_data, net.data(), net.size());
        std::memcpy(radio_data + serial_data_position(), rad.data(), rad.size());
        // Runs after the copy, so the serial data from the file is replaced by defaults and then
        // given the typed number. Run before the copy, it would be overwritten by the file.
        set_default_serial_data();
        put_radio_field(sf_serial_number, serial_set, radio_serial.c_str());
        new_radio(&start);
        // The setting is global, so it is turned on for this one run and off again, and later
        // calls in the same test start from a whole run.
        radio_settings.quick_program = quick;
        program_radio();
        radio_settings.quick_program = false;
        EXPECT_TRUE(screen_holds("Radio successfully programmed"));
        return image_file();
    }

    // Looks at one row at a time, so a text that runs over into the next row is not found.
    static bool screen_holds(const std::string& text) {
        for (int row = 0; row < platform::video_rows; ++row)
            if (testing::row_text(row).find(text) != std::string::npos) return true;
        return false;
    }

    // A radio that holds other data than the samples: bytes in many places.
    static radio_eeprom used_radio() {
        radio_eeprom image = platform::radio_erased_image();
        // Changes every fifth byte from 16 up to below 0x0500 and keeps the low byte of seven
        // times the address: address 16 gets 112, and address 41 gets 287 - 256 = 31. The tests
        // still call this radio by radio_serial, so the pattern must leave the serial number's
        // bytes alone.
        for (int a = 16; a < 0x0500; a += 5)
            image[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 7);
        // Byte 10 is 0 in an erased radio, and the loop starts after it. Any other value makes the
        // image count as programmed.
        image[10] = 4;
        return image;
    }

    // The sample van with random changes that check accepts (with the sample network), saved
    // as name: each change of a personality field to a random value of its shape is kept when
    // the data still passes.
    void save_random_van(std::mt19937& rng, const std::string& name) {
        // The network is loaded first so that the checks below can judge the radio data together
        // with it. The file is written only after the last attempt.
        start_tool_session();
        problem_list problems;
        ASSERT_TRUE(load_data_file(dir.file("NATIONAL.BMN"), data_kind::network, problems));
        ASSERT_TRUE(load_data_file(dir.file("VAN01.BMR"), data_kind::radio, problems));
        int kept = 0;
        for (int attempt = 0; attempt < 300; ++attempt) {
            // The remainder plus one gives fields 1 to personality_field_count - 1, so field 0 is
            // never picked.
            const int field = 1 + static_cast<int>(rng() % (personality_field_count - 1));
            const std::string was = testing::p(field);
            // Blank fields stay blank, since they give no shape to imitate.
            if (was.find_first_not_of(' ') == std::string::npos) continue;
            testing::set_p(field, testing::random_like(rng, was));
            problems.clear();
            check_loaded_radio(name, true, problems);
            // A change stays only if the check finds no problem and the value really differs.
            // Otherwise the old value goes back, so the data is valid again before the next
            // attempt.
            if (problems.empty() && testing::p(field) != was) {
                ++kept;
            } else {
                testing::set_p(field, was);
            }
        }
        // Guards against a file that is nearly the sample again, which would test nothing new.
        EXPECT_GE(kept, 10);
        ASSERT_TRUE(save_data_file(dir.file(name), data_kind::radio, problems));
    }

    std::string tool_image;
};

TEST_F(radio_commands_test, read_then_program_then_verify_all_succeed) {
    const radio_eeprom van =
        programmed_by_program(platform::radio_erased_image(), "VAN01.BMR", "NATIONAL.BMN", false);
    set_tool_radio(van);
    run_result r = tool("read -o READ.BMR --image READ.IMG");
    ASSERT_EQ(r.status, 0) << r.err;
    // The image file is a byte for byte copy of the radio, while READ.BMR holds only the radio
    // data.
    EXPECT_EQ(file_text(dir.file("READ.IMG")), file_text(tool_image));
    EXPECT_NE(r.out.find("read the radio " + radio_serial), std::string::npos) << r.out;
    // The radio data names the radio it came from, and goes through text and back.
    EXPECT_EQ(tool("export READ.BMR -o read.toml").status, 0);
    EXPECT_NE(file_text(dir.file("read.toml")).find('"' + radio_serial + '"'), std::string::npos);
    // The text is imported over READ.BMR, so the programming below uses data that has been through
    // both conversions.
    r = tool("import read.toml -o READ.BMR");
    ASSERT_EQ(r.status, 0) << r.err;

    // The radio data read, programmed into an erased radio, leaves the radio it came from.
    set_tool_radio(platform::radio_erased_image());
    r = tool("program READ.BMR NATIONAL.BMN --serial " + radio_serial);
    ASSERT_EQ(r.status, 0) << r.err;
    // Starts from an erased radio, so every byte that agrees was put there by this run or was the
    // same when erased.
    EXPECT_EQ(tool_radio(), van);
    r = tool("verify READ.BMR NATIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("holds what READ.BMR says"), std::string::npos) << r.out;
    // The file read from the radio and the file first programmed must both verify, although only
    // one of them carries the radio's serial number from the read.
    r = tool("verify VAN01.BMR NATIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Another network's data is no longer what the radio holds.
    r = tool("verify VAN01.BMR REGIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 1) << r.err;
}

// Five sets of data, two starting radios and two kinds of run give 20 comparisons. Each one starts
// the driver's radio and the binary's radio from the same image.
TEST_F(radio_commands_test, programming_leaves_what_the_program_leaves) {
    struct data_set {
        std::string name;
        std::string radio_file;
        std::string network_file;
    };
    std::vector<data_set> sets{{"sample van", "VAN01.BMR", "NATIONAL.BMN"}};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // The seed is the loop's number, so each file is the same in every run of the tests and a
        // failure can be repeated.
        std::mt19937 rng(seed);
        const std::string name = "RND" + std::to_string(seed) + ".BMR";
        save_random_van(rng, name);
        sets.push_back({"random radio " + std::to_string(seed), name, "NATIONAL.BMN"});
    }
    const std::pair<const char*, radio_eeprom> starts[] = {
        {"erased", platform::radio_erased_image()}, {"used", used_radio()}};
    for (const data_set& d : sets) {
        for (const auto& [start_name, start] : starts) {
            for (const bool quick : {false, true}) {
                SCOPED_TRACE(d.name + ", " + start_name + (quick ? ", quick" : ", whole"));
                const radio_eeprom wanted =
                    programmed_by_program(start, d.radio_file, d.network_file, quick);
                // If programming changed nothing, the comparison below would hold even for a
                // binary that did nothing.
                EXPECT_NE(wanted, start);
                set_tool_radio(start);
                const run_result r =
                    tool("program " + d.radio_file + " " + d.network_file + " --serial " +
                         radio_serial + (quick ? " --quick" : " --full"));
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(tool_radio(), wanted);
            }
        }
    }
}

TEST_F(radio_commands_test, verify_names_the_one_channel_row_that_differs) {
    set_tool_radio(platform::radio_erased_image());
    ASSERT_EQ(tool("program VAN01.BMR NATIONAL.BMN --serial " + radio_serial).status, 0);
    start_tool_session();
    problem_list problems;
    ASSERT_TRUE(load_data_file(dir.file("VAN01.BMR"), data_kind::radio, problems));
    const std::string third = testing::p(pf_first_channel + 2);
    // The new channel must differ from the old one, so a row that already holds 0200 gets 201 and
    // any other row gets 200.
    std::string changed = testing::channel_entry(third.rfind("0200", 0) == 0 ? 201 : 200);
    // The two characters after the four digits are taken from the old row, so the channel number
    // is the only difference.
    changed.replace(4, 2, third.substr(4, 2));
    testing::set_p(pf_first_channel + 2, changed);
    ASSERT_TRUE(save_data_file(dir.file("VAN02.BMR"), data_kind::radio, problems));
    const radio_eeprom before = tool_radio();

    const run_result r = tool("verify VAN02.BMR NATIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out.rfind("[personality] Channel Table row 3: ", 0), 0u) << r.out << r.err;
    // A single line shows that one changed row does not make other rows or items count as
    // different.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // The radio's value first, the file's beside it.
    EXPECT_LT(r.out.find(third.substr(0, 4)), r.out.find(changed.substr(0, 4))) << r.out;
    // Verifying must only read, even when it finds a difference.
    EXPECT_EQ(tool_radio(), before);
}

TEST_F(radio_commands_test, bad_input_leaves_the_radio_untouched) {
    const radio_eeprom start = used_radio();
    struct bad_case {
        std::string arguments;
        int status;
        const char* says;
    };
    const std::string van = "VAN01.BMR NATIONAL.BMN --serial ";
    // Status 2 is for a command line, a configuration or a data file that cannot be used as given.
    // Status 1 is for data that does not fit together or a port that cannot be opened. A serial
    // number of 10 characters gives 2, while a well-formed one of another radio gives 1.
    const std::vector<bad_case> cases{
        {van + "TR84001234", 2, "12 letters and digits"},
        {van + "TR8400-23456", 2, "12 letters and digits"},
        {van + "TR8400999999", 1, "Serial Number Inconsistancy"},
        {"VAN01.BMR REGIONAL.BMN --serial " + radio_serial, 1, "Network Data mismatch"},
        {"VAN01.BMR --serial " + radio_serial, 1, "Network Data missing"},
        {"NATIONAL.BMN VAN01.BMR --serial " + radio_serial, 2, "not a radio data file"},
        {"MISSING.BMR NATIONAL.BMN --serial " + radio_serial, 2, "MISSING.BMR"},
        {van + radio_serial + " --port /dev/trvpg-none", 1, "/dev/trvpg-none"},
        {van + radio_serial + " --port /dev/null --emulator TOOL.IMG", 2,
         "--port excludes --emulator"},
        {van + radio_serial + " --config NONE.CFG", 2, "NONE.CFG"},
    };
    for (const char* command : {"program", "verify"}) {
        for (const bad_case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.arguments);
            // The radio is set again for each case, so a case that wrote something cannot make the
            // following ones fail too.
            set_tool_radio(start);
            const run_result r = tool(std::string(command) + " " + c.arguments);
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(tool_radio(), start);
        }
    }
    // A file that check refuses: every problem listed, nothing asked of the radio.
    start_tool_session();
    problem_list problems;
    ASSERT_TRUE(load_data_file(dir.file("VAN01.BMR"), data_kind::radio, problems));
    testing::set_p(pf_first_channel, "9999NN");
    testing::set_p(pf_first_access, "Q999");
    // Saving does not check the values, which is how a file with two bad items can be made here.
    ASSERT_TRUE(save_data_file(dir.file("BAD.BMR"), data_kind::radio, problems));
    set_tool_radio(start);
    run_result r = tool("program BAD.BMR NATIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 1);
    // Two lines at least, since the check must go on after the first bad item.
    EXPECT_GE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("Channel Table"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Access Authorisation"), std::string::npos) << r.err;
    EXPECT_EQ(tool_radio(), start);

    // A reply garbled before the work: nothing written, nothing saved.
    write_config("radio_emulator TOOL.IMG fast\r\nradio_emulator_fault garble 2\r\n");
    for (const char* command : {"program ", "verify ", "read "}) {
        // Read takes an output file, and the other two take data files and a serial number. The
        // first letter of the command picks between them.
        r = tool(command + (command[0] == 'r' ? std::string("-o NEW.BMR") : van + radio_serial));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Radio communication failed"), std::string::npos) << r.err;
        // The garbled reply comes before the first write, so the message must not suggest that the
        // radio may have changed.
        EXPECT_EQ(r.err.find("may hold"), std::string::npos) << r.err;
        EXPECT_EQ(tool_radio(), start);
    }
    EXPECT_FALSE(fs::exists(dir.file("NEW.BMR")));
    // A reply garbled in the middle of the writes: the message does not say nothing changed.
    write_config("radio_emulator TOOL.IMG fast\r\nradio_emulator_fault garble 40\r\n");
    r = tool("program " + van + radio_serial);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("may hold part of the new data"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("nothing written"), std::string::npos) << r.err;
    // The run before stopped in the middle of its writes. The radio is set back so that the
    // comparison after the refused commands below starts from a known image.
    set_tool_radio(start);
    write_config("radio_emulator TOOL.IMG fast\r\n");
    r = tool("program " + van + radio_serial + " --quick --full");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--quick excludes --full"), std::string::npos) << r.err;
    r = tool("erase --serial " + radio_serial);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    // With --yes given, the wrong serial number alone must stop the erasing.
    r = tool("erase --serial TR8400999999 --yes");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the radio's serial number is " + radio_serial + ", not TR8400999999"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(tool_radio(), start);

    // A radio that holds no data: read writes nothing.
    set_tool_radio(platform::radio_erased_image());
    r = tool("read -o NEW.BMR --image NEW.IMG");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Radio not programmed"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("NEW.BMR")));
    // Neither output may exist after a read that failed, not even an empty one.
    EXPECT_FALSE(fs::exists(dir.file("NEW.IMG")));
    EXPECT_EQ(tool_radio(), platform::radio_erased_image());
}

// A pseudo-terminal's far end, as a serial device the binary may be pointed at.
struct pseudo_port {
    pseudo_port() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // The name stays empty when any step fails, and the tests check for that before they use
        // the port.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) name = ptsname(master);
    }
    ~pseudo_port() {
        if (master >= 0) ::close(master);
    }
    int master = -1;
    std::string name;
};

TEST_F(radio_commands_test, a_busy_or_forbidden_port_is_named_with_its_reason) {
    const pseudo_port port;
    ASSERT_FALSE(port.name.empty());
    // Another program holds the line.
    const int held = ::open(port.name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // The lock belongs to this open file, so the binary, which opens the port itself, finds it
    // taken. LOCK_NB makes a lock that cannot be had fail at once instead of hanging the test.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    run_result r = tool("read -o X.BMR --port " + port.name);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(port.name + ": in use by another program"), std::string::npos) << r.err;
    ::close(held);

    // A port this user may not open.
    ASSERT_EQ(::chmod(port.name.c_str(), 0600), 0);
    // The command below writes denied.err into this directory, and that must work even if it does
    // not run as the directory's owner.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
    const std::string command = "cd '" + dir.path + "' && " + TRVPG_TOOL_BINARY +
                                " erase --yes --serial " + radio_serial + " --port " + port.name +
                                " 2>denied.err";
    const int status = testing::run_in_child(
        [&command] {
            const int s = std::system(command.c_str());
            // 99 tells a run ended by a signal from the status 1 that is expected.
            return WIFEXITED(s) ? WEXITSTATUS(s) : 99;
        },
        60, true);
    EXPECT_EQ(status, 1);
    const std::string err = file_text(dir.file("denied.err"));
    EXPECT_NE(err.find(port.name + ": permission denied"), std::string::npos) << err;
    EXPECT_NE(err.find("dialout"), std::string::npos) << err;
    // X.BMR was named in the read from the busy port above, which must not have created it.
    EXPECT_FALSE(fs::exists(dir.file("X.BMR")));
}

TEST_F(radio_commands_test, a_terminal_sees_the_phase_a_bar_and_the_percentage) {
    const pseudo_port terminal;
    ASSERT_FALSE(terminal.name.empty());
    set_tool_radio(platform::radio_erased_image());
    // Held open, so that the terminal stays up between the tool's runs.
    const int held = ::open(terminal.name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // What the tool writes to the terminal, drained while it works.
    std::string seen;
    std::atomic<bool> ended{false};
    // tool returns only when the binary has ended, so the terminal is emptied from a second
    // thread. If nobody read, a full terminal buffer could block the binary and with it the test.
    std::thread reader([&] {
        char buffer[4096];
        pollfd p{terminal.master, POLLIN, 0};
        for (;;) {
            // The wait ends after 100 ms without data, and only then is the flag looked at. Text
            // that arrives before the end is thus read before the thread leaves.
            if (::poll(&p, 1, 100) > 0) {
                const ssize_t n = ::read(terminal.master, buffer, sizeof buffer);
                if (n <= 0) break;
                seen.append(buffer, static_cast<std::size_t>(n));
            } else if (ended) {
                break;
            }
        }
    });
    const run_result r =
        tool("program VAN01.BMR NATIONAL.BMN --serial " + radio_serial, terminal.name);
    // The flag is set before the join, because the thread would otherwise never stop. Only after
    // the join may this thread read seen, which has no lock of its own.
    ended = true;
    reader.join();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(seen.find("writing    ["), std::string::npos) << seen;
    EXPECT_NE(seen.find("] 100%"), std::string::npos) << seen;
    // The line is wiped at the end.
    ASSERT_FALSE(seen.empty());
    // The wipe ends with a carriage return, so the last character shows that the line was cleared
    // and not just completed.
    EXPECT_EQ(seen.back(), '\r');
    EXPECT_EQ(tool("program VAN01.BMR NATIONAL.BMN --quiet --serial " + radio_serial, terminal.name)
                  .status,
              0);
    char rest[64];
    pollfd p{terminal.master, POLLIN, 0};
    // With --quiet no byte may reach the terminal, so poll must time out with 0. The read in the
    // message runs only when the check fails, to show what arrived.
    EXPECT_EQ(::poll(&p, 1, 100), 0) << ::read(terminal.master, rest, sizeof rest);
    ::close(held);
}

TEST_F(radio_commands_test, the_command_line_chooses_the_radio_and_the_run) {
    // DURAZ.CFG names TOOL.IMG with backups; --emulator and --config name others.
    fs::create_directory(dir.file("backups"));
    write_config(
        "radio_emulator TOOL.IMG fast\r\nbackup_directory backups\r\n"
        "quick_program yes\r\n");
    fs::create_directory(dir.file("other"));
    std::ofstream(dir.file("other/ELSE.CFG"), std::ios::binary)
        << "radio_emulator OTHER.IMG fast\r\n";
    const radio_eeprom used = used_radio();
    // The two images start out different, one used and one erased, so which of them changes shows
    // which radio a command chose.
    set_tool_radio(used);
    ASSERT_TRUE(platform::write_radio_image(dir.file("OTHER.IMG"), platform::radio_erased_image()));

    run_result r = tool("program VAN01.BMR NATIONAL.BMN --quiet --serial " + radio_serial +
                        " --emulator OTHER.IMG --unpaced");
    ASSERT_EQ(r.status, 0) << r.err;
    // The options name OTHER.IMG, so the radio of DURAZ.CFG must keep its content although its
    // backup directory and quick setting still apply.
    EXPECT_EQ(tool_radio(), used);
    const radio_eeprom programmed =
        programmed_by_program(platform::radio_erased_image(), "VAN01.BMR", "NATIONAL.BMN", false);
    radio_eeprom other{};
    ASSERT_TRUE(platform::read_radio_image(dir.file("OTHER.IMG"), other));
    EXPECT_EQ(other, programmed);
    // quick_program: a radio that holds the data gets no write; --full writes every item.
    EXPECT_NE(r.out.find("what the radio held is saved in backups/"), std::string::npos) << r.out;
    // The same data goes to the same radio again. With quick_program from DURAZ.CFG nothing
    // differs, so nothing is written.
    r = tool("program VAN01.BMR NATIONAL.BMN --serial " + radio_serial +
             " --emulator OTHER.IMG --unpaced");
    EXPECT_NE(r.out.find(", 0 writes"), std::string::npos) << r.out;
    r = tool("program VAN01.BMR NATIONAL.BMN --full --serial " + radio_serial +
             " --emulator OTHER.IMG --unpaced");
    EXPECT_EQ(r.out.find(", 0 writes"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;

    // --config: the other file's radio, and none of DURAZ.CFG's backups.
    const auto backups = [this] {
        // Counts the entries; an iterator made without a path stands for the end of any directory.
        return std::distance(fs::directory_iterator(dir.file("backups")), fs::directory_iterator());
    };
    // Counted here because the runs above have already left backups. The checks below look at the
    // change and not at the total.
    const auto kept = backups();
    r = tool("erase --yes --serial " + radio_serial + " --config other/ELSE.CFG");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(platform::read_radio_image(dir.file("OTHER.IMG"), other));
    // Byte 10 is 0 again, the mark of an erased radio.
    EXPECT_EQ(other[10], 0);
    EXPECT_EQ(tool_radio(), used);
    EXPECT_EQ(backups(), kept);

    // Erasing with DURAZ.CFG's backups keeps what the radio held.
    r = tool("erase --yes --serial " + radio_serial);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tool_radio()[10], 0);
    EXPECT_EQ(backups(), kept + 1);
    // The name of a backup is not known beforehand, so all of them are searched for one that
    // equals the radio as it was before erasing.
    bool found = false;
    for (const auto& e : fs::directory_iterator(dir.file("backups"))) {
        radio_eeprom b{};
        if (platform::read_radio_image(e.path().string(), b) && b == used) found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(radio_commands_test, each_run_on_the_radio_is_recorded_and_a_failed_record_changes_nothing) {
    write_config("radio_emulator TOOL.IMG fast\r\nrecords work.db\r\n");
    set_tool_radio(platform::radio_erased_image());
    EXPECT_EQ(tool("program VAN01.BMR NATIONAL.BMN --quick --serial " + radio_serial).status, 0);
    EXPECT_EQ(tool("verify VAN01.BMR NATIONAL.BMN --serial " + radio_serial).status, 0);
    // The erasing is refused, but only after the radio has been asked for its serial number, so it
    // is recorded with its own result.
    EXPECT_EQ(tool("erase --yes --serial TR8400999999").status, 1);
    EXPECT_EQ(tool("read --image BACK.IMG").status, 0);
    // Refused before the line was tried: no record.
    EXPECT_EQ(tool("program VAN01.BMR REGIONAL.BMN --serial " + radio_serial).status, 1);
    const run_result listed = tool("records --csv");
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> rows;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // One heading and four runs. The refused program run is the sixth row that must not be there.
    ASSERT_EQ(rows.size(), 5u) << listed.out;
    const char* wanted[] = {"\"quick program\",\"ok\"", "\"verify\",\"ok\"",
                            "\"erase\",\"other radio\"", "\"read\",\"ok\""};
    // Row 0 is the heading, so the first run is in row 1. The runs are listed in the order they
    // were made.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(rows[i + 1].find(wanted[i]), std::string::npos) << rows[i + 1];
        EXPECT_NE(rows[i + 1].find("\"TOOL.IMG\""), std::string::npos) << rows[i + 1];
    }
    EXPECT_NE(rows[1].find("VAN01.BMR="), std::string::npos) << rows[1];
    EXPECT_NE(rows[4].find("BACK.IMG="), std::string::npos) << rows[4];

    // A store that cannot be opened: the work is done all the same, and stderr says so.
    write_config("radio_emulator TOOL.IMG fast\r\nrecords nowhere/at/all.db\r\n");
    // The data is refused with the same status 1 as with a working store, so the store that cannot
    // be opened does not hide the reason for a failure.
    const run_result r = tool("program VAN01.BMR REGIONAL.BMN --serial " + radio_serial);
    EXPECT_EQ(r.status, 1);
    const run_result erased = tool("erase --yes --serial " + radio_serial);
    EXPECT_EQ(erased.status, 0) << erased.err;
    EXPECT_NE(erased.err.find("nowhere/at/all.db"), std::string::npos) << erased.err;
    // The image shows that the erasing was really done although its record could not be kept.
    EXPECT_EQ(tool_radio()[10], 0);
}

TEST_F(radio_commands_test, the_command_line_conventions) {
    run_result r = tool("-V");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("trvpg-tool ") + TRVPG_VERSION + "\n");
    r = tool("reed");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("unknown subcommand: reed\n", 0), 0u) << r.err;
    // The names come from the tool's own table, so a subcommand added there must also appear in
    // this message.
    for (const tool_command* c : tool_commands)
        EXPECT_NE(r.err.find(c->name), std::string::npos) << c->name;
    r = tool("show --help");
    EXPECT_NE(r.out.find("show [OPTIONS] FILE [NETWORK.BMN]"), std::string::npos) << r.out;
    r = tool("program --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--serial"), std::string::npos) << r.out;
}

// What the bash completion offers after the words typed, _filedir standing in for
// bash-completion's file names.
std::string completed(const std::string& words) {
    // Sets up what bash would give a completion function: the words typed and the index of the
    // last one, which is the word to complete. The words are pasted in unquoted, so the caller
    // writes an empty last word as two single quotes.
    const std::string script = std::string("_filedir() { COMPREPLY=(FILES); }; . '") +
                               TRVPG_SOURCE_DIR + "/completion/trvpg-tool'; COMP_WORDS=(" + words +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
                               "_trvpg_tool; echo \"${COMPREPLY[*]}\"";
    // The script contains single quotes and is itself put between single quotes for the shell.
    // Each of them is written as quote, backslash, quote, quote, which closes the string, adds a
    // literal quote and opens it again.
    const std::string command = "bash -c '" + [&] {
        std::string quoted;
        for (const char c : script)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // An empty string means that the shell could not be started. A completion that offers nothing
    // still gives the newline of echo.
    if (!pipe) return "";
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    return out;
}

TEST(radio_commands_completion_test, the_completion_knows_every_subcommand_and_option) {
    const std::string top = completed("trvpg-tool ''");
    // The name is searched with a blank on each side, so a name that is only part of a longer word
    // does not count. The blank put in front of the text lets the first word match.
    for (const tool_command* c : tool_commands)
        EXPECT_NE((" " + top).find(std::string(" ") + c->name + " "), std::string::npos)
            << c->name << ": " << top;
    EXPECT_NE(completed("trvpg-tool pro").find("program"), std::string::npos);
    const std::string program = completed("trvpg-tool program --");
    for (const char* option : {"--serial", "--quick", "--full", "--config", "--port", "--emulator",
                               "--unpaced", "--quiet"})
        EXPECT_NE(program.find(option), std::string::npos) << option << ": " << program;
    EXPECT_NE(completed("trvpg-tool erase --").find("--yes"), std::string::npos);
    EXPECT_EQ(completed("trvpg-tool program VAN01.BMR --emulator ''"), "FILES\n");
    EXPECT_EQ(completed("trvpg-tool program --serial ''"), "\n");
}

}  // namespace
}  // namespace trvpg
