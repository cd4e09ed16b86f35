/*
 * Draws on the text screen through the platform video layer, and keeps the attributes and cursor
 * shapes that depend on the kind of display. screen_init saves the card's cursor shape and picks
 * these values, so it comes before any drawing that relies on them and before screen_restore.
 * Single cells are read and written at the video cursor, so the drawing helpers move the cursor
 * and do not put it back. The areas under the help viewer are the exception: saving and restoring
 * them also keeps the cursor position.
 */
#include "screen/areas.hpp"

namespace trvpg {

namespace {

constexpr std::uint8_t mono_normal = 0x07;
constexpr std::uint8_t mono_highlight = 0x70;
constexpr std::uint8_t colour_normal = 0x02;
constexpr std::uint8_t colour_highlight = 0x20;

struct cursor_shape {
    std::uint8_t start;
    std::uint8_t end;
};

constexpr cursor_shape colour_cursor{5, 7};
constexpr cursor_shape mono_cursor{10, 12};
// The shape the video card has at power-on, until screen_init reads the real one.
constexpr cursor_shape power_on_cursor{6, 7};

}  // namespace

std::int16_t display_is_colour = 1;
std::uint8_t attr_normal = colour_normal;
std::uint8_t attr_highlight = colour_highlight;
std::int16_t cursor_wanted = 0;
std::int16_t help_active = 0;

namespace {

// Read from the card by screen_init and given back by screen_restore; until then the power-on
// shape is assumed.
cursor_shape saved_shape = power_on_cursor;
cursor_shape program_shape = colour_cursor;

constexpr std::uint8_t vertical_line = 0xB3;
constexpr std::uint8_t horizontal_line = 0xC4;

void write_at(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    set_cursor(row, column);
    put_cell(1, {attr, ch});
}

}  // namespace

void screen_init() {
    // Read before hide_cursor below changes the shape on the card; afterwards the original would
    // be lost.
    platform::video_get_cursor_shape(saved_shape.start, saved_shape.end);
    display_is_colour = platform::video_monochrome() ? 0 : 1;
    attr_normal = display_is_colour ? colour_normal : mono_normal;
    attr_highlight = display_is_colour ? colour_highlight : mono_highlight;
    program_shape = display_is_colour ? colour_cursor : mono_cursor;
    cursor_wanted = 0;
    hide_cursor();
}

void reset_areas() {
    display_is_colour = 1;
    attr_normal = colour_normal;
    attr_highlight = colour_highlight;
    cursor_wanted = 0;
    help_active = 0;
    saved_shape = power_on_cursor;
    program_shape = colour_cursor;
}

void screen_restore() {
    platform::video_set_cursor_shape(saved_shape.start, saved_shape.end);
    clear_rect({0, 0, platform::video_rows - 1, platform::video_cols - 1});
}

void set_cursor(int row, int col) {
    platform::video_set_cursor(row, col);
}
void get_cursor(int& row, int& col) {
    platform::video_get_cursor(row, col);
}

void show_cursor() {
    platform::video_set_cursor_shape(program_shape.start, program_shape.end);
}

void hide_cursor() {
    // Hiding changes the shape, not the position, so show_cursor brings the cursor back where it
    // was.
    platform::video_set_cursor_shape(platform::cursor_hidden_start, program_shape.end);
}

void show_cursor_if_wanted() {
    if (cursor_wanted == 1 && help_active == 0) show_cursor();
}

void put_cell(int count, cell c) {
    platform::video_write_cell(c, count);
}

void read_cell(cell& c) {
    c = platform::video_read_cell();
}

void clear_rect(const rect& r) {
    // A scroll by 0 lines stands for blanking the whole rectangle, the PC BIOS convention.
    platform::video_scroll_up(r, 0, platform::attr_blank);
}

void scroll_rect_up(const rect& r, int lines) {
    platform::video_scroll_up(r, lines, platform::attr_blank);
}

void scroll_rect_down(const rect& r, int lines) {
    platform::video_scroll_down(r, lines, platform::attr_blank);
}

void clear_screen() {
    clear_rect({0, 0, platform::video_rows - 1, platform::video_cols - 1});
    set_cursor(0, 0);
}

int screen_columns() {
    return platform::video_columns();
}

void show_now() {
    platform::video_present();
}

// The cursor position is taken first, because reading the corner and walking the cells both move
// the cursor. Each cell is stored before it is overwritten with a blank, in one pass.
void save_help_areas(help_save_buffer& buffer) {
    int row = 0;
    int col = 0;
    get_cursor(row, col);
    buffer.cursor_row = static_cast<std::int16_t>(row);
    buffer.cursor_col = static_cast<std::int16_t>(col);
    set_cursor(0, 0);
    cell corner{};
    read_cell(corner);
    // The blanks take over the attribute found at the top left of the screen.
    const cell blank{corner.attr, ' '};
    // Runs on through all five areas, two bytes a cell: 1666 cells take 3332 bytes, which fills
    // cells exactly.
    int next = 0;
    for (int area : help_areas) {
        for_each_cell(screen_area[static_cast<std::size_t>(area)], [&] {
            cell c{};
            read_cell(c);
            buffer.cells[next++] = c.attr;
            buffer.cells[next++] = c.ch;
            put_cell(1, blank);
        });
    }
    set_cursor(row, col);
}

// The buffer holds no positions, so the areas and their cells must be walked in the same order as
// in save_help_areas, attribute before character.
void restore_help_areas(const help_save_buffer& buffer) {
    int next = 0;
    for (int area : help_areas) {
        for_each_cell(screen_area[static_cast<std::size_t>(area)], [&] {
            const std::uint8_t attr = buffer.cells[next++];
            const std::uint8_t ch = buffer.cells[next++];
            put_cell(1, {attr, ch});
        });
    }
    set_cursor(buffer.cursor_row, buffer.cursor_col);
}

// Both end rows are drawn: 5 to 7 gives three cells. Nothing is drawn when first_row is greater
// than last_row.
void draw_vertical_line(int first_row, int last_row, int column) {
    for (int row = first_row; row <= last_row; ++row)
        write_at(row, column, vertical_line, attr_normal);
}

void draw_horizontal_line(int row) {
    set_cursor(row, 0);
    // One write with a repeat count covers the full width from column 0.
    put_cell(platform::video_cols, {attr_normal, horizontal_line});
}

void draw_pointer(int row, int column) {
    write_at(row, column, '-', attr_normal);
    write_at(row, column + 1, '>', attr_normal);
}

void erase_pointer(int row, int column) {
    write_at(row, column, ' ', attr_normal);
    write_at(row, column + 1, ' ', attr_normal);
}

// Erasing comes first so that overlapping positions work: from column 4 to 5, the erase blanks 4
// and 5, then the draw fills 5 and 6. The other order would wipe half of the new pointer.
void move_pointer(int old_row, int old_column, int new_row, int new_column) {
    erase_pointer(old_row, old_column);
    draw_pointer(new_row, new_column);
}

}  // namespace trvpg
