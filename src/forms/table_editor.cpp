// The table editor: a grid of rows 10-19 under four heading lines, one row per entry, a cell
// edited in place, rows that grow at the end, INSERT and DELETE, and a check per table.
#include <algorithm>
#include <cstring>

#include "forms/checks.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/line_editor.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {

constexpr key_labels table_labels{{{"HELP", ""},
                                   {"", ""},
                                   {"CANCEL", ""},
                                   {"CLEAR", ""},
                                   {"STORE", ""},
                                   {"RECALL", ""},
                                   {"", ""},
                                   {"INSERT", ""},
                                   {"DELETE", ""}}};

constexpr int heading_top_row = 6;
constexpr int heading_title_row = 7;
constexpr int heading_rule_row = 8;
constexpr int heading_gap_row = 9;
constexpr int screen_rows = table_last_row - table_first_row + 1;
constexpr rect rows_rect{table_first_row, 0, table_last_row, platform::video_cols - 1};

constexpr std::uint8_t line_vertical = 0xB3;
constexpr std::uint8_t line_down_join = 0xC2;
constexpr std::uint8_t line_cross = 0xC5;
// Columns of the separators between the first and second, and second and third columns.
constexpr std::array<int, table_columns_max - 1> separator_columns{23, 46};

// The keys after which the current cell is checked before the key acts.
constexpr std::array<key_code, 13> checked_keys{
    key_f10, key_esc,  key_ctrl_end, key_end,   key_ctrl_home, key_home,    key_back_tab,
    key_tab, key_down, key_up,       key_enter, key_page_down, key_page_up,
};

// One run of the editor: the table, the cursor and the texts of the current cell.
struct table_run {
    int table;
    const table_def& def;
    table_state& state;
    int row;         // table row, from 1
    int column;      // from 1
    int screen_row;  // table_first_row to table_last_row
    int position;    // the line editor's place in the cell
    bool done;
    char edit[edit_text_size];
    char accepted[edit_text_size];  // what F3 puts back

    int first_screen_row() const { return row - (screen_row - table_first_row); }
    const table_cell& cell() const { return def.cells[static_cast<std::size_t>(column - 1)]; }
    char* value() const { return table_cell_value(table, row, column); }
};

void put_char_at(int row, int column, std::uint8_t ch) {
    set_cursor(row, column);
    put_char_attr(ch, text_normal);
}

void clear_screen_row(int row) {
    clear_rect({row, 0, row, platform::video_cols - 1});
}

void draw_headings(const table_def& def) {
    draw_horizontal_line(heading_top_row);
    draw_horizontal_line(heading_rule_row);
    clear_screen_row(heading_title_row);
    clear_screen_row(heading_gap_row);
    for (int c = 0; c < def.columns; ++c) {
        const table_cell& cell = def.cells[static_cast<std::size_t>(c)];
        write_text_attr(heading_title_row, cell.heading_column, cell.heading, text_normal);
    }
    for (int s = 0; s < def.columns - 1; ++s) {
        const int x = separator_columns[static_cast<std::size_t>(s)];
        put_char_at(heading_top_row, x, line_down_join);
        put_char_at(heading_title_row, x, line_vertical);
        put_char_at(heading_rule_row, x, line_cross);
        put_char_at(heading_gap_row, x, line_vertical);
    }
}

void draw_row(int screen_row, int row, int table) {
    const table_def& def = table_defs[static_cast<std::size_t>(table)];
    clear_screen_row(screen_row);
    for (int c = 1; c <= def.columns; ++c) {
        const table_cell& cell = def.cells[static_cast<std::size_t>(c - 1)];
        write_text_attr(screen_row, cell.column, table_cell_value(table, row, c), text_normal);
    }
    for (int s = 0; s < def.columns - 1; ++s)
        put_char_at(screen_row, separator_columns[static_cast<std::size_t>(s)], line_vertical);
}

// The rows from first on screen rows 10 to 19, blank lines below the last row in use.
void draw_rows(const table_run& run, int first) {
    int screen_row = table_first_row;
    for (int row = first; row <= run.state.rows_in_use && screen_row <= table_last_row; ++row)
        draw_row(screen_row++, row, run.table);
    if (screen_row <= table_last_row)
        clear_rect({screen_row, 0, table_last_row, platform::video_cols - 1});
}

void draw_table(const table_run& run, int first) {
    draw_headings(run.def);
    draw_rows(run, first);
}

// Title, headings, rows from first, key labels and the STORE indicator.
void draw_screen(const table_run& run, int first) {
    clear_area(area_title);
    clear_area(area_key_labels);
    show_message(run.def.title, area_title);
    draw_table(run, first);
    show_key_labels(table_labels);
    show_store_indicator();
}

