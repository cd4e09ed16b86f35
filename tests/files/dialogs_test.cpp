/*
 * Drives the load and save dialogs with queued keystrokes on a scratch disk, then compares the
 * screen rows, the program's globals and the host files with what a user should see. Keys must be
 * queued before a dialog runs. A run ends either when the dialog returns a key code, for instance
 * after F10, or when it asks for a key that is not there and the disk script throws; the screen
 * then stands as the user would see it while the dialog waits. Globals such as data_path,
 * radio_data and load_dir_list outlive a dialog, so a later run within one test starts from what
 * the earlier one left.
 */
#include "files/dialogs.hpp"
#include "data/field_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

using platform::dos_call;
using testing::attr_at;
using testing::row_text;

// Scan codes for keys that produce no character, sent with press(). The plain tab key has a
// character and is queued with type("\t") instead.
constexpr std::uint8_t scan_up = 0x48;
constexpr std::uint8_t scan_down = 0x50;
constexpr std::uint8_t scan_back_tab = 0x0F;

// Each test starts with the default data and an empty directory C:\FLEET as the data path. The
// tests add their own files before they run a dialog.
class dialogs_test : public testing::disk_test {
  protected:
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        set_default_data();
        menu_level = 2;
        // The host directory is in lower case and the program's path in upper case, so the tests
        // also depend on names being found without regard to case.
        make_dir("fleet");
        std::strcpy(data_path, "C:\\FLEET");
    }

    static std::string radio_file(const char* name) { return testing::valid_radio_file(name); }
    static std::string network_file(const char* channel) {
        return testing::valid_network_file(channel);
    }
    // The length is given to the string constructor because the data may hold zero bytes; a plain
    // C string would end at the first of them. The result can be compared directly with the
    // contents of a .BMR file.
    static std::string radio_sets() {
        return std::string(radio_data + serial_data_position(), 856);
    }

    // With confirm 1 the dialog asks before the first load too; with 0 the first file of a dialog
    // loads unasked. The dialog reports through done, which the tests read after the run.
    key_code load_radio(int confirm = 1) {
        return load_dialog(radio_data + serial_data_position(), 856, "BMR", confirm, &done,
                           check_radio_file);
    }
    // Covers the same 856 bytes and the same extension as load_radio, so a saved file must equal
    // radio_sets().
    key_code save_radio() {
        return save_dialog(radio_data + serial_data_position(), 856, "BMR", &done, nullptr);
    }
    // Runs the dialog on the keys queued so far until it waits for one more.
    template <typename F>
    void run_until_waiting(F dialog) {
        // The exception cuts the dialog off in the middle, so there is no key code to check. It
        // also proves that the queued keys were used up, so the next run starts with an empty
        // queue.
        EXPECT_THROW(dialog(), testing::script_exhausted);
    }
    // Replaces the input line with the text and presses Enter.
    void enter_name(const char* text) {
        // F4 clears the line first. The line starts out holding the data path, and the typed text
        // would otherwise not stand there alone.
        press_f(4);
        type(text);
        press_enter();
    }
    // Message of area 10, 11 or 13 (all start at row 2, column 42).
    static std::string message() { return trimmed(row_text(2, 42)); }
    // Trimming removes the space that the cursor stands on. Tests that care about this space read
    // row_text or file_spec instead.
    static std::string input_line() { return trimmed(row_text(19)); }
    // The reason beneath a refusal (area 12).
    static std::string reason() { return trimmed(row_text(3, 42)); }

    // Starts at a value that is neither 0 nor 1, so a test that finds 0 after its first dialog
    // knows that the dialog itself wrote it.
    std::int16_t done = -1;
};

