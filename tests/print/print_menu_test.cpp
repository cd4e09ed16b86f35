/*
 * Runs the print menu as a user would and checks the screens, the printed text and the key it
 * returns. print_menu() does not return until it is left, so a test queues its first keys and a
 * list of steps beforehand. Whenever the keys run out, the next step looks at the screen as it is
 * then and gives more keys. The last step therefore has to press what leaves the menu. Data, page
 * table and help topic are global, and the steps can read or change them while the menu is
 * running.
 */
#include "print/print_menu.hpp"
#include "data/field_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "help/help.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "platform/printer.hpp"
#include "print/listing.hpp"
#include "print/settings.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::row_text;

constexpr std::uint8_t scan_page_down = 0x51;
constexpr std::uint8_t scan_page_up = 0x49;
constexpr std::uint8_t scan_ctrl_page_down = 0x76;
constexpr std::uint8_t scan_ctrl_page_up = 0x84;

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples/";

// Reads in binary mode so that the bytes and the length stay exactly those of the file. A file
// that cannot be opened gives an empty string rather than an error, so callers check the size or
// that there is text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct fixed_clock : platform::dos_clock {
    platform::dos_time time() override { return {14, 5, 9, 0}; }
    platform::dos_date date() override { return {1994, 6, 3}; }
};

// Keeps the header's right half each time the screen is painted.
struct painted_display : platform::memory_display {
    // One entry for each time the screen is painted, so a message that is replaced before the next
    // wait for a key can still be found. A step in waits would see only the message that came
    // last.
    std::vector<std::string> status_rows;
    void present() override {
        memory_display::present();
        status_rows.push_back(row_text(2, 41));
    }
};

class print_menu_test : public testing::screen_test {
  protected:
    platform::memory_printer printer;
    fixed_clock clock;
    painted_display painted;
    // What to look at and which keys to give each time the program waits for a key.
    std::deque<std::function<void()>> waits;

    void SetUp() override {
        screen_test::SetUp();
        platform::set_printer(&printer);
        platform::set_clock(&clock);
        platform::set_display(&painted);
        set_default_data();
        // Called when the program wants a key and none is queued. With no step left it throws, so
        // a menu that fails to end breaks off the test instead of waiting forever.
        keys.on_exhausted = [this] {
            if (waits.empty()) throw testing::script_exhausted();
            // The step is copied and removed before it runs: calling it in place and then popping
            // it would be wrong if it added steps, and popping first would destroy it.
            const auto next = waits.front();
            waits.pop_front();
            next();
        };
    }

    // The sample van and the national network, as the Read/Write menu loads them.
    void load_samples() {
        const std::string radio = read_file(samples + "VAN01.BMR");
        const std::string network = read_file(samples + "NATIONAL.BMN");
        // The lengths are checked before the copies because memcpy trusts them. A failed ASSERT
        // returns from this helper only, so the calling test goes on without the samples.
        ASSERT_EQ(static_cast<int>(radio.size()), radio_file_length());
        ASSERT_EQ(static_cast<int>(network.size()), network_file_length());
        // Both files share one block: the network data stands at its start and the radio data from
        // serial_data_position() on.
        std::memcpy(radio_data + serial_data_position(), radio.data(), radio.size());
        std::memcpy(radio_data, network.data(), network.size());
        set_default_serial_data();
    }

    std::string status() { return row_text(2, 42, 79); }
    // Whether the status row held the text when the screen was painted.
    bool painted_with(const std::string& text) {
        // The rows kept start at column 41, one before status(), and trimmed leaves leading spaces
        // in place. A text to look for therefore begins with the space of that column.
        for (const std::string& row : painted.status_rows) {
            if (trimmed(row) == text) return true;
        }
        return false;
    }
    std::string title() { return row_text(3, 0, 39); }
};

