/*
 * Draws the fixed frame around the screen and, inside it, a menu with its title, ten entries and
 * key labels. show_menu fills the body and ends with show_key_labels, which can also be called
 * alone to change just the labels. Neither draws the lines, the key numbers or "EXIT", so these
 * have to come from draw_frame.
 */
#include "screen/menus.hpp"

#include <cstring>

#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

namespace {

constexpr std::uint8_t line_join = 0xC1;
constexpr int header_line_row = 4;
constexpr int footer_line_row = 21;
constexpr int key_number_row = 22;
constexpr int label_row = 23;
constexpr int menu_first_row = 8;
constexpr int key_name_column = 6;
constexpr int entry_column = 14;

// The numbers stand 8 columns apart, in step with the labels below; F10 starts at column 75, where
// draw_frame puts "EXIT".
constexpr const char* key_number_line =
    "   F1      F2      F3      F4      F5      F6      F7      F8      F9      F10";

constexpr std::array<const char*, 10> key_names = {
    "F1   -", "F2   -", "F3   -", "F4   -", "F5   -",
    "F6   -", "F7   -", "F8   -", "F9   -", "F10  -",
};

}  // namespace

void draw_frame() {
    draw_horizontal_line(header_line_row);
    draw_horizontal_line(footer_line_row);
    draw_vertical_line(0, 3, 40);
    // The joint replaces one cell of the header line, so it has to follow the line drawing.
    set_cursor(header_line_row, 40);
    put_cell(1, {attr_normal, line_join});
    write_text_normal(key_number_row, 0, key_number_line);
    write_text_normal(label_row, 75, "EXIT");
}

void show_key_labels(const key_labels& labels) {
    clear_area(area_key_labels);
    for (int k = 0; k < 9; ++k) {
        const key_label& label = labels[static_cast<std::size_t>(k)];
        const char* lines[2] = {label.upper, label.lower};
        for (int j = 0; j < 2; ++j) {
            if (!lines[j] || !*lines[j]) continue;
            const int n = static_cast<int>(std::strlen(lines[j]));
            // Centres the text in the key's 8 columns: for k = 2 and 5 characters, 16 + 4 - 3 =
            // 17. Eight characters fill the slot exactly; longer ones run into the neighbouring
            // slots.
            write_text_normal(label_row + j, 8 * k + 4 - (n + 1) / 2, lines[j]);
        }
    }
}

void show_menu(const menu_def& menu) {
    clear_area(area_body);
    show_message(menu.title, area_title);
    for (int i = 0; i < 10; ++i) {
        write_text_normal(menu_first_row + i, key_name_column,
                          key_names[static_cast<std::size_t>(i)]);
        const char* entry = menu.entries[static_cast<std::size_t>(i)];
        // A null entry leaves its key name standing with no text beside it.
        write_text_normal(menu_first_row + i, entry_column, entry ? entry : "");
    }
    show_key_labels(menu.labels);
}

}  // namespace trvpg
