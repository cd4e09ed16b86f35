// trvpg-tool: the data files as text and back, the checks of the forms over whole files, the
// differences, the listing, and the binary's exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "fleet/form_text.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "platform/dos.hpp"
#include "support/fixture.hpp"
#include "support/number_cases.hpp"
#include "support/radio_samples.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace trvpg {
namespace {

// Exercises the tool at two levels: most tests call the command functions in process, and the last
// ones run the built binary through a shell and look at its exit status and output. The usual path
// is sample to text by exported, a small replacement in that text, then import_text, which leaves
// a data file and the problems in last_problems. The field data and forms are global, so the
// fixture resets them around each test and gives it a scratch directory. Expected texts and lines
// come from the samples' contents, so a changed sample changes what many tests find.
const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples/";

// Binary mode keeps CR, NUL and every other byte as stored. A file that cannot be opened gives an
// empty string and no error, which is why a test that compares two files first asserts that the
// original is not empty.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the next reader opens it. The string is written at its full length, with NUL
// bytes inside it included.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each problem ends with a line feed and an empty list gives an empty string, so comparing the
// result with one expected text checks the number, the order and the wording of the problems
// together.
std::string joined(const problem_list& problems) {
    std::string out;
    for (const problem& p : problems)
        out += problem_text(p) + "\n";
    return out;
}

// The line of the first occurrence of text, counted from 1.
int line_of(const std::string& in, const std::string& text) {
    // Counts the line feeds before the match: in "a\nb" the "b" is at offset 2 with one line feed
    // before it, so its line is 2. A text that does not occur gives 0, which is no real line.
    const std::size_t at = in.find(text);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(in.begin(), in.begin() + static_cast<long>(at), '\n'));
}

// Shared ground of the tests. The commands work on global field and form state, so it is reset
// before and after each test, and files are written under a directory of the test's own.
class tool_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        dir = testing::make_scratch_directory("trvpg-tool");
        // A fatal failure here keeps the test body from running. With an empty dir, path would
        // yield names directly under the root directory.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        testing::reset_globals();
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Goes through the command itself, so each use also checks that the export succeeds. The check
    // is an EXPECT because an ASSERT cannot stand in a function that returns a value; after a
    // failure the caller gets whatever text there is.
    std::string exported(const std::string& file) {
        std::string text;
        problem_list problems;
        EXPECT_EQ(export_file(file, text, problems), exit_ok) << joined(problems);
        return text;
    }

    // Imports text as out and returns the status; problems in last_problems.
    int import_text(const std::string& text, const std::string& out) {
        // The text always goes through the same in.toml, overwritten by each call, so expected
        // messages can name that path. The problems of an earlier call are dropped first, so a
        // test sees those of its latest import alone.
        write_file(path("in.toml"), text);
        last_problems.clear();
        return import_file(path("in.toml"), out, last_problems);
    }

    // The file exported, imported again and read back.
    std::string round_trip(const std::string& file, const std::string& extension) {
        // An output left by an earlier round trip would be read back as if this import had written
        // it, so it is removed before the import.
        const std::string out = path("back." + extension);
        std::filesystem::remove(out);
        EXPECT_EQ(import_text(exported(file), out), exit_ok) << joined(last_problems);
        return read_file(out);
    }

    // The data of radio_data saved as a file of the kind, as the program saves it.
    std::string save(const std::string& name, data_kind kind) {
        // Writes whatever the global field data holds at this moment, so the fields must be set
        // before the call. The path is returned for direct use in the commands.
        problem_list problems;
        EXPECT_TRUE(save_data_file(path(name), kind, problems)) << joined(problems);
        return path(name);
    }

    // The personality brought to the form and back, as every file the program saves is.
    static void through_the_form() {
        // Brings the fields to what the form itself writes back. A file saved after this can be
        // compared byte for byte with its round trip.
        personality_to_form(personality_form_number);
        form_to_personality(personality_form_number);
    }

    std::string dir;
    // Filled by import_text only; the tests of the other commands keep their own lists.
    problem_list last_problems;
};

// Export and import must be exact inverses for these files: a byte the text does not carry, or one
// that import fills in differently, shows as a difference here.
TEST_F(tool_test, every_sample_comes_back_byte_for_byte) {
    for (const char* name : {"VAN01.BMR", "NATIONAL.BMN", "REGIONAL.BMN"}) {
        SCOPED_TRACE(name);
        const std::string file = samples + name;
        const std::string original = read_file(file);
        // A missing sample reads as an empty string, and an equally empty result would then count
        // as a match.
        ASSERT_FALSE(original.empty());
        EXPECT_EQ(round_trip(file, std::string(name).substr(std::string(name).size() - 3)),
                  original);
    }
}

// A bench radio with most options on, and the other side of every option block with every
// table full and the regional identity.
void set_full_radio() {
    using testing::set_p;
    // The bench radio supplies every field not set below, so it has to come first; the calls after
    // it override single fields.
    testing::set_bench_radio();
    set_p(pf_identity_kind, "R");
    set_p(pf_identity_value, "127");
    set_p(pf_channel_count, "32");
    // Steps of 7 from 100 give 32 different channel numbers, 100 to 317, since a repeated channel
    // is refused. The first four characters of the entry are kept and two flags follow,
    // alternating between rows: row 1 ends in "NY", row 2 in "YN".
    for (int i = 0; i < 32; ++i)
        set_p(pf_first_channel + i,
              testing::channel_entry(100 + 7 * i).substr(0, 4) + (i % 2 ? "YN" : "NY"));
    set_p(pf_access_count, "10");
    // The class letter goes round A, F, Z and the identity ends in the row's index: i = 4 gives
    // 'F' and "004", so "F004".
    for (int i = 0; i < 10; ++i)
        set_p(pf_first_access + i, std::string(1, "AFZ"[i % 3]) + "00" + std::to_string(i));
    set_p(pf_group_count, "10");
    // The rows lie directly after the count field. The index appears in both halves of an entry,
    // so no two rows are equal: i = 3 gives "1038003".
    for (int i = 0; i < 10; ++i)
        set_p(pf_group_count + 1 + i, "10" + std::to_string(i) + "800" + std::to_string(i));
    for (int table : {pf_incoming_count, pf_outgoing_count}) {
        set_p(table, "10");
        for (int i = 0; i < 10; ++i) {
            // Two digits, the seven characters of "STATUS " and a number padded to nine make 18
            // characters, with one more for the closing NUL. Adding the table's field number to i
            // gives the same row a different text in the two tables.
            char entry[19];
            std::snprintf(entry, sizeof entry, "%02dSTATUS %-9d", i + 1, i + table);
            set_p(table + 1 + i, entry);
        }
    }
    // The other member of each block: tone continuous, 999, power drop, three digits.
    for (const auto& [field, flag] : std::initializer_list<std::pair<int, const char*>>{{71, "N"},
                                                                                        {73, "Y"},
                                                                                        {100, "Y"},
                                                                                        {101, "N"},
                                                                                        {102, "N"},
                                                                                        {120, "N"},
                                                                                        {121, "Y"},
                                                                                        {125, "N"},
                                                                                        {126, "Y"},
                                                                                        {129, "N"},
                                                                                        {130, "Y"},
                                                                                        {123, "N"}})
        set_p(field, flag);
}

