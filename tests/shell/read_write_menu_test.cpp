/*
 * Drives the Read/Write menu with queued keys against an emulated radio and, in the second
 * fixture, against files on a temporary disk. Runs that end with F10 or a confirmed Esc check the
 * returned key; run_until_waiting() lets the keys run out, so the last message or question is
 * still on the screen. Keys must be queued in the order in which the menu, its dialogs and its
 * questions ask for them. Several tests also follow whether radio edits count as kept, which
 * depends on an operation having succeeded.
 */
#include "shell/read_write_menu.hpp"
#include "data/field_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "help/help.hpp"
#include "platform/console.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "support/disk_fixture.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::row_text;

class read_write_menu_test : public testing::radio_screen_test {
  protected:
    void SetUp() override {
        radio_screen_test::SetUp();
        menu_level = 2;  // as the main menu leaves it while the menu runs
    }
    // Runs the menu on the keys queued so far, then F10.
    key_code run() {
        // F10 goes last in the queue, so the keys queued before it are used up first and the menu
        // then returns instead of throwing.
        press_f(10);
        return read_write_menu();
    }
    // Runs the menu until it waits for a key that was not queued: the screen as the user
    // sees it then.
    void run_until_waiting() { EXPECT_THROW(read_write_menu(), testing::script_exhausted); }
};

TEST_F(read_write_menu_test, shows_its_entries_and_labels) {
    EXPECT_EQ(run(), key_f10);
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Read/Write Menu");
    const char* entries[] = {"Additional Information",
                             "Load Radio Data from Disk",
                             "Load Network Data from Disk",
                             "Not Used",
                             "Save Radio Data to Disk",
                             "Read Radio",
                             "Program Radio",
                             "Erase Radio Prom",
                             "Not Used",
                             "Return to Main Menu"};
    // Entries stand on rows 8 to 17, F1 first, with their text from column 14; Read Radio, on F6,
    // is therefore on row 13.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(trimmed(row_text(8 + i, 14)), entries[i]);
    EXPECT_NE(row_text(23).find("PROGRAM"), std::string::npos);
    EXPECT_EQ(help_topic, 2);
}

TEST_F(read_write_menu_test, unused_keys_are_invalid) {
    for (const int f : {4, 9}) {
        // Taken anew in each pass, because the count goes on growing from one key to the next.
        const int bells = display.bells;
        press_f(f);
        run_until_waiting();
        EXPECT_EQ(trimmed(row_text(2, 42)), "Invalid key") << "F" << f;
        EXPECT_EQ(display.bells, bells + 1);
    }
}

TEST_F(read_write_menu_test, f7_programs_and_f6_reads_then_the_menu_returns) {
    press_f(7);
    press_f(6);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully read");
    // The menu is drawn again over the progress bar.
    EXPECT_EQ(trimmed(row_text(13, 14)), "Read Radio");
    EXPECT_EQ(row_text(14).find('#'), std::string::npos);
    // Byte 0x000A reads 10 once the radio is programmed and 0 after an erase, so the tests below
    // use it to tell the two states apart.
    EXPECT_EQ(radio->eeprom()[0x000A], 10);
}

TEST_F(read_write_menu_test, f8_erases_only_after_yes) {
    press_f(7);
    press_f(8);
    // N ends the question but not the menu, so the F10 added by run() is still read and makes it
    // return.
    type("n");
    EXPECT_EQ(run(), key_f10);
    EXPECT_EQ(radio->eeprom()[0x000A], 10) << "N must not erase";
    press_f(8);
    press(0x59);  // Shift-F6: its scan code is the letter Y, but it is no answer
    EXPECT_EQ(run(), key_f10);
    EXPECT_EQ(radio->eeprom()[0x000A], 10) << "Shift-F6 must not erase";
    press_f(8);
    type("y");
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully erased");
    EXPECT_EQ(radio->eeprom()[0x000A], 0);
    // An erased radio still answers a read, but the menu then reports that it is not programmed.
    press_f(6);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio not programmed");
}