TEST_F(dialogs_test, the_browser_screen_lists_directories_and_files_of_the_extension) {
    make_dir("fleet/depot");
    make_dir("fleet/old.set");  // directories with a full stop are listed as well
    write_host_file("fleet/VAN01.BMR", radio_file("VAN 1"));
    write_host_file("fleet/VAN02.BMR", radio_file("VAN 2"));
    // None of these three files may appear: two have another extension, and the last has the right
    // extension but a name that begins with a full stop. That leaves two directories and two
    // files, a count of 4.
    write_host_file("fleet/VAN03.BMN", network_file("0100"));
    write_host_file("fleet/NOTES.TXT", "x");
    write_host_file("fleet/.HIDDEN.BMR", "x");
    run_until_waiting([&] { return load_radio(); });

    // An entry takes 16 columns, three for the " - " and 13 for the name, so five fit on a row of
    // 80. A directory shows a backslash before its name, a file is shown without its extension.
    const std::vector<std::string> golden = {
        "Listed Directory:",
        "C:\\FLEET",
        " - \\depot        - \\old.set      - VAN01         - VAN02",
        "",
        "Load File:",
        "C:\\FLEET",
    };
    const int rows[] = {5, 6, 7, 8, 18, 19};
    for (std::size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(trimmed(row_text(rows[i])), golden[i]) << "row " << rows[i];
    EXPECT_EQ(row_text(19, 0, 9), "C:\\FLEET  ");  // the cursor's space after the name
    // C:\FLEET fills columns 0 to 7, so column 8 is the space after the name, where the
    // highlighted cursor stands.
    EXPECT_EQ(attr_at(19, 8), attr_highlight);
    // Each label centred on its key number: CLEAR at column 25, LOAD at 50.
    EXPECT_EQ(trimmed(row_text(23)), "  HELP DIRECTORY CANCEL  CLEAR                    LOAD");
    EXPECT_EQ(load_dir_list.count, 4);
    // No entry is highlighted until a cursor key is pressed, and done has gone from -1 to 0
    // although nothing was loaded.
    EXPECT_EQ(list_selection, -1);
    EXPECT_EQ(done, 0);
}

TEST_F(dialogs_test, names_come_in_name_order_in_any_case_and_a_cut_name_is_marked) {
    // Directories are sorted among the files, and their backslash does not count: archive comes
    // between Alpha and beta. The backslash does use up a cell, though, so \Yard-vehicles-2024
    // keeps 11 letters before the mark where a file name keeps 12 characters.
    make_dir("fleet/Yard-vehicles-2024");
    make_dir("fleet/archive");
    const std::string north = radio_file("NORTH DEPOT");
    write_host_file("fleet/northdepot-van07.bmr", north);
    write_host_file("fleet/Mixed.Bmr", radio_file("MIXED"));
    write_host_file("fleet/ZULU.BMR", radio_file("ZULU"));
    write_host_file("fleet/beta.bmr", radio_file("BETA"));
    write_host_file("fleet/Alpha.BMR", radio_file("ALPHA"));
    write_host_file("fleet/alpha.txt", "x");
    run_until_waiting([&] { return load_radio(); });

    // Letters without regard to case; entries of 13 cells, a cut name ends in the mark.
    EXPECT_EQ(row_text(7),
              " - Alpha         - \\archive      - beta          - Mixed         - northdepot-v~");
    EXPECT_EQ(row_text(8, 0, 31), " - \\Yard-vehicl~ - ZULU         ");
    EXPECT_EQ(load_dir_list.count, 7);

    // The cut entry chosen puts the whole name on the line, and Enter loads that file.
    type("\t");
    press(scan_back_tab);
    press_enter();
    type("Y");
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(list_selection, 4);
    EXPECT_EQ(input_line(), "C:\\FLEET\\northdepot-van07");
    EXPECT_EQ(message(), "File successfully loaded");
    EXPECT_EQ(radio_sets(), north);
}

TEST_F(dialogs_test, a_long_directory_is_paged_49_names_and_a_marker_at_a_time) {
    // The numbers have four digits from 1000 to 1119, so name order is also number order. The
    // one-byte contents would not pass as a radio file, but a listing depends on names only.
    for (int i = 0; i < 120; ++i) {
        write_host_file("fleet/F" + std::to_string(1000 + i) + ".BMR", "x");
    }
    // Any key but Y keeps the first page, and it is selectable up to the 49th name.
    type("N");
    // Up from no highlight goes to the last entry. On a full page this must be name 49, index 48,
    // and not the marker, which takes the fiftieth cell: row 7 + 49 / 5 = 16, column 16 * 4 = 64.
    press(scan_up);
    press_f(10);
    EXPECT_EQ(load_radio(), key_f10);
    EXPECT_EQ(row_text(16, 64, 71), "........");
    EXPECT_EQ(load_dir_list.full, 1);
    EXPECT_EQ(list_selection, 48);
    EXPECT_EQ(input_line(), std::string("C:\\FLEET\\") + load_dir_list.names[48]);
    // The list of a full page holds one name more than can be chosen, and that name opens the next
    // page. It is copied here because the next dialog fills the list again.
    const std::string fiftieth = load_dir_list.names[49];
    const std::string first_row = row_text(7);

    // Y shows the next page, which starts with the 50th name; the third page is the last.
    type("YY");
    press_f(10);
    EXPECT_EQ(load_radio(), key_f10);
    EXPECT_EQ(load_dir_list.full, 0);
    EXPECT_EQ(load_dir_list.count, 120 - 2 * 49);
    // Y goes to the second page, which is full and asks again; N answers that question so that F10
    // reaches the dialog.
    type("Y");
    type("N");
    press_f(10);
    EXPECT_EQ(load_radio(), key_f10);
    EXPECT_EQ(load_dir_list.names[0], fiftieth);
    EXPECT_EQ(row_text(7, 0, 15), std::string(" - ") + fiftieth + std::string(8, ' '));
    EXPECT_NE(row_text(7), first_row);

    // Esc at the question (confirmed) leaves the dialog for the main menu.
    press_esc();
    type("Y");
    EXPECT_EQ(load_radio(), key_esc);
}

TEST_F(dialogs_test, the_first_page_of_10000_files_asks_no_more_status_than_that_of_three) {
    // The two directories differ only in how many files they hold, so a difference in the number
    // of queries can come only from that.
    make_dir("fleet/few");
    make_dir("fleet/many");
    for (int i = 0; i < 3; ++i)
        write_host_file("fleet/few/F" + std::to_string(10000 + i) + ".BMR", "x");
    for (int i = 0; i < 10000; ++i)
        write_host_file("fleet/many/F" + std::to_string(10000 + i) + ".BMR", "x");
    // Status queries of path lookups and of listed entries, up to the wait for the first key.
    auto status_queries = [&](const char* directory) {
        std::strcpy(data_path, directory);
        // The disk counts calls through the whole test, so the cost of one dialog is the
        // difference between the counts before and after it.
        const int before = disk.calls(dos_call::lookup) + disk.calls(dos_call::entry_status);
        run_until_waiting([&] { return load_radio(); });
        return disk.calls(dos_call::lookup) + disk.calls(dos_call::entry_status) - before;
    };
    const int few = status_queries("C:\\FLEET\\FEW");
    const int many = status_queries("C:\\FLEET\\MANY");
    // Shows that the large directory really stopped at its first page and that the run ended at
    // the question.
    EXPECT_EQ(trimmed(row_text(0, 42)), " More files Y/N");
    EXPECT_EQ(load_dir_list.full, 1);
    // Equal counts show that the cost does not grow with the number of files. The limit of 100
    // keeps the test from passing when both counts are equal but high.
    EXPECT_EQ(many, few);
    EXPECT_LT(many, 100);
}

TEST_F(dialogs_test, the_cursor_keys_move_the_highlight_with_wrapping) {
    // 12 entries: rows of 5, 5 and 2; L = 11.
    for (int i = 0; i < 12; ++i)
        write_host_file("fleet/N" + std::to_string(10 + i) + ".BMR", "x");
    // The keys are played from no highlight, and selection is the index expected at the end. Index
    // i stands on row i / 5 and in column i % 5.
    struct move_case {
        const char* keys;  // u d t b: up, down, tab, back tab
        int selection;
    };
    // Tab and back tab stay within a row, up and down within a column, and cells without an entry
    // are passed over. For "dtttdd": down gives 0, three tabs give 3, down gives 8, and the next
    // down would be 13, which does not exist, so it wraps to 3. For "dttu": the highlight is on 2,
    // and up wraps to 7 because the last row has no third entry.
    const move_case cases[] = {
        {"u", 11},     {"d", 0},       {"t", 0},    {"b", 11},  // from no highlight
        {"dddd", 0},   {"dtttdd", 3},                           // down wraps to the first row
        {"ddd", 10},   {"dd", 5},                               // down one row
        {"dttttt", 0}, {"ddttttt", 5},                          // tab from column 4 wraps
        {"ut", 10},    {"utt", 11},                             // tab from the last entry
        {"du", 10},    {"dtu", 11},    {"dttu", 7},             // up from the first row
        {"dddu", 5},                                            // up one row
        {"db", 4},     {"dddb", 11},   {"dtb", 0},              // back tab
    };
    // Each case runs a dialog of its own, which starts again without a highlight. F10 ends it
    // without loading, so the data path stays the same for the next case.
    for (const move_case& c : cases) {
        for (const char* k = c.keys; *k; ++k) {
            if (*k == 'u') press(scan_up);
            if (*k == 'd') press(scan_down);
            if (*k == 't') type("\t");
            if (*k == 'b') press(scan_back_tab);
        }
        press_f(10);
        EXPECT_EQ(load_radio(), key_f10) << c.keys;
        EXPECT_EQ(list_selection, c.selection) << c.keys;
        // The highlight must cover the 13 cells of the chosen entry and nothing else. Checking the
        // first and last cell of every entry, and the cell after it, catches an old highlight that
        // was not removed as well as one that is too wide.
        for (int i = 0; i < 12; ++i) {
            const int row = 7 + i / 5;
            const int column = 16 * (i % 5);
            const std::uint8_t want = i == c.selection ? attr_highlight : attr_normal;
            EXPECT_EQ(attr_at(row, column), want) << c.keys << " entry " << i;
            EXPECT_EQ(attr_at(row, column + 12), want) << c.keys << " entry " << i;
            EXPECT_EQ(attr_at(row, column + 13), attr_normal) << c.keys << " entry " << i;
        }
        EXPECT_EQ(input_line(), std::string("C:\\FLEET\\") + load_dir_list.names[c.selection])
            << c.keys;
    }
}

TEST_F(dialogs_test, an_empty_directory_shows_only_its_name_and_ignores_the_cursor_keys) {
    // The directory is not empty on the disk, only for this dialog. With no entries the cursor
    // keys must leave both the selection and the input line as they were.
    write_host_file("fleet/VAN01.BMN", "x");  // another extension
    press(scan_down);
    type("\t");
    press_f(10);
    EXPECT_EQ(load_radio(), key_f10);
    EXPECT_EQ(trimmed(row_text(5)), "Listed Directory:");
    EXPECT_EQ(trimmed(row_text(6)), "C:\\FLEET");
    for (int row = 7; row <= 16; ++row)
        EXPECT_EQ(trimmed(row_text(row)), "") << row;
    EXPECT_EQ(list_selection, -1);
    EXPECT_EQ(input_line(), "C:\\FLEET");
}

TEST_F(dialogs_test, a_loaded_file_replaces_the_data_only_after_yes) {
    const std::string file = radio_file("DEPOT 7");
    write_host_file("fleet/VAN1.BMR", file);
    const std::string before = radio_sets();

    enter_name("C:\\FLEET\\VAN1");
    // The keys run out at the question, so its text can be read from the screen. Nothing has been
    // answered yet and nothing is loaded.
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(trimmed(row_text(0, 42)), "Current settings to be overwritten?");
    EXPECT_EQ(trimmed(row_text(1, 42)), "Please confirm Y/N");

    enter_name("C:\\FLEET\\VAN1");
    type("N");
    press_f(10);
    EXPECT_EQ(load_radio(), key_f10);
    // After N the data, the result and the data path are as before. The path matters because the
    // next dialog would otherwise start on a file that was not loaded.
    EXPECT_EQ(radio_sets(), before);
    EXPECT_EQ(done, 0);
    EXPECT_STREQ(data_path, "C:\\FLEET");

    enter_name("C:\\FLEET\\VAN1");
    type("Y");
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(message(), "File successfully loaded");
    EXPECT_EQ(trimmed(row_text(0, 42)), "");
    EXPECT_EQ(radio_sets(), file);
    EXPECT_EQ(done, 1);
    // A successful load moves the data path from the directory to the file, without its extension.
    EXPECT_STREQ(data_path, "C:\\FLEET\\VAN1");

    // The next dialog starts on that file and lists its directory.
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(row_text(19, 0, 14), "C:\\FLEET\\VAN1  ");
    EXPECT_EQ(trimmed(row_text(6)), "C:\\FLEET");
    EXPECT_STREQ(listed_base, "C:\\FLEET");
}

TEST_F(dialogs_test, a_second_file_in_the_same_dialog_always_asks) {
    write_host_file("fleet/NET1.BMN", network_file("0100"));
    write_host_file("fleet/NET2.BMN", network_file("0200"));
    enter_name("C:\\FLEET\\NET1");  // confirm 0: the first file loads unasked
    enter_name("C:\\FLEET\\NET2");
    // The queue is empty after the second name, so the run stops at the question. The field still
    // shows channel 0100 of the first file, and done is 1 because that first load was completed.
    EXPECT_THROW(load_dialog(radio_data, 120, "BMN", 0, &done, check_network_file),
                 testing::script_exhausted);
    EXPECT_EQ(trimmed(row_text(0, 42)), "Current settings to be overwritten?");
    EXPECT_EQ(network_field(7), "0100");
    EXPECT_EQ(done, 1);
}

TEST_F(dialogs_test, a_refused_load_shows_why_and_changes_nothing) {
    make_dir("fleet/depot");
    // One byte less than the 856 that the dialog reads, so this file fails while it is being read.
    write_host_file("fleet/SHORT.BMR", radio_file("SHORT").substr(0, 855));
    std::string bad = radio_file("BAD");
    // One bit is flipped and the length stays right. The file can therefore be read in full, and
    // it is check_radio_file that refuses it.
    bad[100] ^= 1;
    write_host_file("fleet/BAD.BMR", bad);
    make_dir("north");
    // With N: mapped, N:\VAN99 gets as far as the search for the file. D: has no mapping and is
    // refused earlier, as a drive.
    ASSERT_EQ(platform::dos_map_drive('N', disk.host("north")), platform::dos_ok);
    struct refusal {
        const char* name;
        const char* message;
        const char* reason;
    };
    // A reason has the 38 cells from column 42 to 79. "no such file: " takes 14 of them, so 24 are
    // left for the name; a longer one loses its beginning, marked by two full stops, and keeps the
    // file name and extension.
    const refusal cases[] = {
        {"C:\\FLEET\\NOFILE", "Invalid specification", "no such file: C:\\FLEET\\NOFILE.BMR"},
        {"N:\\VAN99", "Invalid specification", "no such file: N:\\VAN99.BMR"},
        // A long name keeps its end.
        {"C:\\FLEET\\DEPOT\\NORTHERN-VAN-99", "Invalid specification",
         "no such file: ..OT\\NORTHERN-VAN-99.BMR"},
        {"C:\\FLEET\\VAN1.BMR", "Invalid specification", ""},  // the extension is the program's
        {"C:\\FLEET\\V*", "Invalid specification", ""},
        {"C:FLEET\\VAN1", "Invalid specification", ""},
        {"C", "Invalid specification", ""},
        {"C:\\NODIR\\VAN1", "Invalid specification", "no such directory"},
        {"C:\\FLEET\\DEPOT\\", "Invalid specification", "no file name"},
        {"D:\\FLEET\\VAN1", "Cannot access specified Drive", ""},
        {"C:\\FLEET\\SHORT", "Error reading file", ""},
        {"C:\\FLEET\\PRN", "Specification is not a disk file", ""},
        {"C:\\FLEET\\BAD", "Invalid radio file", ""},
    };
    // The whole image is compared and not only the 856 bytes of the radio sets, since a refused
    // load may not touch the other data either.
    const std::string before(radio_data, radio_data_size);
    for (const refusal& c : cases) {
        enter_name(c.name);
        run_until_waiting([&] { return load_radio(); });
        EXPECT_EQ(message(), c.message) << c.name;
        EXPECT_EQ(reason(), c.reason) << c.name;
        // No answer is queued, so a question would still be on the screen here. A file that cannot
        // be used has to be refused before the user is asked about overwriting.
        EXPECT_EQ(trimmed(row_text(0, 42)), "") << c.name << ": no question";
        EXPECT_EQ(std::string(radio_data, radio_data_size), before) << c.name;
        EXPECT_EQ(done, 0);
        EXPECT_STREQ(data_path, "C:\\FLEET");
    }
}

TEST_F(dialogs_test, a_directory_the_program_may_not_read_is_not_permitted) {
    // Every find fails with EACCES from here until the faults are cleared. The directory exists,
    // so the reason must come from the error and not from a failed search.
    disk.fail(dos_call::find, EACCES, 0, -1);
    enter_name("C:\\FLEET\\VAN1");
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(message(), "Invalid specification");
    EXPECT_EQ(reason(), "not permitted");

    // The directory dialog says the same, and a reason goes with the next key.
    disk.clear_faults();
    press_f(2);
    enter_name("C:\\NODIR");
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(message(), "Invalid specification");
    EXPECT_EQ(reason(), "no such directory");
    // F5 brings a message that has no reason. The row beneath must then be blank and not still
    // show the reason of the message before.
    press_f(5);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(message(), "Invalid key");
    EXPECT_EQ(reason(), "");
}

TEST_F(dialogs_test, the_file_chosen_is_the_file_loaded_beside_a_name_in_another_case) {
    const std::string upper = radio_file("UPPER CASE");
    const std::string lower = radio_file("LOWER CASE");
    // Needs a host file system that tells upper from lower case, so that both files can exist side
    // by side.
    write_host_file("fleet/VAN03.BMR", upper);
    write_host_file("fleet/van03.bmr", lower);
    write_host_file("fleet/VAN04.BMR", radio_file("FOUR"));
    run_until_waiting([&] { return load_radio(); });
    // The key sequences below rely on this order: D highlights VAN03, and DT highlights van03.
    ASSERT_EQ(trimmed(row_text(7)), " - VAN03         - van03         - VAN04");

    const struct {
        const char* keys;  // cursor keys from no highlight
        const std::string& file;
    } choices[] = {{"D", upper}, {"DT", lower}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.keys);
        // The load in the round before replaced the data and moved the data path to its file. Both
        // are put back so that each round begins on the directory and must load its own file.
        set_default_data();
        std::strcpy(data_path, "C:\\FLEET");
        for (const char* k = c.keys; *k; ++k) {
            if (*k == 'D') press(scan_down);
            if (*k == 'T') type("\t");
        }
        press_enter();
        type("Y");
        run_until_waiting([&] { return load_radio(); });
        EXPECT_EQ(message(), "File successfully loaded");
        EXPECT_EQ(radio_sets(), c.file);
    }

    // Typed, the name matches both: refused with both named, nothing loaded.
    set_default_data();
    const std::string before = radio_sets();
    // The exact spelling does not help: a typed name is compared without regard to case, so either
    // one fits both files. Only choosing the entry from the list tells them apart.
    for (const char* typed : {"C:\\FLEET\\VAN03", "C:\\FLEET\\van03"}) {
        enter_name(typed);
        run_until_waiting([&] { return load_radio(); });
        EXPECT_EQ(message(), "Invalid specification") << typed;
        EXPECT_EQ(reason(), "both: VAN03.BMR van03.bmr") << typed;
        EXPECT_EQ(radio_sets(), before) << typed;
    }
    // A name that only one file has still loads in any case.
    enter_name("C:\\FLEET\\van04");
    type("Y");
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(message(), "File successfully loaded");
}

