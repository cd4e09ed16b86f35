#include "radio/progress.hpp"

#include <string>

#include "platform/video.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {
constexpr int progress_column = 12;
}

void show_progress(int done, int total) {
    if (total <= 0) return;
    if (done > total) done = total;
    const int filled = done * progress_bar_width / total;
    std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(progress_bar_width - filled), '.') +
                      "]  " + std::to_string(done) + " of " + std::to_string(total);
    // Blanks after the count wipe a longer count of an earlier operation.
    bar += "    ";
    write_text_normal(progress_row, progress_column, bar.c_str());
    platform::video_present();
}

}  // namespace trvpg
