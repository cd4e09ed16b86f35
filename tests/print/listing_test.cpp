/*
 * Lays forms out in pages and compares the text of a page, byte for byte, with what a printer held
 * in memory has received. The tests put field values, option kinds and table rows into the
 * program's global data. paginate_form then divides a form into page_table for a given page
 * height, and write_form_page writes one page out of that table, so the layout has to come first.
 * page_table is shared as well: after a page has been written the tests still read its count and
 * starts, which belong to the last layout made.
 */
#include "print/listing.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form_defs.hpp"
#include "forms/tables.hpp"
#include "platform/printer.hpp"
#include "print/output.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

// A form of some personality items as the program starts, for the walk over just those.
struct small_form {
    // Numbered from 1 as in the program's forms, so element 0 is a placeholder and the count in
    // def leaves it out.
    std::vector<form_item> items;
    form_def def;

    explicit small_form(std::initializer_list<int> numbers) {
        items.push_back({});
        for (const int n : numbers)
            items.push_back(personality_items_start[static_cast<std::size_t>(n)]);
        // The form keeps a bare pointer into the vector, so this comes after the last push_back,
        // which could move the items. A copied small_form would still point at the items of the
        // one it was copied from.
        def = {items.data(),     "test",  static_cast<std::int16_t>(numbers.size()),
               &form_key_labels, nullptr, nullptr,
               nullptr,          0};
    }
    form_item& item(int i) { return items[static_cast<std::size_t>(i)]; }
};

// The lines of a text, where a line feed at the end counts as the start of one more, empty line.
// std::getline alone would drop that line: "a\n" gives "a" and "" here. An empty text gives no
// lines at all.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

class listing_test : public testing::screen_test {
  protected:
    platform::memory_printer printer;

    void SetUp() override {
        screen_test::SetUp();
        platform::set_printer(&printer);
    }

    // What write_form_page writes of page p after paginating with the height.
    std::string page_text(const form_def& form, int height, int page) {
        // The layout replaces whatever page_table held, so a check on the table after this call
        // sees the layout for this height.
        paginate_form(height, form, page_table);
        return printed([&] { write_form_page(page, page_table, form); });
    }

    // Runs the calls as one complete print job and returns what it printed. The error is cleared
    // first because output is dropped once a job has failed, and the mode is set before
    // open_printer because in screen mode no printer is opened.
    template <class F>
    std::string printed(F&& write) {
        printer.printed.clear();
        output_error = 0;
        set_output_mode(output_printer);
        open_printer();
        write();
        close_printer();
        EXPECT_EQ(output_error, 0);
        return printer.printed;
    }

    // strcpy checks no length, so the text has to fit the buffer of the field.
    static void set_value(int field, const char* text) { std::strcpy(field_value(field), text); }
    // Fills the cells of a row from the left, with columns numbered from 1. It leaves rows_in_use
    // alone, so the row is listed only if the test has also set that count high enough.
    static void set_row(int table, int row, std::initializer_list<const char*> cells) {
        int c = 1;
        for (const char* text : cells)
            std::strcpy(table_cell_value(table, row, c++), text);
    }
};

// Items are separated by one blank line and nothing follows the last one, not even a line feed.
// Labels are indented by 2 and values start at column 42, counted from 0: 2 spaces, the 18
// characters of "Radio Model Number" and 22 more spaces.
TEST_F(listing_test, the_serial_page_lists_its_six_items_hidden_ones_included) {
    set_value(fld_model_number, "TB8400-5512/00");
    set_value(fld_serial_number, "8400012345AB");
    set_value(fld_security_model, "01");
    set_value(fld_security_serial, "123456");
    set_value(fld_security_maker, "007");
    set_value(fld_software_options, "003");
    EXPECT_EQ(page_text(form_for_number(serial_form_number), printer_page_height, 1),
              "  Radio Model Number                      TB8400-5512/00\n"
              "\n"
              "  Radio Serial Number                     8400012345AB\n"
              "\n"
              "  Security Model Number                   01\n"
              "\n"
              "  Security Serial Number                  123456\n"
              "\n"
              "  Security Manufacturer's Number          007\n"
              "\n"
              "  Software Options                        003");
    EXPECT_EQ(page_table.count, 1);
}