// Each case is built in the global fields, passed through the form, saved, checked and then taken
// to text and back. The check comes before the round trip, so data the forms refuse is reported as
// such and not only as a failed import.
TEST_F(tool_test, crafted_files_reach_every_item_kind_and_table_and_come_back) {
    using testing::set_p;
    struct crafted {
        const char* name;
        // A plain function pointer takes both the named functions and the lambda below, since that
        // lambda captures nothing.
        void (*make)();
    };
    const crafted files[] = {
        {"bench", testing::set_bench_radio},
        {"full", set_full_radio},
        {"options off",
         [] {
             // Every option off, the tables of options as the form leaves them.
             testing::set_bench_radio();
             const form_def& form = form_for_number(personality_form_number);
             personality_to_form(personality_form_number);
             // Form items are counted from 1. The options are turned off in the form, not in the
             // fields, so that form_to_personality writes the fields that belong to each option as
             // it would after editing. The national network option keeps its state.
             for (int i = 1; i <= form.count; ++i) {
                 if (form.items[i].kind == option_on && i != pers_national_network)
                     form.items[i].kind = option_off;
             }
             form_to_personality(personality_form_number);
         }},
    };
    for (const crafted& c : files) {
        SCOPED_TRACE(c.name);
        // The builders set only some fields, so without this a later case would start from the
        // values of the one before.
        testing::reset_globals();
        c.make();
        through_the_form();
        const std::string file = save(std::string(c.name) + ".BMR", data_kind::radio);
        const std::string original = read_file(file);
        problem_list problems;
        EXPECT_EQ(check_files({file}, problems), exit_ok) << joined(problems);
        EXPECT_EQ(round_trip(file, "BMR"), original);
    }
    const std::string full = exported(path("full.BMR"));
    // An exported table row is one inline table and opens with a brace. The full tables give 32
    // channels and four times 10 rows, 72 in all; the other 6 braces come from outside these
    // tables, for a total of 78.
    EXPECT_EQ(std::count(full.begin(), full.end(), '{'), 32 + 10 + 10 + 10 + 10 + 4 + 2);
}

// Where a rule of the numeric cases is used: a field of an item that the sample lists, of
// the case's width, in the personality form first, then the network form.
struct rule_place {
    const char* sample;
    int form;
    // Counted from 1 as in the form, while value below is counted from 0 within the item.
    int item;
    std::size_t value;
};

// Takes the first fitting field and writes place only when it returns true. On false the rule has
// no field of that width in either form, and the caller passes over the case.
bool find_place(int rule, std::size_t width, rule_place& place) {
    for (const auto& [sample, form_number] :
         {std::pair{"VAN01.BMR", personality_form_number}, {"NATIONAL.BMN", network_form_number}}) {
        const form_def& form = form_for_number(form_number);
        for (int i = 1; i <= form.count; ++i) {
            const form_item& it = form.items[i];
            // Only entry items have texts to type. The first two items of the network form are
            // left out of the search.
            if (it.kind != entry || (form_number == network_form_number && i <= 2)) continue;
            // An item whose first field is 0 has no field at all, and the test for 0 keeps the
            // loop from looking up field 0 for it.
            for (int f = it.first; f != 0 && f <= it.last; ++f) {
                const std::int16_t kind = field_defs[f].kind;
                const bool number =
                    kind == input_number || kind == input_decimal || kind == input_offset;
                // The width has to equal the length of the case's text. A longer text would be
                // refused for its width, and the rule under test would not be what decided.
                if (number && field_defs[f].rule == rule &&
                    static_cast<std::size_t>(field_defs[f].width) == width) {
                    place = {sample, form_number, i, static_cast<std::size_t>(f - it.first)};
                    return true;
                }
            }
        }
    }
    return false;
}

// Puts each numeric case into a real sample at a field that uses its rule, then imports the whole
// text. This shows that import applies the same rules as typing in the form: refused where the
// case has no result, reformatted to the result where it has one.
TEST_F(tool_test, import_refuses_and_reformats_numbers_as_the_forms_do) {
    int tried = 0;
    for (const testing::number_case& c : testing::number_cases) {
        rule_place place{};
        if (!find_place(c.rule, std::string(c.text).size(), place)) continue;
        SCOPED_TRACE(std::string("rule ") + std::to_string(c.rule) + " '" + c.text + "'");
        ++tried;
        const bool radio = place.form == personality_form_number;
        start_tool_session();
        problem_list problems;
        // Each case starts from a freshly loaded sample, so the one value changed below is the
        // only difference from a file that imports without problems.
        ASSERT_TRUE(load_data_file(samples + place.sample,
                                   radio ? data_kind::radio : data_kind::network, problems));
        std::vector<text_section> sections =
            sections_from_data(radio ? data_kind::radio : data_kind::network);
        // The form's own items are in the last section, in form order. Item numbers start at 1 and
        // the vector at 0, hence the subtraction.
        text_section& section = sections.back();
        section.items[static_cast<std::size_t>(place.item - 1)].values[place.value] = c.text;
        const std::string out = path(radio ? "n.BMR" : "n.BMN");
        // The cases share one output name, and a file left by an accepted case would make a later
        // refused one look as if it had written something.
        std::filesystem::remove(out);
        const int status = import_text(sections_to_toml(sections, "case"), out);
        EXPECT_EQ(status, c.result ? exit_ok : exit_problem) << joined(last_problems);
        EXPECT_EQ(std::filesystem::exists(out), c.result != nullptr);
        if (!c.result) continue;
        // The value is read back from the written file, so the reformatted text has to have
        // reached the data and not just the form.
        const std::string back = exported(out);
        const std::string label = form_for_number(place.form).items[place.item].label;
        EXPECT_NE(back.find(std::string(c.result)), std::string::npos) << back;
        EXPECT_NE(back.find(toml_key(label)), std::string::npos);
    }
    // Cases without a place are passed over silently. This lower bound keeps the test from
    // succeeding with hardly any case tried, for example after a change to the field table.
    EXPECT_GE(tried, 25);
}

