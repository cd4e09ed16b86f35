// EEPROM images (backups, saved reads) as data for show, export, check and diff: decoded as a
// read decodes them, with the radio's own serial number.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fleet/form_text.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/operations.hpp"
#include "radio/settings.hpp"
#include "support/fixture.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples/";

// One line for each problem, each with its newline. No problems give an empty string, so comparing
// the whole text also checks how many there were.
std::string joined(const problem_list& problems) {
    std::string out;
    for (const problem& p : problems)
        out += problem_text(p) + "\n";
    return out;
}

// Calls the tool's functions directly in the test process, without the binary. Each test gets its
// own scratch directory and a fresh copy of the sample radio's image, which it may change freely.
class image_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        dir = testing::make_scratch_directory("trvpg-image");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(platform::read_radio_image(samples + "RADIO.IMG", sample));
    }
    void TearDown() override {
        // The diff test hands the link a radio that lives on its stack. An assertion that leaves
        // that test early would otherwise leave the link pointing at a destroyed object.
        link_use_device(nullptr);
        fs::remove_all(dir);
        testing::reset_globals();
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string image_file(const std::string& name, const radio_eeprom& bytes) const {
        EXPECT_TRUE(platform::write_radio_image(path(name), bytes));
        return path(name);
    }

    std::string dir;
    radio_eeprom sample{};
};

TEST_F(image_test, an_image_is_shown_and_exported_with_the_radios_own_serial_number) {
    radio_eeprom other = sample;
    // Exactly the 12 characters are copied, without the terminator, so the byte after the serial
    // number keeps its value. A number that differs from the sample's shows that the text comes
    // from this image.
    std::memcpy(&other[platform::radio_serial_address], "TR8400999999", 12);
    const std::string image = image_file("other.img", other);
    std::string out;
    problem_list problems;
    EXPECT_EQ(show_files({image}, false, out, problems), exit_ok) << joined(problems);
    EXPECT_NE(out.find("Radio Serial Number                     TR8400999999"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Personality Data"), std::string::npos) << out;
    std::string text;
    EXPECT_EQ(export_file(image, text, problems), exit_ok) << joined(problems);
    EXPECT_NE(text.find("\"TR8400999999\""), std::string::npos) << text;
    // The sample radio holds the sample van on the sample network.
    EXPECT_EQ(check_files({samples + "NATIONAL.BMN", image}, problems), exit_ok)
        << joined(problems);
}

TEST_F(image_test, an_image_of_the_wrong_size_erased_or_foreign_is_refused) {
    radio_eeprom foreign = sample;
    foreign[0] = 0xFF;
    // One byte short of a full image, 1407 instead of 1408, to test the size rule at its edge.
    std::ofstream(path("short.IMG"), std::ios::binary)
        .write(reinterpret_cast<const char*>(sample.data()), codeplug_size - 1);
    // Each image breaks one rule: the short one its length, the erased one byte 10, the foreign
    // one byte 0. The path is held as a string because image_file returns a temporary.
    struct refusal {
        std::string file;
        const char* text;
    } const refusals[] = {
        {path("short.IMG"), "not a radio image: an EEPROM image is exactly 1408 bytes"},
        {image_file("erased.IMG", platform::radio_erased_image()),
         "Radio not programmed: the image is of an erased radio (byte 10 is 0)"},
        {image_file("foreign.IMG", foreign), "Invalid Eeprom: byte 0 of the image is not 0"},
    };
    // The whole text is compared, so each of the four commands must report exactly one problem and
    // name the file in it. The list is cleared between calls so that each comparison sees one
    // command's problems only.
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.file);
        const std::string wanted = r.file + ": " + r.text + "\n";
        std::string out;
        problem_list problems;
        EXPECT_EQ(show_files({r.file}, false, out, problems), exit_problem);
        EXPECT_EQ(joined(problems), wanted);
        problems.clear();
        EXPECT_EQ(export_file(r.file, out, problems), exit_problem);
        EXPECT_EQ(joined(problems), wanted);
        problems.clear();
        EXPECT_EQ(check_files({r.file}, problems), exit_problem);
        EXPECT_EQ(joined(problems), wanted);
        problems.clear();
        // diff's status 1 says that its files differ.
        EXPECT_EQ(diff_files(r.file, samples + "VAN01.BMR", out, problems), exit_usage);
        EXPECT_EQ(joined(problems), wanted);
    }
}