TEST_F(print_menu_test, the_menu_and_its_invalid_keys) {
    // Neither key has a function in this menu. Both are used up before the first step runs, so the
    // step sees the message they leave.
    press_f(6);
    press_f(9);
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Print menu");
        EXPECT_EQ(trimmed(row_text(9, 6)), "F2   -  List Radio Data to Screen");
        EXPECT_EQ(trimmed(row_text(17, 6)), "F10  -  Return to Main Menu");
        EXPECT_EQ(trimmed(row_text(23, 0)), "  HELP   RADIO   RADIO    NET     NET");
        EXPECT_EQ(trimmed(status()), "Invalid key");
        EXPECT_EQ(help_topic, print_menu_help_topic);
        press_f(10);
    });
    EXPECT_EQ(print_menu(), key_f10);
}

// The radio listing consists of two lists. PgUp and PgDn turn the pages within one, and Ctrl-PgUp
// and Ctrl-PgDn change to the other. Both movements wrap round at the ends.
TEST_F(print_menu_test, the_radio_listing_on_the_screen) {
    load_samples();
    std::string first_personality_row;
    press_f(2);
    waits.push_back([&] {
        EXPECT_EQ(title(), "Radio Dependant Data                    ");
        EXPECT_EQ(trimmed(row_text(6)), "  Radio Model Number                      TB8400-5512/00");
        EXPECT_EQ(trimmed(row_text(7)), "");
        EXPECT_EQ(trimmed(row_text(8, 0, 40)), "  Radio Serial Number");
        EXPECT_EQ(trimmed(row_text(16, 0, 40)), "  Software Options");
        EXPECT_EQ(trimmed(row_text(0, 41)), "") << "one page: no hint for PgUp/PgDn";
        EXPECT_EQ(trimmed(row_text(1, 42)), "Use Ctrl-PgUp/Ctrl-PgDn to view lists");
        EXPECT_EQ(trimmed(row_text(23)), "  HELP");
        EXPECT_EQ(help_topic, radio_listing_help_topic);
        // On a list of one page PgDn wraps onto that same page and is no error, so the "Invalid
        // key" seen by the next step comes from F5.
        press(scan_page_down);
        press_f(5);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(status()), "Invalid key");
        EXPECT_EQ(trimmed(row_text(6, 0, 40)), "  Radio Model Number") << "PgDn keeps the page";
        press(scan_ctrl_page_down);
    });
    waits.push_back([&] {
        EXPECT_EQ(title(), "Personality Data                        ");
        EXPECT_EQ(trimmed(row_text(0, 42)), "Use PgUp/PgDn keys to view pages");
        EXPECT_GT(page_table.count, 1);
        // Kept to recognise page 1 again after turning away from it. The steps capture by
        // reference, so the variable has to outlive print_menu().
        first_personality_row = row_text(6);
        press(scan_page_up);
    });
    waits.push_back([&] {
        EXPECT_NE(row_text(6), first_personality_row) << "PgUp on page 1 shows the last";
        press(scan_page_down);
    });
    waits.push_back([&] {
        EXPECT_EQ(row_text(6), first_personality_row) << "PgDn on the last shows page 1";
        press(scan_ctrl_page_up);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Radio Dependant Data");
        EXPECT_EQ(trimmed(row_text(0, 41)), "") << "the hint of the personality has gone";
        // Two presses go to the personality list and on round to the first list again, which shows
        // the wrap from the last list.
        press(scan_ctrl_page_down);
        press(scan_ctrl_page_down);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Radio Dependant Data");
        // The first F10 goes back from the listing to the menu, and only the one in the next step
        // leaves the menu.
        press_f(10);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Print menu");
        press_f(10);
    });
    EXPECT_EQ(print_menu(), key_f10);
    EXPECT_EQ(printer.opens, 0);
}