// The text with every quoted run of digits after the line's first "[section]" given as a
// TOML integer (without its leading zeros, which TOML integers may not have).
std::string with_integers(const std::string& text, const std::string& section) {
    // A value of digits such as "0117" becomes 117; "0000" becomes 0, because lead stops at the
    // last digit when no other digit is found. Empty values and those with any other character,
    // such as "03.0", stay quoted. If the section is not found the search starts past the end and
    // the text comes back unchanged.
    std::string out = text;
    for (std::size_t at = out.find("= \"", out.find(section)); at != std::string::npos;
         at = out.find("= \"", at + 1)) {
        const std::size_t first = at + 3;
        const std::size_t end = out.find('"', first);
        const std::string value = out.substr(first, end - first);
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::size_t lead = std::min(value.find_first_not_of('0'), value.size() - 1);
        out.replace(at, end + 1 - at, "= " + value.substr(lead));
    }
    return out;
}

TEST_F(tool_test, numbers_given_as_integers_import_as_their_quoted_texts) {
    struct integer_case {
        const char* sample;
        const char* section;
        const char* extension;
    };
    const integer_case cases[] = {
        {"VAN01.BMR", "[personality]", "BMR"},
        {"NATIONAL.BMN", "[network]", "BMN"},
        {"REGIONAL.BMN", "[network]", "BMN"},
    };
    for (const integer_case& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string quoted = exported(samples + c.sample);
        // Everything before the section keeps its quotes; inside it, the values in table rows are
        // changed as well as the single ones.
        std::string integers = with_integers(quoted, c.section);
        // A decimal field takes a whole number too.
        const std::size_t duration = integers.find("\"03.0\"");
        // The quoted "03.0" is six characters long and with_integers leaves it alone because of
        // its point, so the whole number 3 is put in by hand where the sample has such a value.
        if (duration != std::string::npos) integers.replace(duration, 6, "3");
        // Two guards against a test that proves nothing: the texts must differ, and after the
        // section no quoted value that starts with 0 may remain, since those are the ones whose
        // leading zeros import has to restore.
        ASSERT_NE(integers, quoted);
        ASSERT_EQ(integers.find("= \"0", integers.find(c.section)), std::string::npos);
        const std::string from_quoted = path(std::string("quoted.") + c.extension);
        const std::string from_integers = path(std::string("integers.") + c.extension);
        ASSERT_EQ(import_text(quoted, from_quoted), exit_ok) << joined(last_problems);
        ASSERT_EQ(import_text(integers, from_integers), exit_ok) << joined(last_problems);
        EXPECT_EQ(read_file(from_integers), read_file(from_quoted));
    }

    // An integer is refused where the form refuses its text, and where the field is not a
    // number.
    const std::string van = exported(samples + "VAN01.BMR");
    struct refused_case {
        const char* quoted;
        const char* given;
        const char* message;
    };
    // The refusals come at different stages. 9 and -1 are of the right type and fail the form's
    // rules, 257000 has six digits for a field of five, and the rest fail on type: an integer
    // where the field is a text, or 4.0, which TOML reads as a float and not as an integer.
    const refused_case refused[] = {
        {"\"Default Volume\" = \"4\"", "\"Default Volume\" = 9", "Default Volume 9: not accepted"},
        {"\"Numeric Offset\" = \"0000\"", "\"Numeric Offset\" = -1",
         "Numeric Offset -1: characters not allowed"},
        {"\"Registration INFO\" = \"00257\"", "\"Registration INFO\" = 257000",
         "Registration INFO \"257000\": wider than its field of 5 characters"},
        {"\"Radio Serial Number\" = \"TR8400123456\"", "\"Radio Serial Number\" = 12",
         "Radio Serial Number: a text in quotes is wanted"},
        {"\"Display Language\" = \" E\"", "\"Display Language\" = 1",
         "Display Language: a text in quotes is wanted"},
        {"\"Default Volume\" = \"4\"", "\"Default Volume\" = 4.0",
         "Default Volume: a text in quotes is wanted"},
    };
    for (const refused_case& c : refused) {
        SCOPED_TRACE(c.given);
        // Each case starts again from the untouched export, so one edit is tested at a time. A
        // phrase that is no longer in the export fails at the assertion instead of making replace
        // throw.
        std::string text = van;
        const std::size_t at = text.find(c.quoted);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.quoted), c.given);
        EXPECT_EQ(import_text(text, path("refused.BMR")), exit_problem);
        EXPECT_NE(joined(last_problems).find(c.message), std::string::npos)
            << joined(last_problems);
    }
}

