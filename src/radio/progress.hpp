// How radio work reports its progress: to a sink the caller gives. The full-screen program's
// sink draws the progress bar on row 14 of the screen; the command line's writes a line.
#pragma once

#include <functional>

namespace trvpg {

constexpr int progress_row = 14;
constexpr int progress_bar_width = 40;

// What the steps of an operation are doing.
enum class progress_phase {
    checking,    // asking the radio whether it may be worked on
    reading,     // reading the whole EEPROM
    backing_up,  // reading the whole EEPROM to keep what it held
    writing,     // writing the data or the bytes that differ
    verifying,   // reading the whole EEPROM back to compare it
    erasing,     // clearing the radio's items
};
// "checking", "reading", "backing up", "writing", "verifying", "erasing".
const char* phase_name(progress_phase phase);

struct progress_sink {
    // done of total steps of the whole operation; a total of 0 is an operation without a bar.
    std::function<void(int done, int total, progress_phase phase)> step;
    // A phase begins, before its first step touches the line.
    std::function<void(progress_phase phase)> begin;

    void report(int done, int total, progress_phase phase) const {
        if (step) step(done, total, phase);
    }
    void start(progress_phase phase) const {
        if (begin) begin(phase);
    }
};

// A sink that reports nothing.
extern const progress_sink no_progress;

// "[######....]  88 of 176"; nothing when total is 0.
void show_progress(int done, int total);
// The sink that draws show_progress's bar.
progress_sink progress_bar();

}  // namespace trvpg
