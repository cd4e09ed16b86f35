// The form engine: layout, drawing, the main loop, movement and the label search.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/rules.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"
#include "screen/line_editor.hpp"
#include "screen/messages.hpp"

namespace trvpg {

char search_text[search_text_width + 1] = "                                    ";
char last_search_text[search_text_width + 1] = "                                    ";

namespace {

// The list of a form: area_form_list, one item line per row.
constexpr int list_top = screen_area[area_form_list].top;
constexpr int list_bottom = screen_area[area_form_list].bottom;
constexpr int list_rows = list_bottom - list_top + 1;
static_assert(list_top == 6 && list_rows == 14);

constexpr int pointer_column = 1;
constexpr int label_column = 4;
constexpr int value_column = 42;
constexpr int field_gap = 2;  // between the two fields of a line
// What an option switched off shows in its value column.
constexpr char value_blanks[] = "                                       ";

// Where the search text is typed: the second header row on the right.
constexpr int search_row = 1;
constexpr int search_column = 42;

const char* const invalid_key_text = "Invalid key";

bool on_list(int row) {
    return row >= list_top && row <= list_bottom;
}

bool in_form(const form_def& form, int item) {
    return item >= 1 && item <= form.count;
}

bool displayed(const form_def& form, int item) {
    return in_form(form, item) && form.items[item].row != row_hidden;
}

bool valid_field(int field) {
    return field >= 1 && field < field_def_count;
}

int next_displayed(const form_def& form, int item) {
    for (int i = std::max(item + 1, 1); i <= form.count; ++i) {
        if (displayed(form, i)) return i;
    }
    return 0;
}

int previous_displayed(const form_def& form, int item) {
    for (int i = std::min(item - 1, static_cast<int>(form.count)); i >= 1; --i) {
        if (displayed(form, i)) return i;
    }
    return 0;
}

int row_of(const form_def& form, int item) {
    return form.items[item].row;
}

// Screen rows an item takes: its lines and the blank line after a block.
int item_height(const form_def& form, int item) {
    return 1 + extra_lines(form.items[item]) + (ends_block(form, item) ? 1 : 0);
}

// The text of a value buffer, the same width, from text (cut, or padded with spaces).
void put_value(char* value, const char* text) {
    const std::size_t width = std::strlen(value);
    const std::size_t n = std::min(std::strlen(text), width);
    std::memcpy(value, text, n);
    std::memset(value + n, ' ', width - n);
}

void copy_text(char* to, const char* from) {
    const std::size_t n = std::min(std::strlen(from), static_cast<std::size_t>(edit_text_size - 1));
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void set_cursor_item(const form_def& form, form_cursor& cursor, int item) {
    cursor.current = static_cast<std::int16_t>(item);
    cursor.field = form.items[item].first;
}

void set_page(const form_def& form, form_cursor& cursor, int top, int bottom, int current) {
    cursor.top = static_cast<std::int16_t>(top);
    cursor.bottom = static_cast<std::int16_t>(bottom);
    cursor.top_gap = 0;
    set_cursor_item(form, cursor, current);
}

// The top item after the list has scrolled so that item lies on screen row row: the first
// item whose line is still entirely on the list.
void settle_top(const form_def& form, form_cursor& cursor, int item, int row) {
    const int top = page_to_bottom(form, item, row);
    cursor.top = static_cast<std::int16_t>(top);
    cursor.top_gap =
        static_cast<std::int16_t>(row - (row_of(form, item) - row_of(form, top)) - list_top);
}

// Movement. Each returns 1 if the cursor moved, 0 if no move was possible.

int next_page(const form_def& form, form_cursor& cursor) {
    const int top = next_displayed(form, cursor.bottom);
    if (top == 0) return 0;
    set_page(form, cursor, top, page_from_top(form, top), top);
    return 1;
}

int previous_page(const form_def& form, form_cursor& cursor) {
    int bottom = previous_displayed(form, cursor.top);
    if (bottom == 0) return 0;
    const int top = page_to_bottom(form, bottom, list_bottom);
    if (row_of(form, bottom) - row_of(form, top) < list_rows) bottom = page_from_top(form, top);
    set_page(form, cursor, top, bottom, top);
    return 1;
}

int first_item(const form_def& form, form_cursor& cursor) {
    const int first = next_displayed(form, 0);
    if (first == 0 || first >= cursor.current) return 0;
    set_page(form, cursor, first, page_from_top(form, first), first);
    return 1;
}

int last_item(const form_def& form, form_cursor& cursor) {
    const int last = previous_displayed(form, form.count + 1);
    if (last == 0 || last <= cursor.current) return 0;
    set_page(form, cursor, page_to_bottom(form, last, list_bottom), last, last);
    return 1;
}

int top_of_page(const form_def& form, form_cursor& cursor) {
    if (cursor.current == cursor.top) return 0;
    set_cursor_item(form, cursor, cursor.top);
    return 1;
}

int bottom_of_page(const form_def& form, form_cursor& cursor) {
    if (cursor.current == cursor.bottom) return 0;
    set_cursor_item(form, cursor, cursor.bottom);
    return 1;
}

// Down; from the bottom of the page the list scrolls up by the lines that bring the new item's
// last line onto the last list row.
int next_item(const form_def& form, form_cursor& cursor) {
    const int old = cursor.current;
    const int next = next_displayed(form, old);
    if (next == 0) return 0;
    set_cursor_item(form, cursor, next);
    if (old != cursor.bottom) return 1;
    const int old_row = item_screen_row(form, cursor, old);
    const int next_row = item_screen_row(form, cursor, next);
    const int lines = std::max(next_row + extra_lines(form.items[next]) - list_bottom, 0);
    if (on_list(old_row)) erase_pointer(old_row, pointer_column);
    if (lines > 0) scroll_area_up(area_form_list, lines);
    draw_item(form, old, old_row - lines);
    draw_item(form, next, next_row - lines);
    cursor.bottom = static_cast<std::int16_t>(next);
    settle_top(form, cursor, next, next_row - lines);
    return 1;
}

// Up; from the top of the page the list scrolls down until the new item's line is the first.
int previous_item(const form_def& form, form_cursor& cursor) {
    const int old = cursor.current;
    const int previous = previous_displayed(form, old);
    if (previous == 0) return 0;
    set_cursor_item(form, cursor, previous);
    if (old != cursor.top) return 1;
    const int old_row = item_screen_row(form, cursor, old);
    if (on_list(old_row)) erase_pointer(old_row, pointer_column);
    const int lines = item_height(form, previous) - cursor.top_gap;
    if (lines > 0) scroll_area_down(area_form_list, lines);
    draw_item(form, previous, list_top);
    cursor.top = static_cast<std::int16_t>(previous);
    cursor.top_gap = 0;
    cursor.bottom = static_cast<std::int16_t>(page_from_top(form, previous));
    return 1;
}

// After a field change on the bottom item: a field line below the list scrolls it up so that
// the line comes onto the last list row.
void bring_field_line_up(const form_def& form, form_cursor& cursor) {
    const int item = cursor.current;
    const form_item& it = form.items[item];
    if (item != cursor.bottom || it.last - it.first + 1 <= 2) return;
    const int row = item_screen_row(form, cursor, item);
    const int lines = row + (cursor.field - it.first) / 2 - list_bottom;
    if (lines <= 0) return;
    scroll_area_up(area_form_list, lines);
    draw_item(form, item, row - lines);
    settle_top(form, cursor, item, row - lines);
}

// Tab and Shift-Tab: the next or previous field of the item, wrapping round.
int step_field(const form_def& form, form_cursor& cursor, int step) {
    const form_item& it = form.items[cursor.current];
    if (it.first == it.last) return 0;
    int field = cursor.field + step;
    if (field > it.last) field = it.first;
    if (field < it.first) field = it.last;
    cursor.field = static_cast<std::int16_t>(field);
    bring_field_line_up(form, cursor);
    return 1;
}

int next_field(const form_def& form, form_cursor& cursor) {
    return step_field(form, cursor, 1);
}

int previous_field(const form_def& form, form_cursor& cursor) {
    return step_field(form, cursor, -1);
}

bool label_matches(const char* label, const char* pattern, std::size_t length) {
    if (label == nullptr) return false;
    const std::size_t n = std::strlen(label);
    for (std::size_t start = 0; start + length <= n; ++start) {
        std::size_t k = 0;
        while (k < length && std::toupper(static_cast<unsigned char>(label[start + k])) ==
                                 std::toupper(static_cast<unsigned char>(pattern[k]))) {
            ++k;
        }
        if (k == length) return true;
    }
    return false;
}

// The search of search_text among the labels: the same text as last time goes on after the
// current item, a new one starts at item 1. A match becomes the first line of a new page.
void search(const form_def& form, form_cursor& cursor) {
    int start = 1;
    if (std::strcmp(search_text, last_search_text) == 0) {
        start = cursor.current + 1;
    } else {
        std::strcpy(last_search_text, search_text);
    }
    std::size_t length = std::strlen(search_text);
    while (length > 0 && search_text[length - 1] == ' ')
        --length;
    for (int i = std::max(start, 1); i <= form.count; ++i) {
        const form_item& it = form.items[i];
        if (it.row == row_hidden || it.kind == hidden_entry) continue;
        if (!label_matches(it.label, search_text, length)) continue;
        set_page(form, cursor, i, page_from_top(form, i), i);
        clear_area(area_body);
        redraw_list(form, cursor);
        return;
    }
    show_message("Text not found", area_error);
}

// One run of a form: the cursor, the field under it and the texts being edited.
struct form_run {
    const form_def& form;
    form_cursor cursor;
    key_code key = 0;
    bool done = false;
    bool selected = false;  // F2 acted: the field's texts are taken again
    int field = 0;          // the field whose texts are loaded
    int position = 0;
    int row = list_top;  // screen row of the current item
    int field_row = list_top;
    int field_column = 0;
    char edit[edit_text_size] = "";
    char accepted[edit_text_size] = "";
    char_list editor_chars{};
};

const form_item& current_item(const form_run& run) {
    return run.form.items[run.cursor.current];
}

// The loaded field is being edited as text: a field that is not a table button, on an item
// that is not switched off.
bool edits_text(const form_run& run) {
    return valid_field(run.field) && field_defs[run.field].kind != input_table_button &&
           current_item(run).kind != option_off;
}

bool has_field(const form_run& run) {
    return valid_field(run.cursor.field) && current_item(run).kind != option_off;
}

// The keys that need the current field's value checked before they act.
constexpr std::array<key_code, 17> checked_keys = {
    key_enter,    key_up,   key_down, key_page_up, key_page_down, key_tab,
    key_back_tab, key_home, key_end,  key_f7,      key_f2,        key_plus,
    key_minus,    key_f6,   key_none, key_esc,     key_f10,
};

bool checked_key(key_code k) {
    return std::find(checked_keys.begin(), checked_keys.end(), k) != checked_keys.end();
}

// The form's field check; a refusal is shown where it belongs. True when the field passed.
bool check_field(form_run& run, int phase) {
    if (run.form.check_callback == nullptr) return true;
    int redraw = 0;
    const check_result result =
        run.form.check_callback(phase, redraw, run.key, run.field, run.edit);
    show_refusal(result);
    if (redraw != 0) redraw_list(run.form, run.cursor);
    return result.passed();
}

// Redraws the list after a page change.
void redraw_page(form_run& run) {
    clear_area(area_body);
    redraw_list(run.form, run.cursor);
}

// The handlers of the dispatch table.

void page_down_key(form_run& run) {
    if (next_page(run.form, run.cursor)) {
        redraw_page(run);
    } else {
        show_message("End Of List", area_status);
    }
}

void page_up_key(form_run& run) {
    if (previous_page(run.form, run.cursor)) {
        redraw_page(run);
    } else {
        show_message("Beginning Of List", area_status);
    }
}

void up_key(form_run& run) {
    if (!previous_item(run.form, run.cursor)) show_message("Beginning Of List", area_status);
}

void down_key(form_run& run) {
    if (!next_item(run.form, run.cursor)) show_message("End Of List", area_status);
}

void tab_key(form_run& run) {
    if (!next_field(run.form, run.cursor)) show_message(invalid_key_text, area_form_error);
}

void back_tab_key(form_run& run) {
    if (!previous_field(run.form, run.cursor)) show_message(invalid_key_text, area_form_error);
}

void home_key(form_run& run) {
    top_of_page(run.form, run.cursor);
}

void end_key(form_run& run) {
    bottom_of_page(run.form, run.cursor);
}

// Ctrl-Home and Ctrl-End act without a check: the field keeps its last accepted value, also
// when idle turns have stored the typed text meanwhile.
void jump(form_run& run, int (*move)(const form_def&, form_cursor&)) {
    const bool typed = edits_text(run);
    if (!move(run.form, run.cursor)) return;
    if (typed) put_value(field_value(run.field), run.accepted);
    redraw_page(run);
}

void ctrl_home_key(form_run& run) {
    jump(run, first_item);
}

void ctrl_end_key(form_run& run) {
    jump(run, last_item);
}

void select_key(form_run& run) {
    select_option(run.form, run.cursor);
    run.selected = true;
}

void store_key(form_run& run) {
    store_field(run.form, run.cursor, run.edit);
}

void enter_key(form_run& run) {
    const form_def& form = run.form;
    form_cursor& cursor = run.cursor;
    if (!has_field(run)) {
        show_message(invalid_key_text, area_form_error);
        return;
    }
    const field_def& field = field_defs[cursor.field];
    if (field.kind == input_table_button) {
        clear_area(area_body);
        const key_code k = open_table(field.rule);
        clear_area(area_title);
        clear_area(area_body);
        clear_area(area_key_labels);
        if (k == key_esc) {
            run.key = key_esc;
            run.done = true;
            return;
        }
        show_message(form.title, area_title);
        redraw_list(form, cursor);
        if (form.labels != nullptr) show_key_labels(*form.labels);
        show_store_indicator();
        return;
    }
    if (cursor.field != current_item(run).last) next_field(form, cursor);
}

void find_key(form_run& run) {
    run.key = find_text(run.form, run.cursor);
    if (run.key == key_esc) run.done = true;
}

void done_key(form_run& run) {
    run.done = true;
}

void no_action(form_run&) {}

struct key_action {
    key_code key;
    void (*act)(form_run& run);
};

constexpr std::array<key_action, 20> key_actions = {{
    {key_page_down, page_down_key},
    {key_page_up, page_up_key},
    {key_up, up_key},
    {key_down, down_key},
    {key_tab, tab_key},
    {key_back_tab, back_tab_key},
    {key_home, home_key},
    {key_end, end_key},
    {key_ctrl_home, ctrl_home_key},
    {key_ctrl_end, ctrl_end_key},
    {key_f2, select_key},
    {key_f5, store_key},
    {key_enter, enter_key},
    {key_f7, find_key},
    {key_esc, done_key},
    {key_f10, done_key},
    {key_f6, no_action},
    {key_plus, no_action},
    {key_minus, no_action},
    {key_none, no_action},
}};

void dispatch(form_run& run) {
    const auto action = std::find_if(key_actions.begin(), key_actions.end(),
                                     [&](const key_action& a) { return a.key == run.key; });
    if (action == key_actions.end()) {
        show_message(invalid_key_text, area_form_error);
    } else {
        action->act(run);
    }
}

// The loop's steps, in order.

void set_help_topic(const form_run& run) {
    if (run.form.help != 0) help_topic = run.form.help;
    if (current_item(run).help != 0) help_topic = current_item(run).help;
}

void place_pointer(form_run& run) {
    const int old_row = run.row;
    run.row = item_screen_row(run.form, run.cursor, run.cursor.current);
    if (run.key == key_none) return;
    if (on_list(old_row)) erase_pointer(old_row, pointer_column);
    if (on_list(run.row)) draw_pointer(run.row, pointer_column);
}

// A new field under the cursor, or F2 done: its value becomes the edit and accepted texts.
// An F2 that the field's check held back takes nothing: the value buffer may hold what idle
// turns stored unchecked, and the accepted text must stay one the check passed.
void load_field(form_run& run) {
    const bool selected = run.selected;
    run.selected = false;
    if ((run.field == run.cursor.field && !selected) || run.key == key_none) return;
    run.field = run.cursor.field;
    run.position = 0;
    if (!valid_field(run.field)) {
        run.edit[0] = run.accepted[0] = '\0';
        return;
    }
    if (field_defs[run.field].help != 0) help_topic = field_defs[run.field].help;
    copy_text(run.edit, field_value(run.field));
    copy_text(run.accepted, run.edit);
}

// The line editor accepts every character; the field's own list is checked when the key acts.
// Only the underscore display of the field's list is passed on.
void build_editor_chars(form_run& run) {
    chars_any(run.editor_chars);
    if (!edits_text(run) || run.form.char_list_callback == nullptr) return;
    char_list field_chars{};
    run.form.char_list_callback(run.field, field_chars);
    for (std::size_t i = 1; i < field_chars.size() && field_chars[i] != 0; ++i) {
        if (field_chars[i] == char_underscore_mode) chars_any_underscore(run.editor_chars);
    }
}

void show_prompt(const char* text, int area) {
    if (text != nullptr && *text != '\0') {
        show_message(text, area);
    } else {
        clear_area(area);
    }
}

void show_prompts(const form_run& run) {
    if (run.key == key_none) return;
    const form_item& item = current_item(run);
    if (valid_field(run.field) && item.kind != option_off) {
        show_prompt(field_defs[run.field].prompt, area_question);
        show_prompt(field_defs[run.field].prompt2, area_question2);
    } else if (item.kind == option_on || item.kind == option_off) {
        show_message("Press <F2> to Select Option", area_prompt);
    } else {
        clear_area(area_prompt);
    }
}

void place_field(form_run& run) {
    const form_item& item = current_item(run);
    if (item.kind != option_off) {
        run.field_row = run.row;
        if (run.field > item.first) run.field_row += (run.field - item.first) / 2;
    }
    if (valid_field(run.field)) run.field_column = field_defs[run.field].column;
}

key_code read_next_key(form_run& run) {
    const bool field_open = valid_field(run.field) && current_item(run).kind != option_off;
    for (;;) {
        key_code k = key_none;
        if (!field_open) {
            k = list_key();
        } else if (field_defs[run.field].kind == input_table_button) {
            k = select_item_key(run.field_row, run.field_column, field_value(run.field));
        } else {
            k = edit_field_recall(run.field_row, run.field_column, run.position, run.edit,
                                  run.accepted, run.editor_chars);
        }
        if (k != key_f6) return k;
        if (recall_field(run.form, run.cursor, run.edit, run.field_row, run.field_column) == 1) {
            return k;
        }
    }
}

// The checks of the key just read: the characters, then the form's field check. True when
// the key may act.
bool check_key(form_run& run) {
    if (!edits_text(run) || run.form.char_list_callback == nullptr || !checked_key(run.key)) {
        return true;
    }
    if (run.key != key_none) {
        char_list field_chars{};
        run.form.char_list_callback(run.field, field_chars);
        const check_result chars = check_chars(field_chars, run.edit);
        show_refusal(chars);
        if (!chars.passed()) return false;
    }
    const bool ok = check_field(run, run.key == key_none ? check_on_idle : check_on_key);
    if (ok && run.key != key_none) {
        copy_text(run.accepted, run.edit);
        put_value(field_value(run.field), run.edit);
    }
    return ok;
}

void turn(form_run& run) {
    set_help_topic(run);
    place_pointer(run);
    load_field(run);
    build_editor_chars(run);
    show_prompts(run);
    place_field(run);
    if (edits_text(run) && checked_key(run.key)) check_field(run, check_on_entry);

    run.key = read_next_key(run);
    if (run.key != key_none) clear_area(area_form_error);
    char typed[edit_text_size];
    copy_text(typed, run.edit);
    const bool ok = check_key(run);
    if (edits_text(run) && std::strcmp(typed, run.edit) != 0 && on_list(run.field_row)) {
        write_text_attr(run.field_row, run.field_column, run.edit, text_normal);
    }
    if (!ok && run.key == key_esc) {
        clear_area(area_body);
        redraw_form(run.form, run.cursor);
    }
    if (ok || run.key == key_none || run.key == key_plus || run.key == key_minus) {
        dispatch(run);
    }
}

}  // namespace

int item_screen_row(const form_def& form, const form_cursor& cursor, int item) {
    return list_top + row_of(form, item) - row_of(form, cursor.top) + cursor.top_gap;
}

void layout_rows(const form_def& form) {
    int n = 1;
    for (int i = 1; i < form.count; ++i) {
        form_item& item = form.items[i];
        if (item.row == row_hidden) continue;
        item.row = static_cast<std::int16_t>(n);
        if (ends_block(form, i)) ++n;
        n += extra_lines(item) + 1;
    }
    if (form.count >= 1 && form.items[form.count].row != row_hidden) {
        form.items[form.count].row = static_cast<std::int16_t>(n);
    }
}

bool ends_block(const form_def& form, int item) {
    for (const std::int16_t* word = form.items[item].block_list;
         word != nullptr && *word != list_end; ++word) {
        if (*word > item) return false;
    }
    return true;
}

int extra_lines(const form_item& item) {
    const int fields = item.last - item.first + 1;
    return fields <= 2 ? 0 : (fields + 1) / 2 - 1;
}

int page_from_top(const form_def& form, int top) {
    if (!displayed(form, top)) return top;
    int bottom = top;
    for (int i = top + 1; i <= form.count; ++i) {
        if (form.items[i].row == row_hidden) continue;
        if (row_of(form, i) >= row_of(form, top) + list_rows) break;
        bottom = i;
    }
    return bottom;
}

int page_to_bottom(const form_def& form, int bottom, int limit) {
    if (!displayed(form, bottom)) return bottom;
    int top = bottom;
    for (int i = bottom - 1; i >= 1; --i) {
        if (form.items[i].row == row_hidden) continue;
        if (row_of(form, i) < row_of(form, bottom) - (limit - list_top)) break;
        top = i;
    }
    return top;
}

void draw_field(int row, int& column, int field) {
    if (!valid_field(field)) return;
    const field_def& f = field_defs[field];
    if (f.prefix != nullptr && *f.prefix != '\0') {
        write_text_attr(row, column, f.prefix, text_normal);
        column += static_cast<int>(std::strlen(f.prefix)) + 1;
    }
    const char* value = field_value(field);
    write_text_attr(row, column, value, text_normal);
    column += static_cast<int>(std::strlen(value));
    if (f.suffix != nullptr && *f.suffix != '\0') {
        column += 1;
        write_text_attr(row, column, f.suffix, text_normal);
        column += static_cast<int>(std::strlen(f.suffix));
    }
}

// Lines that fall outside the list (an item partly scrolled off it) are left out.
int draw_item(const form_def& form, int item, int row) {
    if (!in_form(form, item)) return row;
    const form_item& it = form.items[item];
    if (it.row == row_hidden) return row;
    const bool bright = it.kind == entry || it.kind == option_on;
    if (on_list(row) && it.label != nullptr) {
        write_text_attr(row, label_column, it.label, bright ? text_highlight : text_normal);
    }
    const int lines = 1 + extra_lines(it);
    if (it.kind == option_off) {
        const int end = std::min(row + lines, list_bottom + 1);
        for (; row < end; ++row) {
            if (on_list(row)) write_text_attr(row, value_column, value_blanks, text_normal);
        }
    } else {
        int field = it.first;
        for (int line = 0; line < lines && row <= list_bottom; ++line, ++row) {
            if (field == 0 || !on_list(row)) {
                field += 2;
                continue;
            }
            int column = value_column;
            draw_field(row, column, field);
            if (field + 1 <= it.last) {
                column += field_gap;
                draw_field(row, column, field + 1);
            }
            field += 2;
        }
    }
    if (ends_block(form, item)) ++row;
    return row;
}

// The item above the top one is drawn too when the top gap leaves part of it on the list.
void redraw_list(const form_def& form, const form_cursor& cursor) {
    int row = list_top + cursor.top_gap;
    if (const int above = previous_displayed(form, cursor.top); above != 0 && cursor.top_gap > 0) {
        draw_item(form, above, row - item_height(form, above));
    }
    for (int item = std::max<int>(cursor.top, 1); row <= list_bottom && item <= form.count;
         ++item) {
        row = draw_item(form, item, row);
    }
}

void redraw_form(const form_def& form, const form_cursor& cursor) {
    show_message(form.title, area_title);
    redraw_list(form, cursor);
    if (form.labels != nullptr) show_key_labels(*form.labels);
    show_store_indicator();
}

key_code run_form(int number) {
    return run_form(form_for_number(number));
}

key_code run_form(const form_def& form) {
    layout_rows(form);
    form_run run{form, {}};
    const int top = next_displayed(form, 0);
    set_page(form, run.cursor, top, page_from_top(form, top), top);
    clear_area(area_header_right);
    forget_warning();
    clear_area(area_title);
    clear_area(area_body);
    clear_area(area_key_labels);
    redraw_form(form, run.cursor);
    key_poll_mode = 1;
    while (!run.done)
        turn(run);
    key_poll_mode = 0;
    clear_area(area_header_right);
    clear_area(area_title);
    return run.key;
}

key_code find_text(const form_def& form, form_cursor& cursor) {
    show_message("       Enter text to be found :", area_question);
    char recall[search_text_width + 1];
    std::strcpy(recall, search_text);
    case_preserve = 1;
    char_list any{};
    chars_any(any);
    int position = 0;
    key_code k = key_none;
    for (;;) {
        k = edit_field_recall(search_row, search_column, position, search_text, recall, any);
        if (k == key_none) continue;
        if (k == key_esc || k == key_f10) break;
        if (k == key_enter) {
            search(form, cursor);
            break;
        }
        show_message(invalid_key_text, area_error);
    }
    case_preserve = 0;
    clear_area(area_prompt);
    return k;
}

}  // namespace trvpg