TEST_F(dialogs_test, a_save_over_a_chosen_file_replaces_that_one) {
    write_host_file("fleet/VAN03.BMR", "upper");
    write_host_file("fleet/van03.bmr", "lower");
    // Makes the data differ from the defaults, so the saved file can be recognised as the data of
    // this test.
    put_radio_field(75, personality_set, "NEW DATA");
    press(scan_down);
    type("\t");  // the second entry: van03
    press_enter();
    type("Y");
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(message(), "File successfully saved");
    // The chosen file has the new data and its neighbour keeps the old text. A save that looked
    // the name up again without regard to case could have written to the wrong one.
    EXPECT_EQ(read_host_file("fleet/van03.bmr"), radio_sets());
    EXPECT_EQ(read_host_file("fleet/VAN03.BMR"), "upper");

    enter_name("C:\\FLEET\\VAN03");
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(message(), "Invalid specification");
    EXPECT_EQ(reason(), "both: VAN03.BMR van03.bmr");
    EXPECT_EQ(read_host_file("fleet/VAN03.BMR"), "upper");
}

TEST_F(dialogs_test, keys_the_dialog_does_not_know_are_invalid_keys) {
    // F1 to F4, F7 and F10 are left out because the load dialog acts on them.
    for (const int f : {5, 6, 8, 9}) {
        press_f(f);
        run_until_waiting([&] { return load_radio(); });
        EXPECT_EQ(message(), "Invalid key") << "F" << f;
    }
    press_f(7);  // the save dialog's own key is F6, not F7
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(message(), "Invalid key");
}

