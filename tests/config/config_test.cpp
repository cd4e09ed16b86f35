/*
 * Each test writes a small configuration file onto a temporary disk, has it read, and compares the
 * program's global settings and the returned report with expected values. The fixture prepares the
 * disk and the working directory, and its helper joins the write and the read into one call. The
 * results sit in globals such as data_path, link_settings and radio_settings, which outlive a
 * single reading, so many tests read several files in a row and count on each reading to put
 * unnamed keys back to their defaults. The last tests call the path functions directly and make
 * disk calls fail on purpose.
 */
#include "config/config.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "print/settings.hpp"
#include "radio/settings.hpp"
#include "records/settings.hpp"
#include "screen/areas.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

using platform::dos_call;
using testing::row_text;

// The DOS form of the working directory chosen in SetUp. The data path falls back to it whenever a
// file gives no usable data_file_path, so it is the expected value in most rows below.
constexpr const char* home = "C:\\home\\tech\\radio";

// Gives each test the same small disk: an empty help directory, a RADIO directory with two files,
// and home/tech/radio as the current directory.
class config_test : public testing::disk_test {
  protected:
    // The base class goes first because the steps after it use its disk. FLEET.I80 and OLD.HLP
    // have no directory of the same name, so C:\RADIO\FLEET can be accepted only through its
    // extension. The help directory is lower case on the host while the tests write C:\HELP, which
    // exercises the matching without regard to case.
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        make_dir("help");
        make_dir("RADIO");
        write_host_file("RADIO/FLEET.I80", "");
        write_host_file("RADIO/OLD.HLP", "");
        disk.change_directory("home/tech/radio");
    }

    // Replaces DURAZ.CFG in home/tech/radio, whatever the current directory is, and then reads by
    // the default name. A test that has moved elsewhere must write its own file or change back
    // first, or the reading will not see this one. The settings themselves are left in the
    // globals; only the report is returned.
    configuration_report configure(const std::string& contents) {
        write_host_file("home/tech/radio/DURAZ.CFG", contents);
        return read_configuration();
    }
};

TEST_F(config_test, each_line_sets_its_key_and_the_rest_take_their_defaults) {
    // Three characters of root and 60 letters give 63, the longest value the rows below expect to
    // be taken. The row that adds one more A reaches 64 and falls back to the current directory.
    const std::string long_value = "C:\\" + std::string(60, 'A');  // 63 characters
    // A row holds the file and all four settings expected from it, so a key that disturbs another
    // setting is caught too. The split rows turn on a piece length of 199: 11 characters of
    // serial_port, 184 blanks and COM2 make exactly 199 and are read together, while 188 blanks
    // fill the 199 and push COM2 into the next piece. After 199 x's, the next piece starts with
    // serial_port and counts as a line of its own. The NUL row gives its length, 18, because a
    // plain literal would end at the NUL.
    struct {
        const char* name;
        std::string file;
        const char* printer;
        int port;
        const char* help;
        std::string data;
    } const cases[] = {
        {"empty file", "", "LPT1", 0, "", home},
        {"lpt2 in lower case", "printer_port lpt2\r\n", "LPT2", 0, "", home},
        {"LPT3", "printer_port LPT3\r\n", "LPT1", 0, "", home},
        {"LPT2 glued to the key", "PRINTER_PORT=LPT2\r\n", "LPT2", 0, "", home},
        {"COM2", "serial_port COM2\r\n", "LPT1", 1, "", home},
        {"equals sign", "SERIAL_PORT = com2\r\n", "LPT1", 1, "", home},
        {"two serial_port lines, last COM1", "serial_port COM2\r\nserial_port COM1\r\n", "LPT1", 0,
         "", home},
        {"two serial_port lines, last COM2", "serial_port COM1\r\nserial_port COM2\r\n", "LPT1", 1,
         "", home},
        {"a leading space hides the key", " serial_port COM2\r\n", "LPT1", 0, "", home},
        {"a tab is part of the key token", "help_file_path\tC:\\HELP\r\n", "LPT1", 0, "", home},
        {"help directory", "help_file_path C:\\HELP\r\n", "LPT1", 0, "C:\\HELP", home},
        {"help directory in lower case", "help_file_path c:\\help\r\n", "LPT1", 0, "C:\\HELP",
         home},
        {"missing help directory", "help_file_path C:\\NOWHERE\r\n", "LPT1", 0, "", home},
        {"= C:\\HELP", "help_file_path = C:\\HELP\r\n", "LPT1", 0, "", home},
        {"help directory that is only a file", "help_file_path C:\\RADIO\\OLD\r\n", "LPT1", 0, "",
         home},
        {"help value missing", "help_file_path\r\n", "LPT1", 0, "", home},
        {"drive root", "data_file_path C:\\\r\n", "LPT1", 0, "", "C:\\"},
        {"C: without backslash", "data_file_path C:\r\n", "LPT1", 0, "", home},
        {"directory only as NAME.I80", "data_file_path C:\\RADIO\\FLEET\r\n", "LPT1", 0, "",
         "C:\\RADIO\\FLEET"},
        {"neither directory nor file", "data_file_path C:\\RADIO\\OTHER\r\n", "LPT1", 0, "",
         "C:\\RADIO\\"},
        {"path not found", "data_file_path C:\\NOWHERE\\DATA\r\n", "LPT1", 0, "", home},
        {"capitals reach a lower-case directory", "data_file_path c:\\home\\tech\r\n", "LPT1", 0,
         "", "C:\\HOME\\TECH"},
        {"another drive", "data_file_path D:\\RADIO\r\n", "LPT1", 0, "", home},
        {"63 characters", "data_file_path " + long_value + "\r\n", "LPT1", 0, "",
         "C:\\"},  // no such directory or file: cut after the backslash
        {"64 characters", "data_file_path " + long_value + "A\r\n", "LPT1", 0, "", home},
        {"a name part that begins with a full stop", "data_file_path C:\\RADIO\\.X\r\n", "LPT1", 0,
         "", home},
        {"last line without a line end", "printer_port LPT2\r\ndata_file_path C:\\RADIO", "LPT2", 0,
         "", "C:\\RADIO"},
        {"line feeds only", "serial_port COM2\nhelp_file_path C:\\HELP\n", "LPT1", 1, "C:\\HELP",
         home},
        {"a 199-character line is split", std::string(199, 'x') + "serial_port COM2\r\n", "LPT1", 1,
         "", home},
        {"COM2 within the first 199 characters", "serial_port" + std::string(184, ' ') + "COM2\r\n",
         "LPT1", 1, "", home},
        {"COM2 beyond the first 199 characters", "serial_port" + std::string(188, ' ') + "COM2\r\n",
         "LPT1", 0, "", home},
        {"a NUL ends the line", std::string("serial_port\0COM2\r\n", 18), "LPT1", 0, "", home},
        {"binary bytes", "printer_port \xFF\x80LPT2\x01\r\n\xFE\xFE\x00\x01", "LPT2", 0, "", home},
        {"all four keys",
         "PRINTER_PORT LPT2\r\nSERIAL_PORT COM2\r\nHELP_FILE_PATH C:\\HELP\r\n"
         "DATA_FILE_PATH C:\\RADIO\r\n",
         "LPT2", 1, "C:\\HELP", "C:\\RADIO"},
    };
    // The globals are cleared for every row, so no row can pass on a value left by the one before.
    // The disk is attached again after that reset and before the file is read.
    for (const auto& c : cases) {
        testing::reset_file_globals();
        platform::set_dos_disk(&disk);
        configure(c.file);
        EXPECT_STREQ(printer_device, c.printer) << c.name;
        EXPECT_EQ(serial_port_number, c.port) << c.name;
        EXPECT_STREQ(help_directory, c.help) << c.name;
        EXPECT_EQ(std::string(data_path), c.data) << c.name;
    }
}