TEST_F(print_menu_test, the_network_listing_is_one_list) {
    press_f(4);
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Network Data");
        EXPECT_EQ(trimmed(row_text(6)), "  Network not enabled");
        EXPECT_EQ(trimmed(row_text(7)), "");
        EXPECT_EQ(trimmed(row_text(0, 41)), "");
        EXPECT_EQ(trimmed(row_text(1, 41)), "") << "no hint for Ctrl-PgUp/Ctrl-PgDn";
        EXPECT_EQ(help_topic, network_listing_help_topic);
        // With a single list there is nothing to change to, so this key is invalid here although
        // the radio listing accepts it.
        press(scan_ctrl_page_down);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(status()), "Invalid key");
        press_f(10);
    });
    waits.push_back([&] {
        // Loaded while the menu is running, between two listings. The second F4 has to show the
        // new data, so the listing must be filled again each time it is opened.
        load_samples();
        press_f(4);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(row_text(6)), "  National Network Number                 2");
        EXPECT_EQ(trimmed(row_text(8)), "  Network Version Number                  01");
        press_f(10);
        press_f(10);
    });
    EXPECT_EQ(print_menu(), key_f10);
}

TEST_F(print_menu_test, esc_in_a_listing_leaves_the_menu_once_confirmed) {
    press_f(2);
    waits.push_back([&] {
        // Esc asks for confirmation: N stays in the listing, and Y leaves both the listing and the
        // menu in one go. The result is then key_esc rather than key_f10, so the caller can tell
        // the two ways out apart.
        press_esc();
        type("N");
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(title()), "Radio Dependant Data");
        press_esc();
        type("Y");
    });
    EXPECT_EQ(print_menu(), key_esc);
}

TEST_F(print_menu_test, the_whole_sample_listing_on_paper) {
    load_samples();
    press_f(3);
    waits.push_back([&] {
        EXPECT_EQ(trimmed(status()), "Printing Complete");
        press_f(5);
    });
    waits.push_back([&] {
        EXPECT_EQ(trimmed(status()), "Printing Complete");
        press_f(10);
    });
    EXPECT_EQ(print_menu(), key_f10);
    // F3 prints the serial list and the personality list as two jobs and F5 adds the network list,
    // so the printer is opened three times and closed as often.
    EXPECT_EQ(printer.opens, 3);
    EXPECT_EQ(printer.closes, 3);
    EXPECT_EQ(printer.device, "prn");
    const std::string golden =
        read_file(std::string(TRVPG_SOURCE_DIR) + "/tests/print/golden/sample_listing.txt");
    // An unreadable file gives an empty text, and stopping here names that cause instead of
    // showing a difference over the whole listing.
    ASSERT_FALSE(golden.empty());
    // All three jobs one after another, compared to the byte. The headings contain the date and
    // time, so this depends on the fixed clock.
    EXPECT_EQ(printer.printed, golden);
    // The screen was shown with the message before the printer was asked for anything.
    EXPECT_TRUE(painted_with(" Please wait - Printing in progress"));
}

TEST_F(print_menu_test, data_that_is_not_enabled_on_paper) {
    // With "D" as its identity kind the personality is listed as not enabled. No samples are
    // loaded in this test, so the network is not enabled either, and only the serial page has data
    // to show.
    put_radio_field(pf_identity_kind, personality_set, "D");
    press_f(3);
    waits.push_back([&] { press_f(5); });
    waits.push_back([&] { press_f(10); });
    EXPECT_EQ(print_menu(), key_f10);
    const std::string personality =
        "\fRadio Data 14:05:09  03 JUN 1994\n----------\n \nPersonality Data \n \n \n"
        "  Network not enabled\n\n";
    const std::string network =
        "\fNetwork Data 14:05:09  03 JUN 1994\n------------\n \nNetwork Data \n \n \n"
        "  Network not enabled\n\n";
    // The sizes are unsigned, so the subtraction further down would wrap to a huge position if the
    // text were shorter than its two last jobs.
    ASSERT_GT(printer.printed.size(), personality.size() + network.size());
    EXPECT_EQ(printer.printed.rfind("\fRadio Data 14:05:09  03 JUN 1994\n----------\n \nRadio "
                                    "Dependant Data \n \n \n  Radio Model Number",
                                    0),
              0u)
        << "the serial page is still listed";
    // The personality job and the network job are the last two, in that order and with nothing
    // between or after them.
    EXPECT_EQ(printer.printed.substr(printer.printed.size() - personality.size() - network.size()),
              personality + network);
}

