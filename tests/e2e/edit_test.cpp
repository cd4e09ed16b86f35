// The whole job through the real program on a terminal: the sample van and network loaded,
// the serial number typed, the personality edited, the emulated radio programmed and read
// back, and the exit question's note about data not yet kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "data/defaults.hpp"
#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"
#include "platform/serial_emulator.hpp"
#include "support/codeplug_model.hpp"

namespace trvpg::e2e {
namespace {

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples";

// The program on a copy of the demo radio, with the sample van and national network.
int on_demo_bench() {
    for (const char* name : {"RADIO.IMG", "VAN01.BMR", "NATIONAL.BMN"})
        std::filesystem::copy_file(samples + "/" + name, name);
    std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\n";
    execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
    return 127;
}

::testing::AssertionResult failed(const char* what, const terminal_session& s) {
    return ::testing::AssertionFailure() << what << ":\n" << s.screen_text();
}

// From the main menu: one file loaded from the dialog's listing, back at the Read/Write menu.
::testing::AssertionResult load_from_listing(terminal_session& s, const char* key, const char* name,
                                             bool asks) {
    s.send_key(key);
    if (!s.wait_for_text(7, 0, std::string(" - ") + name)) return failed("no listing", s);
    s.send_key("kcud1");
    if (!s.wait_until([&] {
            return s.row_text(19).find(std::string("\\") + name + " ") != std::string::npos;
        })) {
        return failed("name not picked", s);
    }
    s.send("\r");
    if (asks) {
        if (!s.wait_for_text(0, 42, "Current settings to be overwritten?")) {
            return failed("no question", s);
        }
        s.send("y");
    }
    if (!s.wait_for_text(2, 42, "File successfully loaded")) return failed("not loaded", s);
    s.send_key("kf10");
    if (!s.wait_for_text(13, 14, "Read Radio")) return failed("no Read/Write menu", s);
    return ::testing::AssertionSuccess();
}

// Title screen to the main menu with VAN01 and NATIONAL loaded.
::testing::AssertionResult load_the_van(terminal_session& s) {
    if (auto r = reach_main_menu(s); !r) return r;
    s.send_key("kf3");
    if (!s.wait_for_text(13, 14, "Read Radio")) return failed("no Read/Write menu", s);
    if (auto r = load_from_listing(s, "kf2", "VAN01", true); !r) return r;
    if (auto r = load_from_listing(s, "kf3", "NATIONAL", false); !r) return r;
    s.send_key("kf10");
    if (!s.wait_for_text(3, 0, "Main menu")) return failed("no main menu", s);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult open_form(terminal_session& s, const char* key, const char* title) {
    s.send_key(key);
    if (!s.wait_for_text(3, 0, title)) return failed(title, s);
    s.settle();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult back_to_main_menu(terminal_session& s) {
    s.send_key("kf10");
    if (!s.wait_for_text(3, 0, "Edit Menu")) return failed("no Edit menu", s);
    s.send_key("kf10");
    if (!s.wait_for_text(3, 0, "Main menu")) return failed("no main menu", s);
    return ::testing::AssertionSuccess();
}

// The exit question asked and answered N; the note of changed data as it was shown.
std::string note_at_the_exit_question(terminal_session& s) {
    s.send_key("kf10");
    EXPECT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
    EXPECT_EQ(s.text_at(1, 42, 19), " Are You Sure (Y/N)");
    s.settle();
    const std::string note = trimmed(s.text_at(2, 42, 38));
    s.send("n");
    EXPECT_TRUE(s.wait_until([&] { return header_right(s, 0) == blanks(39); })) << s.screen_text();
    return note;
}

// The screen row of the form's pointer "->", or 0 when there is none.
int pointer_row(const terminal_session& s) {
    for (int row = 6; row <= 19; ++row) {
        if (s.text_at(row, 1, 2) == "->") return row;
    }
    return 0;
}

std::string pointed_label(const terminal_session& s) {
    const int row = pointer_row(s);
    if (row == 0) return "";
    return trimmed(s.text_at(row, 4, 37));
}

platform::radio_eeprom image_file(const std::string& path) {
    platform::radio_eeprom image{};
    EXPECT_TRUE(platform::read_radio_image(path, image)) << path;
    return image;
}

// radio_data of this process as the program should hold it: the files loaded, the serial
// identity back at its defaults, then what the test typed.
void load_like_the_program() {
    compute_field_offsets();
    set_default_data();
    for (const auto& [name, position, length] :
         {std::tuple{"NATIONAL.BMN", 0, network_data_length()},
          std::tuple{"VAN01.BMR", serial_data_position(),
                     serial_data_length() + personality_data_length()}}) {
        std::ifstream in(samples + "/" + name, std::ios::binary);
        in.read(radio_data + position, length);
        ASSERT_EQ(in.gcount(), length) << name;
    }
    set_default_serial_data();
    put_radio_field(sf_serial_number, serial_set, platform::radio_default_serial);
}

TEST(Edit, TheWholeJobOnTheEmulatedRadio) {
    terminal_session s({}, on_demo_bench);
    ASSERT_TRUE(load_the_van(s));
    EXPECT_EQ(note_at_the_exit_question(s), "") << "just loaded";

    // The serial number form: blank after loading; the model line stays as it was.
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();
    ASSERT_TRUE(open_form(s, "kf2", "Entry and Edit of Serial Number"));
    EXPECT_EQ(s.text_at(6, 42, 12), blanks(12)) << s.screen_text();
    s.send(platform::radio_default_serial);
    ASSERT_TRUE(s.wait_for_text(6, 42, platform::radio_default_serial)) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();

    // The personality form: a value (Registration INFO), a table row (the first channel)
    // and an option (Priority Call, switched off).
    ASSERT_TRUE(open_form(s, "kf3", "Entry and Edit of Personality"));
    ASSERT_TRUE(s.wait_for_text(9, 4, "Registration INFO")) << s.screen_text();
    EXPECT_EQ(s.text_at(9, 42, 5), "00257");
    s.send_key("kcud1");
    s.send_key("kcud1");
    s.send("01234");
    ASSERT_TRUE(s.wait_for_text(9, 42, "01234")) << s.screen_text();
    s.send_key("kcud1");
    s.send_key("kcud1");
    ASSERT_TRUE(s.wait_for_text(13, 4, "Channel Table")) << s.screen_text();
    s.settle();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Channel Table")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text(10, 13, "0101")) << s.screen_text();
    s.send("0120");
    ASSERT_TRUE(s.wait_for_text(10, 13, "0120")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Entry and Edit of Personality")) << s.screen_text();
    s.send_key("kf7");
    ASSERT_TRUE(s.wait_for_text(0, 42, "       Enter text to be found :")) << s.screen_text();
    s.send("Priority Call\r");
    ASSERT_TRUE(s.wait_until([&] { return pointed_label(s) == "Priority Call"; }))
        << s.screen_text();
    s.send_key("kf2");
    ASSERT_TRUE(s.wait_until([&] { return s.cell(pointer_row(s), 4).bg != green; }))
        << "Priority Call still on:\n"
        << s.screen_text();
    ASSERT_TRUE(back_to_main_menu(s));
    EXPECT_EQ(s.text_at(2, 0, 22), "Model : TB8400-5512/00");
    EXPECT_EQ(note_at_the_exit_question(s), "Radio data changed - not saved");

    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf7");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio successfully programmed", 30000)) << s.screen_text();

    // The radio as an independent model of programming makes it from the same data.
    load_like_the_program();
    put_radio_field(pf_registration_info, personality_set, "01234");
    put_radio_field(pf_first_channel, personality_set, "0120NY");
    put_radio_field(pf_priority_call, personality_set, "N");
    testing::codeplug_model model(image_file(samples + "/RADIO.IMG"));
    model.program();
    EXPECT_EQ(image_file(s.directory() + "/RADIO.IMG"), model.image);

    // Read back, the form shows what was programmed.
    s.send_key("kf6");
    ASSERT_TRUE(s.wait_for_text(2, 42, "Radio successfully read", 30000)) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    EXPECT_EQ(note_at_the_exit_question(s), "") << "programmed and read";
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();
    ASSERT_TRUE(open_form(s, "kf3", "Entry and Edit of Personality"));
    EXPECT_EQ(s.text_at(9, 42, 5), "01234") << s.screen_text();
    for (int i = 0; i < 4; ++i)
        s.send_key("kcud1");
    ASSERT_TRUE(s.wait_until([&] { return pointed_label(s) == "Channel Table"; }))
        << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Channel Table")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text(10, 13, "0120")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Entry and Edit of Personality")) << s.screen_text();
    // Page 4 starts with item 24; Priority Call (item 29) is drawn normal, being off.
    for (int i = 0; i < 3; ++i)
        s.send_key("knp");
    ASSERT_TRUE(s.wait_for_text(15, 4, "Priority Call")) << s.screen_text();
    EXPECT_NE(s.cell(15, 4).bg, green);
    EXPECT_EQ(s.text_at(11, 4, 18), "Shortform Dialling");
    EXPECT_EQ(s.cell(11, 4).bg, green) << "an option that is on, for comparison";
}

TEST(Edit, EscInThePersonalityFormKeepsTheEditsAndLeavesTheEditMenu) {
    terminal_session s({}, on_demo_bench);
    ASSERT_TRUE(load_the_van(s));
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();
    ASSERT_TRUE(open_form(s, "kf3", "Entry and Edit of Personality"));
    s.send_key("kcud1");
    s.send_key("kcud1");
    s.send("00999");
    ASSERT_TRUE(s.wait_for_text(9, 42, "00999")) << s.screen_text();
    s.send("\033");
    ASSERT_TRUE(s.wait_for_text(0, 42, " Return to main menu")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    EXPECT_EQ(note_at_the_exit_question(s), "Radio data changed - not saved");
    s.send_key("kf4");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Edit Menu")) << s.screen_text();
    ASSERT_TRUE(open_form(s, "kf3", "Entry and Edit of Personality"));
    EXPECT_EQ(s.text_at(9, 42, 5), "00999") << s.screen_text();
    ASSERT_TRUE(back_to_main_menu(s));

    // Saved, the note is gone.
    s.send_key("kf3");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf5");
    ASSERT_TRUE(s.wait_for_text(18, 0, "Save File:")) << s.screen_text();
    // Over the loaded file, picked from the listing.
    s.send_key("kcud1");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(19).find("\\VAN01 ") != std::string::npos; }))
        << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(0, 42, "Overwrite existing file? (Y/N)")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text(2, 42, "File successfully saved")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(13, 14, "Read Radio")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    EXPECT_EQ(note_at_the_exit_question(s), "") << "saved";
    std::ifstream saved(s.directory() + "/VAN01.BMR", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)),
                            std::istreambuf_iterator<char>());
    compute_field_offsets();
    ASSERT_EQ(static_cast<int>(bytes.size()), serial_data_length() + personality_data_length());
    EXPECT_EQ(
        bytes.substr(static_cast<std::size_t>(serial_data_length() +
                                              personality_field_table[pf_registration_info].offset),
                     5),
        "00999");
}

}  // namespace
}  // namespace trvpg::e2e