// Only the last line of a path key counts, and only its value is looked up on the disk: a
// file of thousands of such lines costs the lookups of one.
TEST_F(config_test, a_path_key_repeated_is_looked_up_once_for_the_last_value) {
    // Returns how many find and lookup calls one reading makes. The disk's counters run on through
    // the test, so the count before the reading is subtracted, and the reset gives each
    // measurement the same starting state.
    auto lookups_for = [&](const std::string& file) {
        testing::reset_file_globals();
        platform::set_dos_disk(&disk);
        write_host_file("home/tech/radio/DURAZ.CFG", file);
        // Taken after the file is written, so that only the reading itself is measured.
        const int before = disk.calls(dos_call::find) + disk.calls(dos_call::lookup);
        read_configuration();
        return disk.calls(dos_call::find) + disk.calls(dos_call::lookup) - before;
    };
    // Both values exist on the disk, so this pair is the cheapest correct file to compare against.
    const std::string last = "help_file_path C:\\HELP\r\ndata_file_path C:\\RADIO\r\n";
    std::string many;
    // Adds 4000 lines, half of them with a missing directory and half with a path that is neither
    // directory nor file. Looking up each one would raise the count by thousands.
    for (int i = 0; i < 2000; ++i)
        many += "help_file_path C:\\NOWHERE\r\ndata_file_path C:\\RADIO\\OTHER\r\n";
    const int one = lookups_for(last);
    // Equality, not a limit, is asked for: even one extra lookup for an overruled line fails the
    // test.
    EXPECT_EQ(lookups_for(many + last), one);
    EXPECT_STREQ(help_directory, "C:\\HELP");
    EXPECT_STREQ(data_path, "C:\\RADIO");

    // An invalid last value wins over a good one before it.
    lookups_for(last + "help_file_path C:\\NOWHERE\r\ndata_file_path C:\r\n");
    // The good C:\HELP and C:\RADIO came earlier in the same file, yet the reader does not go back
    // to them; it uses the defaults.
    EXPECT_STREQ(help_directory, "");
    EXPECT_STREQ(data_path, home);
}

TEST_F(config_test, the_report_names_the_line_of_each_setting_and_every_line_not_used) {
    const configuration_report report = configure(
        "# a note\r\n"
        "\r\n"
        "printer_port LPT3\r\n"
        "serial_port COM2\r\n"
        "help_file_path C:\\NOWHERE\r\n"
        "quick_program maybe\r\n"
        "printer_speed 9600\r\n"
        "radio_emulator RADIO.IMG slow\r\n"
        "serial_device /dev/ttyUSB0\r\n"
        "link_trace\r\n"
        "data_file_path C:\\RADIO\r\n"
        "printer_port LPT2\r\n" +
        std::string(configuration_line_max, '#') +
        "\r\n"
        "backup_directory /var/backups\r\n");
    // Zero stands for a setting that no line has set. The entries not filled in below, such as the
    // record store and the printer command, are therefore checked to be zero as well.
    int expected[setting_count] = {};
    expected[setting_printer_port] = 12;
    expected[setting_serial_port] = 4;
    expected[setting_help_file_path] = 5;
    expected[setting_quick_program] = 6;
    // The serial device, set after the emulated radio, leaves the emulator at its default.
    expected[setting_serial_device] = 9;
    expected[setting_link_trace] = 10;
    expected[setting_data_file_path] = 11;
    // A line longer than the reader's buffer still counts as one line.
    expected[setting_backup_directory] = 14;
    // Walks all settings, so a new one with no line in this file is checked against zero without
    // any change here.
    for (int i = 0; i < setting_count; ++i)
        EXPECT_EQ(report.origin[i], expected[i]) << configuration_keys[i];

    const int unused_lines[] = {3, 5, 6, 7, 10};
    // Must stop the test on a mismatch, because the loop and the fixed indexes below would
    // otherwise reach past the end of one of the two lists.
    ASSERT_EQ(report.unused.size(), std::size(unused_lines));
    for (std::size_t i = 0; i < report.unused.size(); ++i) {
        EXPECT_EQ(report.unused[i].line, unused_lines[i]) << report.unused[i].text;
        EXPECT_FALSE(report.unused[i].reason.empty());
    }
    // The text is the line as written, without its line end; the reason repeats it and adds what
    // was used instead.
    EXPECT_EQ(report.unused[0].text, "printer_port LPT3");
    EXPECT_EQ(report.unused[0].reason, "printer_port LPT3: neither LPT1 nor LPT2, LPT1 used");
    EXPECT_EQ(report.unused[1].reason,
              "help_file_path C:\\NOWHERE: not a directory, help from the current directory");
    EXPECT_EQ(report.unused[2].reason, "quick_program maybe: neither yes nor no, no used");
    EXPECT_EQ(report.unused[3].reason, "unknown key printer_speed");
    EXPECT_EQ(report.unused[4].reason, "link_trace: no value after the key");
    // What the lines set is what they set without the report.
    EXPECT_STREQ(printer_device, "LPT2");
    EXPECT_EQ(radio_settings.backup_directory, "/var/backups");
    EXPECT_FALSE(radio_settings.quick_program);
}