// Every case is well-formed TOML with known labels and fitting widths, so the refusal has to come
// from the rules between fields, rows and options.
TEST_F(tool_test, import_refuses_what_the_tables_and_option_rules_refuse) {
    const std::string van = exported(samples + "VAN01.BMR");
    struct refusal {
        const char* what;
        const char* from;
        const char* to;
        const char* message;
    };
    // The first two cases show that a channel must be strictly above the offset: an offset of 0150
    // refuses the fallback channel 0150, and 0101 refuses channel 0101. Only the first occurrence
    // of a phrase is replaced, so for the duplicates the changed row is the second and the message
    // names row 1 as the other.
    const refusal cases[] = {
        {"fallback channel not above the offset", "\"Numeric Offset\" = \"0000\"",
         "\"Numeric Offset\" = \"0150\"",
         "Fallback Control Channel 0150: must exceed the Numeric Offset 0150"},
        {"channel not above the offset", "\"Numeric Offset\" = \"0000\"",
         "\"Numeric Offset\" = \"0101\"",
         "Channel Table row 1 Channel No 0101: Incorrect Channel Data: Value must exceed 0101"},
        {"channel of another row", "\"Channel No\" = \"0102\"", "\"Channel No\" = \"0101\"",
         "Channel Table row 2 Channel No 0101: Incorrect Channel Data: duplicate of row 1\n"},
        {"group address of another row", "IDENT = \"2002\"", "IDENT = \"2001\"",
         "Group Addresses row 2 IDENT 2001: Incorrect Address Data: duplicate of row 1\n"},
        {"status number of another row", "Number = \"02\", Text = \"AT SITE",
         "Number = \"01\", Text = \"AT SITE",
         "Outgoing Status Text row 2 Number 01: Incorrect Status Data: duplicate of row 1\n"},
        {"status number 11", "Number = \"02\", Text = \"AT SITE",
         "Number = \"11\", Text = \"AT SITE",
         "Outgoing Status Text row 2 Number 11: Incorrect Status Data"},
        {"identity class other than A F Z", "Class = \"Z\"", "Class = \"X\"",
         "Access Authorisation row 2 Class X: characters not allowed"},
        {"two options of one block", "\"Alert Tone Continuous\" = false",
         "\"Alert Tone Continuous\" = true",
         "Alert Tone Duration: cannot be selected together with Alert Tone Continuous"},
        {"an option without the one it needs", "\"Emergency Call Activation by Button\" = true",
         "\"Emergency Call Activation by Button\" = false",
         "Emergency Key Delay: needs Emergency Call Activation by Button"},
        {"a value outside its list", "\"Number of Samples\" = \"004\"",
         "\"Number of Samples\" = \"003\"",
         "Number of Samples 003: not accepted (Enter 1, 2, 4, 8, 16, 32, 64 or 128)"},
        {"a control category letter", "\"Control Category\" = \"B\"",
         "\"Control Category\" = \"E\"", "Control Category E: characters not allowed"},
        {"a serial number with a blank", "\"TR8400123456\"", "\"TR84 0123456\"",
         "Radio Serial Number TR84 0123456: letters and digits only"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = van;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        const std::string out = path("r.BMR");
        EXPECT_EQ(import_text(text, out), exit_problem);
        // The cases share one output name without removing it, which works because no case may
        // create it.
        EXPECT_FALSE(std::filesystem::exists(out));
        const std::string all = joined(last_problems);
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(all.find(path("in.toml") + ":0:"), std::string::npos) << all;
        // Two rows that are the same are told once.
        if (std::string(c.what).find("another row") != std::string::npos) {
            EXPECT_EQ(last_problems.size(), 1u) << all;
        }
    }
}

// Unlike the rule refusals above, these texts are wrong in form: syntax, labels, types, sizes or
// bytes. The expected lines are computed from the exported text, so they follow it when its layout
// changes.
TEST_F(tool_test, bad_text_is_refused_with_its_line) {
    const std::string van = exported(samples + "VAN01.BMR");
    const int personality = line_of(van, "[personality]");
    const int registration = line_of(van, "\"Registration INFO\"");
    const int access_rows = line_of(van, "\"Access Authorisation\".rows");
    // Eleven rows, one more than the table takes. The modulo keeps each identity at three
    // characters, so the eleventh is "000" again, but the row count is the problem expected first.
    std::string eleven = "\"Access Authorisation\".rows = [\n";
    for (int i = 0; i < 11; ++i)
        eleven += "    { Identity = \"00" + std::to_string(i % 10) + "\", Class = \"A\" },\n";
    const std::size_t rows_at = van.find("\"Access Authorisation\".rows");
    // Two characters past the find position steps over the bracket and its line feed, so the
    // replacement rows are followed directly by the rest of the text.
    const std::size_t rows_end = van.find("]\n", rows_at) + 2;
    std::string with_nul = van;
    // The NUL is put before the label on the same line, so the line to report is still that of the
    // registration entry.
    with_nul.insert(van.find("\"Registration INFO\""), 1, '\0');
    std::string without_priority = van;
    // 23 characters are the label with its quotes, " = true" and the line feed. The whole line
    // goes, and the problem is placed at the section's header, which stands before it and so keeps
    // its line number.
    without_priority.erase(van.find("\"Priority Call\" = true\n"), 23);
    struct bad_text {
        const char* what;
        std::string text;
        int line;
        std::string message;
    };
    // Labels appended at the end fall into [personality], the last section, on the line after the
    // last line feed. The non-ASCII comment line is inserted before the registration entry and
    // takes over its line number. A missing table and an empty text have no line to point to,
    // hence 0.
    const bad_text cases[] = {
        {"not TOML", "[serial\n\"Radio Model Number\" = 1\n", 1, "not TOML"},
        {"a repeated label", van + "\"Priority Call\" = true\n", line_of(van, "\n\n") + 1000, ""},
        {"an unknown label", van + "\"Priority Calls\" = true\n",
         static_cast<int>(std::count(van.begin(), van.end(), '\n')) + 1,
         "unknown label \"Priority Calls\" in [personality]"},
        {"a missing label", without_priority, personality,
         "missing label \"Priority Call\" in [personality]"},
        {"a value wider than its field",
         std::string(van).replace(van.find("\"00257\""), 7, "\"002570\""), registration,
         "Registration INFO \"002570\": wider than its field of 5 characters"},
        {"a table with more rows than it holds",
         van.substr(0, rows_at) + eleven + "]\n" + van.substr(rows_end), access_rows,
         "Access Authorisation: 11 rows; the table holds 1 to 10"},
        {"a NUL byte", with_nul, registration, "NUL byte at line " + std::to_string(registration)},
        {"a byte beyond ASCII",
         std::string(van).replace(van.find("\"Registration INFO\""), 0, "# caf\xC3\xA9\n"),
         registration, "only ASCII text is read"},
        {"a label of the wrong kind",
         std::string(van).replace(van.find("\"Priority Call\" = true"), 22,
                                  "\"Priority Call\" = \"Y\""),
         line_of(van, "\"Priority Call\""), "Priority Call: true or false is wanted"},
        {"a missing table", van.substr(0, van.find("[personality]")), 0,
         "missing table [personality]"},
        {"an empty text", "", 0, "empty input"},
    };
    for (const bad_text& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = path("bad.BMR");
        EXPECT_EQ(import_text(c.text, out), exit_problem);
        EXPECT_FALSE(std::filesystem::exists(out));
        ASSERT_FALSE(last_problems.empty());
        const std::string all = joined(last_problems);
        if (std::string(c.what) == "a repeated label") {
            // The line of the second one.
            EXPECT_EQ(last_problems[0].line,
                      static_cast<int>(std::count(van.begin(), van.end(), '\n')) + 1);
            EXPECT_NE(all.find("given twice"), std::string::npos) << all;
            continue;
        }
        // The line is required of the first problem reported, while the message may stand anywhere
        // in the list, since one mistake can bring further problems with it.
        EXPECT_EQ(last_problems[0].line, c.line) << all;
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

// Line ends and line length must not reach the data: both variants have to give the sample's exact
// bytes. The comment line of 100000 characters stays below the size at which a text is refused.
TEST_F(tool_test, cr_lf_endings_and_long_lines_are_text_like_any_other) {
    const std::string van = exported(samples + "VAN01.BMR");
    std::string crlf;
    for (const char c : van) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::string original = read_file(samples + "VAN01.BMR");
    EXPECT_EQ(import_text(crlf, path("crlf.BMR")), exit_ok) << joined(last_problems);
    EXPECT_EQ(read_file(path("crlf.BMR")), original);
    EXPECT_EQ(import_text("# " + std::string(100000, 'x') + "\n" + van, path("long.BMR")), exit_ok);
    EXPECT_EQ(read_file(path("long.BMR")), original);
}

TEST_F(tool_test, check_reports_each_problem_of_a_file) {
    problem_list problems;
    EXPECT_EQ(check_files({samples + "VAN01.BMR", samples + "NATIONAL.BMN"}, problems), exit_ok)
        << joined(problems);
    EXPECT_EQ(check_files({samples + "REGIONAL.BMN"}, problems), exit_ok) << joined(problems);

    const std::string van = read_file(samples + "VAN01.BMR");
    std::string changed = van;
    // Picks a letter that differs from the one there, so the byte changes whatever the sample
    // holds. The length stays right, which separates this case, an invalid file, from the one cut
    // short by a byte, which fails while being read.
    changed[300] = changed[300] == 'A' ? 'B' : 'A';
    write_file(path("changed.BMR"), changed);
    write_file(path("short.BMR"), van.substr(0, van.size() - 1));
    EXPECT_EQ(check_files({path("changed.BMR"), path("short.BMR")}, problems), exit_problem);
    EXPECT_EQ(joined(problems), path("changed.BMR") + ": Invalid radio file\n" + path("short.BMR") +
                                    ": Error reading file\n");

    // The network of the other kind, and values the forms refuse, written by the program.
    problems.clear();
    // Each file is in order by itself; only the pair is wrong, because the radio has a national
    // identity and the network is regional. The problem is reported under the radio's name.
    EXPECT_EQ(check_files({samples + "VAN01.BMR", samples + "REGIONAL.BMN"}, problems),
              exit_problem);
    EXPECT_EQ(
        joined(problems),
        samples + "VAN01.BMR: programming: Network Data mismatch (Identity kind N, network's R)\n");

    // These values are set straight in the fields and saved without passing through the form, so
    // the file can hold what the form would refuse. A default volume of 8 brings two problems: the
    // maximum of 7 is below it, and it lies above the maximum.
    testing::set_bench_radio();
    testing::set_p(pf_registration_info, "99999");
    testing::set_p(pf_channel_count, "40");
    testing::set_p(pf_default_volume, "8");
    const std::string file = save("refused.BMR", data_kind::radio);
    problems.clear();
    EXPECT_EQ(check_files({file}, problems), exit_problem);
    EXPECT_EQ(joined(problems),
              file + ": Channel Table: a count of \"40\" rows, the table holds 32\n" + file +
                  ": Registration INFO 99999: not accepted (Range 0 to 32767)\n" + file +
                  ": Maximum Volume 7: must not be below the Minimum Volume, Default Volume or "
                  "Alert Tone Level\n" +
                  file +
                  ": Default Volume 8: must lie from the Minimum Volume to the Maximum "
                  "Volume\n");
}

TEST_F(tool_test, check_with_a_network_makes_the_programming_checks) {
    testing::set_bench_radio();
    // A channel outside the bench network's 0060-0900.
    testing::set_p(pf_first_channel + 1, "0950NN");
    // The bench network is saved from the same global data, so radio and network agree in
    // everything but the one channel.
    const std::string radio = save("far.BMR", data_kind::radio);
    const std::string network = save("bench.BMN", data_kind::network);
    problem_list problems;
    // Alone, the radio has no fault, since the channel range belongs to the network. With the
    // network given, 0950 lies over its highest channel 0900. The network stands first here and
    // after the radio in the test above; both orders lead to the comparison.
    EXPECT_EQ(check_files({radio}, problems), exit_ok) << joined(problems);
    EXPECT_EQ(check_files({network, radio}, problems), exit_problem);
    EXPECT_EQ(joined(problems), radio +
                                    ": programming: Invalid Channel Number Data (Channel row 2: "
                                    "0950 over highest 0900)\n");
}

TEST_F(tool_test, diff_names_what_differs_by_label) {
    const std::string van = exported(samples + "VAN01.BMR");
    std::string text = van;
    // One change for each way a difference is written: a single value, a cell of a table row and
    // an option. Each replacement has the length given to replace, and the first occurrence is the
    // one changed.
    text.replace(text.find("IDENT = \"1234\""), 14, "IDENT = \"1235\"");
    text.replace(text.find("\"0117\", Timeshared = \"Y\""), 24, "\"0117\", Timeshared = \"N\"");
    text.replace(text.find("\"Priority Call\" = true"), 22, "\"Priority Call\" = false");
    ASSERT_EQ(import_text(text, path("other.BMR")), exit_ok) << joined(last_problems);

    std::string out;
    problem_list problems;
    // Differences end with the status of a problem and equal files with success and an empty out,
    // so the text of the earlier call must be gone. Files of two kinds cannot be compared and
    // count as wrong usage.
    EXPECT_EQ(diff_files(samples + "VAN01.BMR", path("other.BMR"), out, problems), exit_problem);
    EXPECT_EQ(out,
              "[personality] Channel Table row 3: \"0117\" \"Y\" \"N\" | \"0117\" \"N\" \"N\"\n"
              "[personality] Individual Address IDENT: \"1234\" | \"1235\"\n"
              "[personality] Priority Call: selected | not selected\n");
    EXPECT_EQ(diff_files(samples + "VAN01.BMR", samples + "VAN01.BMR", out, problems), exit_ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(diff_files(samples + "VAN01.BMR", samples + "NATIONAL.BMN", out, problems),
              exit_usage);
}

// The listing prints the date and time, so a fixed moment is needed for its text to match the
// stored one on any day.
struct fixed_clock : platform::dos_clock {
    platform::dos_time time() override { return {14, 5, 9, 0}; }
    platform::dos_date date() override { return {1994, 6, 3}; }
};

TEST_F(tool_test, show_is_the_printed_listing) {
    fixed_clock clock;
    // The platform keeps a pointer to this local object, so the test ends by setting it back to
    // null, before the object's life ends.
    platform::set_clock(&clock);
    const std::string golden =
        read_file(std::string(TRVPG_SOURCE_DIR) + "/tests/print/golden/sample_listing.txt");
    ASSERT_FALSE(golden.empty());
    std::string out;
    problem_list problems;
    // The flag asks for the printer's version, whose form feeds and date lines are part of the
    // stored listing; the call further down leaves them out.
    EXPECT_EQ(show_files({samples + "VAN01.BMR", samples + "NATIONAL.BMN"}, true, out, problems),
              exit_ok);
    EXPECT_EQ(out, golden);

    // Without the printer's form feeds and date lines.
    std::string plain;
    std::istringstream lines(golden);
    for (std::string line; std::getline(lines, line);) {
        // The form feed stands at the start of the date line, so dropping each line that begins
        // with one removes both. Each kept line gets a line feed again, because getline takes it
        // away.
        if (line.empty() || line[0] != '\f') plain += line + "\n";
    }
    EXPECT_EQ(show_files({samples + "VAN01.BMR", samples + "NATIONAL.BMN"}, false, out, problems),
              exit_ok);
    // The rebuilt text always ends with a line feed. When the stored listing does not, the output
    // lacks it too, and one is added for the comparison.
    EXPECT_EQ(out + (golden.back() == '\n' ? "" : "\n"), plain);
    platform::set_clock(nullptr);
}

// The shell command's exit status, with what it wrote to standard output and to standard
// error (kept in err_path meanwhile).
int run_shell(const std::string& command, const std::string& err_path, std::string& out,
              std::string& err) {
    // The braces make the redirection hold for every command in the string and not just the last.
    // Standard error goes to a file because popen gives one stream only, and this keeps the two
    // outputs apart.
    std::FILE* pipe = ::popen(("{ " + command + "; } 2>" + err_path).c_str(), "r");
    if (pipe == nullptr) return -1;
    out.clear();
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    // The pipe is read to its end first, so a long output cannot block the command. pclose then
    // waits for the shell, and only after that is the error file complete enough to read.
    const int status = ::pclose(pipe);
    err = read_file(err_path);
    // A command ended by a signal gives -1, as does a shell that could not be started, so neither
    // can be taken for one of the tool's statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The binary's exit status and what it wrote to standard output.
int run(const std::string& arguments, std::string& out) {
    std::string err;
    return run_shell(std::string(TRVPG_TOOL_BINARY) + " " + arguments, "/dev/null", out, err);
}

// 0 is success, 1 a problem with the data, 2 a wrong command line. An unknown command, no command
// and an import without an output name all belong to the last.
TEST_F(tool_test, the_binary_exits_0_1_or_2) {
    std::string out;
    EXPECT_EQ(run("--version", out), 0);
    EXPECT_EQ(out, std::string("trvpg-tool ") + TRVPG_VERSION + "\n");
    EXPECT_EQ(run("import --help", out), 0);
    EXPECT_NE(out.find("--output"), std::string::npos);
    EXPECT_EQ(run("frobnicate", out), 2);
    EXPECT_EQ(run("", out), 2);
    EXPECT_EQ(run("import " + samples + "VAN01.BMR", out), 2);

    EXPECT_EQ(run("export " + samples + "VAN01.BMR -o " + path("van.toml"), out), 0);
    EXPECT_EQ(run("import " + path("van.toml") + " -o " + path("van.BMR"), out), 0);
    EXPECT_EQ(read_file(path("van.BMR")), read_file(samples + "VAN01.BMR"));
    // A readable text with too little in it: the command line is right, so the status is 1 and not
    // 2, and no output file may appear.
    write_file(path("bad.toml"), "[serial]\n");
    EXPECT_EQ(run("import " + path("bad.toml") + " -o " + path("bad.BMR"), out), 1);
    EXPECT_FALSE(std::filesystem::exists(path("bad.BMR")));
    EXPECT_EQ(run("check " + path("van.BMR"), out), 0);
    EXPECT_EQ(run("diff " + path("van.BMR") + " " + samples + "VAN01.BMR", out), 0);
    EXPECT_EQ(run("show " + samples + "REGIONAL.BMN", out), 0);
    EXPECT_NE(out.find("  Regional Operator Identity              045"), std::string::npos);
}

// Under a file size limit a file that does not fit is a full disk: the tool says so, ends
// with 1 and leaves neither the file nor its temporary file; one that fits is written whole.
// The limit is set in the shell that runs the binary (1024-byte blocks).
TEST_F(tool_test, the_binary_under_a_file_size_limit_reports_a_full_disk) {
    std::string out;
    // The text is exported without a limit, since the import cases below need it as their input.
    ASSERT_EQ(run("export " + samples + "VAN01.BMR -o " + path("van.toml"), out), 0);
    const std::size_t text_size = read_file(path("van.toml")).size();
    ASSERT_GT(text_size, 2048u);  // the text does not fit 2 blocks; the data file does
    struct limited_case {
        int blocks;
        std::string arguments;
        std::string written;
        bool fits;
    };
    // 0 blocks let no byte through, so the first write fails. 2 blocks are 2048 bytes: the text is
    // longer and fails after part of it is written, while the data file fits and must come out
    // whole.
    const limited_case cases[] = {
        {0, "import " + path("van.toml") + " -o " + path("a.BMR"), path("a.BMR"), false},
        {0, "export " + samples + "VAN01.BMR -o " + path("a.toml"), path("a.toml"), false},
        {2, "export " + samples + "VAN01.BMR -o " + path("b.toml"), path("b.toml"), false},
        {2, "import " + path("van.toml") + " -o " + path("b.BMR"), path("b.BMR"), true},
    };
    for (const limited_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blocks) + " blocks: " + c.arguments);
        // exec puts the tool in the shell's place, so the status from pclose is the tool's own.
        // Standard error joins the pipe here instead of going to a file as in run_shell, because
        // the limit would hold for that file too and cut off the message looked for.
        const std::string command = "ulimit -f " + std::to_string(c.blocks) + "; exec " +
                                    TRVPG_TOOL_BINARY + " " + c.arguments + " 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[512];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            said.append(buffer, got);
        const int status = ::pclose(pipe);
        // Passing the limit raises SIGXFSZ, which by default ends the process. An ordinary exit
        // shows that the tool got as far as reporting the failed write itself.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        if (c.fits) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << said;
            EXPECT_EQ(read_file(c.written), read_file(samples + "VAN01.BMR"));
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1) << said;
            EXPECT_NE(said.find("Insufficient disk space"), std::string::npos) << said;
            EXPECT_FALSE(std::filesystem::exists(c.written));
        }
        // Run after every case, also the one that fits: no name in the directory may begin with
        // the prefix of the temporary files. The rfind at position 0 tests only the beginning of
        // the name.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().rfind("~TRVPG", 0), std::string::npos)
                << entry.path();
    }
}

// A wrong label or type does not hide the values the forms refuse: every problem in the order
// of the text.
TEST_F(tool_test, every_problem_of_a_text_is_listed_with_its_line) {
    const std::string van = exported(samples + "VAN01.BMR");
    // The unknown label comes last in the text and so has to come last in the list, although it is
    // a fault of form and the others concern values or types.
    std::string text = van + "\"Priority Calls\" = true\n";
    for (const auto& [from, to] : std::initializer_list<std::pair<const char*, const char*>>{
             {"\"Priority Call\" = true", "\"Priority Call\" = \"Y\""},
             {"\"Registration INFO\" = \"00257\"", "\"Registration INFO\" = 40000"},
             {"\"Channel No\" = \"0102\"", "\"Channel No\" = \"0101\""}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), std::strlen(from), to);
    }
    EXPECT_EQ(import_text(text, path("many.BMR")), exit_problem);
    EXPECT_FALSE(std::filesystem::exists(path("many.BMR")));
    const std::string in = path("in.toml");
    // Builds the start of a message from the changed text, so the expected line is that of the
    // faulty entry as imported.
    const auto at = [&](const std::string& what) {
        return in + ":" + std::to_string(line_of(text, what)) + ": ";
    };
    // Channel "0101" now stands in two rows and row 1 comes first, so the second row is found by
    // its two "N" flags as well. Comparing the whole list also shows that no further problem is
    // added.
    EXPECT_EQ(
        joined(last_problems),
        at("\"Registration INFO\"") + "Registration INFO 40000: not accepted (Range 0 to 32767)\n" +
            at("\"Channel No\" = \"0101\", Timeshared = \"N\", \"Home Channel\" = \"N\"") +
            "Channel Table row 2 Channel No 0101: Incorrect Channel Data: duplicate of row 1\n" +
            at("\"Priority Call\" = \"Y\"") + "Priority Call: true or false is wanted\n" +
            at("\"Priority Calls\"") + "unknown label \"Priority Calls\" in [personality]\n");
}

