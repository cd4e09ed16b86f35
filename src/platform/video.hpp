// Video memory: the 80x25 text screen of the PC, cell by cell, with the cursor and the
// operations the video BIOS offered. The screen toolkit writes only here; a display backend
// (the terminal presenter, or a memory backend in tests) shows it.
#pragma once

#include <cstdint>

namespace trvpg::platform {

constexpr int video_rows = 25;
constexpr int video_cols = 80;

// Fill attribute of blanking and scrolling, whatever the display.
constexpr std::uint8_t attr_blank = 0x07;
// A cursor start line with this bit set hides the cursor.
constexpr std::uint8_t cursor_hidden_start = 0x20;

struct cell {
    std::uint8_t attr;
    std::uint8_t ch;  // code page 437
    bool operator==(const cell&) const = default;
};

struct rect {
    int top, left, bottom, right;  // inclusive
};

struct video_state {
    cell cells[video_rows][video_cols];
    int cursor_row;
    int cursor_col;
    std::uint8_t cursor_start;
    std::uint8_t cursor_end;
};

// The memory itself, read by the presenter and by tests.
video_state& video();

// Power-on state: blanks in 0x07, cursor at 0,0 with the shape start 6, end 7.
void video_reset();

void video_set_cursor(int row, int col);
void video_get_cursor(int& row, int& col);
void video_set_cursor_shape(std::uint8_t start, std::uint8_t end);
void video_get_cursor_shape(std::uint8_t& start, std::uint8_t& end);

// Writes the cell count times from the cursor on, row by row, without moving the cursor.
void video_write_cell(cell c, int count);
cell video_read_cell();

// Scrolls the rectangle by lines (0 blanks it whole); new lines are blanks in fill.
void video_scroll_up(const rect& r, int lines, std::uint8_t fill);
void video_scroll_down(const rect& r, int lines, std::uint8_t fill);

// What shows video memory: the terminal presenter, or a memory backend in tests.
struct display {
    virtual ~display() = default;
    // Text columns of the screen: the real width below 80, else 80.
    virtual int columns() = 0;
    virtual bool monochrome() = 0;
    // Brings the screen up to date with video memory.
    virtual void present() = 0;
    virtual void bell() = 0;
};

void set_display(display* d);  // nullptr selects the memory backend
display& current_display();

int video_columns();
bool video_monochrome();
// Presents the screen now (before every wait).
void video_present();
// Presents when the last presentation is at least 50 ms old (during long work).
void video_present_if_due();
void video_bell();

// The test backend: nothing leaves the process; bells and presentations are counted.
struct memory_display : display {
    int cols = 80;
    bool mono = false;
    int bells = 0;
    int presents = 0;
    int columns() override { return cols; }
    bool monochrome() override { return mono; }
    void present() override { ++presents; }
    void bell() override { ++bells; }
};

memory_display& default_memory_display();

}  // namespace trvpg::platform