TEST_F(config_test, without_a_file_every_setting_takes_its_default) {
    // Values other than the defaults are planted first, so the checks show that a reading without
    // a file writes the defaults and does not merely leave the globals alone.
    std::strcpy(printer_device, "LPT2");
    serial_port_number = 1;
    std::strcpy(help_directory, "C:\\HELP");
    read_configuration();
    EXPECT_STREQ(printer_device, "LPT1");
    EXPECT_EQ(serial_port_number, 0);
    EXPECT_STREQ(help_directory, "");
    EXPECT_STREQ(data_path, home);

    // The disk's root has no configuration file either. Here the default data path keeps its
    // backslash, while a deeper directory such as C:\home\tech\radio has none at the end.
    disk.change_directory("");
    read_configuration();
    EXPECT_STREQ(data_path, "C:\\");
}

// Fixes the order of choice: a help_file_path line decides even when its value is invalid, then
// texts in the current directory, which give an empty path, and last the installed directory if it
// holds texts and fits.
TEST_F(config_test, the_installed_help_texts_serve_only_without_help_file_path_or_local_texts) {
    make_dir("usr/share/trvpg/help");
    write_host_file("usr/share/trvpg/help/TRVPG011.HLP", "Keys\n");
    make_dir("empty/help");
    const std::string deep = "deep/" + std::string(60, 'd');
    make_dir(deep);
    write_host_file(deep + "/TRVPG011.HLP", "Keys\n");
    const struct {
        const char* name;
        std::string installed;  // relative to the disk's root
        const char* file;       // DURAZ.CFG, or nullptr for none
        bool local_texts;
        const char* help;
    } cases[] = {
        {"no file, no local texts", "usr/share/trvpg/help", nullptr, false,
         "C:\\usr\\share\\trvpg\\help"},
        {"a file without the key", "usr/share/trvpg/help", "serial_port COM2\r\n", false,
         "C:\\usr\\share\\trvpg\\help"},
        {"texts in the current directory", "usr/share/trvpg/help", nullptr, true, ""},
        {"help_file_path given", "usr/share/trvpg/help", "help_file_path C:\\HELP\r\n", false,
         "C:\\HELP"},
        {"help_file_path given but invalid", "usr/share/trvpg/help",
         "help_file_path C:\\NOWHERE\r\n", false, ""},
        {"installed directory without texts", "empty/help", nullptr, false, ""},
        {"installed directory missing", "usr/share/none", nullptr, false, ""},
        {"installed directory too long for the help path", deep, nullptr, false, ""},
    };
    // The configuration file and the local text are removed at the start of each row, since both
    // stay on the disk and would otherwise decide the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is a host path, whereas the expected result is its DOS form, so the reader
        // has to convert it.
        installed_help_directory = disk.host(c.installed);
        std::remove(disk.host("home/tech/radio/DURAZ.CFG").c_str());
        std::remove(disk.host("home/tech/radio/TRVPG013.HLP").c_str());
        if (c.local_texts) write_host_file("home/tech/radio/TRVPG013.HLP", "Local\n");
        // A null file means that none may exist. Passing an empty string to configure would create
        // an empty file, which is a different case.
        if (c.file) {
            configure(c.file);
        } else {
            read_configuration();
        }
        EXPECT_STREQ(help_directory, c.help);
        EXPECT_EQ(display.bells, 0);  // never "Help text path name too long"
    }
    // Outside drive C: the installed directory has no DOS path.
    installed_help_directory = "relative/help";
    // The configuration file of the last row was never written, so this reading depends on the
    // installed directory alone.
    read_configuration();
    EXPECT_STREQ(help_directory, "");
}

