// The function-key frame, the soft-key labels and menus.
#pragma once

#include <array>

namespace trvpg {

struct key_label {
    const char* upper;
    const char* lower;
};

// F1-F9; F10's "EXIT" belongs to the frame.
using key_labels = std::array<key_label, 9>;

struct menu_def {
    const char* title;
    std::array<const char*, 10> entries;  // F1-F10
    key_labels labels;
};

void draw_frame();
void show_key_labels(const key_labels& labels);
void show_menu(const menu_def& menu);

}  // namespace trvpg
