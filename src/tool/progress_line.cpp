#include "tool/progress_line.hpp"

#include <unistd.h>

#include <string>

namespace trvpg {

progress_sink progress_line::sink() const {
    progress_sink sink;
    sink.step = [line = state_](int done, int total, progress_phase phase) {
        if (!line->out || total <= 0) return;
        std::string text = std::string(phase_name(phase)) + " " + std::to_string(done) + " of " +
                           std::to_string(total);
        // Blanks wipe the end of a longer line before it.
        if (static_cast<int>(text.size()) < line->width)
            text.append(static_cast<std::size_t>(line->width) - text.size(), ' ');
        std::fprintf(line->out, "\r%s", text.c_str());
        std::fflush(line->out);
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
}

progress_line terminal_progress_line(std::FILE* out, bool quiet) {
    if (quiet || !out || !isatty(fileno(out))) return progress_line(nullptr);
    return progress_line(out);
}

}  // namespace trvpg
