// The nine tables: their columns, titles, prompts and checks, and the rows they hold.
#include <string_view>

#include "forms/tables.hpp"

namespace trvpg {

namespace {

constexpr const char* enter_prompt = "and then press Enter";
constexpr const char* yes_no_prompt = "Enter Y(es) or N(o)";

// Fills the third place in tables with two columns. Loops stop at the table's column count and so
// do not reach it; its zero width would fail cells_fit if it were counted.
constexpr table_cell no_cell{"", 0, 0, 0, 0, 0, 0, "", "", ""};

// Shared by the incoming and outgoing status tables, so a change here alters both.
constexpr table_cell status_number{"Number",        10,          12, 2, cell_number, 34, 0, "  ",
                                   "Range 1 to 10", enter_prompt};
constexpr table_cell status_text{
    "Text", 30, 32, 16, cell_free_text, 0, 0, "                ", "Enter Alpha Numeric characters",
    ""};

// The four call parameter tables differ in the rule of each cell, so only the rule is a parameter.
// The blank text must keep as many spaces as the width, here four.
constexpr table_cell call_base(std::int16_t rule) {
    return {"Base", 10, 12, 4, cell_number, rule, 0, "    ", "Range 2 to 8100", enter_prompt};
}
constexpr table_cell call_high(std::int16_t rule) {
    return {"High", 30, 32, 4, cell_number, rule, 0, "    ", "Range 2 to 8100", ""};
}

}  // namespace

// Entry 0 is a filler that lets table numbers from 1 index the array directly. The order of the
// entries must match the table constants, because each check callback names its table by constant:
// a swapped pair would check one table by the cells of another.
constexpr std::array<table_def, table_count + 1> table_defs{{
    {"", 0, 0, 0, {no_cell, no_cell, no_cell}, "", nullptr, nullptr},
    {"Access Authorisation Table",
     10,
     2,
     71,
     {{{"Identity", 10, 12, 3, cell_number, 13, 0, "   ", "Range 0 to 511", enter_prompt},
       {"Class", 30, 32, 1, cell_class_letter, 0, 0, "A", "Enter A(rea),F(ull) or Z(one)", ""},
       no_cell}},
     "Incorrect Authorisation Data ",
     table_char_list,
     check_access_cell},
    {"Group Address Table",
     10,
     2,
     72,
     {{{"PFIX", 11, 12, 3, cell_number, 8, 0, "   ", "Range 0 to 127", enter_prompt},
       {"IDENT", 31, 32, 4, cell_number, 9, 0, "    ", "Range 1 to 8100", ""},
       no_cell}},
     "Incorrect Address Data",
     table_char_list,
     check_group_cell},
    {"Channel Table",
     32,
     3,
     70,
     {{{"Channel No", 10, 13, 4, cell_number, 15, 0, "    ", "Range Numeric Offset to 1024",
        enter_prompt},
       {"Timeshared", 30, 34, 1, cell_yes_no, 0, 0, "N", yes_no_prompt, ""},
       {"Home Channel", 50, 57, 1, cell_yes_no_other, 0, 0, "N", yes_no_prompt, ""}}},
     "Incorrect Channel Data ",
     table_char_list,
     check_channel_cell},
    {"Incoming Status Text",
     10,
     2,
     73,
     {{status_number, status_text, no_cell}},
     "Incorrect Status Data ",
     table_char_list,
     check_incoming_status_cell},
    {"Outgoing Status Text",
     10,
     2,
     74,
     {{status_number, status_text, no_cell}},
     "Incorrect Status Data ",
     table_char_list,
     check_outgoing_status_cell},
    {"Individual Call Parameters",  // 2 digit individual calls
     1,
     2,
     75,
     {{call_base(26), call_high(28), no_cell}},
     "Incorrect Parameter Data",
     table_char_list,
     check_individual_2_digit_cell},
    {"Individual Call Parameters",  // 3 digit individual calls
     1,
     2,
     76,
     {{call_base(27), call_high(29), no_cell}},
     "Incorrect Parameter Data",
     table_char_list,
     check_individual_3_digit_cell},
    {"Group Call Parameters",  // 2 digit group calls
     1,
     2,
     77,
     {{call_base(30), call_high(32), no_cell}},
     "Incorrect Parameter Data",
     table_char_list,
     check_group_2_digit_cell},
    {"Group Call Parameters",  // 3 digit group calls
     1,
     2,
     78,
     {{call_base(31), call_high(33), no_cell}},
     "Incorrect Parameter Data",
     table_char_list,
     check_group_3_digit_cell},
}};

namespace {

// Evaluated by the compiler through the static_assert below, so a wrong entry stops the build. It
// starts at table 1 because the filler has no rows or columns and would fail.
constexpr bool cells_fit() {
    for (int t = 1; t <= table_count; ++t) {
        const table_def& def = table_defs[static_cast<std::size_t>(t)];
        if (def.max_rows < table_min_rows || def.max_rows > table_rows_max) return false;
        if (def.columns < 2 || def.columns > table_columns_max) return false;
        for (int c = 0; c < def.columns; ++c) {
            const table_cell& cell = def.cells[static_cast<std::size_t>(c)];
            if (cell.width < 1 || cell.width > field_width_max) return false;
            // Blank texts must fill the column exactly. A width of 4 needs four spaces; three
            // would leave new rows with shorter texts than the rest. Together with the width limit
            // above, this also keeps copy_blank inside field_text.
            if (std::string_view(cell.blank).size() != static_cast<std::size_t>(cell.width))
                return false;
        }
    }
    return true;
}
static_assert(table_defs.size() == 10);
static_assert(cells_fit(), "every cell fits its text and every table its rows");
// The channel table uses the full row capacity, so changing its row count or table_rows_max
// without the other stops the build.
static_assert(table_defs[table_channels].max_rows == table_rows_max);

}  // namespace

namespace {

// A hand-written loop because std::strcpy cannot be used in constant evaluation. It has no bound
// of its own and relies on the lengths cells_fit has verified.
constexpr void copy_blank(field_text& text, const char* blank) {
    std::size_t i = 0;
    for (; blank[i] != '\0'; ++i)
        text[i] = blank[i];
    text[i] = '\0';
}

// Rows count from 1, so row 1 is stored at index 0. The row is not checked here; callers must keep
// it between 1 and max_rows.
constexpr void blank_row(table_state& state, const table_def& def, int row) {
    for (int c = 0; c < def.columns; ++c) {
        copy_blank(state.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)],
                   def.cells[static_cast<std::size_t>(c)].blank);
    }
}

