/*
 * Drives the table editor with scripted keys and checks what it leaves in the tables, on the
 * screen and at the cursor. A test fills a table, queues a script and then runs the editor in one
 * of two ways: open_table directly when the script leaves the table, or run_until_waiting when the
 * script ends with the editor still open. The second way is the one for looking at the screen,
 * because leaving clears the table from it. Tables, key queue, screen and numeric offset are
 * shared with the editor, so loops that fill tables call reset_tables before each case. The longer
 * tests walk arrays of cases, and SCOPED_TRACE names the case that failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/field_text.hpp"
#include "forms/checks.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::char_at;
using testing::row_text;

using row_texts = std::vector<std::string>;

// Single-line box characters of code page 437. The down join and the cross sit where a column
// separator meets the horizontal lines on screen rows 6 and 8.
constexpr std::uint8_t line_horizontal = 0xC4;
constexpr std::uint8_t line_vertical = 0xB3;
constexpr std::uint8_t line_down_join = 0xC2;
constexpr std::uint8_t line_cross = 0xC5;

// Gives each test a fresh screen and the helpers that fill tables, queue keys and read back cells,
// messages and cursor. Table, row and column numbers passed to the helpers count from 1, screen
// rows and columns from 0.
class table_editor_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        screen_init();
        menu_level = 2;
        // With an offset of 0100 the lowest channel the editor accepts is 0101, which is also the
        // first one fill_channels makes. Tests of the zero-offset warning overwrite this value.
        std::strcpy(field_value(fld_numeric_offset), "0100");
    }

    // The table holds exactly these rows, each given as its cell texts.
    static void fill(int table, const std::vector<row_texts>& rows) {
        // The vectors count from 0 and table_cell_value from 1, hence the + 1 on both indexes.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                std::strcpy(
                    table_cell_value(table, static_cast<int>(r) + 1, static_cast<int>(c) + 1),
                    rows[r][c].c_str());
            }
        }
        // Only the count marks where the table ends: cells past the given rows keep whatever text
        // they held before.
        tables[static_cast<std::size_t>(table)].rows_in_use =
            static_cast<std::int16_t>(rows.size());
    }
    // The channel number of row r in fill_channels: 0101, 0102, ...
    static std::string channel_of(int r) {
        // Row 1 gives 101, padded to "0101". r must stay at 9899 or below, since a fifth digit
        // would make the unsigned 4 - text.size() wrap round to a huge padding length.
        std::string text = std::to_string(100 + r);
        return std::string(4 - text.size(), '0') + text;
    }
    // A channel table of count rows holding the channels 0101, 0102, ...
    static void fill_channels(int count) {
        // Each row's channel follows from its row number, so after a scroll, insert or delete the
        // text alone tells which row ended up where.
        std::vector<row_texts> rows;
        for (int r = 1; r <= count; ++r) {
            rows.push_back({channel_of(r), "N", "N"});
        }
        fill(table_channels, rows);
    }
    // Returns a std::string so that EXPECT_EQ compares characters, padding blanks included, and
    // not addresses.
    static std::string cell(int table, int row, int column) {
        return table_cell_value(table, row, column);
    }
    static int rows_in_use(int table) {
        return tables[static_cast<std::size_t>(table)].rows_in_use;
    }

    // Queues keys: ~ and a letter for a command key (D down, U up, N page down, P page up,
    // H home, E end, h Ctrl-Home, e Ctrl-End, B back tab, I INSERT F8, X DELETE F9, S STORE
    // F5, R RECALL F6, C CANCEL F3, Q F10), \t and \n for Tab and Enter; the rest is typed.
    void keys_of(const char* script) {
        // The case of a letter matters: ~E is End and ~e is Ctrl-End, ~H is Home and ~h is
        // Ctrl-Home.
        static constexpr std::pair<char, std::uint8_t> scans[] = {
            {'D', 0x50}, {'U', 0x48}, {'N', 0x51}, {'P', 0x49}, {'H', 0x47},
            {'E', 0x4F}, {'h', 0x77}, {'e', 0x75}, {'B', 0x0F}, {'I', 0x42},
            {'X', 0x43}, {'S', 0x3F}, {'R', 0x40}, {'C', 0x3D}, {'Q', 0x44},
        };
        for (const char* k = script; *k; ++k) {
            if (*k == '\n') {
                press_enter();
                continue;
            }
            if (*k != '~') {
                // Tab has no entry in scans and is queued here as a plain character. The cast
                // keeps characters above 0x7F from turning negative.
                keys.push(static_cast<unsigned char>(*k));
                continue;
            }
            // Steps onto the command letter. A ~ at the very end of the script lands on the
            // terminator, which matches no letter, so the assertion below returns before the loop
            // can run past the string.
            ++k;
            bool known = false;
            for (const auto& [letter, scan] : scans) {
                if (letter == *k) {
                    press(scan);
                    known = true;
                }
            }
            // ASSERT_TRUE returns from keys_of only, so the calling test goes on with the keys
            // queued so far; the failure is still recorded. It also requires this function to
            // return void.
            ASSERT_TRUE(known) << "no command key ~" << *k;
        }
    }
    // Runs the table on the queued keys until it waits for one more.
    void run_until_waiting(int table) {
        // Running out of keys throws from inside open_table, so the table is never left and the
        // screen stays as the user would see it at that moment. A script that leaves the table by
        // itself makes this expectation fail.
        EXPECT_THROW(open_table(table), testing::script_exhausted);
    }

    // The message of areas 10, 11 and 13, and of areas 12 and 14.
    static std::string message() { return trimmed(row_text(2, 42)); }
    static std::string second_message() { return trimmed(row_text(3, 42)); }
    static int cursor_row() { return platform::video().cursor_row; }
    static int cursor_column() { return platform::video().cursor_col; }
};

TEST_F(table_editor_test, channel_table_screen_has_its_title_headings_rows_and_labels) {
    // The two rows hold opposite letters in columns two and three, so swapped columns would show
    // up in the checks below.
    fill(table_channels, {{"0101", "N", "Y"}, {"0102", "Y", "N"}});
    keys_of("~Q");
    EXPECT_EQ(open_table(table_channels), key_f10);
    // After F10 the title, body and key labels are blank again: look at them on a second run.
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "");
    EXPECT_EQ(trimmed(row_text(23, 0, 74)), "");
    for (int row = 5; row <= 20; ++row)
        EXPECT_EQ(trimmed(row_text(row)), "") << row;

    run_until_waiting(table_channels);
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Channel Table");
    EXPECT_EQ(row_text(7, 10, 19), "Channel No");
    EXPECT_EQ(row_text(7, 30, 39), "Timeshared");
    EXPECT_EQ(row_text(7, 50, 61), "Home Channel");
    // Each separator is followed down: the join on row 6, the heading row, the cross on row 8, the
    // gap on row 9 and the two data rows.
    for (int column : {23, 46}) {
        EXPECT_EQ(char_at(6, column), line_down_join);
        EXPECT_EQ(char_at(7, column), line_vertical);
        EXPECT_EQ(char_at(8, column), line_cross);
        EXPECT_EQ(char_at(9, column), line_vertical);
        EXPECT_EQ(char_at(10, column), line_vertical);
        EXPECT_EQ(char_at(11, column), line_vertical);
    }
    EXPECT_EQ(char_at(6, 0), line_horizontal);
    EXPECT_EQ(char_at(8, 79), line_horizontal);
    EXPECT_EQ(row_text(10, 13, 16), "0101");
    EXPECT_EQ(row_text(10, 34, 34), "N");
    EXPECT_EQ(row_text(10, 57, 57), "Y");
    EXPECT_EQ(row_text(11, 13, 16), "0102");
    EXPECT_EQ(row_text(11, 34, 34), "Y");
    // Row 12 must hold no separator either: the lines reach down only as far as the last row in
    // use.
    EXPECT_EQ(trimmed(row_text(12)), "");
    EXPECT_EQ(trimmed(row_text(0, 42)), "Range Numeric Offset to 1024");
    EXPECT_EQ(trimmed(row_text(1, 42)), "and then press Enter");
    const std::string labels = row_text(23, 0, 74);
    for (const char* label : {"HELP", "CANCEL", "CLEAR", "STORE", "RECALL", "INSERT", "DELETE"})
        EXPECT_NE(labels.find(label), std::string::npos) << label;
    EXPECT_EQ(cursor_row(), 10);
    EXPECT_EQ(cursor_column(), 13);
}

TEST_F(table_editor_test, two_column_tables_place_their_titles_and_one_separator) {
    struct expected {
        int table;
        const char* title;
        int first_at;
        const char* first;
        int second_at;
        const char* second;
        const char* prompt;
    };
    const expected cases[] = {
        {table_access, "Access Authorisation Table", 10, "Identity", 30, "Class", "Range 0 to 511"},
        {table_group_addresses, "Group Address Table", 11, "PFIX", 31, "IDENT", "Range 0 to 127"},
        {table_incoming_status, "Incoming Status Text", 10, "Number", 30, "Text", "Range 1 to 10"},
        {table_outgoing_status, "Outgoing Status Text", 10, "Number", 30, "Text", "Range 1 to 10"},
        {table_individual_2_digit, "Individual Call Parameters", 10, "Base", 30, "High",
         "Range 2 to 8100"},
        {table_group_3_digit, "Group Call Parameters", 10, "Base", 30, "High", "Range 2 to 8100"},
    };
    for (const expected& e : cases) {
        SCOPED_TRACE(e.title);
        // Nothing has been filled in, yet the checks expect a separator on screen row 10, because
        // an empty table still shows one row.
        run_until_waiting(e.table);
        EXPECT_EQ(trimmed(row_text(3, 0, 39)), e.title);
        // Each heading is read up to the column before a separator position, 22 before 23 and 45
        // before 46, so a heading that runs too far is caught.
        EXPECT_EQ(trimmed(row_text(7, e.first_at, 22)), e.first);
        EXPECT_EQ(trimmed(row_text(7, e.second_at, 45)), e.second);
        EXPECT_EQ(char_at(8, 23), line_cross);
        // Column 46 is where the channel table has its second separator. Here the horizontal line
        // runs through it unbroken and the data row is blank there.
        EXPECT_EQ(char_at(8, 46), line_horizontal);
        EXPECT_EQ(char_at(10, 23), line_vertical);
        EXPECT_EQ(char_at(10, 46), ' ');
        EXPECT_EQ(trimmed(row_text(0, 42)), e.prompt);
    }
}

TEST_F(table_editor_test, enter_after_the_last_row_in_use_makes_a_new_row_of_blank_texts) {
    struct expected {
        int table;
        const char* first_row_keys;
        row_texts blank_row;
    };
    // Each script holds one Enter per cell of the row. The last Enter leaves the last cell and so
    // creates row 2; the channel table, with three cells, needs three.
    const expected cases[] = {
        {table_access, "005\n\n", {"   ", "A"}},
        {table_group_addresses, "001\n0001\n", {"   ", "    "}},
        {table_channels, "0101\n\n\n", {"    ", "N", "N"}},
        {table_incoming_status, "01\n\n", {"  ", "                "}},
        {table_outgoing_status, "01\n\n", {"  ", "                "}},
    };
    for (const expected& e : cases) {
        SCOPED_TRACE(e.table);
        reset_tables();
        keys_of(e.first_row_keys);
        run_until_waiting(e.table);
        EXPECT_EQ(rows_in_use(e.table), 2);
        for (std::size_t c = 0; c < e.blank_row.size(); ++c) {
            // table_defs counts its cells from 0 while cell() counts columns from 1, so the same c
            // is used with and without the + 1.
            const int column = table_defs[static_cast<std::size_t>(e.table)].cells[c].column;
            EXPECT_EQ(cell(e.table, 2, static_cast<int>(c) + 1), e.blank_row[c]);
            EXPECT_EQ(row_text(11, column, column + static_cast<int>(e.blank_row[c].size()) - 1),
                      e.blank_row[c]);
        }
        EXPECT_EQ(char_at(11, 23), line_vertical);
        EXPECT_EQ(cursor_row(), 11);
        EXPECT_EQ(cursor_column(), table_defs[static_cast<std::size_t>(e.table)].cells[0].column);
    }
}

TEST_F(table_editor_test, down_on_the_only_row_is_the_end_of_the_table) {
    fill(table_channels, {{"0101", "N", "N"}});
    keys_of("~D");
    run_until_waiting(table_channels);
    EXPECT_EQ(message(), "End of Table");
    // Reaching the end is information, not an error: normal attribute and no bell. A refused key
    // such as DELETE on the only row is highlighted and rings once.
    EXPECT_EQ(attr_at(2, 42), attr_normal);
    EXPECT_EQ(display.bells, 0);
    EXPECT_EQ(rows_in_use(table_channels), 1);
    EXPECT_EQ(cursor_row(), 10);
}

TEST_F(table_editor_test, new_row_on_the_bottom_screen_row_scrolls_one_line) {
    // Ten rows fill screen rows 10 to 19 exactly. Row 11 therefore has no line of its own and
    // pushes 0101 off the top, leaving 0102 on row 10 and 0110 on row 18.
    fill_channels(10);
    keys_of("~e\n");
    run_until_waiting(table_channels);
    EXPECT_EQ(rows_in_use(table_channels), 11);
    EXPECT_EQ(row_text(10, 13, 16), "0102");
    EXPECT_EQ(row_text(18, 13, 16), "0110");
    EXPECT_EQ(row_text(19, 13, 16), "    ");
    EXPECT_EQ(row_text(19, 34, 34), "N");
    EXPECT_EQ(cursor_row(), 19);
}

TEST_F(table_editor_test, enter_on_the_last_cell_of_a_full_table_goes_back_to_column_one) {
    fill_channels(32);
    // With all 32 rows taken, Enter cannot make another row and returns to column one of row 32.
    // 0999 shows where the typing landed: it is within range and differs from every filled
    // channel, and row 31 must still read 0131.
    keys_of("~e\n0999~Q");
    EXPECT_EQ(open_table(table_channels), key_f10);
    EXPECT_EQ(rows_in_use(table_channels), 32);
    EXPECT_EQ(cell(table_channels, 32, 1), "0999");
    EXPECT_EQ(cell(table_channels, 31, 1), "0131");
}

TEST_F(table_editor_test, insert_on_row_three_of_five_opens_a_blank_row_there) {
    fill(table_incoming_status, {{"01", "ONE             "},
                                 {"02", "TWO             "},
                                 {"03", "THREE           "},
                                 {"04", "FOUR            "},
                                 {"05", "FIVE            "}});
    // Two Downs reach row 3. INSERT then moves rows 3 to 5 down to 4 to 6, which "03" now on row 4
    // and "FIVE" on row 6 confirm.
    keys_of("~D~D~I");
    run_until_waiting(table_incoming_status);
    EXPECT_EQ(rows_in_use(table_incoming_status), 6);
    const char* numbers[] = {"01", "02", "  ", "03", "04", "05"};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(cell(table_incoming_status, r, 1), numbers[r - 1]) << r;
        // Nothing has scrolled, so table row r stands on screen row 9 + r.
        EXPECT_EQ(row_text(9 + r, 12, 13), numbers[r - 1]) << r;
    }
    EXPECT_EQ(cell(table_incoming_status, 3, 2), std::string(16, ' '));
    EXPECT_EQ(cell(table_incoming_status, 6, 2), "FIVE            ");
    EXPECT_EQ(cursor_row(), 12);
    EXPECT_EQ(cursor_column(), 12);
}

TEST_F(table_editor_test, insert_needs_a_valid_cell_and_room) {
    // A refused cell stops INSERT before anything moves.
    fill(table_incoming_status, {{"01", "ONE             "}, {"02", "TWO             "}});
    // Status numbers run from 1 to 10, so the 11 typed over 01 fails the check that INSERT makes
    // first. Both the row count and the old text must survive.
    keys_of("11~I");
    run_until_waiting(table_incoming_status);
    EXPECT_EQ(message(), "Incorrect Status Data");
    EXPECT_EQ(rows_in_use(table_incoming_status), 2);
    EXPECT_EQ(cell(table_incoming_status, 1, 1), "01");

    // A call-parameter table holds one row only.
    fill(table_individual_2_digit, {{"0010", "0020"}});
    keys_of("~I");
    run_until_waiting(table_individual_2_digit);
    EXPECT_EQ(message(), "Invalid key");
    EXPECT_EQ(attr_at(2, 42), attr_highlight);
    EXPECT_EQ(rows_in_use(table_individual_2_digit), 1);
}

TEST_F(table_editor_test, delete_removes_the_current_row_and_moves_the_rest_up) {
    struct expected {
        int rows;
        const char* keys;
        std::vector<int> left;  // fill_channels rows that remain, in order
        int top;                // index into left of the row on screen row 10
        int cursor_row;
    };
    // In the last case Page Down brings row 11 to screen row 10 and Down moves to row 12. Deleting
    // row 12 leaves row 11 alone on the page, so the cursor goes up to it on screen row 10 and no
    // page of earlier rows is brought back.
    const expected cases[] = {
        {3, "~X", {2, 3}, 0, 10},                              // first row
        {3, "~D~X", {1, 3}, 0, 11},                            // middle row
        {3, "~D~D~X", {1, 2}, 0, 11},                          // last row: the cursor goes up
        {11, "~N~X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, 10},  // last row on screen row 10
        {12, "~N~D~X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10, 10},
    };
    for (const expected& e : cases) {
        SCOPED_TRACE(e.keys);
        reset_tables();
        fill_channels(e.rows);
        keys_of(e.keys);
        run_until_waiting(table_channels);
        ASSERT_EQ(rows_in_use(table_channels), static_cast<int>(e.left.size()));
        for (std::size_t r = 0; r < e.left.size(); ++r)
            EXPECT_EQ(cell(table_channels, static_cast<int>(r) + 1, 1), channel_of(e.left[r]));
        // The freed last row holds blank texts again.
        EXPECT_EQ(cell(table_channels, e.rows, 1), "    ");
        // The counter is shared by both loops: the first matches the remaining rows from the top
        // of the page, the second requires every line below them, down to row 19, to be blank.
        int screen_row = 10;
        for (std::size_t r = static_cast<std::size_t>(e.top); r < e.left.size() && screen_row <= 19;
             ++r)
            EXPECT_EQ(row_text(screen_row++, 13, 16), channel_of(e.left[r]));
        for (; screen_row <= 19; ++screen_row)
            EXPECT_EQ(trimmed(row_text(screen_row)), "") << screen_row;
        EXPECT_EQ(cursor_row(), e.cursor_row);
        EXPECT_EQ(cursor_column(), 13);
    }
}

TEST_F(table_editor_test, delete_on_the_only_row_is_an_invalid_key) {
    fill(table_access, {{"005", "F"}});
    keys_of("~X");
    // DELETE is refused here, so the count of rows in use never falls to zero through it.
    run_until_waiting(table_access);
    EXPECT_EQ(message(), "Invalid key");
    EXPECT_EQ(display.bells, 1);
    EXPECT_EQ(rows_in_use(table_access), 1);
    EXPECT_EQ(cell(table_access, 1, 1), "005");
}

// One edit of one cell. An empty message means the text was accepted, and stored is then the new
// text; after a refusal stored is the text the cell had before.
struct check_case {
    const char* what;
    int table;
    std::vector<row_texts> rows;
    const char* keys;  // movement to the cell, the typed text and the key that leaves it
    int row;           // the cell typed into
    int column;
    const char* stored;   // the cell text afterwards
    const char* message;  // areas 10, 11 or 13
    const char* second;   // areas 12 or 14
};

// Both rows share IDENT 0005, so PFIX 001 typed into row 2 repeats the pair of row 1, while 003
// does not. Only the pair has to be unique, not either half.
const std::vector<row_texts> groups = {{"001", "0005"}, {"002", "0005"}};
const std::vector<row_texts> channels = {{"0101", "N", "N"}, {"0102", "N", "N"}};
const std::vector<row_texts> statuses = {{"01", "ONE             "}, {"02", "TWO             "}};

// Limits are tried on both sides where it matters: identity 511 passes and 512 fails, status 10
// passes and 11 fails. Trailing blanks are filled with zeros, so "7  " becomes 007, but a blank
// between digits as in "1 5 " is refused. Base may equal high, 0050 with 0050, but not exceed it,
// and a high that is still blank is not compared. Enter on the last cell of the last row also
// opens a new row, which leaves the checked cell alone.
const check_case check_cases[] = {
    {"identity in range", table_access, {{"005", "A"}}, "511\n", 1, 1, "511", "", ""},
    {"identity above 511",
     table_access,
     {{"005", "A"}},
     "512\n",
     1,
     1,
     "005",
     "Incorrect Authorisation Data",
     ""},
    {"identity zero filled", table_access, {{"005", "A"}}, "7  \n", 1, 1, "007", "", ""},
    {"class letter other than A F Z",
     table_access,
     {{"005", "A"}},
     "\tX\n",
     1,
     2,
     "A",
     "Invalid character(s) in current field",
     ""},
    {"class letter Z", table_access, {{"005", "A"}}, "\tZ\n", 1, 2, "Z", "", ""},
    {"group pair of another row", table_group_addresses, groups, "~D001\n", 2, 1, "002",
     "Incorrect Address Data", ""},
    {"same IDENT, other PFIX", table_group_addresses, groups, "~D003\n", 2, 1, "003", "", ""},
    {"IDENT making the pair of another row",
     table_group_addresses,
     {{"001", "0005"}, {"001", "0006"}},
     "~D\t0005\n",
     2,
     2,
     "0006",
     "Incorrect Address Data",
     ""},
    {"PFIX above 127", table_group_addresses, groups, "128\n", 1, 1, "001",
     "Incorrect Address Data", ""},
    {"IDENT 0", table_group_addresses, groups, "\t0000\n", 1, 2, "0005", "Incorrect Address Data",
     ""},
    {"channel equal to the offset", table_channels, channels, "0100\n", 1, 1, "0101",
     "Incorrect Channel Data", "Value must exceed 0100"},
    {"channel one above the offset", table_channels, channels, "~D0103\n", 2, 1, "0103", "", ""},
    {"channel of another row", table_channels, channels, "~D0101\n", 2, 1, "0102",
     "Incorrect Channel Data", ""},
    {"channel above 1024", table_channels, channels, "1025\n", 1, 1, "0101",
     "Incorrect Channel Data", ""},
    {"channel with a blank inside", table_channels, channels, "1 5 \n", 1, 1, "0101",
     "Incorrect Channel Data", ""},
    {"letter in a channel", table_channels, channels, "01A1\n", 1, 1, "0101",
     "Invalid character(s) in current field", ""},
    {"timeshared other than Y or N", table_channels, channels, "\tX\n", 1, 2, "N",
     "Invalid character(s) in current field", ""},
    {"status number 0", table_incoming_status, statuses, "00\n", 1, 1, "01",
     "Incorrect Status Data", ""},
    {"status number 11", table_outgoing_status, statuses, "11\n", 1, 1, "01",
     "Incorrect Status Data", ""},
    {"status number 10", table_outgoing_status, statuses, "10\n", 1, 1, "10", "", ""},
    {"status number of another row", table_incoming_status, statuses, "~D01\n", 2, 1, "02",
     "Incorrect Status Data", ""},
    {"status text of any characters", table_incoming_status, statuses, "\t!@#$%^&*()_+{}|:\n", 1, 2,
     "!@#$%^&*()_+{}|:", "", ""},
    {"base above high",
     table_individual_2_digit,
     {{"0010", "0050"}},
     "0100\n",
     1,
     1,
     "0010",
     "Incorrect Parameter Data",
     ""},
    {"base equal to high",
     table_individual_2_digit,
     {{"0010", "0050"}},
     "0050\n",
     1,
     1,
     "0050",
     "",
     ""},
    {"high below base",
     table_group_3_digit,
     {{"0050", "0100"}},
     "\t0049\n",
     1,
     2,
     "0100",
     "Incorrect Parameter Data",
     ""},
    {"base below 2",
     table_individual_3_digit,
     {{"0010", "0050"}},
     "0001\n",
     1,
     1,
     "0010",
     "Incorrect Parameter Data",
     ""},
    {"high above 8100",
     table_group_2_digit,
     {{"0010", "0050"}},
     "\t8101\n",
     1,
     2,
     "0050",
     "Incorrect Parameter Data",
     ""},
    {"base while high is still blank",
     table_individual_2_digit,
     {{"    ", "    "}},
     "0100\n",
     1,
     1,
     "0100",
     "",
     ""},
};

TEST_F(table_editor_test, cell_checks_accept_or_refuse_with_the_table_message) {
    for (const check_case& c : check_cases) {
        SCOPED_TRACE(c.what);
        reset_tables();
        fill(c.table, c.rows);
        keys_of(c.keys);
        run_until_waiting(c.table);
        EXPECT_EQ(cell(c.table, c.row, c.column), c.stored);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(second_message(), c.second);
        // An accepted cell leaves the message area blank, so the attribute tells something only
        // after a refusal.
        if (*c.message != '\0') {
            EXPECT_EQ(attr_at(2, 42), attr_highlight);
        }
    }
}

TEST_F(table_editor_test, a_refused_cell_keeps_the_cursor_and_shows_what_was_typed) {
    fill(table_channels, channels);
    keys_of("0100\n");
    run_until_waiting(table_channels);
    EXPECT_EQ(cursor_row(), 10);
    // The refused 0100, equal to the offset, exists only on the screen. The table still holds
    // 0101, which is what the second run gets back.
    EXPECT_EQ(row_text(10, 13, 16), "0100");
    EXPECT_EQ(attr_at(10, 13), attr_highlight);
    // F3 puts the accepted text back; the table can then be left.
    keys_of("0100\n~C~Q");
    EXPECT_EQ(open_table(table_channels), key_f10);
    EXPECT_EQ(cell(table_channels, 1, 1), "0101");
}

TEST_F(table_editor_test, first_channel_with_a_zero_offset_is_accepted_with_a_warning) {
    std::strcpy(field_value(fld_numeric_offset), "0000");
    fill(table_channels, channels);
    keys_of("0005\n");
    run_until_waiting(table_channels);
    EXPECT_EQ(cell(table_channels, 1, 1), "0005");
    // Compared without trimming: each half of the warning is padded to the full 38 columns from 42
    // to 79.
    EXPECT_EQ(row_text(2, 42, 79), "WARNING: Numeric offset is presently  ");
    EXPECT_EQ(row_text(3, 42, 79), "set to zero - alter if necessary      ");

    // Not on the rows after the first.
    keys_of("~D0006\n");
    // The area must end up blank, so the warning of the first run has to be gone as well as none
    // given for row 2.
    run_until_waiting(table_channels);
    EXPECT_EQ(cell(table_channels, 2, 1), "0006");
    EXPECT_EQ(message(), "");
}

// A message on row 2 of the header takes the whole zero-offset warning with it.
TEST_F(table_editor_test, a_header_message_replaces_the_whole_warning) {
    std::strcpy(field_value(fld_numeric_offset), "0000");
    // Each script ends in a key that has nowhere to go: no room for a 33rd row, no row below or
    // above the only one, no second page behind three rows.
    struct {
        int rows;
        const char* keys;
        const char* message;
    } const cases[] = {
        {32, "~e~I", "Invalid key"},  // INSERT on a full table
        {1, "~D", "End of Table"},
        {1, "~U", "Beginning of Table"},
        {3, "~N", "End of Table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_tables();
        fill_channels(c.rows);
        keys_of(c.keys);
        run_until_waiting(table_channels);
        EXPECT_EQ(trimmed(row_text(2, 42, 79)), c.message);
        // The warning takes two rows and these messages only one, so its second half on row 3
        // would stay visible unless it is wiped separately.
        EXPECT_EQ(trimmed(row_text(3, 41, 79)), "");
    }
}

// The command keys of keys_of, each letter one key; T is Tab.
std::string commands(const char* letters) {
    // "DDTh" becomes "~D~D\t~h". A letter that keys_of does not know passes through here and fails
    // there.
    std::string script;
    for (const char* k = letters; *k; ++k)
        script += *k == 'T' ? std::string("\t") : std::string("~") + *k;
    return script;
}

// The table row under the cursor is top + cursor_row - 10: top 21 with the cursor on screen row 14
// is row 25.
struct movement_case {
    int rows;
    const char* keys;
    int top;  // the row shown on screen row 10
    int cursor_row;
    int cursor_column;
    const char* message;
};

// A page is ten rows. Nine Downs reach screen row 19 without scrolling and the tenth moves top to
// 2. Page Down adds 10 to top wherever the cursor is, and a third one is refused because row 31
// does not exist. Page Up from top 4 stops at 1. Home and End stay on the page shown, Ctrl-Home
// and Ctrl-End cross the table. Ctrl-End from the first page gives top 16, so that row 25 is on
// screen row 19, but leaves top at 21 when row 25 is already in view.
const movement_case movement_cases[] = {
    {25, "DDDDDDDDD", 1, 19, 13, ""},
    {25, "DDDDDDDDDD", 2, 19, 13, ""},  // one line scrolled past screen row 19
    {25, "DDDDDDDDDDDD", 4, 19, 13, ""},
    {25, "DDDDDDDDDDUUUUUUUUU", 2, 10, 13, ""},
    {25, "DDDDDDDDDDUUUUUUUUUU", 1, 10, 13, ""},  // and back above screen row 10
    {25, "U", 1, 10, 13, "Beginning of Table"},
    {25, "N", 11, 10, 13, ""},
    {25, "DDDN", 11, 10, 13, ""},
    {25, "NN", 21, 10, 13, ""},
    {25, "NNN", 21, 10, 13, "End of Table"},
    {25, "NNP", 11, 10, 13, ""},
    {25, "DDDDDDDDDDDDP", 1, 10, 13, ""},
    {25, "P", 1, 10, 13, "Beginning of Table"},
    {10, "N", 1, 10, 13, "End of Table"},
    {25, "TT", 1, 10, 57, ""},
    {25, "TTT", 1, 10, 13, ""},
    {25, "B", 1, 10, 57, ""},
    {25, "E", 1, 19, 57, ""},
    {3, "E", 1, 12, 57, ""},
    {25, "DDDDDDDDDDDDDDTH", 6, 10, 13, ""},
    {25, "e", 16, 19, 57, ""},
    {25, "NNe", 21, 14, 57, ""},
    {25, "eh", 1, 10, 13, ""},
    {25, "DDTh", 1, 10, 13, ""},
    {25, "NNDDDDD", 21, 14, 13, "End of Table"},
};

TEST_F(table_editor_test, movements_scroll_by_lines_and_pages) {
    for (const movement_case& c : movement_cases) {
        SCOPED_TRACE(c.keys);
        reset_tables();
        fill_channels(c.rows);
        // The string made by commands lives until the end of this statement, long enough for
        // keys_of to read it.
        keys_of(commands(c.keys).c_str());
        run_until_waiting(table_channels);
        EXPECT_EQ(row_text(10, 13, 16), channel_of(c.top));
        // The last page may be short: top 21 of 25 rows gives bottom 25, so screen rows 10 to 14
        // hold channels and 15 to 19 must be blank.
        const int bottom = std::min(c.top + 9, c.rows);
        for (int r = c.top; r <= bottom; ++r) {
            EXPECT_EQ(row_text(10 + r - c.top, 13, 16), channel_of(r));
        }
        for (int screen_row = 10 + bottom - c.top + 1; screen_row <= 19; ++screen_row)
            EXPECT_EQ(trimmed(row_text(screen_row)), "") << screen_row;
        EXPECT_EQ(cursor_row(), c.cursor_row);
        EXPECT_EQ(cursor_column(), c.cursor_column);
        EXPECT_EQ(message(), c.message);
    }
}

TEST_F(table_editor_test, esc_confirmed_ends_the_table_with_key_esc) {
    fill(table_channels, channels);
    // The first ESC is answered N and the table carries on; only the second, answered Y, ends it.
    press_esc();
    type("N");
    press_esc();
    type("Y");
    EXPECT_EQ(open_table(table_channels), key_esc);
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "");
    EXPECT_EQ(trimmed(row_text(10)), "");
}

TEST_F(table_editor_test, esc_on_a_refused_cell_redraws_and_stays_in_the_table) {
    fill(table_channels, channels);
    // Confirming ESC does not discard the typed text: 0100 is still checked and refused, so the
    // table stays open and is drawn again in full, including the untouched second row.
    type("0100");
    press_esc();
    type("Y");
    run_until_waiting(table_channels);
    EXPECT_EQ(message(), "Incorrect Channel Data");
    EXPECT_EQ(trimmed(row_text(3, 0, 39)), "Channel Table");
    EXPECT_EQ(trimmed(row_text(0, 42)), "Range Numeric Offset to 1024");
    EXPECT_EQ(row_text(7, 10, 19), "Channel No");
    EXPECT_EQ(row_text(11, 13, 16), "0102");

    // Same refusal once more, then 0103 typed over it. That value exceeds the offset and is not
    // used by row 2, so F10 can leave and the new text is kept.
    type("0100");
    press_esc();
    type("Y0103");
    press_f(10);
    EXPECT_EQ(open_table(table_channels), key_f10);
    EXPECT_EQ(cell(table_channels, 1, 1), "0103");
}

TEST_F(table_editor_test, store_and_recall_pad_or_cut_to_the_cell_width) {
    fill(table_incoming_status, {{"01", "TEXT            "}, {"02", "TWO             "}});
    // STORE the number, RECALL it into the text: padded with spaces.
    keys_of("~S\t~R\n");
    run_until_waiting(table_incoming_status);
    EXPECT_EQ(std::string(stored_value), "01");
    // The stored value is also shown on the bottom screen row, highlighted from column 47.
    EXPECT_EQ(row_text(24, 47, 48), "01");
    EXPECT_EQ(attr_at(24, 47), attr_highlight);
    EXPECT_EQ(cell(table_incoming_status, 1, 2), "01              ");

    // STORE a text, RECALL it into the number: cut to two characters.
    fill(table_incoming_status, {{"01", "07ABC           "}, {"02", "TWO             "}});
    // The text is stored at its full 16 characters and cut only on recall. Its first two, 07, form
    // a status number that is in range and not used by row 2, so Enter accepts the cell.
    keys_of("\t~S~B~R\n");
    run_until_waiting(table_incoming_status);
    EXPECT_EQ(std::string(stored_value), "07ABC           ");
    EXPECT_EQ(cell(table_incoming_status, 1, 1), "07");
}

TEST_F(table_editor_test, counts_and_texts_left_outside_the_table_are_brought_inside) {
    struct expected {
        int rows_in_use;
        int after;
    };
    for (const expected e : {expected{99, 32}, expected{33, 32}, expected{0, 1}, expected{-4, 1}}) {
        SCOPED_TRACE(e.rows_in_use);
        reset_tables();
        fill_channels(32);
        // The count is changed after 32 real rows have been filled in, so only the count is out of
        // range: above 32 it is brought down to 32, below 1 up to 1.
        tables[table_channels].rows_in_use = static_cast<std::int16_t>(e.rows_in_use);
        run_until_waiting(table_channels);
        EXPECT_EQ(rows_in_use(table_channels), e.after);
    }
    // No rows in use: the one row the editor shows is a new row of blank texts.
    EXPECT_EQ(cell(table_channels, 1, 1), "    ");
    // The last pass of the loop, with a count of -4, left this state. fill_channels had written
    // 0101 into row 1, so the blanks show that the old text was replaced, and the blank screen row
    // 11 that only one row is drawn.
    EXPECT_EQ(trimmed(row_text(11)), "");

    // Ctrl-End and Enter stop at the last row the table can hold.
    fill_channels(32);
    tables[table_channels].rows_in_use = 99;
    keys_of("~e\n");
    run_until_waiting(table_channels);
    EXPECT_EQ(rows_in_use(table_channels), 32);
    EXPECT_EQ(row_text(19, 13, 16), "0132");
    EXPECT_EQ(cursor_row(), 19);
    EXPECT_EQ(cursor_column(), 13);

    reset_tables();
    fill(table_channels, {{"012345", "", "N"}});
    run_until_waiting(table_channels);
    EXPECT_EQ(cell(table_channels, 1, 1), "0123");
    EXPECT_EQ(cell(table_channels, 1, 2), " ");
    // Column 17 lies just past the four-character cell and must be blank: neither the 4 nor the 5
    // of the overlong text may spill onto the screen.
    EXPECT_EQ(row_text(10, 13, 17), "0123 ");
}

TEST_F(table_editor_test, the_table_help_topic_is_set_while_it_runs) {
    // Indexed by table number, which starts at 1, so entry 0 is only a filler. The topics do not
    // follow the table order, and a new table needs its own entry here.
    const int topics[] = {0, 71, 72, 70, 73, 74, 75, 76, 77, 78};
    for (int t = 1; t <= table_count; ++t) {
        // Cleared before each run so that the topic of the previous table cannot pass for this
        // one.
        help_topic = 0;
        run_until_waiting(t);
        EXPECT_EQ(help_topic, topics[t]) << t;
    }
}

}  // namespace
}  // namespace trvpg
