/*
 * Runs the Print menu and the jobs behind it. A menu key picks a page list, which show_listing
 * pages through on the screen or print_page_list sends to the printer. Both go through list_page,
 * which fills the form from the data and chooses between the form and a substitute text. Either
 * way run_listing_job does the work, taking one function that divides the listing into pages and
 * one that writes a page. The key it returns steers the screen loops, and ok tells the printing
 * loop whether to go on.
 */
#include "print/print_menu.hpp"

#include "forms/form.hpp"
#include "print/listing.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

namespace {

constexpr const char* serial_screen_lines[] = {"Radio Dependant Data ", ""};
constexpr const char* serial_heading_lines[] = {
    "Radio Data ", "----------", " ", "Radio Dependant Data ", " ", " ", ""};
constexpr const char* personality_screen_lines[] = {"Personality Data ", ""};
constexpr const char* personality_heading_lines[] = {
    "Radio Data ", "----------", " ", "Personality Data ", " ", " ", ""};
constexpr const char* network_screen_lines[] = {"Network Data ", ""};
constexpr const char* network_heading_lines[] = {
    "Network Data ", "------------", " ", "Network Data ", " ", " ", ""};
constexpr const char* not_enabled_texts[] = {"Network not enabled", ""};

// Lines of a text page begin this far in.
constexpr int text_page_indent = 2;
constexpr int listing_first_row = 6;

constexpr const char* invalid_key_text = "Invalid key";

// The keys that move between the pages of a list, as opposed to PgUp and PgDn, which turn pages
// within one form.
bool lists_key(key_code key) {
    return key == key_ctrl_page_down || key == key_ctrl_page_up;
}

// A job of one page: the heading and the page on the printer, or the title and the page,
// paged by page_keys, on the screen. write_page writes page p of a listing of pages pages.
template <class Paginate, class Write>
key_code run_listing_job(int mode, text_lines lines, int lists, std::int16_t& ok,
                         Paginate&& paginate, Write&& write_page) {
    // Printing reads no key, so this is the value a print job returns.
    key_code result = key_f10;
    ok = 1;
    if (mode == output_screen) show_key_labels(listing_key_labels);
    // Must come before open_printer, which does nothing while an error from an earlier job is
    // still set. The mode has to be set first as well, since open_printer acts in printer mode
    // only.
    output_error = 0;
    set_output_mode(mode);
    open_printer();
    if (output_error == 0) {
        if (mode == output_printer) {
            out_heading(lines);
            // With a height of 999 lines the listing is meant to fit one page, and only page 1 is
            // written.
            paginate(printer_page_height);
            write_page(1);
            // A form listing puts its line feeds before the lines, so the last line still needs
            // one.
            out_control(0);
            flush_printer();
        } else {
            show_message(lines[0], area_title);
            const int pages = paginate(screen_page_height);
            int page = 1;
            // PgUp and PgDn change page through the reference and come round again to redraw the
            // body; the four keys tested below end the job.
            do {
                clear_area(area_body);
                set_cursor(listing_first_row, 0);
                write_page(page);
                flush_printer();
                result = page_keys(lists, page, pages);
            } while (result != key_ctrl_page_up && result != key_ctrl_page_down &&
                     result != key_f10 && result != key_esc);
        }
    }
    close_printer();
    // The forced key_f10 ends the loop in show_listing, and ok 0 stops print_page_list before its
    // next page.
    if (output_error == 1) {
        show_message("Printer Error", area_form_error);
        result = key_f10;
        ok = 0;
    }
    return result;
}

// Lists a page of a page list: the form when its data is enabled, else not_enabled_lines.
key_code list_page(const listing_page& page, int mode, int lists, std::int16_t& ok) {
    // On the screen only the first of these lines is shown, as the title; on the printer all of
    // them are printed as the heading.
    const text_lines lines = mode == output_screen ? page.screen_lines : page.heading_lines;
    // The form has to be filled before it is listed, because paging and writing both read the
    // form's current contents.
    if (prepare_listing_page(page.form) == 1)
        return list_form_page(page.form, mode, lines, lists, ok);
    return list_text_page(mode, lines, not_enabled_lines, lists, ok);
}

}  // namespace

std::int16_t print_page_list(int pages, const listing_page* list) {
    show_message("Please wait - Printing in progress", area_status);
    // The printer may keep the program waiting.
    show_now();
    std::int16_t ok = 1;
    // Each page is a printer job of its own, opened and closed by run_listing_job. No list keys
    // are offered, hence lists 0.
    for (int i = 0; i < pages && ok == 1; ++i)
        list_page(list[i], output_printer, 0, ok);
    if (ok == 1) show_message("Printing Complete", area_status);
    return ok;
}

const std::array<listing_page, 2> radio_listing{{
    {serial_form_number, serial_screen_lines, serial_heading_lines},
    {personality_form_number, personality_screen_lines, personality_heading_lines},
}};
const std::array<listing_page, 1> network_listing{{
    {network_form_number, network_screen_lines, network_heading_lines},
}};
const text_lines not_enabled_lines = not_enabled_texts;