TEST_F(print_menu_test, a_printer_failure_ends_the_job_and_the_list) {
    const struct {
        const char* name;
        std::function<void()> fault;
    } cases[] = {
        {"no printer", [&] { printer.open_fails = true; }},
        {"write", [&] { printer.puts_before_failure = 20; }},
        {"flush", [&] { printer.flush_fails = true; }},
        {"close", [&] { printer.close_fails = true; }},
    };
    for (const auto& c : cases) {
        printer = platform::memory_printer{};
        // Without this the waiting message of an earlier case would satisfy the check at the end
        // of this one.
        painted.status_rows.clear();
        c.fault();
        press_f(3);
        waits.push_back([&] {
            EXPECT_EQ(trimmed(status()), "Printer Error") << c.name;
            EXPECT_EQ(trimmed(row_text(3, 42)), "") << c.name;
            press_f(10);
        });
        EXPECT_EQ(print_menu(), key_f10) << c.name;
        // F3 would open the printer twice if all went well. The failed serial job ends the
        // command, even when the failure comes as late as the close.
        EXPECT_EQ(printer.opens, 1) << c.name << ": the personality page is not attempted";
        EXPECT_TRUE(painted_with(" Please wait - Printing in progress")) << c.name;
    }
}

TEST_F(print_menu_test, printer_faults_of_a_real_device_or_command) {
    platform::temp_disk dir;
    platform::host_printer host;
    // Keeps the test short: the command that sleeps for 30 seconds without reading has to be given
    // up after 300 milliseconds.
    host.stall_limit_ms = 300;
    // No such files are created in the temporary directory, so opening any of these devices for
    // the case without a command has to fail.
    host.device_paths = {dir.host_root + "/lp0", dir.host_root + "/lp1", dir.host_root + "/lp2"};
    platform::set_printer(&host);
    const std::string runs = dir.host_root + "/runs.txt";
    // Put in front of a command so that each start adds a line to the file, which lets the test
    // count how often the shell was run.
    const std::string count = "echo run >> '" + runs + "'; ";
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"a device that cannot be opened", ""},
        {"a command that does not exist", count + "no_such_print_command_here"},
        {"a command that exits 1", count + "exit 1"},
        {"a command that closes its input early", count + "exec 0<&-; sleep 0.1"},
        {"a command that never reads", count + "sleep 30; cat > /dev/null"},
    };
    for (const auto& c : cases) {
        // The lines are appended, so the file is removed before each case to count that case
        // alone.
        std::remove(runs.c_str());
        printer_command = c.command;
        painted.status_rows.clear();
        press_f(3);
        waits.push_back([&] {
            EXPECT_EQ(trimmed(status()), "Printer Error") << c.name;
            press_f(10);
        });
        EXPECT_EQ(print_menu(), key_f10) << c.name;
        EXPECT_TRUE(painted_with(" Please wait - Printing in progress")) << c.name;
        if (!c.command.empty()) {
            // Exactly one line means that the failed command was not tried again and that the
            // second list of F3 did not start it either. The case with a device runs no command
            // and so leaves no file.
            EXPECT_EQ(read_file(runs), "run\n") << c.name;
        }
    }
    // Appending is needed because F3 starts the command once for each of its two lists; with a
    // single > the second would overwrite the first.
    printer_command = "cat >> '" + dir.host_root + "/listing.txt'";
    press_f(3);
    waits.push_back([&] {
        EXPECT_EQ(trimmed(status()), "Printing Complete");
        press_f(10);
    });
    EXPECT_EQ(print_menu(), key_f10);
    // The first 12 characters are the form feed and the 11 of "Radio Data ", so the file starts
    // with the first heading.
    EXPECT_EQ(read_file(dir.host_root + "/listing.txt").substr(0, 12), "\fRadio Data ");
}

}  // namespace
}  // namespace trvpg
