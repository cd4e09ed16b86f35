// The fixed text screen: numbered areas, cursor, cells, rectangles, frame lines and the
// selection pointer, over video memory.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video.hpp"

namespace trvpg {

using platform::cell;
using platform::rect;

constexpr int area_count = 19;

// The areas by what they hold; every caller names an area with one of these.
constexpr int area_maker = 1;          // maker line of the header
constexpr int area_program_title = 2;  // program title
constexpr int area_header_left = 3;    // model line and screen title, blanked as a block
constexpr int area_model = 4;          // defined, not used
constexpr int area_title = 5;          // title of the current screen
constexpr int area_header_right = 6;   // right half of the header, blanked as a block
constexpr int area_prompt = 7;         // one- or two-line prompt
constexpr int area_question = 8;       // first line of a question, field prompt
constexpr int area_question2 = 9;      // second line of a question, second field prompt
constexpr int area_form_error = 10;    // errors of forms, files and printing
constexpr int area_error = 11;         // errors
constexpr int area_error_detail = 12;  // second line of a refusal
constexpr int area_status = 13;        // status messages
constexpr int area_status2 = 14;       // second line of a warning
constexpr int area_body = 15;          // body of a screen
constexpr int area_key_labels = 16;    // soft-key labels
constexpr int area_inner_body = 17;    // defined, not used
constexpr int area_form_list = 18;     // scrolling part of a form body
constexpr int area_work_done = 19;     // status after programming and erasing

// Numbered from 1; entry 0 holds nothing.
constexpr std::array<rect, area_count + 1> screen_area{{
    {0, 0, 0, 0},     // no area 0
    {0, 0, 0, 39},    // 1 maker line
    {1, 0, 1, 39},    // 2 program title
    {2, 0, 3, 39},    // 3 model line and screen title
    {2, 0, 2, 39},    // 4
    {3, 0, 3, 39},    // 5 screen title
    {0, 41, 3, 79},   // 6 right half of the header
    {0, 41, 1, 79},   // 7 prompts
    {0, 41, 0, 79},   // 8 question, first line
    {1, 41, 1, 79},   // 9 question, second line
    {2, 41, 3, 79},   // 10 errors of forms, files and printing
    {2, 41, 2, 79},   // 11 errors
    {3, 41, 3, 79},   // 12 second line of a refusal
    {2, 41, 2, 79},   // 13 status
    {3, 41, 3, 79},   // 14 second line of a warning
    {5, 0, 20, 79},   // 15 body
    {23, 0, 24, 74},  // 16 soft-key labels
    {8, 0, 19, 79},   // 17
    {6, 0, 19, 79},   // 18 scrolling part of a form
    {2, 41, 3, 79},   // 19 status after programming and erasing
}};

constexpr std::int16_t text_normal = 1;
constexpr std::int16_t text_highlight = 2;

extern std::int16_t display_is_colour;
extern std::uint8_t attr_normal;
extern std::uint8_t attr_highlight;
extern std::int16_t cursor_wanted;
// 1 while the help viewer is on the screen; it keeps the cursor hidden.
extern std::int16_t help_active;
// The colour attributes, cursor shapes and cursor flags of start-up, before screen_init looks
// at the display.
void reset_areas();

constexpr int area_cells(int area) {
    const rect& r = screen_area[static_cast<std::size_t>(area)];
    return (r.bottom - r.top + 1) * (r.right - r.left + 1);
}

// The areas the help viewer covers: saved, blanked and restored in this order.
constexpr std::array<int, 5> help_areas{area_header_left, area_prompt, area_form_error, area_body,
                                        area_key_labels};

// Cursor position and the 1666 cells of the help areas, attribute byte first.
constexpr int help_save_cells = 80 + 78 + 78 + 1280 + 150;
static_assert(area_cells(help_areas[0]) + area_cells(help_areas[1]) + area_cells(help_areas[2]) +
                  area_cells(help_areas[3]) + area_cells(help_areas[4]) ==
              help_save_cells);
struct help_save_buffer {
    std::int16_t cursor_row;
    std::int16_t cursor_col;
    std::uint8_t cells[help_save_cells * 2];
};
static_assert(sizeof(help_save_buffer) == 3336);

void screen_init();
void screen_restore();

void set_cursor(int row, int col);
void get_cursor(int& row, int& col);
void show_cursor();
void hide_cursor();
// Shows the cursor when the screen in control wants it and help is not on the screen.
void show_cursor_if_wanted();
void put_cell(int count, cell c);
void read_cell(cell& c);
void clear_rect(const rect& r);
void scroll_rect_up(const rect& r, int lines);
void scroll_rect_down(const rect& r, int lines);
void clear_screen();
int screen_columns();
// Paints the terminal with the screen as it stands: before a wait that reads no key (the
// radio), after each step of a long operation, and at the end of the run.
void show_now();

// Puts the cursor on each cell of the rectangle in turn, row by row and left to right, and
// calls visit() there.
template <class F>
void for_each_cell(const rect& r, F&& visit) {
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            set_cursor(y, x);
            visit();
        }
    }
}

void save_help_areas(help_save_buffer& buffer);
void restore_help_areas(const help_save_buffer& buffer);

void draw_vertical_line(int first_row, int last_row, int column);
void draw_horizontal_line(int row);

void draw_pointer(int row, int column);
void erase_pointer(int row, int column);
void move_pointer(int old_row, int old_column, int new_row, int new_column);

}  // namespace trvpg
