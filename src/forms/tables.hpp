// The nine tables behind the table buttons and their editor: a grid of rows and cells with
// rows that grow at the end, INSERT and DELETE, and a check per table.
#pragma once

#include <array>
#include <cstdint>

#include "forms/form.hpp"
#include "forms/form_numbers.hpp"

namespace trvpg {

// Input kinds of a cell.
constexpr std::int16_t cell_number = 3;
constexpr std::int16_t cell_class_letter = 7;
constexpr std::int16_t cell_yes_no = 9;
constexpr std::int16_t cell_yes_no_other = 16;
constexpr std::int16_t cell_free_text = 10;

// One column of a table: every row has one cell of each column, alike but for its text.
struct table_cell {
    const char* heading;          // column title, also the listing's heading
    std::int16_t heading_column;  // screen column of the title
    std::int16_t column;          // screen column of the value
    std::int16_t width;           // length of the cell text
    std::int16_t kind;            // cell input kind
    std::int16_t rule;            // numeric_rules entry for numbers, else 0
    std::int16_t help;            // help topic of the cell, 0 = unchanged
    const char* blank;            // the text of the column in a new row
    const char* prompt;           // area_question while the cell is current
    const char* prompt2;          // area_question2, or ""
};

constexpr int table_columns_max = 3;
constexpr int table_rows_max = 32;
constexpr int table_first_row = 10;  // screen row of the first table row
constexpr int table_last_row = 19;
constexpr int table_min_rows = 1;

// Checks a cell at check_on_key (the other phases pass); row and column count from 1. A
// refusal carries the table's check message for area_error and the cell.
using cell_check_fn = check_result (*)(int phase, int& redraw, int row, int column,
                                       char* edit_text);
using cell_char_list_fn = void (*)(int table, int column, char_list& list);

struct table_def {
    const char* title;  // area_title while the table runs
    std::int16_t max_rows;
    std::int16_t columns;  // 2 or 3
    std::int16_t help;     // help topic while the table runs
    std::array<table_cell, table_columns_max> cells;
    const char* check_message;  // area_error when a cell is refused
    cell_char_list_fn cell_char_list_callback;
    cell_check_fn cell_check_callback;
};

// The characters a cell of the column accepts, by the column's kind.
void table_char_list(int table, int column, char_list& list);

// The cell checks of the tables; the message of a refusal is the table's check message.
check_result check_access_cell(int phase, int& redraw, int row, int column, char* edit_text);
check_result check_group_cell(int phase, int& redraw, int row, int column, char* edit_text);
check_result check_channel_cell(int phase, int& redraw, int row, int column, char* edit_text);
check_result check_incoming_status_cell(int phase, int& redraw, int row, int column,
                                        char* edit_text);
check_result check_outgoing_status_cell(int phase, int& redraw, int row, int column,
                                        char* edit_text);
check_result check_individual_2_digit_cell(int phase, int& redraw, int row, int column,
                                           char* edit_text);
check_result check_individual_3_digit_cell(int phase, int& redraw, int row, int column,
                                           char* edit_text);
check_result check_group_2_digit_cell(int phase, int& redraw, int row, int column, char* edit_text);
check_result check_group_3_digit_cell(int phase, int& redraw, int row, int column, char* edit_text);

// Numbered from 1; entry 0 holds no table.
extern const std::array<table_def, table_count + 1> table_defs;

// What a run changes: the rows in use and the cell texts, row by row.
struct table_state {
    std::int16_t rows_in_use;
    std::array<std::array<field_text, table_columns_max>, table_rows_max> cells;
};
extern std::array<table_state, table_count + 1> tables;

// The text of a cell; row and column count from 1.
inline char* table_cell_value(int table, int row, int column) {
    return tables[table].cells[row - 1][column - 1].data();
}

// Fills row (from 1) of the table with the blank texts of a new row.
void new_table_row(int table, int row);

// Runs the editor of the table; returns key_esc after a confirmed Esc, else key_f10.
key_code open_table(int table);

// Every table back to its start-up rows.
void reset_tables();

}  // namespace trvpg
