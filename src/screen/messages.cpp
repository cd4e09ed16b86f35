/*
 * Puts one-line messages into numbered screen areas and keeps one copy of the prompt area for
 * later. The area number decides the indent, the highlight and the bell, so callers pass only text
 * and number. Clearing and showing leave the cursor where it was, and a number outside the table
 * draws nothing.
 */
#include "screen/messages.hpp"

#include "screen/areas.hpp"
#include "screen/text.hpp"

namespace trvpg {

std::int16_t menu_level = 0;

namespace {

bool valid_area(int area) {
    return area >= 1 && area <= area_count;
}

// The right half of the header, whose texts start one column right of its left edge
// (column 42).
bool indented_area(int area) {
    return (area >= area_header_right && area <= area_status2) || area == area_work_done;
}
// Errors and refusals.
bool highlighted_area(int area) {
    return area >= area_form_error && area <= area_error_detail;
}
bool bell_area(int area) {
    return area == area_form_error || area == area_error;
}

constexpr int header_save_cells = area_cells(area_prompt);
static_assert(header_save_cells == 78);

// There is a single store, so a second save replaces the first, and a restore brings back the
// latest one.
struct header_store {
    cell cells[header_save_cells];
    int cursor_row;
    int cursor_col;
};
header_store header;

}  // namespace

void reset_messages() {
    menu_level = 0;
    header = header_store{};
}

void clear_area(int area) {
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    if (valid_area(area)) clear_rect(screen_area[static_cast<std::size_t>(area)]);
    set_cursor(row, col);
}

// The text goes on the area's top row and is cut at the screen's edge, not the area's, so callers
// must keep it short enough. The cursor is hidden during the drawing and returns to its old place
// even for an invalid area.
void show_message(const char* text, int area) {
    hide_cursor();
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    clear_area(area);
    if (valid_area(area)) {
        const rect& r = screen_area[static_cast<std::size_t>(area)];
        const int column = r.left + (indented_area(area) ? 1 : 0);
        write_text_attr(r.top, column, text, highlighted_area(area) ? text_highlight : text_normal);
        if (bell_area(area)) platform::video_bell();
    }
    set_cursor(row, col);
    show_cursor_if_wanted();
}

void scroll_area_up(int area, int lines) {
    if (valid_area(area)) scroll_rect_up(screen_area[static_cast<std::size_t>(area)], lines);
}

void scroll_area_down(int area, int lines) {
    if (valid_area(area)) scroll_rect_down(screen_area[static_cast<std::size_t>(area)], lines);
}

void save_header_lines() {
    get_cursor(header.cursor_row, header.cursor_col);
    int next = 0;
    for_each_cell(screen_area[area_prompt], [&] { read_cell(header.cells[next++]); });
    set_cursor(header.cursor_row, header.cursor_col);
}

// Relies on for_each_cell visiting the area in the same order as during the save, since cells are
// matched by index alone. The cursor returns to where it stood at the save, not at this call.
void restore_header_lines() {
    int next = 0;
    for_each_cell(screen_area[area_prompt], [&] { put_cell(1, header.cells[next++]); });
    set_cursor(header.cursor_row, header.cursor_col);
}

}  // namespace trvpg
