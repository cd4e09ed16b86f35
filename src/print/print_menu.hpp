// The Print menu and the runners that show a listing page by page on the screen or send it
// to the printer as one job per page.
#pragma once

#include <array>
#include <cstdint>

#include "print/output.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"

namespace trvpg {

// One listable unit: a form with its screen title and its printer heading.
struct listing_page {
    std::int16_t form;
    text_lines screen_lines;   // the first is the title in area_title
    text_lines heading_lines;  // the printed heading
};

extern const std::array<listing_page, 2> radio_listing;
extern const std::array<listing_page, 1> network_listing;
// Listed in place of a form whose data is not enabled.
extern const text_lines not_enabled_lines;

extern const menu_def print_menu_def;
extern const key_labels listing_key_labels;

constexpr std::int16_t print_menu_help_topic = 4;
constexpr std::int16_t radio_listing_help_topic = 87;
constexpr std::int16_t network_listing_help_topic = 88;

// Runs the Print menu; returns the key that left it (key_f10 or key_esc).
key_code print_menu();

// The page list on the screen, Ctrl-PgDn and Ctrl-PgUp moving between its pages when it has
// more than one; returns key_f10 or key_esc.
key_code show_listing(int pages, const listing_page* list);

// Prints the page list as F3 and F5 of the menu do, one job per page; 1, or 0 after a
// printer error (no further page is then printed).
std::int16_t print_page_list(int pages, const listing_page* list);

// The runners: one form page or one page of text lines, in mode output_screen or
// output_printer. ok is 1 after the job, 0 after a printer error. Return the key that ended
// the screen listing, key_f10 after printing.
key_code list_form_page(int form, int mode, text_lines lines, int lists, std::int16_t& ok);
key_code list_text_page(int mode, text_lines title_lines, text_lines lines, int lists,
                        std::int16_t& ok);

// Shows the hints, reads a key of a screen listing and turns the page with PgDn and PgUp.
key_code page_keys(int lists, int& page, int pages);
// Reads keys until F10, Esc, PgDn, PgUp or, with lists 1, Ctrl-PgDn or Ctrl-PgUp comes.
key_code listing_key(int lists);

}  // namespace trvpg