const menu_def print_menu_def{
    "Print menu",
    {"Additional Information", "List Radio Data to Screen", "List Radio Data to Printer",
     "List Network Data to Screen", "List Network Data to Printer", "Not Used", "Not Used",
     "Not Used", "Not Used", "Return to Main Menu"},
    {{{"HELP", ""},
      {"RADIO", " SCREEN"},
      {"RADIO", "PRINTER"},
      {"NET", " SCREEN"},
      {"NET", "PRINTER"},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""}}},
};

const key_labels listing_key_labels{
    {{"HELP", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}};

key_code print_menu() {
    show_menu(print_menu_def);
    for (;;) {
        // Set again on each round, because a screen listing puts its own help topic here.
        help_topic = print_menu_help_topic;
        clear_area(area_prompt);
        const key_code key = main_menu_key();
        switch (key) {
            case key_f2:
            case key_f4: {
                const bool radio = key == key_f2;
                help_topic = radio ? radio_listing_help_topic : network_listing_help_topic;
                const key_code end = radio ? show_listing(2, radio_listing.data())
                                           : show_listing(1, network_listing.data());
                // Esc in a listing leaves the Print menu too, while F10 only returns to it and the
                // menu is drawn again.
                if (end == key_esc) return end;
                show_menu(print_menu_def);
                break;
            }
            // The result is not needed here: run_listing_job has already shown the message for a
            // printer error.
            case key_f3:
                print_page_list(2, radio_listing.data());
                break;
            case key_f5:
                print_page_list(1, network_listing.data());
                break;
            case key_f10:
            case key_esc:
            case exit_request:
                return key;
            default:
                show_message(invalid_key_text, area_error);
                break;
        }
    }
}

key_code show_listing(int pages, const listing_page* list) {
    // Moving between the pages of the list is offered only when there is more than one.
    const int lists = pages > 1 ? 1 : 0;
    std::int16_t ok = 1;
    int index = 0;
    key_code key = list_page(list[index], output_screen, lists, ok);
    // ok needs no test of its own, since a failed job returns key_f10.
    while (key != key_f10 && key != key_esc) {
        if (key == key_ctrl_page_down) {
            // Wraps round at both ends: in a list of two, going down from index 1 leads to 0 and
            // going up from index 0 leads to 1.
            index = index + 1 < pages ? index + 1 : 0;
            key = list_page(list[index], output_screen, lists, ok);
        } else if (key == key_ctrl_page_up) {
            index = index > 0 ? index - 1 : pages - 1;
            key = list_page(list[index], output_screen, lists, ok);
        } else {
            show_message(invalid_key_text, area_error);
            std::uint8_t ch = 0;
            key = read_command_key(ch);
        }
    }
    return key;
}

// Both functions work on the shared page_table, which each form listed overwrites. run_listing_job
// calls the paging one first, so the page starts belong to this form when a page is written.
key_code list_form_page(int form, int mode, text_lines lines, int lists, std::int16_t& ok) {
    const form_def& def = form_for_number(form);
    return run_listing_job(
        mode, lines, lists, ok,
        [&](int height) {
            paginate_form(height, def, page_table);
            return static_cast<int>(page_table.count);
        },
        [&](int page) { write_form_page(page, page_table, def); });
}

key_code list_text_page(int mode, text_lines title_lines, text_lines lines, int lists,
                        std::int16_t& ok) {
    // A text is one page whatever the height, so both functions ignore their argument.
    return run_listing_job(
        mode, title_lines, lists, ok, [](int) { return 1; },
        [&](int) { out_lines(lines, text_page_indent); });
}

key_code page_keys(int lists, int& page, int pages) {
    // A hint left by an earlier page of the list goes when this one has nothing to turn.
    if (pages > 1) {
        show_message("Use PgUp/PgDn keys to view pages", area_question);
    } else {
        clear_area(area_question);
    }
    if (lists == 1) show_message("Use Ctrl-PgUp/Ctrl-PgDn to view lists", area_question2);
    const key_code key = listing_key(lists);
    if (key == key_page_down) {
        // Turning wraps round: with 3 pages, PgDn on page 3 gives 1 and PgUp on page 1 gives 3.
        // With a single page the number stays 1 and the page is just redrawn.
        page = page + 1 > pages ? 1 : page + 1;
    } else if (key == key_page_up) {
        page = page - 1 < 1 ? pages : page - 1;
    }
    return key;
}

key_code listing_key(int lists) {
    for (;;) {
        std::uint8_t ch = 0;
        const key_code key = read_command_key(ch);
        if (key == key_f10 || key == key_esc || key == key_page_down || key == key_page_up)
            return key;
        // With lists 0 the Ctrl keys fall through to the invalid key message.
        if (lists == 1 && lists_key(key)) return key;
        // key_none is passed over without a message, and the loop reads again.
        if (key != key_none) show_message(invalid_key_text, area_error);
    }
}

}  // namespace trvpg