TEST_F(dialogs_test, cancel_puts_back_the_last_good_name) {
    write_host_file("fleet/VAN1.BMR", radio_file("VAN 1"));
    enter_name("C:\\FLEET\\VAN1");  // good: it becomes the last good name
    // Answering N stops the load but not the keeping of the name: it led to a valid file, and that
    // is enough to make it the last good one.
    type("N");
    press_f(4);
    // No Enter follows, so this name is not examined and does not become the last good one. F3
    // then brings back the earlier name.
    type("C:\\ELSE");
    press_f(3);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(input_line(), "C:\\FLEET\\VAN1");
    EXPECT_STREQ(last_good_spec, "C:\\FLEET\\VAN1 ");
}

TEST_F(dialogs_test, the_directory_dialog_lists_what_it_is_given) {
    make_dir("depot");
    make_dir("depot/west");
    write_host_file("depot/CAR1.BMR", "x");
    write_host_file("depot/CAR2.BMR", "x");
    write_host_file("depot/BUS1.BMR", "x");
    struct listing_case {
        const char* typed;
        const char* listed;  // row 6
        const char* base;
        int count;
        const char* message;  // after Enter
    };
    const listing_case cases[] = {
        {"C:\\DEPOT", "C:\\DEPOT", "C:\\DEPOT", 4, ""},
        {"C:\\DEPOT\\C*", "C:\\DEPOT\\C*", "C:\\DEPOT", 2, ""},
        {"C:\\DEPOT\\CAR1", "C:\\DEPOT\\CAR1", "C:\\DEPOT", 1, ""},  // one file
        {"C:\\", "C:\\", "C:", 2, ""},                               // FLEET and DEPOT
        {"C:\\DEPOT\\.", "C:\\FLEET", "C:\\FLEET", 0, "Invalid specification"},
        {"C:\\NODIR", "C:\\FLEET", "C:\\FLEET", 0, "Invalid specification"},
        {"C:\\NODIR\\*", "C:\\FLEET", "C:\\FLEET", 0, "Invalid specification"},
        {"D:\\DEPOT", "C:\\FLEET", "C:\\FLEET", 0, "Cannot access specified Drive"},
        {"C:", "C:\\FLEET", "C:\\FLEET", 0, "Invalid specification"},
    };
    for (const listing_case& c : cases) {
        // F2 turns the load dialog into the directory dialog. Its label stays on row 18 after
        // Enter, whether the listing was accepted or refused.
        press_f(2);
        enter_name(c.typed);
        run_until_waiting([&] { return load_radio(); });
        EXPECT_EQ(trimmed(row_text(6)), c.listed) << c.typed;
        EXPECT_STREQ(listed_base, c.base) << c.typed;
        EXPECT_EQ(load_dir_list.count, c.count) << c.typed;
        EXPECT_EQ(message(), c.message) << c.typed;
        EXPECT_EQ(trimmed(row_text(18)), "Directory:") << c.typed;
    }

    // Choosing a directory entry puts it on the line; F7 with a wildcard keeps its directory.
    press_f(2);
    // The pattern applies to directories as well and ignores case, so W* finds west, and the one
    // entry is what the down key highlights.
    enter_name("C:\\DEPOT\\W*");
    press(scan_down);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(input_line(), "C:\\DEPOT\\west");
    press_f(2);
    enter_name("C:\\DEPOT\\C*");
    // Going back to loading removes the pattern C* from the line but keeps the directory with its
    // backslash, ready for a file name.
    press_f(7);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(input_line(), "C:\\DEPOT\\");
    EXPECT_EQ(trimmed(row_text(18)), "Load File:");
}

