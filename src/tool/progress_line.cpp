/*
 * Draws progress as one terminal line, going back to its start with a carriage return for each
 * change. The sink and finish share one state: the last text, which suppresses repeats, and the
 * width, which tells how much to blank. A null stream turns both into no-ops.
 */
#include "tool/progress_line.hpp"

#include <unistd.h>

#include <string>

namespace trvpg {

namespace {

constexpr int line_bar_width = 30;

}  // namespace

progress_sink progress_line::sink() const {
    progress_sink sink;
    sink.step = [line = state_](int done, int total, progress_phase phase) {
        if (!line->out || total <= 0) return;
        // Integer division rounds down: 1 of 4 gives 30 / 4 = 7 marks and 23 dots.
        const int filled = done * line_bar_width / total;
        char text_buffer[80];
        std::snprintf(text_buffer, sizeof text_buffer, "%-10s [%s%s] %3d%%", phase_name(phase),
                      std::string(static_cast<std::size_t>(filled), '#').c_str(),
                      std::string(static_cast<std::size_t>(line_bar_width - filled), '.').c_str(),
                      done * 100 / total);
        std::string text = text_buffer;
        // The same text again (many steps to a percent) is not written again.
        if (text == line->last) return;
        line->last = text;
        // Blanks wipe the end of a longer line before it.
        if (static_cast<int>(text.size()) < line->width)
            text.append(static_cast<std::size_t>(line->width) - text.size(), ' ');
        std::fprintf(line->out, "\r%s", text.c_str());
        std::fflush(line->out);
        // This counts the padding too, so the width never shrinks before finish.
        line->width = static_cast<int>(text.size());
    };
    return sink;
}

void progress_line::finish() const {
    if (!state_->out || state_->width == 0) return;
    std::fprintf(state_->out, "\r%s\r",
                 std::string(static_cast<std::size_t>(state_->width), ' ').c_str());
    std::fflush(state_->out);
    state_->width = 0;
    // Without this, the same text reported after a wipe would be taken as still shown.
    state_->last.clear();
}

progress_line terminal_progress_line(std::FILE* out, bool quiet) {
    if (quiet || !out || !isatty(fileno(out))) return progress_line(nullptr);
    return progress_line(out);
}

}  // namespace trvpg