// Whether text could drive the terminal it is written to: a byte below 0x20 but the line
// feed, DEL, or a C1 control character (U+0080 to U+009F) or a byte that is no UTF-8.
std::string unsafe_part(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would compare as less than 0x20
        // and be taken for control characters.
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F)
            return "byte " + std::to_string(b) + " at " + std::to_string(i);
        if (b < 0x80) continue;
        // The lead byte tells how many bytes follow: 0xC2 gives 1, 0xE2 gives 2. A byte such as
        // 0x9B fits none of the patterns when it stands alone and gives -1, so a raw 8-bit control
        // is reported below.
        const int more = (b & 0xE0) == 0xC0   ? 1
                         : (b & 0xF0) == 0xE0 ? 2
                         : (b & 0xF8) == 0xF0 ? 3
                                              : -1;
        // Also catches a sequence cut off by the end of the text, which keeps the look at the next
        // byte within bounds.
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size())
            return "no UTF-8 at " + std::to_string(i);
        // U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F. The cent sign, 0xC2 0xA2,
        // has the same lead byte and is let through.
        if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return "C1 control at " + std::to_string(i);
        i += static_cast<std::size_t>(more);
    }
    return "";
}

// Control codes placed in a text field are followed through every command that can show them. Each
// has to write them in a visible form, on standard output as well as in its messages.
TEST_F(tool_test, control_bytes_of_a_data_file_reach_no_output_raw) {
    // Clear the screen, then set the terminal's title, with the 8-bit CSI among it.
    const std::string codes = "\x1B[2J\x1B]0;\x9B\x07";
    ASSERT_EQ(codes.size(), 10u);
    testing::set_bench_radio();
    testing::set_p(pf_initial_text_selected, "Y");
    testing::set_p(pf_initial_text, codes);
    const std::string file = save("CODES.BMR", data_kind::radio);
    // The save must have stored the bytes unchanged; otherwise the commands below would have
    // nothing to render and the test would show nothing.
    ASSERT_NE(read_file(file).find(codes), std::string::npos);
    problem_list loaded;
    ASSERT_EQ(check_files({file}, loaded), exit_problem);  // the check character is right

    const std::string tool = std::string(TRVPG_TOOL_BINARY) + " ";
    // The doubled backslashes make this the escape as written out, a backslash, a 'u' and four
    // digits, and not the control characters themselves.
    const std::string escaped = "\\u001B[2J\\u001B]0;\\u009B\\u0007";
    const struct {
        std::string arguments;
        int status;
        std::string shown;  // how the text appears on standard output or standard error
    } commands[] = {
        {"check " + file, exit_problem, "Initial Text " + escaped + ": characters not allowed"},
        {"show " + file, exit_ok, "\u2190[2J\u2190]0;\u00A2\u2022"},
        {"show --printer " + file, exit_ok, "\u2190[2J\u2190]0;\u00A2\u2022"},
        {"export " + file, exit_ok, "\"Initial Text\".value = \"" + escaped + "\""},
        {"diff " + samples + "VAN01.BMR " + file, exit_problem, "| \"" + escaped + "\""},
        {"import " + path("codes.toml") + " -o " + path("BACK.BMR"), exit_problem,
         "Initial Text " + escaped + ": characters not allowed"},
    };
    // The last command in the list reads this file, so it must be written before the loop. The
    // export carries the escapes, and import has to decode them and then refuse the characters.
    write_file(path("codes.toml"), exported(file));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.arguments);
        std::string out;
        std::string err;
        EXPECT_EQ(run_shell(tool + c.arguments, path("err"), out, err), c.status) << err;
        // Both streams are joined because check and import put the text in their problems and the
        // others in their output; neither stream may carry a raw code.
        std::string both = out + err;
        // The printer's form feeds begin its pages; nothing else is below 0x20.
        if (c.arguments.starts_with("show --printer"))
            both.erase(std::remove(both.begin(), both.end(), '\f'), both.end());
        EXPECT_EQ(unsafe_part(both), "");
        EXPECT_NE(both.find(c.shown), std::string::npos) << both;
    }

    // With the option off the forms leave the text alone, and it comes back byte for byte.
    testing::set_p(pf_initial_text_selected, "N");
    through_the_form();
    const std::string off = save("OFF.BMR", data_kind::radio);
    EXPECT_EQ(round_trip(off, "BMR"), read_file(off));
}

