// The form engine on the memory display with scripted keys: layout, drawing, movement with
// the line-wise scrolling of the list, fields, Enter, the label search, hidden items and the
// keys that wait for a valid field.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "form_fixture.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/form_defs.hpp"
#include "forms/tables.hpp"
#include "screen/areas.hpp"

namespace trvpg {
namespace {

using namespace testing;

// Items keep a pointer to these lists, so the lists need static lifetime. The number is an item's
// place in its test form: item 2 with block_of_3 and item 3 with block_of_2 make one block.
constexpr std::int16_t block_of_2[] = {block_exclusive, 2, list_end};
constexpr std::int16_t block_of_3[] = {block_exclusive, 3, list_end};
constexpr std::int16_t block_of_8[] = {block_exclusive, 8, list_end};

// Standalone one-line entries "Item 1" ... on fields 1-4 in turn.
std::vector<form_item> plain_items(int count) {
    // The items hold bare pointers into these strings. A deque does not move its elements when it
    // grows at the end, so labels from earlier calls stay valid; a vector could move them. Being
    // static, the names also outlive the returned items.
    static std::deque<std::string> names;
    while (static_cast<int>(names.size()) < count)
        names.push_back("Item " + std::to_string(names.size() + 1));
    std::vector<form_item> items;
    // Fields repeat after four items: item 4 is on field 4 and item 5 on field 1 again, so a value
    // set for one also shows in the other.
    for (int i = 0; i < count; ++i)
        items.push_back(make_item(entry, names[static_cast<std::size_t>(i)].c_str(), 1 + i % 4));
    return items;
}

// One of each shape: a standalone line, a block of two, two fields on a line, a hidden item,
// an item of four fields (two lines) and one of nine (five lines).
test_form shapes_form() {
    // Items are numbered from 1 in the order given here, so f[2] is "Two". Fields 53 to 61 give
    // item 6 its nine fields.
    test_form f({
        make_item(entry, "One", fld_national_network),
        make_item(option_off, "Two", fld_regional_operator),
        make_item(option_off, "Three"),
        make_item(entry, "Four", fld_minimum_volume, fld_alert_tone_level),
        make_item(hidden_entry, "Five", fld_registration_info),
        make_item(entry, "Six", 53, 61),
        make_item(entry_off, "Seven", fld_individual_pfix, fld_individual_ident),
    });
    // Items 2 and 3 name each other. The naming of a later item by item 2 is what removes the
    // blank line between them.
    f[2].block_list = block_of_3;
    f[3].block_list = block_of_2;
    // The row is set apart from the kind: hidden_entry alone does not state that the layout should
    // skip the item.
    f[5].row = row_hidden;
    return f;
}

// The scripted tests share one pattern. Keys sent directly are taken first; each then() step runs
// inside run_form once the earlier keys are used up, checks the screen and sends more keys. play()
// takes pairs of keys and check and ends the form with F10 itself, so its moves hold no closing
// F10.
class engine_test : public testing::form_test {};

TEST_F(engine_test, layout_gives_blocks_no_blank_line_and_several_fields_their_lines) {
    test_form f = shapes_form();
    layout_rows(f.def);
    // extra is the number of lines beyond the first. With two fields a line, four fields need 2
    // lines and give 1, nine need 5 and give 4.
    struct expected {
        int item, row, extra;
        bool ends;
    };
    // Each row follows from the one before: item 4 on row 6 takes rows 6 and 7, row 8 is blank,
    // item 6 takes rows 9 to 13, row 14 is blank and item 7 gets row 15.
    const expected cases[] = {
        {1, 1, 0, true},           // a line and a blank line
        {2, 3, 0, false},          // names a later member: no blank line
        {3, 4, 0, true},           // names only an earlier one
        {4, 6, 1, true},           // four fields on two lines
        {5, row_hidden, 0, true},  // takes no row
        {6, 9, 4, true},           // nine fields on five lines
        {7, 15, 0, true},          // the last item
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(f[c.item].row, c.row);
        EXPECT_EQ(extra_lines(f[c.item]), c.extra);
        EXPECT_EQ(ends_block(f.def, c.item), c.ends);
    }
    EXPECT_EQ(page_from_top(f.def, 1), 6);  // item 7 on list row 15 is one row too far
    // With item 7 on screen row 19, list row 15 is shifted by 4. Item 2 on list row 3 then stands
    // on screen row 7, while item 1 would need row 5, above the list area, so item 2 is the top.
    EXPECT_EQ(page_to_bottom(f.def, 7, 19), 2);
}

TEST_F(engine_test, first_page_draws_labels_values_and_the_pointer) {
    test_form f = shapes_form();
    // Built as off and switched on here, so that the page shows an option in both states.
    f[2].kind = option_on;
    set_value(fld_national_network, "3");
    set_value(fld_regional_operator, "127");
    // Indexed by the distance from fld_minimum_volume, which relies on the four fields being
    // numbered in a row.
    const char* volumes[] = {"1", "8", "5", "4"};
    for (int field = fld_minimum_volume; field <= fld_alert_tone_level; ++field)
        set_value(field, volumes[field - fld_minimum_volume]);
    // Fields 53 to 61 hold 153 to 161, so a number on the screen tells which field was drawn
    // there.
    for (int field = 53; field <= 61; ++field)
        set_value(field, std::to_string(field + 100).c_str());
    then([&] {
        EXPECT_EQ(row_text(3, 0, 9), "Test Form ");
        // One entry for each of the 14 list rows, 6 to 19. On the first page the screen row is the
        // list row plus 5: item 6 on list row 9 is on screen row 14 and fills it down to 18.
        const char* labels[] = {"One", "",    "Two", "Three", "", "Four", "",
                                "",    "Six", "",    "",      "", "",     ""};
        for (int row = 6; row <= 19; ++row)
            EXPECT_EQ(label_at(row), labels[row - 6]) << "row " << row;
        EXPECT_EQ(values_at(6), "3");
        EXPECT_EQ(values_at(8), "127");
        EXPECT_EQ(values_at(11), "1  8");  // two fields a line, two columns apart
        EXPECT_EQ(values_at(12), "5  4");
        EXPECT_EQ(values_at(14), "153  154");
        // The ninth field stands alone on the fifth line.
        EXPECT_EQ(values_at(18), "161");
        EXPECT_EQ(attr_at(6, 4), attr_highlight);  // entry
        EXPECT_EQ(attr_at(8, 4), attr_highlight);  // option on
        EXPECT_EQ(attr_at(9, 4), attr_normal);     // option off
        // pointer_rows returns the rows that show a pointer, so comparing with a one-element
        // vector also proves that no old pointer was left behind.
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        EXPECT_EQ(row_text(23, 2, 5), "HELP");
        EXPECT_EQ(key_poll_mode, 1);
        press_f(10);
    });
    // run_form returns the key that ended the form. The lines after it check that the form puts
    // the poll mode back to 0 and blanks its title.
    EXPECT_EQ(run_form(f.def), key_f10);
    EXPECT_EQ(key_poll_mode, 0);
    EXPECT_EQ(area_text(area_header_right), "");
    EXPECT_EQ(row_text(3, 0, 39), std::string(40, ' '));
}

TEST_F(engine_test, prefixes_and_suffixes_frame_the_values) {
    test_form f({make_item(entry, "Address", fld_individual_pfix, fld_individual_ident),
                 make_item(entry, "Duration", fld_alert_tone_duration)});
    set_value(fld_individual_pfix, "012");
    set_value(fld_individual_ident, "3456");
    set_value(fld_alert_tone_duration, "01.5");
    then([&] {
        // A prefix stands left of its value with one blank between, and the field's column belongs
        // to the value. The 6 characters of the first prefix start at 42 and its value at 49; the
        // 7 of the second start at 54 and its value at 62.
        EXPECT_EQ(values_at(6), "PFIX : 012  IDENT : 3456");
        EXPECT_EQ(char_at(6, 49), '0');
        EXPECT_EQ(char_at(6, 54), 'I');
        EXPECT_EQ(char_at(6, 62), '3');
        EXPECT_EQ(values_at(8), "01.5 Secs");
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, list_bounds_are_status_messages_without_a_beep) {
    test_form f(plain_items(3));
    // The returned check runs later, inside run_form, when this call's parameters are gone;
    // message and pointer are therefore captured by value.
    auto bound = [this](const char* message, int pointer) {
        return [this, message, pointer] {
            EXPECT_EQ(area_text(area_status), message);
            // An empty message leaves no text whose attribute could be checked.
            if (*message != '\0') {
                EXPECT_EQ(attr_at(2, 42), attr_normal);
            }
            EXPECT_EQ(display.bells, 0);
            EXPECT_EQ(pointer_rows(), std::vector<int>{pointer});
        };
    };
    // Three items stand on rows 6, 8 and 10. A key that meets a bound leaves the pointer where it
    // is: Page Down reports the end with the pointer still on row 6, because the last item is
    // already on the page, whereas Ctrl-End moves to row 10 without a message.
    play({
        {[this] { press(scan_up); }, bound("Beginning Of List", 6)},
        {[this] { press(scan_page_up); }, bound("Beginning Of List", 6)},
        {[this] { press(0x4D); }, bound("", 6)},  // Right, a valid key, blanks the message
        {[this] { press(scan_page_down); }, bound("End Of List", 6)},
        {[this] { press(scan_ctrl_end); }, bound("", 10)},
        {[this] { press(scan_down); }, bound("End Of List", 10)},
    });
    run_form(f.def);
}

TEST_F(engine_test, down_and_up_scroll_by_the_lines_an_item_needs) {
    // Items 1-7 on rows 6-18, then a five-line item that lies wholly below the list.
    std::vector<form_item> items = plain_items(7);
    // Item 7 is on row 18 and row 19 is its blank line, so the long item would take rows 20 to 24.
    // Bringing its end up to row 19 needs a scroll of five lines.
    items.push_back(make_item(entry, "Long", 53, 61));
    test_form f(items);
    for (int field = 53; field <= 61; ++field)
        set_value(field, std::to_string(field + 100).c_str());
    // End goes to the last item on the page, item 7, so that the Down after it has to scroll.
    press(scan_end);
    press(scan_down);
    then([&] {
        // The list moved up five lines: the long item ends on row 19, item 7 is two above it.
        EXPECT_EQ(label_at(15), "Long");
        EXPECT_EQ(label_at(13), "Item 7");
        EXPECT_EQ(label_at(7), "Item 4");
        // Item 3 moved from row 10 to row 5, out of the list, and just its blank line is left on
        // row 6.
        EXPECT_EQ(label_at(6), "");
        EXPECT_EQ(values_at(19), "161");
        EXPECT_EQ(pointer_rows(), std::vector<int>{15});
        press(scan_home);  // the top is item 4, below a blank line
    });
    then([&] {
        EXPECT_EQ(pointer_rows(), std::vector<int>{7});
        // Up from the top item scrolls by as many lines as the previous item needs, here one, and
        // not by a page.
        press(scan_up);
    });
    then([&] {
        // One line down brings item 3 onto row 6 and pushes the long item's end off.
        EXPECT_EQ(label_at(6), "Item 3");
        EXPECT_EQ(label_at(8), "Item 4");
        EXPECT_EQ(label_at(14), "Item 7");
        EXPECT_EQ(label_at(16), "Long");
        // The long item now starts on row 16, so row 19 holds its fourth line with fields 59 and
        // 60; field 61 would be on row 20.
        EXPECT_EQ(values_at(19), "159  160");
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        // End counts an item as on the page even when its last line is cut off.
        press(scan_end);
    });
    then([&] {
        EXPECT_EQ(pointer_rows(), std::vector<int>{16});
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, tab_and_shift_tab_bring_the_field_line_of_a_long_bottom_item_up) {
    // Items 1-6 on rows 6-16, a block of item 7 (row 18) and the long item 8 from row 19.
    std::vector<form_item> items = plain_items(7);
    items.push_back(make_item(entry, "Long", 53, 61));
    test_form f(items);
    // Without this block item 7 would be followed by a blank line on row 19, and the long item
    // would start below the page instead of on its last row.
    f[7].block_list = block_of_8;
    for (int field = 53; field <= 61; ++field)
        set_value(field, std::to_string(field + 100).c_str());
    then([&] {
        EXPECT_EQ(label_at(19), "Long");
        EXPECT_EQ(values_at(19), "153  154");
        press(scan_end);
        // Tab to a field on a visible line must not scroll; the next step proves that the label is
        // still on row 19.
        press_tab();  // field 54, the same line
    });
    then([&] {
        EXPECT_EQ(label_at(19), "Long");
        press_tab();  // field 55 on the next line
    });
    then([&] {
        // Field 55 is on the second line, which would be row 20. One line of scrolling brings it
        // to row 19 and the label to row 18.
        EXPECT_EQ(label_at(18), "Long");
        EXPECT_EQ(values_at(19), "155  156");
        EXPECT_EQ(label_at(6), "");  // item 1 left; item 2 is the top, below its blank line
        EXPECT_EQ(label_at(7), "Item 2");
        EXPECT_EQ(pointer_rows(), std::vector<int>{18});
        // Overwrites the first character of 155, so the screen shows 255 while the stored value
        // stays as it was.
        type("2");  // typed on the second line
    });
    then([&] {
        EXPECT_EQ(row_text(19, 42, 44), "255");
        EXPECT_EQ(value(55), "155");  // stored once a checked key leaves the field
        // Backwards from 55 the fields are 54, 53 and then 61. Field 61 is on the fifth line, row
        // 22 with the label on 18, so the list moves up by three and the label ends on row 15.
        press(scan_back_tab);
        press(scan_back_tab);
        press(scan_back_tab);  // from field 53 round to field 61, three lines further down
    });
    then([&] {
        // Shift-Tab is a checked key: leaving field 55 accepted the typed text and stored it.
        EXPECT_EQ(value(55), "255");
        EXPECT_EQ(values_at(19), "161");
        EXPECT_EQ(label_at(15), "Long");
        EXPECT_EQ(pointer_rows(), std::vector<int>{15});
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, tab_enter_and_shift_tab_on_one_and_two_field_items) {
    test_form f({make_item(entry, "Address", fld_individual_pfix, fld_individual_ident),
                 make_item(entry, "Single", fld_registration_info),
                 make_item(option_off, "Switch")});
    // Where the line editor waits afterwards (row -1: no editor) and the error shown.
    auto at = [](int row, int column, const char* error) {
        return [row, column, error] {
            // An option has no field to edit, so the cursor position says nothing there and is
            // skipped.
            if (row >= 0) {
                EXPECT_EQ(platform::video().cursor_row, row);
                EXPECT_EQ(platform::video().cursor_col, column);
                EXPECT_EQ(attr_at(row, column), attr_highlight);
            }
            EXPECT_EQ(area_text(area_form_error), error);
        };
    };
    // Each lambda sends one key, so the table below reads as a sequence of keys and outcomes.
    auto tab = [this] { press_tab(); };
    auto back_tab = [this] { press(scan_back_tab); };
    auto enter = [this] { press_enter(); };
    auto down = [this] { press(scan_down); };
    // Columns 49 and 62 are the two fields of the address item. Tab and Shift-Tab wrap round
    // between them, Enter just goes forward. With a single field both Tabs are refused while Enter
    // passes silently; on the option without a field Enter is refused as well.
    play({
        {tab, at(6, 62, "")},
        {tab, at(6, 49, "")},  // two fields alternate
        {back_tab, at(6, 62, "")},
        {back_tab, at(6, 49, "")},
        {enter, at(6, 62, "")},
        {enter, at(6, 62, "")},  // Enter on the last field does nothing
        {down, at(8, 42, "")},
        {tab, at(8, 42, "Invalid key")},
        {back_tab, at(8, 42, "Invalid key")},
        {enter, at(8, 42, "")},
        {down, at(-1, -1, "")},
        {tab, at(-1, -1, "Invalid key")},
        {enter, at(-1, -1, "Invalid key")},
    });
    run_form(f.def);
}

TEST_F(engine_test, prompts_follow_the_current_field_and_options_ask_for_f2) {
    // The last item is an option that is on and has a field. The prompt of that field is expected
    // for it, in place of the request for F2 shown for the option that is off.
    test_form f({make_item(entry, "Address", fld_individual_pfix, fld_individual_ident),
                 make_item(option_off, "Switch"),
                 make_item(option_on, "Pfix", fld_national_network)});
    then([&] {
        EXPECT_EQ(area_text(area_question), "Range 0 to 127");
        EXPECT_EQ(area_text(area_question2), "and then press Enter");
        press_tab();
    });
    then([&] {
        EXPECT_EQ(area_text(area_question), "Range 1 to 8100");
        // The second prompt line must be blanked on a field that has none, or the text of the
        // field before would stay.
        EXPECT_EQ(area_text(area_question2), "");
        press(scan_down);
    });
    then([&] {
        // The request for F2 goes to area_prompt, while the prompts of fields go to area_question.
        EXPECT_EQ(area_text(area_prompt), "Press <F2> to Select Option");
        press(scan_down);
    });
    then([&] {
        EXPECT_EQ(area_text(area_question), "Range 0 to 3");
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, hidden_items_are_never_drawn_reached_or_found) {
    // Hidden items stand at the start, in the middle and at the end, so each bound and the step
    // between two visible items has to pass over one.
    test_form f({make_item(hidden_entry, "Secret First", fld_national_network),
                 make_item(entry, "Alpha", fld_regional_operator),
                 make_item(hidden_entry, "Secret Middle", fld_registration_info),
                 make_item(entry, "Gamma", fld_numeric_offset),
                 make_item(hidden_entry, "Secret Last", fld_fallback_channel)});
    for (int item : {1, 3, 5})
        f[item].row = row_hidden;
    // Looks at every row of the display, not just the list, so a hidden label in a message or
    // title area would be noticed too.
    auto no_secret_on_screen = [] {
        for (int row = 0; row < platform::video_rows; ++row)
            EXPECT_EQ(row_text(row).find("Secret"), std::string::npos) << "row " << row;
    };
    then([&] {
        no_secret_on_screen();
        EXPECT_EQ(label_at(6), "Alpha");
        EXPECT_EQ(label_at(8), "Gamma");
        // This is the prompt of fld_regional_operator: the form opens on item 2, the first visible
        // one.
        EXPECT_EQ(area_text(area_question), "Range 0 to 127");
        press(scan_up);
    });
    then([&] {
        EXPECT_EQ(area_text(area_status), "Beginning Of List");
        press(scan_down);
    });
    then([&] {
        // Gamma is on row 8, directly after the blank line of Alpha, so the item hidden between
        // them took no row.
        EXPECT_EQ(pointer_rows(), std::vector<int>{8});
        press(scan_down);
    });
    then([&] {
        EXPECT_EQ(area_text(area_status), "End Of List");
        press(scan_page_down);
    });
    then([&] {
        EXPECT_EQ(area_text(area_status), "End Of List");
        // Ctrl-Home goes to the first visible item and not to item 1.
        press(scan_ctrl_home);
    });
    then([&] {
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        press_f(7);
        // The search ignores case, so this text would match three labels if hidden items were not
        // left out.
        type("SECRET");
        press_enter();
    });
    then([&] {
        EXPECT_EQ(area_text(area_error), "Text not found");
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        no_secret_on_screen();
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, search_finds_labels_in_any_case_and_goes_on_after_the_current_item) {
    std::vector<form_item> items = plain_items(20);
    const char* labels[] = {"Apple Pie", "Banana", "apple juice", "Cherry"};
    // Subscript 10 is item 11. The new labels interrupt the run of "Item" names, which the later
    // search for "Item 2" depends on.
    for (int i = 0; i < 4; ++i)
        items[static_cast<std::size_t>(i + 10)].label = labels[i];  // items 11-14
    test_form f(items);
    // F7, the text typed over a cleared field (nullptr: the text as it stands) and Enter.
    auto search_for = [this](const char* typed) {
        return [this, typed] {
            press_f(7);
            if (typed != nullptr) {
                // The search line opens with the text of the last search. Without F4 a shorter new
                // text would overwrite its start and leave the rest standing.
                press_f(4);
                type(typed);
            }
            press_enter();
        };
    };
    auto found = [&](int top, const char* error) {
        // The check runs after this call has returned: top and error are copied, while f belongs
        // to the test and outlives the script.
        return [&f, top, error] {
            EXPECT_EQ(area_text(area_error), error);
            // A found item becomes the top of the page, even where it was visible before. After a
            // failed search, top is the item found last.
            EXPECT_EQ(label_at(6), f[top].label);
            EXPECT_EQ(pointer_rows(), std::vector<int>{6});
            EXPECT_EQ(case_preserve, 0);
            EXPECT_EQ(row_text(1, 42, 77), std::string(36, ' '));  // the search line is gone
        };
    };
    // A repeated text goes on from the current item and does not wrap: after 11 and 13 the third
    // search fails. "Item 2" is found inside "Item 20" as well, and nothing between the two
    // contains it, so the repeat jumps from item 2 to item 20.
    play({
        {search_for("aPPle"), found(11, "")},  // a new text starts at item 1
        {search_for(nullptr), found(13, "")},  // the same text again: after the current item
        {search_for(nullptr), found(13, "Text not found")},
        {search_for("zzz"), found(13, "Text not found")},
        {search_for(""), found(1, "")},  // the empty pattern matches every label
        {search_for(nullptr), found(2, "")},
        {search_for("Item 2"), found(2, "")},  // a changed text starts again at item 1
        {search_for(nullptr), found(20, "")},
        {[this] { press_f(7); },
         [] {
             EXPECT_EQ(area_text(area_question), "       Enter text to be found :");
             EXPECT_EQ(row_text(1, 42, 47), "Item 2");
             EXPECT_EQ(attr_at(1, 42), attr_highlight);
             // Set while the search line is being edited and back to 0 afterwards; found() checks
             // the second half after each search.
             EXPECT_EQ(case_preserve, 1);
         }},
        {[this] { press_f(10); },  // leaves the search, not the form
         [&f] { EXPECT_EQ(area_text(area_question), field_defs[f[20].first].prompt); }},
    });
    EXPECT_EQ(run_form(f.def), key_f10);
    // The text is kept at its full width of 36: 6 typed characters and 30 blanks.
    EXPECT_EQ(std::string(search_text), "Item 2" + std::string(30, ' '));
}

TEST_F(engine_test, a_confirmed_esc_inside_the_search_ends_the_form) {
    test_form f(plain_items(2));
    press_f(7);
    press_esc();
    type("Y");
    // The Y that confirms Esc ends the form from inside the search, yet case_preserve must still
    // be put back.
    EXPECT_EQ(run_form(f.def), key_esc);
    EXPECT_EQ(case_preserve, 0);
}

TEST_F(engine_test, esc_ends_the_form_only_when_confirmed) {
    test_form f(plain_items(2));
    press_esc();
    type("N");
    then([this] {
        // After N the question about leaving is gone and the prompt of the current field stands in
        // its place, which shows that the form goes on.
        EXPECT_EQ(area_text(area_question), "Range 0 to 3");
        press_esc();
        type("Y");
    });
    EXPECT_EQ(run_form(f.def), key_esc);
}

TEST_F(engine_test, an_invalid_field_holds_down_esc_and_f10_but_not_ctrl_home) {
    test_form f({make_item(entry, "First", fld_regional_operator),
                 make_item(entry, "Second", fld_registration_info)});
    // Typing overwrites from the first column, so "99" turns this into 99123, the text that the
    // check refuses.
    set_value(fld_registration_info, "00123");
    // What a refused key must leave behind: the message, the pointer on the second item, the typed
    // text on the screen and the old stored value.
    auto held = [this] {
        EXPECT_EQ(area_text(area_error), "Current Field Invalid");
        EXPECT_EQ(pointer_rows(), std::vector<int>{8});
        EXPECT_EQ(row_text(8, 42, 46), "99123");
        EXPECT_EQ(value(fld_registration_info), "00123");
    };
    play({
        {[this] {
             press(scan_down);
             type("99");  // refused by the form's check
             press(scan_down);
         },
         held},
        {[this] {
             // The field is still checked after Esc has been confirmed, so Y does not get out of
             // an invalid field.
             press_esc();
             type("Y");
         },
         held},
        {[this] { press_f(10); }, held},
        {[this] { press(scan_ctrl_home); },
         [this] {
             // Ctrl-Home leaves without a check. It has to drop the typed text, or an invalid
             // value would get into the data unnoticed.
             EXPECT_EQ(pointer_rows(), std::vector<int>{6});
             EXPECT_EQ(value(fld_registration_info), "00123");
             EXPECT_EQ(row_text(8, 42, 46), "00123");
         }},
        {[this] { press(scan_down); },
         [] { EXPECT_EQ(row_text(8, 42, 46), "00123"); }},  // the typed text is gone for good
    });
    EXPECT_EQ(run_form(f.def), key_f10);
}

TEST_F(engine_test, cancel_and_ctrl_home_bring_back_the_checked_value_after_idle_turns) {
    // Idle turns store the typed text unchecked, as the forms' checks do; an F2 that the check
    // holds back in between changes nothing of that.
    for (const bool held_f2 : {false, true}) {
        SCOPED_TRACE(held_f2 ? "with F2" : "without F2");
        test_form f({make_item(entry, "First", fld_regional_operator),
                     make_item(entry, "Second", fld_registration_info)});
        set_value(fld_registration_info, "00123");
        // Set anew in each pass. Without idle turns the typed text would stay in the editor, and
        // the stored value checked in the first step would not change.
        keys.max_empty_polls = 3;  // the form goes idle after each step's keys
        press(scan_down);
        type("99");
        then([this, held_f2] {
            // The stored value is already the unchecked 99123, so Cancel cannot take the old text
            // from there; the form has to keep the last checked value separately.
            EXPECT_EQ(value(fld_registration_info), "99123");
            if (held_f2) press_f(2);
        });
        // When no F2 was sent, the step before adds nothing but more idle turns.
        then([this] {
            press_f(3);
            press(scan_down);
        });
        then([this] {
            // The second item is the last one, so a Down that passes the check has nowhere to go
            // and reports the end; a refused one would not get that far.
            EXPECT_EQ(area_text(area_status), "End Of List");  // Down passed the check
            EXPECT_EQ(value(fld_registration_info), "00123");
            type("99");
        });
        then([this] {
            // The cursor stayed behind the two characters typed before, so "99" replaces the third
            // and fourth: 00123 becomes 00993.
            EXPECT_EQ(value(fld_registration_info), "00993");  // typed from where it stood
            press(scan_ctrl_home);
        });
        then([this] {
            EXPECT_EQ(value(fld_registration_info), "00123");
            EXPECT_EQ(row_text(8, 42, 46), "00123");
            press_f(10);
        });
        run_form(f.def);
        // The second pass queues its own script and must start from an empty one.
        steps.clear();
    }
}

TEST_F(engine_test, an_accepted_value_is_stored_and_shown_when_the_field_is_left) {
    test_form f({make_item(entry, "First", fld_registration_info),
                 make_item(entry, "Second", fld_numeric_offset)});
    set_value(fld_registration_info, "00000");
    // Overwrites the first two characters of 00000, which gives 12000.
    type("12");
    press(scan_down);
    then([this] {
        EXPECT_EQ(value(fld_registration_info), "12000");
        EXPECT_EQ(row_text(6, 42, 46), "12000");
        // The highlight belongs to the field being edited and has to go when the field is left.
        EXPECT_EQ(attr_at(6, 42), attr_normal);
        press(scan_up);
        type("3");
        // The typed 3 had made 32000. Since Cancel restores 12000, the Down after it stores the
        // same value again.
        press_f(3);  // CANCEL puts the accepted text back
        press(scan_down);
    });
    then([this] {
        EXPECT_EQ(value(fld_registration_info), "12000");
        press_f(10);
    });
    run_form(f.def);
}

TEST_F(engine_test, a_character_outside_the_fields_list_is_refused_in_area_10) {
    test_form f({make_item(entry, "Number", fld_registration_info),
                 make_item(entry, "Other", fld_numeric_offset)});
    // The field is blank, so the text becomes "1A" and three blanks. The letter is not among the
    // characters a number field accepts, and the field is refused before its value matters.
    type("1A");
    press(scan_down);
    then([this] {
        EXPECT_EQ(area_text(area_form_error), "Invalid character(s) in current field");
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        // Five blanks, the start value: nothing of the refused text was stored.
        EXPECT_EQ(value(fld_registration_info), "     ");
        press_f(10);
    });
    then([this] {
        EXPECT_EQ(area_text(area_form_error), "Invalid character(s) in current field");
        // F10 was held back too. Cancel restores the blank field, which passes the check, and the
        // second F10 ends the form.
        press_f(3);
        press_f(10);
    });
    EXPECT_EQ(run_form(f.def), key_f10);
}

TEST_F(engine_test, f5_stores_the_text_as_typed_without_a_check) {
    test_form f(plain_items(2));
    type("9");
    press_f(5);
    then([this] {
        // The field's range is 0 to 3, so 9 would fail a check. F5 copies it to stored_value all
        // the same and reports no error.
        EXPECT_EQ(std::string(stored_value), "9");
        EXPECT_EQ(area_text(area_error), "");
        // The 9 is still in the field and would hold back F10, so it is cancelled first.
        press_f(3);
        press_f(10);
    });
    run_form(f.def);
}

// The real forms.

std::vector<int> page_starts(const form_def& form) {
    // Needs the rows that layout_rows has set. Gives the item that opens each page, going down
    // from the first visible one.
    std::vector<int> starts;
    for (int item = 1; item <= form.count; ++item) {
        if (form.items[item].row == row_hidden) continue;
        // A page has 14 rows, so an item 14 or more below the page's first item opens the next. In
        // the personality form item 8 is on row 14 and item 9 on row 16; with a page from row 1,
        // item 9 is the first to reach 15.
        if (starts.empty() || form.items[item].row >= form.items[starts.back()].row + 14)
            starts.push_back(item);
    }
    return starts;
}

TEST_F(engine_test, the_real_forms_lay_out_their_rows_and_pages) {
    struct layout {
        const form_def& form;
        int last_row;
        std::vector<int> pages;
    };
    // The serial form starts with item 2 because item 1 is hidden.
    const layout cases[] = {
        {personality_form, 101, {1, 9, 16, 24, 32, 39, 47}},
        {network_form, 88, {1, 9, 16, 23, 30, 37, 44}},
        {serial_form, 1, {2}},
    };
    for (const layout& c : cases) {
        SCOPED_TRACE(c.form.title);
        // Has to come first: page_starts and the checks below read the rows that it writes into
        // the items.
        layout_rows(c.form);
        EXPECT_EQ(c.form.items[c.pages.front()].row, 1);
        int last = c.form.count;
        // Hidden items at the end have no row to compare, so the search goes back to the last
        // visible one.
        while (c.form.items[last].row == row_hidden)
            --last;
        EXPECT_EQ(c.form.items[last].row, c.last_row);
        EXPECT_EQ(page_starts(c.form), c.pages);
    }
    // Activation by 999 names Key Delay in its block: its partner follows at once, then a
    // blank line, then Key Delay.
    EXPECT_EQ(personality_items[pers_emergency_by_999].row + 1,
              personality_items[pers_emergency_by_button].row);
    // Two rows further on, because the partner names just the earlier item and so ends with a
    // blank line.
    EXPECT_EQ(personality_items[pers_emergency_by_button].row + 2,
              personality_items[pers_emergency_key_delay].row);
}

TEST_F(engine_test, page_down_walks_the_pages_of_each_real_form) {
    struct paging {
        int number;
        std::vector<int> pages;
    };
    const paging cases[] = {
        {personality_form_number, {1, 9, 16, 24, 32, 39, 47}},
        {network_form_number, {1, 9, 16, 23, 30, 37, 44}},
        {serial_form_number, {2}},
    };
    for (const paging& c : cases) {
        const form_def& form = form_for_number(c.number);
        SCOPED_TRACE(form.title);
        std::vector<move> moves;
        // Starts at 1 because the first page is on the screen when the form opens.
        for (std::size_t page = 1; page < c.pages.size(); ++page) {
            const int top = c.pages[page];
            moves.push_back({[this] { press(scan_page_down); },
                             [&form, top] {
                                 EXPECT_EQ(label_at(6), form.items[top].label);
                                 EXPECT_EQ(pointer_rows(), std::vector<int>{6});
                             }});
        }
        // One more Page Down on the last page has to report the bound.
        moves.push_back({[this] { press(scan_page_down); },
                         [] { EXPECT_EQ(area_text(area_status), "End Of List"); }});
        // The index is unsigned, so it is tested before it is lowered. With 7 pages the body sees
        // 5 down to 0, the pages above the last one; with a single page it does not run.
        for (std::size_t page = c.pages.size() - 1; page-- > 0;) {
            const int top = c.pages[page];
            moves.push_back({[this] { press(scan_page_up); },
                             [&form, top] { EXPECT_EQ(label_at(6), form.items[top].label); }});
        }
        moves.push_back({[this] { press(scan_page_up); },
                         [] { EXPECT_EQ(area_text(area_status), "Beginning Of List"); }});
        // Page keys leave a field, and a refused value would hold the form on it, so the fields
        // get values that pass first.
        fill_valid_values();
        play(moves);
        EXPECT_EQ(run_form(c.number), key_f10);
    }
}

TEST_F(engine_test, the_personality_forms_first_page_and_its_line_wise_scrolling) {
    const form_def& form = personality_form;
    auto label = [&form](int item) { return std::string(form.items[item].label); };
    fill_valid_values();
    play({
        {[] {},
         [&] {
             EXPECT_EQ(row_text(3, 0, 29), "Entry and Edit of Personality ");
             // Items 1 and 2 form a block and stand on neighbouring rows; from item 3 on there is
             // a blank line between items.
             const int rows[] = {6, 7, 9, 11, 13, 15, 17, 19};
             for (int item = 1; item <= 8; ++item)
                 EXPECT_EQ(label_at(rows[item - 1]), label(item)) << item;
             for (int row : {8, 10, 12, 14, 16, 18})
                 EXPECT_EQ(label_at(row), "");
         }},
        {[this] { press(scan_end); }, [] { EXPECT_EQ(pointer_rows(), std::vector<int>{19}); }},
        {[this] { press(scan_down); },
         [&] {
             // Two lines: the blank after item 8 and item 9 itself.
             EXPECT_EQ(label_at(19), label(9));
             EXPECT_EQ(values_at(19), "PFIX : 000  IDENT : 0001");
             EXPECT_EQ(label_at(17), label(8));
             // Item 2 moved from row 7 to row 5, out of the list; row 6 holds its blank line.
             EXPECT_EQ(label_at(6), "");
             EXPECT_EQ(label_at(7), label(3));
             EXPECT_EQ(pointer_rows(), std::vector<int>{19});
         }},
        {[this] { press(scan_home); }, [] { EXPECT_EQ(pointer_rows(), std::vector<int>{7}); }},
        {[this] { press(scan_up); },
         [&] {
             // One line down: item 2 on row 6 again, with item 1 above it gone.
             EXPECT_EQ(label_at(6), label(2));
             EXPECT_EQ(label_at(8), label(3));
             // Item 9 was pushed off the page, and the blank line after item 8 is now the last
             // row.
             EXPECT_EQ(label_at(19), "");
             EXPECT_EQ(pointer_rows(), std::vector<int>{6});
         }},
        {[this] { press(scan_up); },
         [&] {
             EXPECT_EQ(label_at(6), label(1));
             EXPECT_EQ(label_at(7), label(2));
             // Item 1 needed one more line, which brings back the rows of the first page.
             EXPECT_EQ(label_at(19), label(8));
         }},
        {[this] { press(scan_page_down); }, [&] { EXPECT_EQ(label_at(6), label(9)); }},
        {[this] {
             press(scan_end);
             press(scan_down);
         },
         [&] {
             // Item 15 ended on row 18 with its blank line on row 19: one line is enough.
             EXPECT_EQ(label_at(19), label(16));
             EXPECT_EQ(label_at(17), label(15));
             EXPECT_EQ(label_at(7), label(10));
         }},
        {[this] { press(scan_ctrl_end); },
         [&] {
             // Ctrl-End puts the last item on the bottom row and not at the top of a page.
             EXPECT_EQ(label_at(19), label(54));
             EXPECT_EQ(pointer_rows(), std::vector<int>{19});
         }},
        {[this] { press(scan_ctrl_home); },
         [&] {
             EXPECT_EQ(label_at(6), label(1));
             EXPECT_EQ(pointer_rows(), std::vector<int>{6});
         }},
    });
    EXPECT_EQ(run_form(personality_form_number), key_f10);
}

TEST_F(engine_test, each_run_takes_the_numeric_offset_afresh_when_the_field_is_entered) {
    // The offset's warning is left with Ctrl-Home, which checks nothing, and the form ends;
    // the data then changes as a conversion writes it. The next run must warn again and move
    // the channels only from the offset that run found, not from the earlier run's.
    fill_valid_values();
    // Offset and channels are set to known values so that a shift of the channels would show in
    // the numbers.
    set_value(fld_numeric_offset, "0100");
    set_value(fld_fallback_channel, "0300");
    std::strcpy(table_cell_value(table_channels, 1, 1), "0300");
    // The one row must count as in use; a channel in an unused row staying the same would prove
    // little.
    tables[table_channels].rows_in_use = 1;
    auto warned = [] {
        EXPECT_EQ(label_at(6), "Numeric Offset");
        // Row 6 shows that the item was reached by the search, which puts its find at the top.
        EXPECT_EQ(pointer_rows(), std::vector<int>{6});
        EXPECT_EQ(area_text(area_status), "WARNING: any change to this field will");
    };
    play({
        {[this] {
             press_f(7);
             press_f(4);
             type("Numeric");
             press_enter();
         },
         warned},
        {[this] { press(scan_ctrl_home); }, [] {}},
    });
    EXPECT_EQ(run_form(personality_form_number), key_f10);

    // Stands for a conversion between the runs. If the second run still held 0100 from the first,
    // leaving the field with 0200 would look like a change by 100 and move the channels.
    set_value(fld_numeric_offset, "0200");
    play({
        {[this] {
             press_f(7);
             // The search text outlives the first run, so F7 and Enter are enough here.
             press_enter();  // the same text: the next match after item 1
         },
         warned},
        {[this] { press(scan_down); },
         [] {
             // Down left a field that was not edited in this run, so both channels must still be
             // 0300.
             EXPECT_STREQ(table_cell_value(table_channels, 1, 1), "0300");
             EXPECT_EQ(value(fld_fallback_channel), "0300");
         }},
    });
    EXPECT_EQ(run_form(personality_form_number), key_f10);
}

TEST_F(engine_test, the_serial_number_form_has_one_line_and_every_bound_shows) {
    set_value(fld_serial_number, "AB12CD34EF56");
    auto bound = [](const char* message) {
        return [message] { EXPECT_EQ(area_text(area_status), message); };
    };
    play({
        {[] {},
         [] {
             EXPECT_EQ(label_at(6), "Radio Serial Number");
             EXPECT_EQ(values_at(6), "AB12CD34EF56");
             // Whole rows of 80 columns are compared, so neither a label nor a value of the hidden
             // items may show anywhere below the first line.
             for (int row = 7; row <= 19; ++row)
                 EXPECT_EQ(row_text(row), std::string(80, ' '));
         }},
        {[this] { press(scan_up); }, bound("Beginning Of List")},
        {[this] { press(scan_down); }, bound("End Of List")},
        {[this] { press(scan_page_up); }, bound("Beginning Of List")},
        {[this] { press(scan_page_down); }, bound("End Of List")},
        {[this] { press_tab(); }, [] { EXPECT_EQ(area_text(area_form_error), "Invalid key"); }},
        {[this] {
             // Down runs the check on the changed field. The end message shows that it passed, and
             // the stored value is checked after the run.
             type("x");
             press(scan_down);
         },  // typed in lower case, refused at once
         [] { EXPECT_EQ(area_text(area_status), "End Of List"); }},
    });
    EXPECT_EQ(run_form(serial_form_number), key_f10);
    // The typed x was turned into a capital and replaced just the first character.
    EXPECT_EQ(value(fld_serial_number), "XB12CD34EF56");
}

TEST_F(engine_test, enter_on_a_table_button_opens_the_table_and_comes_back) {
    fill_valid_values();
    // Copies four digits without a terminator, so the rest of the cell stays as it was.
    std::memcpy(table_cell_value(table_channels, 1, 1), "0101", 4);
    play({
        {[this] {
             // The form opens on item 1, so one Down fewer than the item's number reaches it: four
             // for item 5, on row 13.
             for (int i = 1; i < pers_channel_table; ++i)
                 press(scan_down);
         },
         [] {
             EXPECT_EQ(area_text(area_question), "Press Enter to Select Table");
             EXPECT_EQ(row_text(13, 42, 46), "Table");
             EXPECT_EQ(attr_at(13, 42), attr_highlight);
         }},
        {[this] { press_enter(); },
         [] {
             EXPECT_EQ(row_text(3, 0, 13), "Channel Table ");
             // Row 13 held the label of the button, so an empty label there proves that the list
             // was cleared and not drawn over.
             EXPECT_EQ(label_at(13), "");  // the form's list gave way to the table
         }},
        {[this] { press_f(10); },  // leaves the table, not the form
         [] {
             EXPECT_EQ(row_text(3, 0, 29), "Entry and Edit of Personality ");
             EXPECT_EQ(label_at(13), "Channel Table");
             EXPECT_EQ(label_at(6), "National Network Number");
             EXPECT_EQ(pointer_rows(), std::vector<int>{13});
             EXPECT_EQ(row_text(23, 2, 5), "HELP");
         }},
    });
    EXPECT_EQ(run_form(personality_form_number), key_f10);
}

TEST_F(engine_test, a_confirmed_esc_inside_a_table_ends_the_form) {
    fill_valid_values();
    std::memcpy(table_cell_value(table_channels, 1, 1), "0101", 4);
    // These keys are queued before the form starts and are taken as soon as it runs.
    for (int i = 1; i < pers_channel_table; ++i)
        press(scan_down);
    press_enter();
    then([this] {
        EXPECT_EQ(row_text(3, 0, 13), "Channel Table ");
        press_esc();
        type("Y");
    });
    EXPECT_EQ(run_form(personality_form_number), key_esc);
    // Leaving from inside the table must tidy up as an ordinary end does: the poll mode goes back
    // to 0 and the title row is blank.
    EXPECT_EQ(key_poll_mode, 0);
    EXPECT_EQ(row_text(3, 0, 39), std::string(40, ' '));
}

}  // namespace
}  // namespace trvpg
