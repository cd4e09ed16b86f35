// The characters each cell accepts and the check of each table's cells when the cursor
// leaves them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forms/checks.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

namespace {

const table_cell& cell_of(int table, int column) {
    return table_defs[static_cast<std::size_t>(table)].cells[static_cast<std::size_t>(column - 1)];
}

int rows_of(int table) {
    return tables[static_cast<std::size_t>(table)].rows_in_use;
}

// check_number with the column's rule.
int check_cell_number(int table, int column, char* edit_text) {
    return check_number(edit_text, cell_of(table, column).rule);
}

// 1 if no other used row holds text in the column.
int unique_in_column(int table, int row, int column, const char* text) {
    for (int r = 1; r <= rows_of(table); ++r) {
        if (r != row && std::strcmp(table_cell_value(table, r, column), text) == 0) return 0;
    }
    return 1;
}

// Puts the text the user typed back and shows the table's message on a refusal.
int finish_check(int table, int ok, char* edit_text, const char* typed) {
    if (ok == 0) {
        std::strcpy(edit_text, typed);
        show_message(table_defs[static_cast<std::size_t>(table)].check_message, area_error);
    }
    return ok;
}

int check_group(int row, int column, char* edit_text) {
    constexpr int table = table_group_addresses;
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int ok = check_cell_number(table, column, edit_text);
    if (ok) {
        const char* pfix = column == 1 ? edit_text : table_cell_value(table, row, 1);
        const char* ident = column == 2 ? edit_text : table_cell_value(table, row, 2);
        for (int r = 1; r <= rows_of(table) && ok; ++r) {
            if (r != row && std::strcmp(table_cell_value(table, r, 1), pfix) == 0 &&
                std::strcmp(table_cell_value(table, r, 2), ident) == 0)
                ok = 0;
        }
    }
    return finish_check(table, ok, edit_text, typed.data());
}

int check_channel(int row, char* edit_text) {
    constexpr int table = table_channels;
    constexpr int column = 1;
    const int width = cell_of(table, column).width;
    const char* offset = field_value(fld_numeric_offset);
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int ok = check_cell_number(table, column, edit_text);
    if (std::strncmp(edit_text, offset, static_cast<std::size_t>(width)) <= 0) {
        char message[48];
        std::snprintf(message, sizeof message, "Value must exceed %.*s ", width, offset);
        show_message(message, area_error_detail);
        ok = 0;
    }
    if (unique_in_column(table, row, column, edit_text) == 0) ok = 0;
    if (ok && row == 1 && std::strcmp(offset, "0000") == 0) {
        show_message("WARNING: Numeric offset is presently  ", area_status);
        show_message("set to zero - alter if necessary      ", area_status2);
    }
    return finish_check(table, ok, edit_text, typed.data());
}

int check_status(int table, int row, int column, char* edit_text) {
    if (column != 1) return 1;
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int ok = check_cell_number(table, column, edit_text);
    if (ok) ok = unique_in_column(table, row, column, edit_text);
    return finish_check(table, ok, edit_text, typed.data());
}

// Base must not exceed High. The other cell of the row takes part only while it holds a valid
// number of its own: a blank or broken High must not lock the cursor in Base.
int check_call_parameters(int table, int column, char* edit_text) {
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int ok = check_cell_number(table, column, edit_text);
    const int other_column = column == 1 ? 2 : 1;
    field_text other{};
    std::strncpy(other.data(), table_cell_value(table, 1, other_column), field_width_max);
    if (ok && check_cell_number(table, other_column, other.data())) {
        const long value = std::strtol(edit_text, nullptr, 10);
        const long other_value = std::strtol(other.data(), nullptr, 10);
        const long base = column == 1 ? value : other_value;
        const long high = column == 1 ? other_value : value;
        if (base > high) ok = 0;
    }
    return finish_check(table, ok, edit_text, typed.data());
}

}  // namespace

void table_char_list(int table, int column, char_list& list) {
    switch (cell_of(table, column).kind) {
        case cell_number:
            chars_digit_space(list);
            break;
        case cell_class_letter:
            chars_afz(list);
            break;
        case cell_yes_no:
        case cell_yes_no_other:
            chars_yes_no(list);
            break;
        default:
            chars_any(list);
            break;
    }
}

int check_access_cell(int phase, int&, int, int column, char* edit_text) {
    if (phase != 2 || column != 1) return 1;
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    const int ok = check_cell_number(table_access, column, edit_text);
    return finish_check(table_access, ok, edit_text, typed.data());
}

int check_group_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != 2 ? 1 : check_group(row, column, edit_text);
}

int check_channel_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != 2 || column != 1 ? 1 : check_channel(row, edit_text);
}

int check_incoming_status_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != 2 ? 1 : check_status(table_incoming_status, row, column, edit_text);
}

int check_outgoing_status_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != 2 ? 1 : check_status(table_outgoing_status, row, column, edit_text);
}

int check_individual_2_digit_cell(int phase, int&, int, int column, char* edit_text) {
    return phase != 2 ? 1 : check_call_parameters(table_individual_2_digit, column, edit_text);
}

int check_individual_3_digit_cell(int phase, int&, int, int column, char* edit_text) {
    return phase != 2 ? 1 : check_call_parameters(table_individual_3_digit, column, edit_text);
}

int check_group_2_digit_cell(int phase, int&, int, int column, char* edit_text) {
    return phase != 2 ? 1 : check_call_parameters(table_group_2_digit, column, edit_text);
}

int check_group_3_digit_cell(int phase, int&, int, int column, char* edit_text) {
    return phase != 2 ? 1 : check_call_parameters(table_group_3_digit, column, edit_text);
}

}  // namespace trvpg
