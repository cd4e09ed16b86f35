// The form listing: which items are listed, what each line holds, and the pages.
#include "print/listing.hpp"

#include <cstring>

#include "forms/tables.hpp"
#include "print/output.hpp"

namespace trvpg {

// Filled by paginate_form and read by write_form_page. While its count is 0, no page number passes
// the check there and nothing is written.
page_table_def page_table{};

namespace {

constexpr int label_indent = 2;
constexpr int value_column = 42;
// Cells of a table line, by column.
constexpr std::array<int, table_columns_max> cell_widths{first_cell_width, second_cell_width,
                                                         third_cell_width};
// The rules above and below the headings: as wide as the cells of a two-column table; for the
// channel table one short of its three cells, the last of which ends in spaces.
constexpr int two_column_rule = 41;
constexpr int channel_table_rule = 61;
static_assert(first_cell_width + second_cell_width == two_column_rule);

// The lines of a table listing before its first row.
constexpr int rule_line = 1;
constexpr int heading_line = 2;
constexpr int second_rule_line = 3;
constexpr int separator_line = 4;
constexpr int lines_before_rows = 4;

bool is_table_button(int field) {
    return field_defs[static_cast<std::size_t>(field)].kind == input_table_button;
}

// The rule member of a table button holds the number of its table, so this is meaningful only for
// fields that pass is_table_button.
int button_table(int field) {
    return field_defs[static_cast<std::size_t>(field)].rule;
}

bool valid_table(int table) {
    return table >= 1 && table <= table_count;
}

// Indexes table_defs directly, so the table number must already be valid; table_line_count checks
// it before write_table_lines gets this far.
int columns_of(int table) {
    return table_defs[static_cast<std::size_t>(table)].columns;
}

int rule_width(int table) {
    return columns_of(table) == 3 ? channel_table_rule : two_column_rule;
}

// The rows in use, as far as the table has them.
int rows_listed(int table) {
    const int rows = tables[static_cast<std::size_t>(table)].rows_in_use;
    const int max = table_defs[static_cast<std::size_t>(table)].max_rows;
    return rows < 0 ? 0 : rows > max ? max : rows;
}

// Searches from the item after position.item, so a position of item 0 finds the first listed item.
// When none is left, the position is parked at form.count + 1, which paginate_form stores as the
// end of the last page.
int next_listed_item(const form_def& form, listing_position& position, int& count) {
    for (int i = position.item + 1; i <= form.count; ++i) {
        if (item_listed(form.items[i])) {
            position = {static_cast<std::int16_t>(i), 0, 0};
            count = 2;
            return 0;
        }
    }
    position = {static_cast<std::int16_t>(form.count + 1), 0, 0};
    count = 0;
    return 1;
}

// Five spaces and one text per cell, centred, with a bar after each but the last.
void write_cells(int table, const char* const* texts) {
    out_spaces(table_indent);
    const int columns = columns_of(table);
    for (int c = 0; c < columns; ++c)
        out_centered(cell_widths[static_cast<std::size_t>(c)], texts[c], c < columns - 1 ? 1 : 0);
}

void write_table_line(int table, int line) {
    const table_def& def = table_defs[static_cast<std::size_t>(table)];
    // Entries past the table's last column stay null; write_cells stops at the same column count
    // and does not read them.
    const char* texts[table_columns_max] = {};
    switch (line) {
        case rule_line:
        case second_rule_line:
            out_rule(table_indent, rule_width(table));
            break;
        case heading_line:
            for (int c = 0; c < def.columns; ++c)
                texts[c] = def.cells[static_cast<std::size_t>(c)].heading;
            write_cells(table, texts);
            break;
        case separator_line:
            // The bars under those of the headings.
            for (int c = 0; c < def.columns - 1; ++c) {
                // The bar takes the last place of its cell, as in out_centered. The first cell
                // gives 5 + 21 - 1 = 25 spaces and a bar in position 26, the second 19 more spaces
                // and a bar in position 46.
                const int width = cell_widths[static_cast<std::size_t>(c)];
                out_bar_after(c == 0 ? table_indent + width - 1 : width - 1);
            }
            break;
        default:
            for (int c = 0; c < def.columns; ++c)
                texts[c] = table_cell_value(table, line - lines_before_rows, c + 1);
            write_cells(table, texts);
            break;
    }
}

void write_label(const form_item& item, int first) {
    // One line feed ends the line before and the other leaves a blank line, the 2 that
    // next_listed_item counts. At the top of a page neither is written.
    if (first != 1) {
        out_control(0);
        out_control(0);
    }
    out_text_after(label_indent, item.label);
    // Pads to the value column: a label of 10 characters gets 42 - 2 - 10 = 30 spaces. A label of
    // 40 or more gets none, and its value follows directly.
    out_spaces(value_column - label_indent - static_cast<int>(std::strlen(item.label)));
}

// A value field: the first of an item follows its label, the second goes one space after the
// first, a third starts a line of its own at the value column, and so on.
void write_value_field(const form_item& item, int field, int first) {
    const field_def& def = field_defs[static_cast<std::size_t>(field)];
    const int place = field - item.first + 1;
    int indent = 0;
    if (place % 2 == 0) {
        indent = 1;
    } else if (place > 1) {
        if (first != 1) out_control(0);
        indent = value_column;
    }
    out_text_if(def.prefix, indent);
    // A prefix has already used up the indent, so the value then stands one space after it.
    out_text_if(field_value(field), *def.prefix ? 1 : indent);
    out_text_if(def.suffix, 1);
}

// The line feeds written here for a position that is not first on its page must equal the count
// advance_position gives for it, or pages come out longer or shorter than paginate_form planned.
void write_position(const form_def& form, const listing_position& position, int first) {
    const form_item& item = form.items[position.item];
    if (position.field == 0) {
        write_label(item, first);
    } else if (is_table_button(position.field)) {
        write_table_lines(button_table(position.field), position.row, 1, first);
    } else {
        write_value_field(item, position.field, first);
    }
}

}  // namespace

bool item_listed(const form_item& item) {
    return item.kind == hidden_entry || (item.row != row_hidden && item.kind != option_off);
}

int advance_position(const form_def& form, listing_position& position, int& count) {
    const form_item& item = form.items[position.item];
    // An item whose first field is 0 has only its label line, and the walk goes straight on to the
    // next item.
    if (item.first != 0) {
        if (position.field == 0) {
            position.field = item.first;
            const bool table = is_table_button(position.field);
            position.row = table ? 1 : 0;
            count = table ? 1 : 0;
            return 0;
        }
        // A table stays on the same field, one row per step, until its last line has been reached.
        if (is_table_button(position.field) &&
            position.row < table_line_count(button_table(position.field))) {
            ++position.row;
            count = 1;
            return 0;
        }
        if (position.field < item.last) {
            ++position.field;
            if (is_table_button(position.field)) {
                position.row = 1;
                count = 1;
            } else {
                position.row = 0;
                // Odd places start a new line, as in write_value_field. With fields 10 to 12, the
                // label counts 2, fields 10 and 11 count 0 and field 12 counts 1.
                count = (position.field - item.first + 1) % 2 == 1 ? 1 : 0;
            }
            return 0;
        }
    }
    return next_listed_item(form, position, count);
}

// Walks the whole form without writing, noting the position where each page begins. The field
// values and table rows must be in place before this, since the number of table rows decides where
// the pages break.
void paginate_form(int height, const form_def& form, page_table_def& pages) {
    listing_position position{0, 0, 0};
    int count = 0;
    bool done = next_listed_item(form, position, count) == 1;
    pages.start[1] = position;
    int page = 1;
    // page ends at 47 at most, so the count is at most 46 and start[count + 1] is still inside the
    // array.
    while (!done && page < page_starts) {
        ++page;
        position = pages.start[static_cast<std::size_t>(page - 1)];
        // The first position of a page takes one line whatever its count was, because the blank
        // line before a label is dropped there.
        int used = 1;
        while (used <= height && !done) {
            // The position that takes used past height opens the next page. With height 14 and 13
            // lines used, a label makes 15 and moves over whole.
            done = advance_position(form, position, count) == 1;
            used += count;
        }
        pages.start[static_cast<std::size_t>(page)] = position;
    }
    pages.count = static_cast<std::int16_t>(page - 1);
}

void write_form_page(int page, const page_table_def& pages, const form_def& form) {
    if (page < 1 || page > pages.count) return;
    listing_position position = pages.start[static_cast<std::size_t>(page)];
    // For the last page this is the end position past the last item.
    const listing_position end = pages.start[static_cast<std::size_t>(page + 1)];
    int first = 1;
    int count = 0;
    bool done = false;
    // The start position is written before the first comparison, as a page holds at least one. The
    // walk stops at the start of the next page, or when the form runs out.
    do {
        write_position(form, position, first);
        first = 0;
        done = advance_position(form, position, count) == 1;
    } while (!(position == end) && !done);
}

int table_line_count(int table) {
    return valid_table(table) ? rows_listed(table) + lines_before_rows : 0;
}

void write_table_lines(int table, int first, int count, int first_on_page) {
    for (int line = first; line < first + count; ++line) {
        // Stops at the first line outside the table, so asking for too many lines is harmless.
        if (line < 1 || line > table_line_count(table)) return;
        if (first_on_page != 1 || line != first) out_control(0);
        write_table_line(table, line);
    }
}

void reset_listing() {
    page_table = page_table_def{};
}

}  // namespace trvpg