TEST_F(config_test, the_example_file_names_every_key_and_changes_nothing) {
    // The example as installed, with the paths of the build's prefix filled in.
    std::ifstream in(std::string(TRVPG_BUILD_DIR) + "/doc/DURAZ.CFG", std::ios::binary);
    // Stops here if the build has not produced the example; an empty text would make the checks
    // below meaningless.
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // a function declaration.
    const std::string example((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(example.find('@'), std::string::npos) << "a path left unfilled";
    // The search text starts with a line feed and "# " and ends with a blank. It therefore finds a
    // key commented out at the start of a line, and "radio_emulator " cannot be satisfied by
    // radio_emulator_adapter. The list is kept by hand: a new key has to be added here. It has one
    // entry more than the settings of the report, since drive is not among those.
    for (const char* key :
         {"\n# printer_port ", "\n# serial_port ", "\n# help_file_path ", "\n# data_file_path ",
          "\n# serial_device ", "\n# radio_emulator ", "\n# printer_command ", "\n# link_trace ",
          "\n# backup_directory ", "\n# quick_program ", "\n# drive ", "\n# records ",
          "\n# radio_emulator_adapter ", "\n# radio_emulator_fault "}) {
        EXPECT_NE(example.find(key), std::string::npos) << key;
    }
    // Makes the later check for port 0 depend on the reading having written the default.
    serial_port_number = 1;
    // Nothing may be reported as unused, so lines that start with # have to be passed over
    // silently and not listed as unknown keys.
    EXPECT_TRUE(configure(example).unused.empty());
    EXPECT_STREQ(printer_device, "LPT1");
    EXPECT_EQ(serial_port_number, 0);
    EXPECT_STREQ(help_directory, "");
    EXPECT_STREQ(data_path, home);
    EXPECT_EQ(link_settings.serial_device, "");
    EXPECT_EQ(link_settings.radio_emulator, "");
    EXPECT_EQ(link_settings.emulator_adapter_ms, 0);
    EXPECT_EQ(link_settings.trace_path, "");
    EXPECT_EQ(printer_command, "");
    EXPECT_EQ(radio_settings.backup_directory, "");
    EXPECT_FALSE(radio_settings.quick_program);
    EXPECT_EQ(records_settings.location, "");
}

// The value keeps its case, slashes and punctuation, while the key may be in either case. The last
// line counts, a longer key such as records_kept does not match, and a blank before the key hides
// it.
TEST_F(config_test, the_record_store_is_named_as_written) {
    struct {
        const char* file;
        const char* location;
    } const cases[] = {
        {"records Records/Bench.db\r\n", "Records/Bench.db"},
        {"RECORDS postgresql://db.example/workshop?user=bench\r\n",
         "postgresql://db.example/workshop?user=bench"},
        {"records a.db\r\nrecords b.db\r\n", "b.db"},
        {"records\r\n", ""},
        {"records_kept x.db\r\n", ""},
        {" records hidden.db\r\n", ""},
    };
    for (const auto& c : cases) {
        configure(c.file);
        EXPECT_EQ(records_settings.location, c.location) << c.file;
    }
    // The first reading sets a location only so that the second, whose file lacks the key, has
    // something to clear.
    configure("records a.db\r\n");
    configure("serial_port COM2\r\n");
    EXPECT_EQ(records_settings.location, "");
}

// Both settings are checked in every row, so a line for one must leave the other at its default. A
// blank inside a directory name is kept and the one at its end is dropped.
TEST_F(config_test, backups_and_quick_programming_are_chosen_by_their_lines) {
    struct {
        const char* file;
        const char* backups;
        bool quick;
    } const cases[] = {
        {"backup_directory Backups/Van\r\n", "Backups/Van", false},
        {"BACKUP_DIRECTORY /srv/radio backups \r\n", "/srv/radio backups", false},
        {"backup_directory a\r\nbackup_directory b\r\n", "b", false},
        {"backup_directory\r\n", "", false},
        {" backup_directory hidden\r\n", "", false},
        {"quick_program yes\r\n", "", true},
        {"Quick_Program YES", "", true},
        {"quick_program no\r\n", "", false},
        {"quick_program y\r\n", "", false},
        {"quick_program yes\r\nquick_program off\r\n", "", false},
    };
    for (const auto& c : cases) {
        // No reset is needed between rows, because a reading itself returns unnamed settings to
        // their defaults, as the end of this test confirms.
        configure(c.file);
        EXPECT_EQ(radio_settings.backup_directory, c.backups) << c.file;
        EXPECT_EQ(radio_settings.quick_program, c.quick) << c.file;
    }
    // A file read again without the lines goes back to no backups and whole runs.
    configure("quick_program yes\r\nbackup_directory b\r\n");
    configure("serial_port COM2\r\n");
    EXPECT_EQ(radio_settings.backup_directory, "");
    EXPECT_FALSE(radio_settings.quick_program);
}

TEST_F(config_test, the_file_is_found_whatever_the_case_of_its_host_name) {
    // Nothing named DURAZ.CFG exists in this test, so port 1 can only come from the lower-case
    // file.
    write_host_file("home/tech/radio/duraz.cfg", "serial_port COM2\r\n");
    read_configuration();
    EXPECT_EQ(serial_port_number, 1);
}

TEST_F(config_test, a_directory_or_device_as_the_file_gives_the_defaults) {
    // The name is found but cannot be read as a file; the result has to be the same as with no
    // file at all.
    make_dir("home/tech/radio/DURAZ.CFG");
    read_configuration();
    EXPECT_STREQ(printer_device, "LPT1");
    EXPECT_STREQ(data_path, home);
}

// Follows drive mappings through several readings: a good one, four that fail, a start inside a
// mapped directory, and a key that merely begins like drive.
TEST_F(config_test, a_drive_line_maps_a_host_directory_that_the_path_keys_can_name) {
    // The names are longer than DOS allows and one has a blank, so the mapping is what makes the
    // directory reachable for the path keys.
    const std::string fleets = "home/tech/Radio Programming/customer-fleets";
    make_dir(fleets + "/north");
    make_dir(fleets + "/north/HELP");
    write_host_file(fleets + "/north/HELP/TRVPG011.HLP", "keys\n");
    // The drive line comes before the path lines that need D:. Its host path ends in two blanks,
    // which must not become part of the directory name.
    configure("drive d " + disk.host(fleets) + "  \r\n" +
              "data_file_path D:\\NORTH\n"
              "help_file_path d:\\north\\help\n");
    EXPECT_STREQ(data_path, "D:\\NORTH");
    // The value was written in lower case and comes back in capitals, whereas the conversion from
    // a host path below keeps the host's spelling, D:\north.
    EXPECT_STREQ(help_directory, "D:\\NORTH\\HELP");
    EXPECT_TRUE(drive_problems.empty());
    EXPECT_EQ(platform::dos_path_of_host(disk.host(fleets + "/north")), "D:\\north");

    // Lines that map nothing are kept with their reasons; the drives they name stay unmapped.
    const configuration_report unmapped = configure(
        "drive C " + disk.host("help") + "\n" + "drive DE " + disk.host("help") + "\n" +
        "drive E " + disk.host("home/missing dir") + "\n" + "drive F\n" + "data_file_path E:\\\n");
    // The problems are in the order of their lines, and the indexes below rely on that. DE is not
    // a single letter, so its problem carries '?' in place of a drive.
    ASSERT_EQ(drive_problems.size(), 4u);
    EXPECT_EQ(drive_problems[0].letter, 'C');
    EXPECT_EQ(drive_problems[0].reason, "not a drive letter D to Z");
    EXPECT_EQ(drive_problems[1].letter, '?');
    EXPECT_EQ(drive_problems[2].letter, 'E');
    EXPECT_EQ(drive_problems[2].path, disk.host("home/missing dir"));
    EXPECT_EQ(drive_problems[2].reason, "no such directory");
    EXPECT_EQ(drive_problems[3].letter, 'F');
    EXPECT_EQ(drive_problems[3].reason, "no directory after the letter");
    ASSERT_EQ(unmapped.unused.size(), 5u);  // the four drive lines and the data path
    // Index 2 is the third drive line in the file. The report builds its reason from the letter,
    // the path and the drive's own reason.
    EXPECT_EQ(unmapped.unused[2].reason,
              "drive E " + disk.host("home/missing dir") + ": no such directory");
    EXPECT_EQ(unmapped.unused[3].reason, "drive F: no directory after the letter");
    EXPECT_STREQ(data_path, home);  // E: is no drive: the current directory
    // The mapping of the earlier reading is gone.
    EXPECT_EQ(platform::dos_path_of_host(disk.host(fleets)),
              "C:\\home\\tech\\Radio Programming\\customer-fleets");

    // Started inside a mapped directory, the dialogs start on its drive.
    disk.change_directory(fleets + "/north");
    write_host_file(fleets + "/north/DURAZ.CFG", "drive D " + disk.host(fleets) + "\n");
    read_configuration();
    EXPECT_STREQ(data_path, "D:\\north");
    // Has to come before the next configure, which writes to home/tech/radio while the reader
    // looks in the current directory.
    disk.change_directory("home/tech/radio");

    // drive_letter and the like are other keys.
    configure("drivex D " + disk.host("help") + "\n");
    EXPECT_TRUE(drive_problems.empty());
    EXPECT_EQ(platform::dos_path_of_host(disk.host("help")), "C:\\help");
}

TEST_F(config_test, host_settings_are_taken_as_written) {
    // The key is matched without regard to case, but Office and Trace.LOG keep their capitals, and
    // the blanks after the printer command are dropped.
    configure(
        "serial_device /dev/ttyUSB0\r\n"
        "Printer_Command lp -d Office  \r\n"
        "link_trace /tmp/Trace.LOG\r\n");
    EXPECT_EQ(link_settings.serial_device, "/dev/ttyUSB0");
    EXPECT_EQ(link_settings.radio_emulator, "");
    EXPECT_EQ(printer_command, "lp -d Office");
    EXPECT_EQ(link_settings.trace_path, "/tmp/Trace.LOG");

    // The serial device and the emulated radio exclude each other: whichever line comes last wins
    // and empties the other, including the fast flag. "fast" is split off the image name in any
    // case, while "slow" has no meaning and stays part of the name.
    struct {
        const char* file;
        const char* device;
        const char* emulator;
        bool fast;
    } const cases[] = {
        {"radio_emulator /tmp/Radio.img\r\n", "", "/tmp/Radio.img", false},
        {"RADIO_EMULATOR radio.img fast\r\n", "", "radio.img", true},
        {"radio_emulator radio.img FAST", "", "radio.img", true},
        {"radio_emulator radio.img slow\r\n", "", "radio.img slow", false},
        {"radio_emulator r.img fast\r\nserial_device /dev/ttyS1\r\n", "/dev/ttyS1", "", false},
        {"serial_device /dev/ttyS1\r\nradio_emulator r.img\r\n", "", "r.img", false},
        {"serial_device\r\n", "", "", false},
    };
    for (const auto& c : cases) {
        configure(c.file);
        EXPECT_EQ(link_settings.serial_device, c.device) << c.file;
        EXPECT_EQ(link_settings.radio_emulator, c.emulator) << c.file;
        EXPECT_EQ(link_settings.emulator_fast, c.fast) << c.file;
        // The command and the trace set at the top of the test must be gone, as none of these
        // files names them.
        EXPECT_EQ(printer_command, "") << c.file;
        EXPECT_EQ(link_settings.trace_path, "") << c.file;
    }
}

// The modelled USB adapter of the emulated radio: its interval and whether it loses pulses,
// beside the emulator's own line, which the adapter's key is not taken for.
TEST_F(config_test, emulator_adapter_line_sets_its_interval_and_loss) {
    // The interval is accepted from 1 to 1000; 0, 1001, 16ms and a missing number all give 0, and
    // then "lossy" is not applied either. An unknown second word such as "sometimes" leaves the
    // interval in force without loss. In the last row the later line replaces both values, so the
    // loss of the earlier one does not linger.
    struct {
        const char* file;
        int ms;
        bool lossy;
    } const cases[] = {
        {"radio_emulator_adapter 16\r\n", 16, false},
        {"RADIO_EMULATOR_ADAPTER 1 LOSSY\r\n", 1, true},
        {"radio_emulator_adapter 1000 lossy", 1000, true},
        {"radio_emulator_adapter 16 sometimes\r\n", 16, false},
        {"radio_emulator_adapter 0 lossy\r\n", 0, false},
        {"radio_emulator_adapter 1001\r\n", 0, false},
        {"radio_emulator_adapter 16ms lossy\r\n", 0, false},
        {"radio_emulator_adapter\r\n", 0, false},
        {"radio_emulator_adapter 16 lossy\r\nradio_emulator_adapter 4\r\n", 4, false},
    };
    for (const auto& c : cases) {
        // An emulator line precedes each row. If the longer key were taken for radio_emulator, the
        // image name or the fast flag would change and the last two checks would fail.
        configure(std::string("radio_emulator r.img fast\r\n") + c.file);
        EXPECT_EQ(link_settings.emulator_adapter_ms, c.ms) << c.file;
        EXPECT_EQ(link_settings.emulator_adapter_lossy, c.lossy) << c.file;
        EXPECT_EQ(link_settings.radio_emulator, "r.img") << c.file;
        EXPECT_TRUE(link_settings.emulator_fast) << c.file;
    }
}

// The emulated radio's fault: its kind and the exchange it hits from; a line it cannot take
// leaves the radio without a fault.
TEST_F(config_test, emulator_fault_line_sets_the_kind_and_the_exchange) {
    using k = platform::radio_fault_kind;
    // The words of the file differ from the names of the kinds: silence gives no_answer, garble
    // gives reply_bad_check and refuse_write gives write_not_stick. Exchanges count from 1. A bad
    // word or number yields none together with exchange 1, not half of the line, and a bad last
    // line also cancels a good one before it.
    struct {
        const char* file;
        k kind;
        int exchange;
    } const cases[] = {
        {"radio_emulator_fault stall 5\r\n", k::stall, 5},
        {"RADIO_EMULATOR_FAULT Silence 1\r\n", k::no_answer, 1},
        {"radio_emulator_fault garble 300", k::reply_bad_check, 300},
        {"radio_emulator_fault refuse_write 12\r\n", k::write_not_stick, 12},
        {"radio_emulator_fault stall 0\r\n", k::none, 1},
        {"radio_emulator_fault stall 5x\r\n", k::none, 1},
        {"radio_emulator_fault stall\r\n", k::none, 1},
        {"radio_emulator_fault melt 5\r\n", k::none, 1},
        {"radio_emulator_fault stall 5\r\nradio_emulator_fault melt 5\r\n", k::none, 1},
    };
    for (const auto& c : cases) {
        configure(std::string("radio_emulator r.img fast\r\n") + c.file);
        EXPECT_EQ(link_settings.emulator_fault.kind, c.kind) << c.file;
        EXPECT_EQ(link_settings.emulator_fault.exchange, c.exchange) << c.file;
        EXPECT_EQ(link_settings.radio_emulator, "r.img") << c.file;
    }
}

// Host paths keep their spaces: the whole rest of the line is the path, without the blanks
// and line end after it; the emulated radio's last word "fast" still picks the unpaced line.
TEST_F(config_test, a_host_path_is_the_rest_of_its_line) {
    // A row points at the global it is about, so one loop can check settings of different modules.
    // The pointer is read after configure has filled that global.
    const struct {
        const char* line;
        std::string* setting;
        const char* value;
        bool fast;
    } cases[] = {
        {"serial_device /dev/serial/by-id/usb-Prolific 2303 \r\n", &link_settings.serial_device,
         "/dev/serial/by-id/usb-Prolific 2303", false},
        {"link_trace  traces/van 12.log\t\r\n", &link_settings.trace_path, "traces/van 12.log",
         false},
        {"backup_directory my backups", &radio_settings.backup_directory, "my backups", false},
        {"backup_directory /srv/radio  backups/\r\n", &radio_settings.backup_directory,
         "/srv/radio  backups/", false},
        {"printer_command lp -d office\r\n", &printer_command, "lp -d office", false},
        {"radio_emulator my radio.img\r\n", &link_settings.radio_emulator, "my radio.img", false},
        {"radio_emulator my radio.img fast\r\n", &link_settings.radio_emulator, "my radio.img",
         true},
        {"radio_emulator my radio.img   Fast  \r\n", &link_settings.radio_emulator, "my radio.img",
         true},
        {"radio_emulator fast radio.img\r\n", &link_settings.radio_emulator, "fast radio.img",
         false},
        {"radio_emulator breakfast\r\n", &link_settings.radio_emulator, "breakfast", false},
        // A lone "fast" is the image's name.
        {"radio_emulator fast\r\n", &link_settings.radio_emulator, "fast", false},
    };
    for (const auto& c : cases) {
        const configuration_report report = configure(c.line);
        EXPECT_EQ(*c.setting, c.value) << c.line;
        // Checked for the other keys too, where it has to be false even right after a row that set
        // it.
        EXPECT_EQ(link_settings.emulator_fast, c.fast) << c.line;
        EXPECT_TRUE(report.unused.empty()) << c.line;
    }
}

TEST_F(config_test, quick_program_takes_only_yes_or_no_in_any_case) {
    // The columns quick and used are separate because a file can do both: "maybe" followed by
    // "yes" turns the setting on and still leaves an unused line. An equals sign is not skipped
    // for this key, unlike PRINTER_PORT=LPT2, which is accepted.
    const struct {
        const char* line;
        bool quick;
        bool used;
    } cases[] = {
        {"quick_program yes\r\n", true, true},
        {"QUICK_PROGRAM YES", true, true},
        {"quick_program Yes \r\n", true, true},
        {"quick_program no\r\n", false, true},
        {"quick_program NO\r\n", false, true},
        {"quick_program yes please\r\n", false, false},
        {"quick_program y\r\n", false, false},
        {"quick_program 1\r\n", false, false},
        {"quick_program\r\n", false, false},
        {"quick_program=yes\r\n", false, false},
        // The last line counts, and one the program cannot use leaves the default.
        {"quick_program yes\r\nquick_program off\r\n", false, false},
        {"quick_program maybe\r\nquick_program yes\r\n", true, false},
    };
    for (const auto& c : cases) {
        const configuration_report report = configure(c.line);
        EXPECT_EQ(radio_settings.quick_program, c.quick) << c.line;
        EXPECT_EQ(report.unused.empty(), c.used) << c.line;
        // Runs zero times for rows whose lines are all used, so these checks apply to refused
        // lines alone.
        for (const unused_line& u : report.unused) {
            EXPECT_EQ(u.setting, setting_quick_program) << c.line;
            EXPECT_NE(u.reason.find("neither yes nor no, no used"), std::string::npos) << c.line;
        }
        // The last line of the key is where the setting came from, used or not.
        const int last_line = std::string(c.line).find("\nquick") == std::string::npos ? 1 : 2;
        EXPECT_EQ(report.origin[setting_quick_program], last_line) << c.line;
    }
}

TEST_F(config_test, the_reason_of_an_unused_line_quotes_it_escaped_and_cut) {
    // One hundred letters exceed the 80 that are quoted, so the reason shows 80, three dots and
    // the full length.
    const std::string long_word(100, 'k');
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {"radio_emulater RADIO.IMG\r\n", "unknown key radio_emulater"},
        {"radio_emulater\r\n", "unknown key radio_emulater"},
        {"  serial_device /dev/ttyUSB0\r\n", "blanks before the key serial_device hide it"},
        {"\tquick_program yes\r\n", "blanks before the key quick_program hide it"},
        {" mystery 1\r\n", "unknown key mystery"},
        {"serial_port COM3\r\n", "serial_port COM3: neither COM1 nor COM2, COM1 used"},
        {"SERIAL_PORT=COM3\r\n", "serial_port =COM3: neither COM1 nor COM2, COM1 used"},
        {"backup_directory   \r\n", "backup_directory: no value after the key"},
        {"data_file_path C:\\NOWHERE\\DATA\r\n",
         "data_file_path C:\\NOWHERE\\DATA: not a directory, the current directory used"},
        {"key\x1B[2J\x07\x7F\xC3\xA9\r\n", "unknown key key\\u001B[2J\\u0007\\u007F\\u00C3\\u00A9"},
        {"serial_port \x1B]0;x\x07\r\n",
         "serial_port \\u001B]0;x\\u0007: neither COM1 nor COM2, COM1 used"},
        {long_word + "\r\n", "unknown key " + std::string(80, 'k') + "... (100 characters)"},
    };
    for (const auto& c : cases) {
        const configuration_report report = configure(c.line);
        // Stops before index 0 is used on an empty list. Every row is one line long, which is why
        // the line number below is fixed at 1.
        ASSERT_EQ(report.unused.size(), 1u) << c.line;
        EXPECT_EQ(report.unused[0].reason, c.reason) << c.line;
        EXPECT_EQ(report.unused[0].line, 1) << c.line;
    }
}

// The no-answer message names the unused line that most likely kept the radio silent.
TEST_F(config_test, the_link_is_told_of_the_unused_line_that_concerns_it) {
    const struct {
        const char* file;
        const char* line;
        const char* reason;
    } cases[] = {
        {"serial_port COM2\r\n", "", ""},
        {"printer_port LPT3\r\nhelp_file_path C:\\NOWHERE\r\n", "DURAZ.CFG:1",
         "printer_port LPT3: neither LPT1 nor LPT2, LPT1 used"},
        {"printer_port LPT3\r\nquick_program maybe\r\nradio_emulater RADIO.IMG\r\n"
         "serial_port COM3\r\n",
         "DURAZ.CFG:3", "unknown key radio_emulater"},
        {"help_file_path C:\\NOWHERE\r\nserial_device\r\n", "DURAZ.CFG:2",
         "serial_device: no value after the key"},
        {"printer_port LPT3\r\nlink_trace\r\n", "DURAZ.CFG:2",
         "link_trace: no value after the key"},
    };
    for (const auto& c : cases) {
        configure(c.file);
        EXPECT_EQ(link_settings.unused_configuration_line, c.line) << c.file;
        EXPECT_EQ(link_settings.unused_configuration_reason, c.reason) << c.file;
    }
    // Leaves an unused line in the settings, then removes the file, to show that a reading without
    // a file clears the notice.
    configure("radio_emulater RADIO.IMG\r\n");
    std::remove(disk.host("home/tech/radio/DURAZ.CFG").c_str());
    read_configuration();
    EXPECT_EQ(link_settings.unused_configuration_line, "");
}

TEST_F(config_test, another_file_is_read_by_its_name_and_named_in_the_report) {
    make_dir("home/tech/radio/van cfg");
    write_host_file("home/tech/radio/van cfg/OTHER.CFG",
                    "serial_port COM2\r\nradio_emulater x\r\n");
    // The default file exists as well and sets LPT2. LPT1 in the checks below proves that it was
    // not read along with the named file.
    write_host_file("home/tech/radio/DURAZ.CFG", "printer_port LPT2\r\n");
    const configuration_report report = read_configuration("van cfg/OTHER.CFG");
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.file, "van cfg/OTHER.CFG");
    EXPECT_EQ(serial_port_number, 1);
    EXPECT_STREQ(printer_device, "LPT1");
    EXPECT_EQ(report.origin[setting_serial_port], 1);
    // The notice carries the name as it was passed in, not the default name, followed by a colon
    // and the line number.
    EXPECT_EQ(link_settings.unused_configuration_line, "van cfg/OTHER.CFG:2");
    // A file that cannot be found is told by this flag; the call itself still returns a report.
    EXPECT_FALSE(read_configuration("van cfg/MISSING.CFG").opened);
    EXPECT_TRUE(read_configuration().opened);
    EXPECT_STREQ(printer_device, "LPT2");
}