// Every cell text exactly as wide as its column, and the rows in use within the table, so
// that a caller's counts or texts can never lead the editor outside the table.
void fit_table(table_run& run) {
    for (int r = 1; r <= run.def.max_rows; ++r) {
        for (int c = 1; c <= run.def.columns; ++c) {
            char* text = table_cell_value(run.table, r, c);
            const int width = run.def.cells[static_cast<std::size_t>(c - 1)].width;
            text[field_width_max] = '\0';
            const int length = static_cast<int>(std::strlen(text));
            for (int x = length; x < width; ++x)
                text[x] = ' ';
            text[width] = '\0';
        }
    }
    if (run.state.rows_in_use < table_min_rows) {
        run.state.rows_in_use = table_min_rows;
        new_table_row(run.table, 1);
    }
    run.state.rows_in_use = std::min(run.state.rows_in_use, run.def.max_rows);
}

void load_cell(table_run& run) {
    std::strcpy(run.edit, run.value());
    std::strcpy(run.accepted, run.edit);
    run.position = 0;
    if (run.cell().help != 0) help_topic = run.cell().help;
}

void show_prompts(const table_cell& cell) {
    show_message(cell.prompt, area_question);
    show_message(cell.prompt2, area_question2);
}

// The cell check of a key; stores the edit text into the cell when it is accepted, shows the
// refusal otherwise.
bool check_cell(table_run& run) {
    int redraw = 0;
    const check_result result =
        run.def.cell_check_callback(check_on_key, redraw, run.row, run.column, run.edit);
    if (result.passed()) std::strcpy(run.value(), run.edit);
    show_refusal(result);
    if (redraw) draw_table(run, run.first_screen_row());
    return result.passed();
}

void copy_row(int table, int to, int from) {
    for (int c = 1; c <= table_defs[static_cast<std::size_t>(table)].columns; ++c)
        std::strcpy(table_cell_value(table, to, c), table_cell_value(table, from, c));
}

// Cursor movements.

void go_down_one(table_run& run) {
    ++run.row;
    if (run.screen_row == table_last_row) {
        scroll_rect_up(rows_rect, 1);
        draw_row(run.screen_row, run.row, run.table);
    } else {
        ++run.screen_row;
    }
}

// A message on the header's upper right row. A two-line warning there (the zero offset of the
// first channel) goes with it as a whole: its second line alone would read as a message of
// its own.
void show_over_warning(const char* text, int area) {
    clear_area(area_status2);
    show_message(text, area);
}

void page_down(table_run& run) {
    const int next = run.first_screen_row() + screen_rows;
    if (next > run.state.rows_in_use) {
        show_over_warning("End of Table", area_status);
        return;
    }
    run.row = next;
    run.column = 1;
    run.screen_row = table_first_row;
    draw_rows(run, next);
}

void page_up(table_run& run) {
    const int first = run.first_screen_row();
    if (first == 1) {
        show_over_warning("Beginning of Table", area_status);
        return;
    }
    run.row = std::max(1, first - screen_rows);
    run.column = 1;
    run.screen_row = table_first_row;
    draw_rows(run, run.row);
}

void row_up(table_run& run) {
    if (run.row == 1) {
        show_over_warning("Beginning of Table", area_status);
        return;
    }
    --run.row;
    if (run.screen_row == table_first_row) {
        scroll_rect_down(rows_rect, 1);
        draw_row(run.screen_row, run.row, run.table);
    } else {
        --run.screen_row;
    }
}

void row_down(table_run& run) {
    if (run.row >= run.state.rows_in_use) {
        show_over_warning("End of Table", area_status);
        return;
    }
    go_down_one(run);
}

void next_column(table_run& run) {
    run.column = run.column % run.def.columns + 1;
}

void previous_column(table_run& run) {
    run.column = run.column == 1 ? run.def.columns : run.column - 1;
}

void screen_home(table_run& run) {
    run.row = run.first_screen_row();
    run.screen_row = table_first_row;
    run.column = 1;
}

void screen_end(table_run& run) {
    const int first = run.first_screen_row();
    run.row = std::min(first + screen_rows - 1, static_cast<int>(run.state.rows_in_use));
    run.screen_row = table_first_row + run.row - first;
    run.column = run.def.columns;
}

void table_home(table_run& run) {
    if (run.row == 1 && run.column == 1) return;
    if (run.first_screen_row() != 1) draw_rows(run, 1);
    run.row = 1;
    run.column = 1;
    run.screen_row = table_first_row;
}

void table_end(table_run& run) {
    const int last = run.state.rows_in_use;
    if (run.row == last && run.column == run.def.columns) return;
    int first = run.first_screen_row();
    if (last < first || last > first + screen_rows - 1) {
        first = std::max(1, last - screen_rows + 1);
        draw_rows(run, first);
    }
    run.row = last;
    run.screen_row = table_first_row + last - first;
    run.column = run.def.columns;
}

// Next column; after the last one the next row, which is a new entry when the row left was
// the last in use. On the last cell of a full table the cursor goes back to column 1.
void enter(table_run& run) {
    if (run.column < run.def.columns) {
        ++run.column;
        return;
    }
    run.column = 1;
    if (run.row == run.state.rows_in_use) {
        if (run.state.rows_in_use >= run.def.max_rows) return;
        new_table_row(run.table, run.row + 1);
        ++run.state.rows_in_use;
        if (run.screen_row < table_last_row) draw_row(run.screen_row + 1, run.row + 1, run.table);
    }
    go_down_one(run);
}