// An item that is off takes neither a line nor the blank line that would separate it, so the item
// that is on stands first on the page wherever it is in the form.
TEST_F(listing_test, options_that_are_off_are_left_out_and_a_fieldless_option_is_its_label) {
    small_form form{pers_alert_tone_duration, pers_alert_tone_continuous};
    set_value(fld_alert_tone_duration, "02.5");
    form.item(1).kind = option_on;
    EXPECT_EQ(page_text(form.def, printer_page_height, 1),
              "  Alert Tone Duration                     02.5 Secs");

    form.item(1).kind = option_off;
    form.item(2).kind = option_on;
    // The label is padded up to the value column even though no value follows.
    EXPECT_EQ(page_text(form.def, printer_page_height, 1),
              "  Alert Tone Continuous                   ");

    form.item(2).kind = option_off;
    EXPECT_EQ(page_text(form.def, screen_page_height, 1), "");
    // With nothing to list there are no pages at all, rather than one empty page.
    EXPECT_EQ(page_table.count, 0);
}

TEST_F(listing_test, two_fields_of_an_item_share_its_line) {
    small_form form{pers_individual_address, pers_minimum_volume};
    set_value(fld_individual_pfix, "012");
    set_value(fld_individual_ident, "0034");
    set_value(fld_minimum_volume, "3");
    EXPECT_EQ(page_text(form.def, printer_page_height, 1),
              "  Individual Address                      PFIX : 012 IDENT : 0034\n"
              "\n"
              "  Minimum Volume                          3");
}

// The seven lines are the upper rule, the column names, the lower rule, a line with bars only, and
// the three rows. The table follows its label without a blank line, while the next item has one
// above it, so the page has 1 + 7 + 2 = 10 lines.
TEST_F(listing_test, a_channel_table_of_three_rows_takes_seven_lines) {
    small_form form{pers_channel_table, pers_fallback_channel};
    tables[table_channels].rows_in_use = 3;
    set_row(table_channels, 1, {"0100", "Y", "N"});
    set_row(table_channels, 2, {"0101", "N", "N"});
    set_row(table_channels, 3, {"1024", "N", "Y"});
    set_row(table_channels, 4, {"0999", "Y", "Y"});  // not in use
    set_value(fld_fallback_channel, "0100");
    EXPECT_EQ(table_line_count(table_channels), 7);
    EXPECT_EQ(page_text(form.def, printer_page_height, 1),
              "  Channel Table                           \n"
              "     _____________________________________________________________\n"
              "          Channel No     |     Timeshared    |    Home Channel     \n"
              "     _____________________________________________________________\n"
              "                         |                   |\n"
              "             0100        |         Y         |          N          \n"
              "             0101        |         N         |          N          \n"
              "             1024        |         N         |          Y          \n"
              "\n"
              "  Fallback Control Channel                0100");
}

TEST_F(listing_test, table_lines_one_at_a_time) {
    tables[table_access].rows_in_use = 1;
    set_row(table_access, 1, {"511", "Z"});
    EXPECT_EQ(printed([] { write_table_lines(table_access, 1, 6, 1); }),
              "     _________________________________________\n"
              "           Identity      |       Class        \n"
              "     _________________________________________\n"
              "                         |\n"
              "              511        |         Z          ");
    // A line feed before every line, the first one too unless it starts the page; nothing
    // beyond the last line.
    EXPECT_EQ(printed([] { write_table_lines(table_access, 4, 1, 0); }),
              "\n                         |");
    EXPECT_EQ(printed([] { write_table_lines(table_access, 6, 1, 0); }), "");
    EXPECT_EQ(printed([] { write_table_lines(0, 1, 1, 1); }), "");

    // The count is 4 heading lines plus the rows in use: 10 rows give 14, and no rows still give
    // 4. It stops at a full table, so 40 channel rows give the same 36 as 32 do. Table numbers
    // outside 1 to table_count give 0.
    const struct {
        int table;
        int rows;
        int lines;
    } counts[] = {{table_access, 10, 14},      {table_channels, 32, 36},
                  {table_group_3_digit, 1, 5}, {table_incoming_status, 0, 4},
                  {table_channels, 40, 36},    {0, 1, 0},
                  {table_count + 1, 1, 0}};
    for (const auto& c : counts) {
        // The two invalid numbers are passed to table_line_count only and must not be used as an
        // index here.
        if (c.table >= 1 && c.table <= table_count) tables[c.table].rows_in_use = c.rows;
        EXPECT_EQ(table_line_count(c.table), c.lines) << c.table << " " << c.rows;
    }
}