// The sample van changed in three items, as a data file.
std::string changed_van(const std::string& out) {
    // Goes through the text form because items can be changed there by name. The lengths 14, 24
    // and 22 cover exactly the texts searched for, and a text that is not found makes replace
    // throw. Importing then writes the data file that out names.
    std::string text;
    problem_list problems;
    EXPECT_EQ(export_file(samples + "VAN01.BMR", text, problems), exit_ok);
    text.replace(text.find("IDENT = \"1234\""), 14, "IDENT = \"1235\"");
    text.replace(text.find("\"0117\", Timeshared = \"Y\""), 24, "\"0117\", Timeshared = \"N\"");
    text.replace(text.find("\"Priority Call\" = true"), 22, "\"Priority Call\" = false");
    const std::string toml = out + ".toml";
    std::ofstream(toml) << text;
    EXPECT_EQ(import_file(toml, out, problems), exit_ok) << joined(problems);
    return out;
}

// The text is a good export of the sample van, so the name ending in .img is the only reason to
// refuse. The refusal must come before the output is created.
TEST_F(image_test, no_data_file_is_saved_as_an_image) {
    const std::string toml = path("van.toml");
    {
        std::string text;
        problem_list problems;
        ASSERT_EQ(export_file(samples + "VAN01.BMR", text, problems), exit_ok);
        std::ofstream(toml) << text;
    }
    problem_list problems;
    EXPECT_EQ(import_file(toml, path("VAN.img"), problems), exit_problem);
    EXPECT_EQ(joined(problems),
              path("VAN.img") + ": the output must be a .BMR or .BMN data file\n");
    EXPECT_FALSE(fs::exists(path("VAN.img")));
}

TEST_F(image_test, diff_of_a_backup_and_the_file_programmed_after_it_lists_what_changed) {
    const std::string van = changed_van(path("VAN02.BMR"));
    // Quick and whole runs must give the same backup and the same radio afterwards, so one
    // expected text serves both passes.
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick run" : "whole run");
        // The sample radio programmed with the changed van, a backup taken first.
        const std::string radio_path = image_file("RADIO.IMG", sample);
        // The second pass starts from an empty directory and a freshly written sample radio, not
        // from what the first pass left.
        fs::remove_all(path("backups"));
        fs::create_directory(path("backups"));
        problem_list problems;
        start_tool_session();
        // The van is programmed together with the network it belongs to, so both are loaded before
        // the run.
        ASSERT_TRUE(load_data_file(samples + "NATIONAL.BMN", data_kind::network, problems));
        ASSERT_TRUE(load_data_file(van, data_kind::radio, problems)) << joined(problems);
        radio_settings.backup_directory = path("backups");
        radio_settings.quick_program = quick;
        platform::emulated_radio radio(radio_path, true);
        // The link keeps using this local object until it is given another device. It is therefore
        // closed and released below before the radio goes out of scope at the end of the pass.
        link_use_device(&radio);
        ASSERT_EQ(link_open(), link_ok);
        ASSERT_EQ(link_connect(), link_ok);
        const radio_outcome programmed = program_operation(no_progress);
        link_close();
        link_use_device(nullptr);
        ASSERT_TRUE(programmed.done()) << programmed.message << " " << programmed.detail;
        ASSERT_FALSE(programmed.backup_path.empty());
        // The radio as it stands after programming is written to a file so that diff can read it
        // like a saved image.
        const std::string after = image_file("AFTER.IMG", radio.eeprom());

        // What programming changed, by item: the backup against the radio read afterwards,
        // and the backup against the file.
        const std::string changed =
            "[personality] Channel Table row 3: \"0117\" \"Y\" \"N\" | \"0117\" \"N\" \"N\"\n"
            "[personality] Individual Address IDENT: \"1234\" | \"1235\"\n"
            "[personality] Priority Call: selected | not selected\n";
        std::string out;
        // For diff, exit_problem means that differences were found, and no problem is reported for
        // it.
        EXPECT_EQ(diff_files(programmed.backup_path, after, out, problems), exit_problem);
        EXPECT_EQ(out, changed);
        // The same string is passed again and must equal the expected text once, so diff replaces
        // its content and does not add to it.
        EXPECT_EQ(diff_files(programmed.backup_path, van, out, problems), exit_problem);
        EXPECT_EQ(out, changed);
        // The radio holds the file now; the file beside the image as well as after it.
        EXPECT_EQ(diff_files(van, after, out, problems), exit_ok);
        EXPECT_EQ(out, "");
        EXPECT_EQ(joined(problems), "");
    }
}

}  // namespace
}  // namespace trvpg
