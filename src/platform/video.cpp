/*
 * Keeps the text screen as one static video_state that the cursor, write and scroll functions
 * change in memory. Nothing reaches a display until video_present or video_present_if_due calls
 * the selected one, or the memory display when none is set. The presentation time is shared by
 * both calls.
 */
#include "platform/video.hpp"

#include <algorithm>
#include <chrono>

namespace trvpg::platform {

namespace {

// Starts as all zero bytes, attribute 0 included; video_reset gives the blanks in 0x07.
video_state memory;
display* active = nullptr;
std::chrono::steady_clock::time_point last_present{};

int clamp_row(int r) {
    return std::clamp(r, 0, video_rows - 1);
}
int clamp_col(int c) {
    return std::clamp(c, 0, video_cols - 1);
}

// Coordinates off the screen move to the nearest edge: a bottom of 99 becomes row 24.
rect clipped(const rect& r) {
    return {clamp_row(r.top), clamp_col(r.left), clamp_row(r.bottom), clamp_col(r.right)};
}

void blank_row(int row, int left, int right, std::uint8_t fill) {
    for (int c = left; c <= right; ++c)
        memory.cells[row][c] = {fill, ' '};
}

}  // namespace

video_state& video() {
    return memory;
}

void video_reset() {
    for (int r = 0; r < video_rows; ++r)
        blank_row(r, 0, video_cols - 1, attr_blank);
    memory.cursor_row = 0;
    memory.cursor_col = 0;
    memory.cursor_start = 6;
    memory.cursor_end = 7;
}

void video_set_cursor(int row, int col) {
    // Clamping here keeps the cursor a valid index for video_write_cell and video_read_cell, which
    // do not check it.
    memory.cursor_row = clamp_row(row);
    memory.cursor_col = clamp_col(col);
}

void video_get_cursor(int& row, int& col) {
    row = memory.cursor_row;
    col = memory.cursor_col;
}

void video_set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    memory.cursor_start = start;
    memory.cursor_end = end;
}

void video_get_cursor_shape(std::uint8_t& start, std::uint8_t& end) {
    start = memory.cursor_start;
    end = memory.cursor_end;
}

void video_write_cell(cell c, int count) {
    int pos = memory.cursor_row * video_cols + memory.cursor_col;
    // Stops at the last cell without scrolling: from row 24, column 78, a count of 5 writes two
    // cells. A negative count writes none.
    const int end = std::min(pos + std::max(count, 0), video_rows * video_cols);
    for (; pos < end; ++pos)
        memory.cells[pos / video_cols][pos % video_cols] = c;
}

cell video_read_cell() {
    return memory.cells[memory.cursor_row][memory.cursor_col];
}

void video_scroll_up(const rect& area, int lines, std::uint8_t fill) {
    const rect r = clipped(area);
    if (r.top > r.bottom || r.left > r.right) return;
    const int height = r.bottom - r.top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int row = r.top; row <= r.bottom; ++row) {
        const int from = row + lines;
        if (from <= r.bottom) {
            std::copy(&memory.cells[from][r.left], &memory.cells[from][r.right + 1],
                      &memory.cells[row][r.left]);
        } else {
            blank_row(row, r.left, r.right, fill);
        }
    }
}

void video_scroll_down(const rect& area, int lines, std::uint8_t fill) {
    const rect r = clipped(area);
    if (r.top > r.bottom || r.left > r.right) return;
    const int height = r.bottom - r.top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    // Runs from the bottom for the same reason, as the sources now lie above.
    for (int row = r.bottom; row >= r.top; --row) {
        const int from = row - lines;
        if (from >= r.top) {
            std::copy(&memory.cells[from][r.left], &memory.cells[from][r.right + 1],
                      &memory.cells[row][r.left]);
        } else {
            blank_row(row, r.left, r.right, fill);
        }
    }
}

memory_display& default_memory_display() {
    static memory_display d;
    return d;
}

void set_display(display* d) {
    // Only the pointer is kept, so the display must outlive its selection.
    active = d;
}

display& current_display() {
    return active ? *active : default_memory_display();
}

int video_columns() {
    return current_display().columns();
}
bool video_monochrome() {
    return current_display().monochrome();
}

void video_present() {
    current_display().present();
    // Taken after presenting, so a slow display does not use up the 50 ms interval.
    last_present = std::chrono::steady_clock::now();
}

void video_present_if_due() {
    if (std::chrono::steady_clock::now() - last_present >= std::chrono::milliseconds(50)) {
        video_present();
    }
}

void video_bell() {
    current_display().bell();
}

}  // namespace trvpg::platform