TEST_F(config_test, the_settings_in_force_read_as_a_line_of_the_file_writes_them) {
    // FAST and YES are written in capitals and the trace name holds an escape character, so the
    // values below show the normalised spelling and the escaping and not a copy of the line.
    configure(
        "serial_port COM2\r\nradio_emulator my radio.img FAST\r\nquick_program YES\r\n"
        "link_trace t\x1B.log\r\n");
    const struct {
        int setting;
        const char* value;
    } cases[] = {
        {setting_printer_port, "LPT1"},
        {setting_serial_port, "COM2"},
        {setting_help_file_path, ""},
        {setting_data_file_path, home},
        {setting_serial_device, ""},
        {setting_radio_emulator, "my radio.img fast"},
        {setting_printer_command, ""},
        {setting_link_trace, "t\\u001B.log"},
        {setting_backup_directory, ""},
        {setting_quick_program, "yes"},
        {setting_records, ""},
        {setting_radio_emulator_adapter, ""},
        {setting_radio_emulator_fault, ""},
    };
    // A new setting breaks the build until it has a row here.
    static_assert(std::size(cases) == setting_count);
    for (const auto& c : cases)
        EXPECT_EQ(setting_in_force(c.setting), c.value) << configuration_keys[c.setting];
    // With fast and quick_program gone from the file, the image name stands alone and the switch
    // reads "no" instead of an empty string.
    configure("radio_emulator r.img\r\n");
    EXPECT_EQ(setting_in_force(setting_radio_emulator), "r.img");
    EXPECT_EQ(setting_in_force(setting_quick_program), "no");
}

