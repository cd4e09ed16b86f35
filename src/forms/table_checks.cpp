// The characters each cell accepts and the check of each table's cells when the cursor
// leaves them.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/checks.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

namespace {

// Columns count from 1 and the cells array from 0, hence the minus one: column 1 reads cells[0].
// Table numbers index directly because table_defs keeps a filler entry 0. Nothing is range checked
// here, so callers must pass a real table and a column of at least 1.
const table_cell& cell_of(int table, int column) {
    return table_defs[static_cast<std::size_t>(table)].cells[static_cast<std::size_t>(column - 1)];
}

int rows_of(int table) {
    return tables[static_cast<std::size_t>(table)].rows_in_use;
}

// check_number with the column's rule.
bool check_cell_number(int table, int column, char* edit_text) {
    // check_number may rewrite the text it is given into its canonical digits. Callers therefore
    // copy the typed text first and compare edit_text with stored cells only after this call.
    return check_number(edit_text, cell_of(table, column).rule);
}

// True if no other used row holds text in the column.
bool unique_in_column(int table, int row, int column, const char* text) {
    // The cell's own row is skipped because the table still holds its earlier text, and leaving an
    // unchanged cell would otherwise count as a duplicate.
    for (int r = 1; r <= rows_of(table); ++r) {
        if (r != row && std::strcmp(table_cell_value(table, r, column), text) == 0) return false;
    }
    return true;
}

// The result of a cell check: on a refusal the text the user typed goes back into edit_text
// and the result carries the table's message and the cell.
check_result finish_check(int table, int row, int column, int refusals, char* edit_text,
                          const char* typed, const char* detail = "") {
    // With no refusal edit_text stays as check_number left it, and that form is what the editor
    // then stores in the cell.
    if (refusals == 0) return {};
    std::strcpy(edit_text, typed);
    check_result r = refusal(static_cast<std::int16_t>(refusals), area_error,
                             table_defs[static_cast<std::size_t>(table)].check_message);
    r.row = static_cast<std::int16_t>(row);
    r.column = static_cast<std::int16_t>(column);
    std::snprintf(r.detail.data(), r.detail.size(), "%s", detail);
    return r;
}

// The PFIX and IDENT of a row must be unique as a pair, so either may repeat alone. With 5 and 100
// in row 1, a row 2 of 5 and 101 passes, while 5 and 100 is refused as a duplicate, whichever of
// the two cells the cursor leaves.
check_result check_group(int row, int column, char* edit_text) {
    constexpr int table = table_group_addresses;
    field_text typed{};
    // The array starts zeroed and at most field_width_max characters are copied, so the text stays
    // terminated even at full length.
    std::strncpy(typed.data(), edit_text, field_width_max);
    int refusals = check_cell_number(table, column, edit_text) ? 0 : refused_by_rule;
    if (refusals == 0) {
        // The cell being left is taken from edit_text because the table is updated only after the
        // check passes; the other half of the pair comes from the table.
        const char* pfix = column == 1 ? edit_text : table_cell_value(table, row, 1);
        const char* ident = column == 2 ? edit_text : table_cell_value(table, row, 2);
        for (int r = 1; r <= rows_of(table) && refusals == 0; ++r) {
            if (r != row && std::strcmp(table_cell_value(table, r, 1), pfix) == 0 &&
                std::strcmp(table_cell_value(table, r, 2), ident) == 0)
                refusals = refused_duplicate;
        }
    }
    return finish_check(table, row, column, refusals, edit_text, typed.data());
}

// Unlike the other checks, this one goes on after a failed test and combines the refusals with |=,
// so one result can carry several of them.
check_result check_channel(int row, char* edit_text) {
    constexpr int table = table_channels;
    constexpr int column = 1;
    const int width = cell_of(table, column).width;
    const char* offset = field_value(fld_numeric_offset);
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int refusals = check_cell_number(table, column, edit_text) ? 0 : refused_by_rule;
    char detail[check_detail_size] = "";
    // Comparing text gives numeric order only when both sides are digits padded to the same width.
    // With offset 0099, channel 0100 passes and 0099 is refused, because an equal value does not
    // exceed the offset.
    if (std::strncmp(edit_text, offset, static_cast<std::size_t>(width)) <= 0) {
        std::snprintf(detail, sizeof detail, "Value must exceed %.*s ", width, offset);
        refusals |= refused_not_above_offset;
    }
    if (!unique_in_column(table, row, column, edit_text)) refusals |= refused_duplicate;
    // This is a warning and not a refusal: the cell is still accepted. It appears only for row 1,
    // and only when the number has passed the three tests above.
    if (refusals == 0 && row == 1 && std::strcmp(offset, "0000") == 0) {
        show_message("WARNING: Numeric offset is presently  ", area_status);
        show_message("set to zero - alter if necessary      ", area_status2);
    }
    return finish_check(table, row, column, refusals, edit_text, typed.data(), detail);
}

// Only the number in column 1 is checked; the text in column 2 passes at once. Duplicates are
// looked for after the rule has passed, so that canonical digits are compared.
check_result check_status(int table, int row, int column, char* edit_text) {
    if (column != 1) return {};
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int refusals = check_cell_number(table, column, edit_text) ? 0 : refused_by_rule;
    if (refusals == 0 && !unique_in_column(table, row, column, edit_text))
        refusals = refused_duplicate;
    return finish_check(table, row, column, refusals, edit_text, typed.data());
}

// Base must not exceed High. The other cell of the row takes part only while it holds a valid
// number of its own: a blank or broken High must not lock the cursor in Base.
check_result check_call_parameters(int table, int row, int column, char* edit_text) {
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    int refusals = check_cell_number(table, column, edit_text) ? 0 : refused_by_rule;
    const int other_column = column == 1 ? 2 : 1;
    // The neighbour is checked on a copy, since check_number may rewrite its argument and the
    // stored cell must not change while another one is being left. Row 1 is read directly because
    // the call parameter tables hold a single row.
    field_text other{};
    std::strncpy(other.data(), table_cell_value(table, 1, other_column), field_width_max);
    if (refusals == 0 && check_cell_number(table, other_column, other.data())) {
        // Both texts are the canonical digits check_number leaves.
        std::int64_t value = 0;
        std::int64_t other_value = 0;
        digits_number(edit_text, static_cast<int>(std::strlen(edit_text)), value);
        digits_number(other.data(), static_cast<int>(std::strlen(other.data())), other_value);
        // The edited value is Base or High depending on the column. Leaving High with 150 while
        // the table holds a Base of 200 gives base 200 and high 150, which is refused; equal
        // values pass.
        const std::int64_t base = column == 1 ? value : other_value;
        const std::int64_t high = column == 1 ? other_value : value;
        if (base > high) refusals = refused_base_above_high;
    }
    return finish_check(table, row, column, refusals, edit_text, typed.data());
}

}  // namespace