TEST_F(read_write_menu_test, keys_typed_during_a_radio_operation_are_dropped_when_it_ends) {
    // Each drop notes how many frames the radio had seen by then.
    struct dropping_console : platform::console {
        platform::scripted_console* inner;
        std::function<std::size_t()> frames;
        std::vector<std::size_t> drops;
        int read_byte(int timeout) override { return inner->read_byte(timeout); }
        // A drop is only noted and removes nothing, so the keys queued for the later operations
        // stay in the script.
        void discard_pending() override { drops.push_back(frames()); }
    } console;
    console.inner = &keys;
    console.frames = [&] { return radio->frames().size(); };
    platform::set_console(&console);

    press_f(7);
    press_f(6);
    press_f(8);
    type("N");
    press_f(8);
    type("Y");
    press_f(4);  // the keys of the menu itself drop nothing
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    // The three drops belong to F7, F6 and the F8 answered Y; the F8 answered N and the unused F4
    // add none.
    ASSERT_EQ(console.drops.size(), 3u);
    // After programming, reading and erasing, each once the radio had answered it all.
    EXPECT_GT(console.drops[0], 0u);
    // The higher count shows that the read's frames lie between the two drops; dropping before the
    // read would have found the count unchanged.
    EXPECT_GT(console.drops[1], console.drops[0]);
    // The last drop already saw the final number of frames, so the erase exchanged nothing after
    // it.
    EXPECT_EQ(console.drops[2], radio->frames().size());
    EXPECT_EQ(radio->eeprom()[0x000A], 0);
}

TEST_F(read_write_menu_test, data_count_as_kept_after_programming_or_reading_only) {
    // Sets the state that later edits are compared with, so the edit that follows makes the data
    // count as changed.
    remember_radio_data();
    put_radio_field(75, personality_set, "EDITED    ");
    press_f(7);
    EXPECT_EQ(run(), key_f10);
    // The first letter of the edit, read from the radio's own memory, shows that the run wrote the
    // edited data.
    EXPECT_EQ(radio->eeprom()[0x000B], 'E');
    EXPECT_FALSE(radio_data_changed()) << "programmed";

    // A failed programming run keeps nothing.
    put_radio_field(75, personality_set, "AGAIN     ");
    // This serial number does not match the radio's, so the programming run fails and the edit to
    // field 75 stays unkept.
    put_radio_field(4, serial_set, "XX0000000000");
    press_f(7);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Serial Number Inconsistancy");
    EXPECT_TRUE(radio_data_changed());

    press_f(6);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully read");
    // The read brings back the text programmed in the first part and replaces AGAIN, which never
    // got into the radio.
    EXPECT_EQ(radio_field(75, personality_set), "EDITED    ");
    EXPECT_FALSE(radio_data_changed()) << "read";
}

TEST_F(read_write_menu_test, f8_asks_its_question) {
    press_f(8);
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(0, 42)), "Erase codeplug");
    EXPECT_EQ(trimmed(row_text(1, 42)), "Are you sure (Y/N)");
}

TEST_F(read_write_menu_test, esc_at_the_erase_question_returns_to_the_main_menu) {
    press_f(8);
    // The y belongs to the question that Esc raises, not to the erase question; the menu then
    // returns key_esc rather than key_f10.
    press_esc();
    type("y");  // " Return to main menu" / " Are You Sure (Y/N)"
    EXPECT_EQ(read_write_menu(), key_esc);
}