void store(table_run& run) {
    store_text(run.edit);
}

void finish(table_run& run) {
    run.done = true;
}

void nothing(table_run&) {}

// INSERT: a blank row in place of the current one, the rows from it one further down.
void insert_row(table_run& run) {
    if (!check_cell(run)) return;
    if (run.state.rows_in_use >= run.def.max_rows) {
        show_over_warning("Invalid key", area_error);
        return;
    }
    for (int r = run.state.rows_in_use; r >= run.row; --r)
        copy_row(run.table, r + 1, r);
    new_table_row(run.table, run.row);
    ++run.state.rows_in_use;
    run.column = 1;
    draw_rows(run, run.first_screen_row());
}

// DELETE: the rows after the current one move up; nothing is checked.
void delete_row(table_run& run) {
    if (run.state.rows_in_use <= table_min_rows) {
        show_over_warning("Invalid key", area_error);
        return;
    }
    const int last = run.state.rows_in_use;
    for (int r = run.row; r < last; ++r)
        copy_row(run.table, r, r + 1);
    new_table_row(run.table, last);
    --run.state.rows_in_use;
    if (run.row == last) {
        --run.row;
        if (run.screen_row > table_first_row) --run.screen_row;
    }
    run.column = 1;
    draw_rows(run, run.first_screen_row());
}

struct table_action {
    key_code key;
    void (*act)(table_run&);
};

constexpr std::array<table_action, 18> table_actions{{
    {key_page_down, page_down},
    {key_page_up, page_up},
    {key_up, row_up},
    {key_down, row_down},
    {key_tab, next_column},
    {key_back_tab, previous_column},
    {key_home, screen_home},
    {key_end, screen_end},
    {key_ctrl_home, table_home},
    {key_ctrl_end, table_end},
    {key_enter, enter},
    {key_f5, store},
    {key_f10, finish},
    {key_esc, finish},
    {key_f6, nothing},
    {key_none, nothing},
    {key_f8, insert_row},
    {key_f9, delete_row},
}};

void dispatch(table_run& run, key_code key) {
    for (const table_action& action : table_actions) {
        if (action.key == key) {
            action.act(run);
            return;
        }
    }
    show_over_warning("Invalid key", area_error);
}

bool is_checked(key_code key) {
    return std::find(checked_keys.begin(), checked_keys.end(), key) != checked_keys.end();
}

// The line editor on the current cell until a key that is not F6; F6 puts the stored text in.
key_code edit_cell(table_run& run) {
    char_list free_typing{};
    chars_any(free_typing);
    for (;;) {
        const key_code key = edit_field_recall(run.screen_row, run.cell().column, run.position,
                                               run.edit, run.accepted, free_typing);
        if (key != key_f6) return key;
        recall_text(run.edit);
    }
}

// One key: read, check, dispatch.
void table_turn(table_run& run, key_code& last_key) {
    const key_code key = edit_cell(run);
    char typed[edit_text_size];
    std::strcpy(typed, run.edit);
    bool accepted = true;
    if (key != key_none) {
        clear_area(area_form_error);
        char_list list{};
        run.def.cell_char_list_callback(run.table, run.column, list);
        const check_result chars = check_chars(list, run.edit);
        show_refusal(chars);
        accepted = chars.passed();
    }
    if (accepted && is_checked(key)) accepted = check_cell(run);
    if (accepted && key != key_none) std::strcpy(run.accepted, run.edit);
    if (!accepted && key == key_esc) draw_screen(run, run.first_screen_row());
    if (std::strcmp(typed, run.edit) != 0)
        write_text_attr(run.screen_row, run.cell().column, run.edit, text_normal);
    if (accepted || key == key_none) dispatch(run, key);
    last_key = key;
}

}  // namespace

key_code open_table(int table) {
    if (table < 1 || table > table_count) return key_f10;
    table_run run{table,
                  table_defs[static_cast<std::size_t>(table)],
                  tables[static_cast<std::size_t>(table)],
                  1,
                  1,
                  table_first_row,
                  0,
                  false,
                  {},
                  {}};
    fit_table(run);
    draw_screen(run, 1);
    load_cell(run);

    key_code key = key_enter;
    int shown_row = run.row;
    int shown_column = run.column;
    int shown_rows = run.state.rows_in_use;
    while (!run.done) {
        help_topic = run.def.help;
        const bool moved = run.row != shown_row || run.column != shown_column;
        if ((moved && key != key_none) || run.state.rows_in_use != shown_rows) {
            load_cell(run);
            shown_row = run.row;
            shown_column = run.column;
            shown_rows = run.state.rows_in_use;
        }
        if (key != key_none) show_prompts(run.cell());
        table_turn(run, key);
    }
    clear_area(area_title);
    clear_area(area_body);
    clear_area(area_key_labels);
    return key;
}

}  // namespace trvpg