TEST_F(dialogs_test, the_input_line_never_grows_past_59_characters) {
    // A data directory of 71 characters, longer than the line.
    const std::string deep = "fleet/aaaaaaaaaaaaaaaaaaaa/bbbbbbbbbbbbbbbbbbbb/cccccccccccccccccccc";
    make_dir(deep);
    write_host_file(deep + "/VAN1.BMR", "x");
    std::strcpy(data_path,
                "C:\\FLEET\\aaaaaaaaaaaaaaaaaaaa\\bbbbbbbbbbbbbbbbbbbb\\cccccccccccccccccccc");
    press(scan_down);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(trimmed(row_text(6)), std::string(data_path));
    // The line starts on the deepest directory that fits.
    const char* cut = "C:\\FLEET\\aaaaaaaaaaaaaaaaaaaa\\bbbbbbbbbbbbbbbbbbbb\\ ";
    EXPECT_STREQ(file_spec, cut);
    // Choosing the name would make the line too long: refused, the line kept.
    EXPECT_EQ(message(), "Invalid specification");
    EXPECT_EQ(reason(), "path over 59: map a drive in DURAZ.CFG");
    // The highlight moves to the entry although its name is refused, so the selection and the
    // input line may disagree at this point.
    EXPECT_EQ(list_selection, 0);
    EXPECT_STREQ(file_spec, cut);

    // A host name longer than an entry shows is chosen in full when the line can hold it.
    make_dir("fleet/long");
    const std::string name(44, 'L');
    write_host_file("fleet/long/" + name + ".BMR", "x");
    std::strcpy(data_path, "C:\\FLEET\\LONG");
    press(scan_down);
    run_until_waiting([&] { return load_radio(); });
    EXPECT_EQ(row_text(7, 0, 16), " - " + name.substr(0, 12) + "~ ");
    EXPECT_EQ(std::string(file_spec), "C:\\FLEET\\LONG\\" + name + " ");
    EXPECT_EQ(std::strlen(file_spec), 59u);
    EXPECT_EQ(message(), "");
}