TEST_F(tool_test, a_long_value_is_quoted_short_and_a_large_text_is_not_read) {
    const std::string van = exported(samples + "VAN01.BMR");
    // Replaces the seven characters of the quoted value, so the text stays valid except for the
    // value under test.
    const auto with_registration = [&](const std::string& value) {
        std::string text = van;
        text.replace(text.find("\"00257\""), 7, "\"" + value + "\"");
        return text;
    };
    // Within the size of a text: 40000 escape bytes, quoted as 80 characters at most.
    std::string escapes;
    // Each escape takes six characters, so this is 240000 bytes of text, still under the 256 KiB
    // (262144 bytes) that are read. The value therefore reaches the width check, where it counts
    // as 40000 characters after decoding.
    for (int i = 0; i < 40000; ++i)
        escapes += "\\u001B";
    EXPECT_EQ(import_text(with_registration(escapes), path("long.BMR")), exit_problem);
    ASSERT_EQ(last_problems.size(), 1u) << joined(last_problems);
    const std::string message = last_problems[0].text;
    // The bound is far below the length of the value, so the message has to quote only its
    // beginning; the count in it tells how long the whole was.
    EXPECT_LT(message.size(), 200u) << message;
    EXPECT_NE(message.find("\"\\u001B\\u001B"), std::string::npos) << message;
    EXPECT_NE(message.find("... (40000 characters): wider than its field of 5"), std::string::npos)
        << message;

    // 50 MB of a value, from a file and from standard input: refused before it is read whole.
    write_file(path("huge.toml"), with_registration(std::string(50'000'000, '7')));
    // The second entry is the tool's name for standard input with a shell redirection behind it.
    // There the size cannot be taken from a file name, so the limit has to hold while reading as
    // well.
    for (const std::string& from : {path("huge.toml"), "- < " + path("huge.toml")}) {
        SCOPED_TRACE(from);
        std::string out;
        std::string err;
        EXPECT_EQ(run_shell(std::string(TRVPG_TOOL_BINARY) + " import " + from + " -o " +
                                path("huge.BMR"),
                            path("err"), out, err),
                  exit_problem);
        // The message must not quote the value either; on a failure just the first 300 characters
        // are printed, to keep the test's own output short.
        EXPECT_LT(err.size(), 200u) << err.substr(0, 300);
        EXPECT_NE(err.find("more than 256 KiB"), std::string::npos) << err.substr(0, 300);
        EXPECT_FALSE(std::filesystem::exists(path("huge.BMR")));
    }
}

TEST_F(tool_test, a_fifo_with_nothing_in_it_is_empty_input) {
    // Opening a FIFO to read normally waits for a writer. The background shell opens it for both
    // reading and writing, so it does not wait itself, and closing it unused gives the tool an end
    // of file with no bytes. Its output goes to /dev/null so that it does not hold the pipe of
    // run_shell open. If the tool hung, timeout would end it with a status other than the expected
    // one.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::string out;
    std::string err;
    // A writer holds the FIFO open a moment and closes it without writing; the tool's wait for
    // it is bounded all the same.
    EXPECT_EQ(
        run_shell("( exec 3<>" + path("fifo") + "; sleep 0.2 ) >/dev/null 2>&1 & timeout 10 " +
                      TRVPG_TOOL_BINARY + " import " + path("fifo") + " -o " + path("f.BMR"),
                  path("err"), out, err),
        exit_problem);
    // The whole of standard error is compared, so the tool must name the FIFO and add nothing
    // else, and the message carries no line number because there is no text to point into.
    EXPECT_EQ(err, path("fifo") + ": empty input\n");
}

}  // namespace
}  // namespace trvpg