// The choice depends on the cell's kind alone, so one function serves every table. Kinds without a
// case, such as free text, accept any character. The editor applies this list to the edited text
// before it calls the cell check.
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

// Only Identity is checked, and it is not compared with other rows, so a repeated Identity is
// accepted. Class is restricted by its character list alone.
check_result check_access_cell(int phase, int&, int row, int column, char* edit_text) {
    if (phase != check_on_key || column != 1) return {};
    field_text typed{};
    std::strncpy(typed.data(), edit_text, field_width_max);
    const int refusals = check_cell_number(table_access, column, edit_text) ? 0 : refused_by_rule;
    return finish_check(table_access, row, column, refusals, edit_text, typed.data());
}

// Both columns are checked, since changing either half can make the pair a duplicate.
check_result check_group_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key ? check_result{} : check_group(row, column, edit_text);
}

// The two yes/no columns pass here without a check; their character list is their only
// restriction.
check_result check_channel_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key || column != 1 ? check_result{} : check_channel(row, edit_text);
}

// The callback receives a row and a column but no table number, so each table needs a function of
// its own to name the table for the shared check.
check_result check_incoming_status_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key ? check_result{}
                                 : check_status(table_incoming_status, row, column, edit_text);
}

check_result check_outgoing_status_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key ? check_result{}
                                 : check_status(table_outgoing_status, row, column, edit_text);
}

check_result check_individual_2_digit_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key
               ? check_result{}
               : check_call_parameters(table_individual_2_digit, row, column, edit_text);
}

check_result check_individual_3_digit_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key
               ? check_result{}
               : check_call_parameters(table_individual_3_digit, row, column, edit_text);
}

check_result check_group_2_digit_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key
               ? check_result{}
               : check_call_parameters(table_group_2_digit, row, column, edit_text);
}

check_result check_group_3_digit_cell(int phase, int&, int row, int column, char* edit_text) {
    return phase != check_on_key
               ? check_result{}
               : check_call_parameters(table_group_3_digit, row, column, edit_text);
}

}  // namespace trvpg
