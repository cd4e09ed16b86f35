// Fleet manifests: reading, each radio's data built over the common data, the checks across
// the fleet, and the status of each radio against its latest record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fleet/fleet.hpp"
#include "fleet/form_text.hpp"
#include "support/fixture.hpp"
#include "support/fleet_samples.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

// Defined before fleet_head, which is built from it: strings at namespace level in one file are
// initialised in the order of their definitions.
const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples";

// Used as the message of failed checks, so that a failure shows the problems themselves and not
// just that there were some.
std::string joined(const problem_list& problems) {
    std::string out;
    for (const problem& p : problems)
        out += problem_text(p) + "\n";
    return out;
}

// The program keeps its data in globals, so they are reset on both sides of a test; nothing is
// carried in from an earlier test or out to a later one.
class fleet_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        start_tool_session();
    }
    void TearDown() override { testing::reset_globals(); }

    // The manifest text read and built; the problems found.
    problem_list build(const std::string& text) {
        problem_list problems;
        // The building step runs even when reading has failed, and both add to the same list. The
        // check holds the two ways of reporting together: success must mean an empty list, and a
        // failure must come with at least one problem.
        const bool read = read_manifest(text, "FLEET.toml", manifest, problems);
        const bool built = build_fleet(manifest, tool_fleet_services(), radios, problems);
        EXPECT_EQ(read && built, problems.empty()) << joined(problems);
        return problems;
    }
    fleet_manifest manifest;
    // Filled again by each build. A test that wants to compare two builds has to copy it before
    // the second.
    std::vector<built_radio> radios;
};

const std::string fleet_head =
    "[fleet]\ndata = \"" + samples + "/VAN01.BMR\"\nnetwork = \"" + samples + "/NATIONAL.BMN\"\n";

TEST_F(fleet_test, a_radio_differs_from_the_common_data_in_its_items_only) {
    const problem_list problems = build(testing::fleet_manifest_text(samples, 2));
    ASSERT_TRUE(problems.empty()) << joined(problems);
    ASSERT_EQ(radios.size(), 2U);
    // The common data as the text format writes it, against each radio's.
    problem_list loading;
    // Loads the common file into the program's data, from which sections_from_data then makes the
    // text. This has to come after the build, which uses the same data for its own work.
    ASSERT_TRUE(load_data_file(samples + "/VAN01.BMR", data_kind::radio, loading));
    const std::string common = sections_to_toml(sections_from_data(data_kind::radio), "");
    for (const built_radio& r : radios) {
        EXPECT_TRUE(r.ok);
        // The serial number, the address and the initial text are what the manifest gives for each
        // radio. A fourth name here would mean that building a radio had disturbed the common
        // data.
        EXPECT_EQ(changed_items(common, r.text),
                  (std::vector<std::string>{"Radio Serial Number", "Individual Address",
                                            "Initial Text"}));
        EXPECT_EQ(r.digest.size(), 64U);
    }
    // The manifest's VAN 1 is filled up with spaces to the ten characters of the field, as the
    // form stores it.
    EXPECT_NE(radios[0].text.find("\"Initial Text\".value = \"VAN 1     \""), std::string::npos)
        << radios[0].text;
    EXPECT_NE(radios[0].text.find("\"Initial Text\".selected = true"), std::string::npos);
    EXPECT_EQ(radios[1].address, "042 1002");
    EXPECT_NE(radios[0].digest, radios[1].digest);
    // The same manifest builds the same data again.
    const std::vector<built_radio> first = radios;
    build(testing::fleet_manifest_text(samples, 2));
    EXPECT_EQ(radios[1].data, first[1].data);
}

TEST_F(fleet_test, the_common_data_may_be_its_text) {
    ASSERT_TRUE(build(testing::fleet_manifest_text(samples, 2)).empty());
    const std::vector<built_radio> from_file = radios;
    const std::string dir = testing::make_scratch_directory("trvpg-fleet-text");
    ASSERT_FALSE(dir.empty());
    problem_list problems;
    ASSERT_TRUE(load_data_file(samples + "/VAN01.BMR", data_kind::radio, problems));
    // The stream is a temporary that closes at the end of the statement, so the text is completely
    // written before the build reads it.
    std::ofstream(dir + "/van01.toml")
        << sections_to_toml(sections_from_data(data_kind::radio), "the sample van");
    std::string text = testing::fleet_manifest_text(samples, 2);
    // The 10 is the length of "/VAN01.BMR", so the whole path is replaced and the quotes around it
    // stay.
    text.replace(text.find(samples + "/VAN01.BMR"), samples.size() + 10, dir + "/van01.toml");
    // The load above has changed the program's data, so the second build gets a new session and
    // cannot profit from what is already there.
    start_tool_session();
    problems = build(text);
    // Removed before the checks, because a failed ASSERT leaves the function at once and the
    // directory would stay.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    ASSERT_EQ(radios.size(), from_file.size());
    for (std::size_t i = 0; i < radios.size(); ++i)
        EXPECT_EQ(radios[i].digest, from_file[i].digest) << radios[i].serial;
}

