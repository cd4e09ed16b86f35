// The form listing: a form's listed items, their values and tables walked line by line and
// divided into pages, 14 lines on the screen or one long page on the printer.
#pragma once

#include <array>
#include <cstdint>

#include "forms/form.hpp"

namespace trvpg {

// A place in the walk: the item, its field (0 on the label line) and the line of a table
// button's table (0 unless the field is one).
struct listing_position {
    std::int16_t item;
    std::int16_t field;
    std::int16_t row;
    bool operator==(const listing_position&) const = default;
};

constexpr int page_starts = 47;
// start[p] is where page p begins, start[count + 1] where the listing ends; start[0] is unused.
struct page_table_def {
    std::int16_t count;
    std::array<listing_position, page_starts + 1> start;
};
extern page_table_def page_table;

constexpr int screen_page_height = 14;
constexpr int printer_page_height = 999;

// Table listing layout: the indent of every table line and the widths of the cells.
constexpr int table_indent = 5;
constexpr int first_cell_width = 21;
constexpr int second_cell_width = 20;
constexpr int third_cell_width = 21;

// Converts the data into the form: 1 when the page is listed as the form, 0 when its data is
// not enabled.
int prepare_listing_page(int form_number);

// An item is listed when it is a hidden entry, or displayed and not an option that is off.
bool item_listed(const form_item& item);

// Moves to the next line or line part; count is what it adds to the page (2 for a label after
// its blank line, 1 for a new line, 0 for a part of the same line). Returns 1, with the
// position past the last item, when the form has no further line.
int advance_position(const form_def& form, listing_position& position, int& count);

void paginate_form(int height, const form_def& form, page_table_def& pages);
// Writes page p of the listing; a page that does not exist writes nothing.
void write_form_page(int page, const page_table_def& pages, const form_def& form);

// Lines of the table's listing: its rows in use and 4; 0 for no table.
int table_line_count(int table);
// count lines of the table listing from line first, each after a line feed but the very first
// one when first_on_page is 1.
void write_table_lines(int table, int first, int count, int first_on_page);

// The listing's globals back to their start-up values.
void reset_listing();

}  // namespace trvpg