// Every table holds one row in use; every row it can hold has the blank texts of a new row.
constexpr std::array<table_state, table_count + 1> start_up_tables() {
    std::array<table_state, table_count + 1> start{};
    for (int t = 1; t <= table_count; ++t) {
        const table_def& def = table_defs[static_cast<std::size_t>(t)];
        table_state& state = start[static_cast<std::size_t>(t)];
        state.rows_in_use = table_min_rows;
        for (int r = 1; r <= def.max_rows; ++r)
            blank_row(state, def, r);
    }
    return start;
}

}  // namespace

// The live contents that the editor changes and the checks read. Entry 0 is unused, as in
// table_defs.
std::array<table_state, table_count + 1> tables = start_up_tables();

// Blanks the texts of a row and leaves rows_in_use alone, so the caller adjusts the count itself:
// adding an entry after row 4 blanks row 5 and then raises the count to 5. A table or row out of
// range is ignored without notice.
void new_table_row(int table, int row) {
    if (table < 1 || table > table_count) return;
    const table_def& def = table_defs[static_cast<std::size_t>(table)];
    if (row < 1 || row > def.max_rows) return;
    blank_row(tables[static_cast<std::size_t>(table)], def, row);
}

// Replaces every table at once: all entered texts are lost and each count returns to
// table_min_rows.
void reset_tables() {
    tables = start_up_tables();
}

}  // namespace trvpg