// Reads the same files with both kinds of line end and expects equal results, for values that are
// looked up on the disk as well as for those kept as text.
TEST_F(config_test, a_carriage_return_before_the_line_feed_is_never_part_of_a_value) {
    // The defaulted comparison covers every member, so a field added here is compared without
    // further code. The braced lists below fill the members by position and must keep this order:
    // seven strings, then the port and the flag.
    struct settings {
        std::string printer, help, data, device, emulator, command, trace;
        int port;
        bool fast;
        bool operator==(const settings&) const = default;
    };
    // Copies the globals into strings right after the reading, so the next reading cannot change a
    // result already taken.
    const auto read_back = [&](const std::string& file) {
        configure(file);
        return settings{printer_device,
                        help_directory,
                        data_path,
                        link_settings.serial_device,
                        link_settings.radio_emulator,
                        printer_command,
                        link_settings.trace_path,
                        serial_port_number,
                        link_settings.emulator_fast};
    };
    const auto with_crlf = [](std::string file) {
        // The insertion moves the line feed from at to at + 1, so the search goes on at at + 2;
        // from at + 1 it would find the same line feed for ever. In "a\nb\n" the first is at 1,
        // the text becomes "a\r\nb\n", and the search from 3 finds the next at 4.
        for (std::size_t at = file.find('\n'); at != file.npos; at = file.find('\n', at + 2))
            file.insert(at, 1, '\r');
        return file;
    };
    // Leaves out the serial device and the emulated radio, which exclude each other; each row adds
    // one of them as its last line.
    const std::string common =
        "printer_port LPT2\nserial_port COM2\nhelp_file_path C:\\HELP\n"
        "data_file_path C:\\RADIO\nprinter_command cat >> listing.txt\n"
        "link_trace /tmp/trace.log\n";
    const struct {
        std::string file;
        settings expected;
    } cases[] = {
        {common + "serial_device /dev/ttyUSB0\n",
         {"LPT2", "C:\\HELP", "C:\\RADIO", "/dev/ttyUSB0", "", "cat >> listing.txt",
          "/tmp/trace.log", 1, false}},
        {common + "radio_emulator radio.img fast\n",
         {"LPT2", "C:\\HELP", "C:\\RADIO", "", "radio.img", "cat >> listing.txt", "/tmp/trace.log",
          1, true}},
        {common + "radio_emulator radio.img\n",
         {"LPT2", "C:\\HELP", "C:\\RADIO", "", "radio.img", "cat >> listing.txt", "/tmp/trace.log",
          1, false}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(read_back(c.file) == c.expected) << c.file;
        EXPECT_TRUE(read_back(with_crlf(c.file)) == c.expected) << with_crlf(c.file);
    }
}

// A directory gives path_is_directory; failing that, a file with the given extension gives
// path_names_file. If the parent exists but neither is found, the result is path_dos_error, which
// includes a name that already carries its extension. A missing parent, an unmapped drive, a
// forward slash, a path without a root or a ".." gives path_invalid. The caller decides what to
// accept: help_file_path takes nothing but a directory, so C:\RADIO\OLD is refused there.
TEST_F(config_test, check_directory_path_results) {
    struct {
        const char* path;
        const char* extension;
        int result;
    } const cases[] = {
        {"C:\\", "I80", path_is_directory},
        {"c:\\", "I80", path_is_directory},
        {"C:\\HELP", "HLP", path_is_directory},
        {"C:\\Radio", "I80", path_is_directory},
        {"C:\\RADIO\\FLEET", "I80", path_names_file},
        {"C:\\RADIO\\OLD", "HLP", path_names_file},
        {"C:\\RADIO\\FLEET", "HLP", path_dos_error},
        {"C:\\RADIO\\FLEET.I80", "I80", path_dos_error},
        {"C:\\NOWHERE\\FLEET", "I80", path_invalid},
        {"C:", "I80", path_invalid},
        {"C:HELP", "HLP", path_invalid},
        {"C:/HELP", "HLP", path_invalid},
        {"", "HLP", path_invalid},
        {"E:\\HELP", "HLP", path_invalid},
        {"C:\\HELP\\..", "HLP", path_invalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check_directory_path(c.path, c.extension), c.result) << c.path;
    }
}

TEST_F(config_test, a_drive_that_is_not_ready_makes_the_path_invalid) {
    // C:\HELP exists, so the invalid result can come only from the failing call. The critical
    // error code then tells a drive that is not ready from a path that is malformed.
    disk.fail(dos_call::find, ENOMEDIUM);
    EXPECT_EQ(check_directory_path("C:\\HELP", "HLP"), path_invalid);
    EXPECT_EQ(platform::critical_error_code, platform::critical_drive_not_ready);

    // The file has two path lines, and the failure has to last through the lookups of both for
    // each to fall back to its default.
    disk.fail(dos_call::find, ENOMEDIUM, 0, -1);
    configure("data_file_path C:\\RADIO\r\nhelp_file_path C:\\HELP\r\n");
    EXPECT_STREQ(data_path, home);
    EXPECT_STREQ(help_directory, "");

    // A failure other than not ready while looking for the file leaves the directory part.
    disk.clear_faults();
    disk.fail(dos_call::find, EIO, 1);
    EXPECT_EQ(set_data_path("C:\\RADIO\\FLEET"), path_dos_error);
    EXPECT_STREQ(data_path, "C:\\RADIO\\");
}

TEST_F(config_test, a_too_deep_working_directory_leaves_the_data_path_at_the_root) {
    std::string deep = "d";
    // Starts with one character and adds ten at a time, so it stops at 301, far beyond the 63
    // characters a data path was seen to accept. Each part is only nine letters long, so the total
    // length is what is tested.
    while (deep.size() < 300)
        deep += "/ddddddddd";
    disk.change_directory(deep);
    // Called directly, as no configuration file is involved. The path must become the root and not
    // a shortened piece of the directory, which would name some other place.
    set_default_data_path();
    EXPECT_STREQ(data_path, "C:\\");
}

}  // namespace
}  // namespace trvpg
