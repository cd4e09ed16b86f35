/*
 * Draws a text progress bar on a fixed screen row and names the phases of radio work. progress_bar
 * wraps show_progress in a sink, so code that only knows a sink can move the bar.
 */
#include "radio/progress.hpp"

#include <string>

#include "screen/areas.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {
constexpr int progress_column = 12;
}

const progress_sink no_progress{};

const char* phase_name(progress_phase phase) {
    switch (phase) {
        case progress_phase::checking:
            return "checking";
        case progress_phase::reading:
            return "reading";
        case progress_phase::backing_up:
            return "backing up";
        case progress_phase::writing:
            return "writing";
        case progress_phase::verifying:
            return "verifying";
        case progress_phase::erasing:
            return "erasing";
    }
    return "";
}

progress_sink progress_bar() {
    progress_sink sink;
    // The phase is ignored and begin stays unset, so start does nothing for this sink.
    sink.step = [](int done, int total, progress_phase) { show_progress(done, total); };
    return sink;
}

void show_progress(int done, int total) {
    if (total <= 0) return;
    // Without this limit the count of dots would go negative and become a huge size.
    if (done > total) done = total;
    // Rounds down: 88 of 176 fills 20 of 40 places.
    const int filled = done * progress_bar_width / total;
    std::string bar(1, '[');
    bar.append(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(progress_bar_width - filled), '.');
    bar += "]  ";
    bar += std::to_string(done);
    bar += " of ";
    bar += std::to_string(total);
    // Blanks after the count wipe a longer count of an earlier operation.
    bar += "    ";
    write_text_normal(progress_row, progress_column, bar.c_str());
    show_now();
}

}  // namespace trvpg
