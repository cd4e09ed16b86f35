// The progress bar of a radio operation, row 14 of the screen, shown on the terminal at once.
#pragma once

namespace trvpg {

constexpr int progress_row = 14;
constexpr int progress_bar_width = 40;

// "[######....]  88 of 176"; nothing when total is 0.
void show_progress(int done, int total);

}  // namespace trvpg