TEST_F(listing_test, screen_pages_hold_at_most_14_lines_and_lose_none) {
    // The personality form at its longest: every option on, every table full.
    form_def form = form_for_number(personality_form_number);
    // The copied form still points at the same items, so this changes the kinds in the form it was
    // taken from. Items that are not options keep their kind.
    for (int i = 1; i <= form.count; ++i) {
        if (form.items[i].kind == option_off) form.items[i].kind = option_on;
    }
    for (int t = 1; t <= table_count; ++t) {
        tables[t].rows_in_use = table_defs[t].max_rows;
        for (int r = 1; r <= table_defs[t].max_rows; ++r)
            new_table_row(t, r);
    }
    const std::vector<std::string> whole = split_lines(page_text(form, printer_page_height, 1));
    // This has to follow the listing above, which left page_table laid out for the printer. The
    // page count read next must be the one for the screen.
    paginate_form(screen_page_height, form, page_table);
    const int pages = page_table.count;
    EXPECT_GE(pages, 16);
    // page_table.start also holds the position after the last page, so the number of pages has to
    // stay below page_starts.
    EXPECT_LE(pages, page_starts - 1);

    std::vector<std::string> kept;
    // Blank lines are left out of the comparison on both sides: the one between two items
    // disappears where a new page begins, so only lines with text can be expected to match.
    for (const std::string& line : whole) {
        if (!line.empty()) kept.push_back(line);
    }
    std::vector<std::string> paged;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        paginate_form(screen_page_height, form, page_table);
        const std::vector<std::string> lines = split_lines(page_text(form, screen_page_height, p));
        EXPECT_LE(lines.size(), 14u);
        // front() on an empty vector is undefined, so the test stops here if a page has no lines.
        ASSERT_FALSE(lines.empty());
        EXPECT_FALSE(lines.front().empty()) << "a blank line above the page";
        for (const std::string& line : lines) {
            if (!line.empty()) paged.push_back(line);
        }
    }
    EXPECT_EQ(paged, kept);
    EXPECT_EQ(page_text(form, screen_page_height, 0), "");
    EXPECT_EQ(page_text(form, screen_page_height, pages + 1), "");
}

TEST_F(listing_test, a_page_ends_before_a_label_that_would_not_fit) {
    // Labels only: 1 line for the first, 2 for each further one, so 7 items fill 13 lines and
    // the eighth starts the next page.
    small_form form{pers_group_calls,         pers_emergency_calls, pers_shortform_dialling,
                    pers_non_prescribed_data, pers_priority_call,   pers_call_alert,
                    pers_interprefix_calls,   pers_status_calls,    pers_pstn_calls};
    for (int i = 1; i <= 9; ++i)
        form.item(i).kind = option_on;
    paginate_form(screen_page_height, form.def, page_table);
    ASSERT_EQ(page_table.count, 2);
    EXPECT_EQ(page_table.start[1], (listing_position{1, 0, 0}));
    // The eighth label needs a blank line and its own line, which would make 13 + 2 = 15 lines
    // against a limit of 14. It moves to page 2 whole and loses the blank line there.
    EXPECT_EQ(page_table.start[2], (listing_position{8, 0, 0}));
    // One past the ninth and last item, which marks where page 2 ends.
    EXPECT_EQ(page_table.start[3], (listing_position{10, 0, 0}));
    EXPECT_EQ(page_text(form.def, screen_page_height, 2),
              "  Status Calls                            \n"
              "\n"
              "  PSTN Calls                              ");
}

}  // namespace
}  // namespace trvpg