// The file entries, on a temporary disk with C:\FLEET as the data directory.
class read_write_files_test : public testing::disk_test {
  protected:
    // The directory and data_path must name the same place: the dialogs start from C:\FLEET, and
    // the files written under fleet are found there.
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        set_default_data();
        menu_level = 2;
        make_dir("fleet");
        std::strcpy(data_path, "C:\\FLEET");
    }
    void run_until_waiting() { EXPECT_THROW(read_write_menu(), testing::script_exhausted); }
    // Types the name and ends it with Enter, which is enough to start a save or raise the
    // overwrite question. The caller adds the Y or N where one is asked for, then one F10 to leave
    // the dialog and another to leave the menu.
    void enter_name(const char* text) {
        press_f(4);
        type(text);
        press_enter();
    }
    static std::string radio_file(const char* personality_name, const char* serial_number) {
        return testing::valid_radio_file(personality_name, serial_number);
    }
    static std::string network_file(const char* channel) {
        return testing::valid_network_file(channel);
    }
    // Joins serial fields 2 to 7 so that they can be compared in one go. Field 8 stays out, being
    // the one a save writes anew, and so does field 1.
    static std::string serial_identity() {
        std::string s;
        for (int i = 2; i <= 7; ++i)
            s += radio_field(i, serial_set);
        return s;
    }
};

TEST_F(read_write_files_test, each_file_entry_opens_its_dialog) {
    struct entry_case {
        int key;
        const char* title;
        int help;
        const char* input_label;
    };
    const entry_case cases[] = {
        {2, "Load Radio Data from Disk", 80, "Load File:"},
        {3, "Load Network Data from Disk", 81, "Load File:"},
        {5, "Save Radio Data to Disk", 83, "Save File:"},
    };
    for (const entry_case& c : cases) {
        // This run stops inside the dialog to read its screen. The throw leaves the menu as well,
        // so the dialog is opened again for each of the two ways out.
        press_f(c.key);
        run_until_waiting();
        EXPECT_EQ(trimmed(row_text(3, 0, 39)), c.title);
        EXPECT_EQ(help_topic, c.help) << c.title;
        EXPECT_EQ(trimmed(row_text(18)), c.input_label);
        EXPECT_EQ(trimmed(row_text(19)), "C:\\FLEET");
        // F10 leaves the dialog for the menu, Esc (confirmed) for the main menu.
        press_f(c.key);
        press_f(10);
        run_until_waiting();
        EXPECT_EQ(trimmed(row_text(13, 14)), "Read Radio") << c.title;
        press_f(c.key);
        press_esc();
        type("Y");
        EXPECT_EQ(read_write_menu(), key_esc) << c.title;
    }
}

TEST_F(read_write_files_test, loading_radio_data_resets_the_serial_identity_whatever_happens) {
    const std::string file = radio_file("DEPOT 7", "TRV123456789");
    write_host_file("fleet/VAN1.BMR", file);
    put_radio_field(3, serial_set, "XX8400-0000/99");
    put_radio_field(75, personality_set, "MINE");
    write_text_normal(2, 8, "XX8400-0000/99");
    // A copy of the 811 personality characters, which the refused load has to leave in place. In a
    // radio file they follow 45 serial characters: 45 + 811 = 856, the size of a whole file.
    const std::string personality(radio_data + personality_data_position(), 811);

    // A refused answer loads nothing, but the identity still goes back to its defaults.
    press_f(2);
    enter_name("C:\\FLEET\\VAN1");
    type("N");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    EXPECT_EQ(std::string(radio_data + personality_data_position(), 811), personality);
    EXPECT_EQ(radio_field(3, serial_set), "TB8400-5512/00");
    // The 14 characters written above fill columns 8 to 21 of row 2, and resetting the identity
    // has to blank exactly those.
    EXPECT_EQ(row_text(2, 8, 21), std::string(14, ' '));

    press_f(2);
    enter_name("C:\\FLEET\\VAN1");
    type("Y");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    EXPECT_EQ(std::string(radio_data + personality_data_position(), 811), file.substr(45));
    // Taken before the defaults are set again, so the comparison shows that the load left default
    // values. The file's own TRV123456789 must not get in: field 4 is twelve blanks.
    const std::string identity = serial_identity();
    set_default_serial_data();
    EXPECT_EQ(serial_identity(), identity);
    EXPECT_EQ(radio_field(4, serial_set), std::string(12, ' '));
    // The name stays in data_path as it was typed, without the extension of the file that was
    // opened.
    EXPECT_STREQ(data_path, "C:\\FLEET\\VAN1");
}