struct bad_manifest {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

TEST_F(fleet_test, a_bad_manifest_is_told_with_its_line) {
    const std::string radio = "\n[[radio]]\nserial = \"TR8400000001\"\n";  // lines +1 to +3
    const bad_manifest cases[] = {
        {"not TOML", fleet_head + "[[radio]\n", 4, "not TOML"},
        {"beyond ASCII", fleet_head + "# caf\xc3\xa9\n", 4, "only ASCII"},
        {"no [fleet]", radio, 0, "a [fleet] table"},
        {"a missing data file",
         "[fleet]\ndata = \"NONE.BMR\"\nnetwork = \"" + samples + "/NATIONAL.BMN\"\n" + radio, 2,
         "NONE.BMR: "},
        {"an empty file name",
         "[fleet]\ndata = \"\"\nnetwork = \"" + samples + "/NATIONAL.BMN\"\n" + radio, 2,
         "[fleet] data: a file name in quotes is wanted"},
        {"a network file that is not one",
         "[fleet]\ndata = \"" + samples + "/VAN01.BMR\"\nnetwork = \"" + samples + "/VAN01.BMR\"\n",
         3, "a network data file (.BMN)"},
        {"an unknown key", fleet_head + "stations = 3\n", 4, "unknown key \"stations\" in [fleet]"},
        {"an unknown table", fleet_head + "\n[stations]\nnorth = 3\n", 5,
         "unknown table [stations]"},
        {"a radio without serial", fleet_head + "\n[[radio]]\n\"Initial Text\".value = \"X\"\n", 5,
         "its serial number is wanted"},
        {"a serial number twice", fleet_head + radio + radio, 9,
         "serial number \"TR8400000001\" given twice: also on line 6"},
        {"a label the forms do not have", fleet_head + radio + "\"Colour\" = \"red\"\n", 7,
         "\"Colour\" is not a label of the radio's forms"},
        {"a serial number as a label", fleet_head + radio + "\"Radio Serial Number\" = \"X\"\n", 7,
         "given as serial = \"...\""},
        {"a value the forms refuse", fleet_head + radio + "\"Minimum Volume\" = \"9\"\n", 7,
         "Minimum Volume 9: not accepted"},
        {"an item too wide", fleet_head + radio + "\"Initial Text\".value = \"A VERY LONG TEXT\"\n",
         7, "wider than its field"},
        {"a serial number the form refuses", fleet_head + "\n[[radio]]\nserial = \"TR-84\"\n", 6,
         "letters and digits only"},
        {"data that programming refuses",
         "[fleet]\ndata = \"" + samples + "/VAN01.BMR\"\nnetwork = \"" + samples +
             "/REGIONAL.BMN\"\n" + radio,
         5, "programming: Network Data mismatch"},
    };
    for (const bad_manifest& c : cases) {
        SCOPED_TRACE(c.name);
        start_tool_session();
        const problem_list problems = build(c.text);
        ASSERT_FALSE(problems.empty());
        // One problem has to match in file, line and text together. Others may stand beside it,
        // since one fault can lead to more.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const problem& p) {
            return p.file == "FLEET.toml" && p.line == c.line &&
                   p.text.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(found) << joined(problems);
    }
}

TEST_F(fleet_test, two_hundred_radios_with_an_address_and_a_serial_number_twice) {
    std::string text = testing::fleet_manifest_text(samples, 200);
    // Radio 150 takes the address of radio 20, radio 180 the serial number of radio 40.
    const std::string address_150 = "IDENT = \"1150\"";
    const std::string serial_180 = "serial = \"" + testing::fleet_serial(180) + "\"";
    text.replace(text.find(address_150), address_150.size(), "IDENT = \"1020\"");
    text.replace(text.find(serial_180), serial_180.size(),
                 "serial = \"" + testing::fleet_serial(40) + "\"");
    // Gives the line of the nth place where the text occurs. Each search starts one character
    // after the last find, so the same place is not found twice; the line is one more than the
    // number of line ends before it. This way the test does not depend on how many lines a radio
    // takes.
    const auto line_of = [&](const std::string& what, int nth) {
        std::size_t at = 0;
        for (int i = 0; i < nth; ++i)
            at = text.find(what, at) + 1;
        return 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    };
    const problem_list problems = build(text);
    // Exactly two: both faults are found in one pass, and the other 198 radios cause no false
    // alarm. Each problem is placed on the second occurrence and names the first.
    ASSERT_EQ(problems.size(), 2U) << joined(problems);
    EXPECT_EQ(problems[0].line, line_of("serial = \"" + testing::fleet_serial(40), 2));
    EXPECT_NE(problems[0].text.find(
                  "given twice: also on line " +
                  std::to_string(line_of("serial = \"" + testing::fleet_serial(40), 1))),
              std::string::npos)
        << joined(problems);
    EXPECT_EQ(problems[1].line, line_of("IDENT = \"1020\"", 2));
    EXPECT_NE(problems[1].text.find("042 1020 of the radio " + testing::fleet_serial(150) +
                                    " is also that of the radio " + testing::fleet_serial(20)),
              std::string::npos)
        << joined(problems);
}

// Makes the record that programming this radio would leave. It keeps the digest and the text of
// the data as built at that time, so that a later build can be compared with it; only a failed
// result has a detail.
operation_record record_of(const built_radio& r, const std::string& result) {
    operation_record x;
    x.serial = r.serial;
    x.time = "2026-12-01T10:00:00Z";
    x.host = "bench1";
    x.port = "/dev/ttyS0";
    x.user = "tech";
    x.operation = "program";
    x.result = result;
    x.detail = result == "ok" ? "" : "COM1: no answer from the radio";
    x.data_files = {{"FLEET.toml [[radio]] " + r.serial, r.digest}};
    x.manifest_entry = r.text;
    return x;
}

TEST_F(fleet_test, each_radio_has_its_status_from_its_latest_record) {
    ASSERT_TRUE(build(testing::fleet_manifest_text(samples, 4)).empty());
    std::vector<operation_record> latest = {record_of(radios[0], "ok"), record_of(radios[1], "ok"),
                                            record_of(radios[2], "Radio communication failed")};
    operation_record gone = record_of(radios[0], "ok");
    // A serial number that is not in the manifest, for a radio that was programmed but is no
    // longer listed.
    gone.serial = "TR8400009999";
    latest.push_back(gone);
    // Radio 2 is given a new Initial Text since it was programmed.
    std::string text = testing::fleet_manifest_text(samples, 4);
    const std::string van_2 = "\"VAN 2\"";
    text.replace(text.find(van_2), van_2.size(), "\"VAN 22\"");
    ASSERT_TRUE(build(text).empty());
    const std::vector<radio_status> s = fleet_status(radios, latest);
    // Four radios in the order of the manifest, followed by the one that only has a record.
    ASSERT_EQ(s.size(), 5U);
    EXPECT_EQ(s[0].state, fleet_state::programmed);
    EXPECT_EQ(status_line(s[0]),
              radios[0].serial + ": programmed 2026-12-01T10:00:00Z at bench1 /dev/ttyS0 by tech");
    EXPECT_EQ(s[1].state, fleet_state::older_data);
    // The comparison of the recorded text with the new one supplies the names of the changed
    // items, so the user learns what differs and not only that something does.
    EXPECT_EQ(s[1].changed, std::vector<std::string>{"Initial Text"});
    EXPECT_NE(status_line(s[1]).find("older data 2026-12-01T10:00:00Z at bench1 /dev/ttyS0 by "
                                     "tech; changed since: Initial Text"),
              std::string::npos);
    EXPECT_EQ(s[2].state, fleet_state::failed);
    EXPECT_NE(
        status_line(s[2]).find(": Radio communication failed (COM1: no answer from the radio)"),
        std::string::npos);
    // The fourth radio was given no record, and that alone makes it not yet programmed.
    EXPECT_EQ(s[3].state, fleet_state::not_yet);
    EXPECT_EQ(status_line(s[3]), radios[3].serial + ": not yet programmed");
    EXPECT_EQ(s[4].state, fleet_state::not_listed);
    EXPECT_EQ(s[4].serial, "TR8400009999");
}

TEST_F(fleet_test, changed_items_names_each_item_that_differs_once) {
    const std::string before =
        "# a\n\n[serial]\n\"Radio Serial Number\" = \"A\"\n\n[personality]\n"
        "\"Initial Text\".selected = true\n\"Initial Text\".value = \"X\"\n"
        "\"Channel Table\" = [\n    { \"Channel No\" = \"0101\" },\n]\nGone = true\n";
    std::string now = before;
    // Three kinds of change: a value inside a table row, one of the two keys of Initial Text, and
    // a line that is missing altogether. The table is reported by its label as a whole, and
    // Initial Text by its label without ".selected". The serial number and the headings are
    // unchanged and must not appear.
    now.replace(now.find("0101"), 4, "0102");
    now.replace(now.find("selected = true"), 15, "selected = false");
    now.replace(now.find("Gone = true\n"), 12, "");
    EXPECT_EQ(changed_items(before, now),
              (std::vector<std::string>{"Initial Text", "Channel Table", "Gone"}));
    EXPECT_TRUE(changed_items(before, before).empty());
}

TEST_F(fleet_test, the_next_radio_follows_the_manifest_and_skips_those_done) {
    ASSERT_TRUE(build(testing::fleet_manifest_text(samples, 3)).empty());
    const std::string a = radios[0].serial;
    const std::string b = radios[1].serial;
    const std::string c = radios[2].serial;
    // The second argument holds the serial numbers that are done, the third the radio from which
    // the search goes on. After the last radio it continues at the top, so with b and c done, c
    // leads to a. When none is left the result is null.
    EXPECT_EQ(next_radio(radios, {a}, a)->serial, b);
    EXPECT_EQ(next_radio(radios, {a, b}, b)->serial, c);
    EXPECT_EQ(next_radio(radios, {b, c}, c)->serial, a);
    EXPECT_EQ(next_radio(radios, {a, b, c}, b), nullptr);
    EXPECT_EQ(fleet_entry(radios, "TR8400009999"), nullptr);
}

}  // namespace
}  // namespace trvpg
