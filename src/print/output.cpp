/*
 * Sends characters to the screen or the printer, depending on output_mode. The text, spacing, rule
 * and heading functions all end in out_char, which makes that choice and records a failed write in
 * output_error; after that they write nothing. A job clears output_error, sets the mode, opens the
 * printer, writes, flushes and closes. The mode must stay the same from open to close, because
 * close_printer does nothing in screen mode.
 */
#include "print/output.hpp"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/dos.hpp"
#include "platform/printer.hpp"
#include "print/settings.hpp"
#include "screen/areas.hpp"
#include "screen/text.hpp"

namespace trvpg {

std::int16_t output_mode = output_screen;
std::int16_t output_error = 0;

namespace {

// True while this job has the printer open.
bool printer_opened = false;

// The empty first entry lets the month number, 1 to 12, serve as the index.
constexpr std::array<const char*, 13> month_names{"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool printing() {
    return output_mode == output_printer;
}

}  // namespace

void set_output_mode(int mode) {
    output_mode = static_cast<std::int16_t>(mode);
}

void open_printer() {
    if (!printing() || output_error != 0) return;
    printer_opened = platform::current_printer().open(printer_device, printer_command);
    if (!printer_opened) output_error = 1;
}

void flush_printer() {
    if (!printing() || output_error != 0 || !printer_opened) return;
    if (!platform::current_printer().flush()) output_error = 1;
}

void close_printer() {
    // output_error is not checked here, so the printer is closed even after a failed write.
    if (!printing() || !printer_opened) return;
    printer_opened = false;
    if (!platform::current_printer().close()) output_error = 1;
}

void out_char(char c) {
    if (output_error != 0) return;
    if (printing()) {
        // Writing while the printer is not open counts as a printer failure too.
        if (!printer_opened || !platform::current_printer().put(c)) output_error = 1;
    } else {
        put_char(static_cast<std::uint8_t>(c), text_normal);
    }
}

void out_text(const char* text) {
    for (; *text && output_error == 0; ++text)
        out_char(*text);
}

void out_spaces(int n) {
    for (int i = 0; i < n && output_error == 0; ++i)
        out_char(' ');
}

void out_control(int k) {
    out_char(k == 0 ? '\n' : k == 1 ? '\f' : '?');
}

void out_text_after(int n, const char* text) {
    out_spaces(n);
    out_text(text);
}

void out_text_if(const char* text, int n) {
    if (*text) out_text_after(n, text);
}

void out_bar_after(int n) {
    out_spaces(n);
    out_char('|');
}

void out_centered(int width, const char* text, int bar) {
    const int length = static_cast<int>(std::strlen(text));
    // Width 21 and a text of 6 give 7 spaces on the left and 8 places on the right, the last of
    // them the bar if there is one. The text must be shorter than width for the bar to stay inside
    // the cell.
    const int left = length < width ? (width - length) / 2 : 0;
    const int right = width - left - length;
    out_text_after(left, text);
    if (bar == 1) {
        out_bar_after(right - 1);
    } else {
        out_spaces(right);
    }
}

void out_rule(int indent, int width) {
    out_spaces(indent);
    for (int i = 0; i < width && output_error == 0; ++i)
        out_char('_');
}

void out_date_time() {
    const platform::dos_time t = platform::dos_get_time();
    const platform::dos_date d = platform::dos_get_date();
    const char* month = d.month >= 1 && d.month <= 12 ? month_names[d.month] : "???";
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d  %02d %s %04d", t.hour, t.minute, t.second,
                  d.day, month, d.year);
    out_text(text);
}

void out_heading(text_lines lines) {
    out_control(1);
    // An empty string ends the list, so a blank line has to be given as " ".
    for (int i = 0; *lines[i]; ++i) {
        out_text(lines[i]);
        if (i == 0) out_date_time();
        out_control(0);
    }
}

void out_lines(text_lines lines, int indent) {
    for (int i = 0; *lines[i]; ++i) {
        out_text_after(indent, lines[i]);
        out_control(0);
    }
}

void reset_output() {
    output_mode = output_screen;
    output_error = 0;
    printer_opened = false;
}

}  // namespace trvpg