TEST_F(read_write_files_test, only_a_second_network_file_asks_before_it_loads) {
    write_host_file("fleet/NET1.BMN", network_file("0100"));
    write_host_file("fleet/NET2.BMN", network_file("0200"));
    press_f(3);
    enter_name("C:\\FLEET\\NET1");
    press_f(10);
    press_f(3);
    enter_name("C:\\FLEET\\NET2");
    // NET1 loaded without a question. This run stops at the question raised for NET2, so field 7
    // still holds 0100 and not 0200.
    run_until_waiting();
    EXPECT_EQ(network_field(7), "0100");
    EXPECT_EQ(network_data_loaded, 1);
    EXPECT_EQ(trimmed(row_text(0, 42)), "Current settings to be overwritten?");
}

TEST_F(read_write_files_test, a_saved_file_carries_the_check_character_of_the_data_as_saved) {
    put_radio_field(1, serial_set, "00");
    put_radio_field(75, personality_set, "EDITED");
    // A placeholder that the save has to replace; if it were written out as it stands, the last
    // expectation would fail.
    put_radio_field(8, serial_set, "?");
    press_f(5);
    enter_name("C:\\FLEET\\VAN1");
    run_until_waiting();
    EXPECT_EQ(trimmed(row_text(2, 42)), "File successfully saved");
    const std::string saved = read_host_file("fleet/VAN1.BMR");
    ASSERT_EQ(saved.size(), 856u);
    // Memory and file agree over all 856 characters, field 8 included, so the save puts the new
    // check character into the radio data as well as into the file.
    EXPECT_EQ(saved, std::string(radio_data + serial_data_position(), 856));
    EXPECT_EQ(check_radio_file(saved.data()), 1);
    EXPECT_NE(radio_field(8, serial_set), "?");
}

TEST_F(read_write_files_test, data_count_as_kept_after_a_load_or_a_save_only) {
    write_host_file("fleet/VAN1.BMR", radio_file("DEPOT 7", "TRV123456789"));
    remember_radio_data();
    put_radio_field(75, personality_set, "EDITED    ");
    EXPECT_TRUE(radio_data_changed());
    // Loading refused at the question: the edits are still not saved.
    press_f(2);
    enter_name("C:\\FLEET\\VAN1");
    type("N");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    EXPECT_TRUE(radio_data_changed());
    press_f(2);
    enter_name("C:\\FLEET\\VAN1");
    type("Y");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    EXPECT_FALSE(radio_data_changed()) << "loaded";

    // The load replaced the earlier edit, so field 75 is edited again to give the save something
    // not yet kept.
    put_radio_field(75, personality_set, "EDITED    ");
    press_f(5);
    enter_name("C:\\FLEET\\VAN2");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    // The file starts with the serial part, so a personality field lies at its table offset plus
    // the serial length.
    const std::size_t initial_text =
        static_cast<std::size_t>(serial_data_length() + personality_field_table[75].offset);
    EXPECT_EQ(read_host_file("fleet/VAN2.BMR").substr(initial_text, 10), "EDITED    ");
    EXPECT_FALSE(radio_data_changed()) << "saved";
    // A network file leaves the radio's own data as they were.
    put_radio_field(75, personality_set, "AGAIN     ");
    write_host_file("fleet/NET1.BMN", network_file("0100"));
    // No Y is queued, because no network data have been loaded yet in this test and the question
    // is not asked.
    press_f(3);
    enter_name("C:\\FLEET\\NET1");
    press_f(10);
    press_f(10);
    EXPECT_EQ(read_write_menu(), key_f10);
    EXPECT_EQ(network_field(7), "0100");
    EXPECT_TRUE(radio_data_changed());
}

}  // namespace
}  // namespace trvpg