TEST_F(dialogs_test, saving_asks_before_replacing_a_file) {
    put_radio_field(75, personality_set, "NEW DATA");
    enter_name("C:\\FLEET\\VAN1");
    // There is no such file yet, so the save goes through without a question and no answer is
    // queued.
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(message(), "File successfully saved");
    EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), radio_sets());
    EXPECT_EQ(done, 1);
    EXPECT_STREQ(data_path, "C:\\FLEET\\VAN1");

    // Other contents are put in the file so that the checks below can tell whether a save replaced
    // it.
    write_host_file("fleet/VAN1.BMR", "old");
    enter_name("C:\\FLEET\\VAN1");
    type("N");
    press_f(10);
    EXPECT_EQ(save_radio(), key_f10);
    EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), "old");
    // Still 1 from the first save when this dialog began, so 0 shows that each dialog sets the
    // result anew.
    EXPECT_EQ(done, 0);

    enter_name("C:\\FLEET\\VAN1");
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(trimmed(row_text(0, 42)), "Overwrite existing file? (Y/N)");
    enter_name("C:\\FLEET\\VAN1");
    type("Y");
    run_until_waiting([&] { return save_radio(); });
    EXPECT_EQ(message(), "File successfully saved");
    EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), radio_sets());
}

TEST_F(dialogs_test, a_failed_save_says_why_and_goes_on) {
    // The reason has a default, so rows without one can leave it out and the test then expects row
    // 3 to be blank.
    struct save_case {
        const char* name;
        int create_error;  // injected into every create, 0 for none
        const char* message;
        const char* reason = "";
    };
    const save_case cases[] = {
        {"C:\\FLEET\\VAN1.X", 0, "Invalid specification"},
        {"C:\\NODIR\\VAN1", 0, "Invalid specification", "no such directory"},
        {"D:\\VAN1", 0, "Cannot access specified Drive"},
        {"C:\\FLEET\\LPT1", 0, "Specification is not a disk file"},
        {"C:\\FLEET\\VAN1", EROFS, "Disk is Read Only"},
        {"C:\\FLEET\\VAN1", ENOSPC, "Insufficient disk space"},
    };
    for (const save_case& c : cases) {
        // An injected fault lasts until it is cleared, and the fault of one case must not decide
        // the next.
        disk.clear_faults();
        if (c.create_error) disk.fail(dos_call::create, c.create_error, 0, -1);
        enter_name(c.name);
        run_until_waiting([&] { return save_radio(); });
        EXPECT_EQ(message(), c.message) << c.name;
        EXPECT_EQ(reason(), c.reason) << c.name;
        EXPECT_EQ(done, 0) << c.name;
        EXPECT_STREQ(data_path, "C:\\FLEET") << c.name;
    }
    // A failed save may leave nothing behind, neither a file cut short nor one under a temporary
    // name.
    EXPECT_EQ(host_listing("fleet"), "");
}

}  // namespace
}  // namespace trvpg
