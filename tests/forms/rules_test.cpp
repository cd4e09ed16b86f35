// The option rules of F2: exclusion, requirement groups, blocks and the required-by check, with
// their messages, on small forms that show each rule alone.
#include "forms/rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.hpp"
#include "forms/form_defs.hpp"

namespace trvpg {
namespace {

using namespace testing;

class rules_test : public form_test {
  protected:
    // Rebuilt by each select() and kept afterwards, so a test can ask where an item stands on the
    // page last drawn.
    form_cursor cursor{};

    // F2 on the item outside a run: the page from the top item drawn, the cursor on the item.
    void select(const form_def& form, int item, int top = 1) {
        // The layout is redone on every call, so kinds and lists that a test changes between two
        // selects are taken into account before the page is measured and drawn.
        layout_rows(form);
        cursor = {static_cast<std::int16_t>(top),
                  static_cast<std::int16_t>(page_from_top(form, top)),
                  static_cast<std::int16_t>(item), 0, form.items[item].first};
        clear_area(area_body);
        redraw_list(form, cursor);
        // Cleared before select_option() and not after it, so that message() and detail() can
        // still read what this select wrote.
        clear_area(area_form_error);
        select_option(form, cursor);
    }
    void select(test_form& f, int item) { select(f.def, item); }
    static std::string message() { return area_text(area_error); }
    static std::string detail() { return area_text(area_error_detail); }
    static std::vector<std::int16_t> kinds(test_form& f) {
        std::vector<std::int16_t> k;
        // Starts at 1 to skip the placeholder that test_form puts at index 0; the result then
        // lines up with the list of make_item calls.
        for (std::size_t i = 1; i < f.items.size(); ++i)
            k.push_back(f.items[i].kind);
        return k;
    }
};

constexpr std::int16_t on = option_on;
constexpr std::int16_t off = option_off;

TEST_F(rules_test, an_excluding_item_blocks_only_while_it_is_displayed_and_enabled) {
    constexpr std::int16_t excludes_2_3[] = {2, 3, list_end};
    test_form f({make_item(off, "Wanted"), make_item(on, "Hidden One"), make_item(off, "Other")});
    f[1].excludes_list = excludes_2_3;
    f[2].row = row_hidden;  // on, but never displayed: it counts as disabled
    select(f, 1);
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{on, on, off}));
    EXPECT_EQ(message(), "");

    // Item 1 came on above and must be off again, otherwise F2 would switch it off and never reach
    // the exclusion check. Item 2 is still on and hidden, so the refusal has to name item 3
    // although 2 comes first in the list.
    f[1].kind = off;
    f[3].kind = entry_off;  // a displayed entry counts as enabled, whatever it looks like
    select(f, 1);
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{off, on, entry_off}));
    EXPECT_EQ(message(), "Selection incompatible with :-");
    EXPECT_EQ(detail(), "Other");
}

TEST_F(rules_test, a_requirement_group_needs_one_enabled_member_other_than_the_one_switched_off) {
    // Members before a group_end are alternatives, so this is one group that either item 2 or item
    // 3 satisfies; list_end closes the whole list.
    constexpr std::int16_t requires_2_or_3[] = {2, 3, group_end, list_end};
    test_form f(
        {make_item(off, "Needy"), make_item(off, "First Help"), make_item(off, "Second Help")});
    f[1].requires_list = requires_2_or_3;
    struct step {
        int item;  // F2 on this item
        std::vector<std::int16_t> kinds;
        const char* message;
        const char* detail;
    };
    // The steps share one form and depend on their order. Item 1 can come on in the third step
    // only because the second switched item 2 on, and item 2 can go off in the sixth only because
    // item 3 came on in the fifth.
    const step steps[] = {
        {1, {off, off, off}, "Option requirements not met", ""},
        {2, {off, on, off}, "", ""},
        {1, {on, on, off}, "", ""},
        // The group holds item 2 only: switching it off would leave the group empty.
        {2, {on, on, off}, "Current option is required by :-", "Needy"},
        {3, {on, on, on}, "", ""},
        {2, {on, off, on}, "", ""},
        {3, {on, off, on}, "Current option is required by :-", "Needy"},
        {1, {off, off, on}, "", ""},
        {3, {off, off, off}, "", ""},  // a disabled item needs nothing
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.item);
        select(f, s.item);
        EXPECT_EQ(kinds(f), s.kinds);
        EXPECT_EQ(message(), s.message);
        EXPECT_EQ(detail(), s.detail);
    }
}

TEST_F(rules_test, every_group_of_a_requirement_must_hold) {
    // Two groups of one member each, so items 2 and 3 are both needed. With A on and B off the
    // first group holds and the second fails, which is enough to refuse.
    constexpr std::int16_t requires_2_and_3[] = {2, group_end, 3, group_end, list_end};
    test_form f({make_item(off, "Needy"), make_item(on, "A"), make_item(off, "B")});
    f[1].requires_list = requires_2_and_3;
    select(f, 1);
    EXPECT_EQ(message(), "Option requirements not met");
    EXPECT_EQ(f[1].kind, off);
    // Setting the kind directly fills the second group without a select of its own; the same F2 on
    // item 1 then succeeds.
    f[3].kind = on;
    select(f, 1);
    EXPECT_EQ(f[1].kind, on);
}

TEST_F(rules_test, enabling_a_block_member_switches_the_others_off_in_list_order) {
    // Item 3 needs item 2, so item 1 must switch 3 off before 2.
    constexpr std::int16_t dependent_first[] = {block_exclusive, 3, 2, list_end};
    constexpr std::int16_t base_first[] = {block_exclusive, 2, 3, list_end};
    constexpr std::int16_t requires_2[] = {2, group_end, list_end};
    for (const std::int16_t* block : {dependent_first, base_first}) {
        const bool good_order = block == dependent_first;
        SCOPED_TRACE(good_order ? "dependent first" : "dependent last");
        // Built inside the loop, so the second order starts again with Base and Dependent on,
        // whatever the first one switched off. Base carries a field to give its row a value that
        // can be seen to vanish or stay.
        test_form f({make_item(off, "Leader"), make_item(on, "Base", fld_regional_operator),
                     make_item(on, "Dependent")});
        f[1].block_list = block;
        f[3].requires_list = requires_2;
        // Has to come before select(), which draws the value column from the field's text.
        set_value(fld_regional_operator, "123");
        select(f, 1);
        if (good_order) {
            EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{on, off, off}));
            EXPECT_EQ(message(), "");
            EXPECT_EQ(values_at(7), "");  // the base's value column blanked
            EXPECT_EQ(attr_at(7, 4), attr_normal);
            EXPECT_EQ(attr_at(6, 4), attr_highlight);
        } else {
            // Base cannot go while Dependent is on; members already off would stay off.
            EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{off, on, on}));
            // A block that cannot switch a member off names that member here, while F2 directly on
            // a required option names the option that needs it.
            EXPECT_EQ(message(), "Cannot disable :-");
            EXPECT_EQ(detail(), "Base");
            EXPECT_EQ(values_at(7), "123");
        }
    }
}

TEST_F(rules_test, members_switched_off_before_a_refusal_stay_off) {
    constexpr std::int16_t block_2_3[] = {block_exclusive, 2, 3, list_end};
    constexpr std::int16_t requires_3[] = {3, group_end, list_end};
    test_form f({make_item(off, "Leader"), make_item(on, "Loose"), make_item(on, "Held"),
                 make_item(on, "Holder")});
    f[1].block_list = block_2_3;
    f[4].requires_list = requires_3;
    select(f, 1);
    // The block is worked through as 2, then 3. Loose goes off, Held is refused because Holder
    // needs it, and nothing is rolled back: Loose stays off and Leader never comes on.
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{off, off, on, on}));
    EXPECT_EQ(message(), "Cannot disable :-");
    EXPECT_EQ(detail(), "Held");
    EXPECT_EQ(attr_at(7, 4), attr_normal);  // Loose drawn switched off
}

TEST_F(rules_test, an_exactly_one_block_goes_off_only_when_another_member_comes_on) {
    // A block list names the other members and not its owner, so each of the two items needs a
    // list pointing at its partner.
    constexpr std::int16_t one_of_2[] = {block_exactly_one, 2, list_end};
    constexpr std::int16_t one_of_1[] = {block_exactly_one, 1, list_end};
    test_form f({make_item(on, "Left"), make_item(off, "Right")});
    f[1].block_list = one_of_2;
    f[2].block_list = one_of_1;
    select(f, 1);
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{on, off}));
    EXPECT_EQ(message(), "One option in current block");
    EXPECT_EQ(detail(), "must be enabled");
    // Switching Right on is what moves the block along: Left goes off as part of the same select,
    // so one member is on before and after.
    select(f, 2);
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{off, on}));
    EXPECT_EQ(message(), "");
}

TEST_F(rules_test, f2_on_an_entry_is_an_invalid_key_and_on_a_hidden_entry_nothing) {
    test_form f(
        {make_item(entry, "Plain"), make_item(entry_off, "Dim"), make_item(hidden_entry, "Ghost")});
    for (int item : {1, 2}) {
        select(f, item);
        EXPECT_EQ(message(), "Invalid key");
        // The bell count adds up over the loop, so item 1 expects 1 and item 2 expects 2, which
        // means one bell for each refusal.
        EXPECT_EQ(display.bells, item);
    }
    select(f, 3);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(kinds(f), (std::vector<std::int16_t>{entry, entry_off, hidden_entry}));
}

// Indexed by phase, of which 1 is before the switch and 2 after it; slot 0 stays unused. The
// callback is a free function without access to the test object, so its counts and its answer live
// at file scope.
int callback_calls[3];
int callback_answer = 1;
int count_phases(int phase, const form_def&, form_cursor&) {
    ++callback_calls[phase];
    return callback_answer;
}

TEST_F(rules_test, the_select_callback_runs_before_and_after_and_can_cancel) {
    test_form f({make_item(off, "Switch"), make_item(entry, "Entry")});
    f.def.select_callback = count_phases;
    struct step {
        int answer, item;
        // Running totals, not calls per step: the cancelled second step raises before to 2 and
        // leaves after at 1, and the third brings them to 3 and 2.
        int before, after;
        std::int16_t kind;
    };
    const step steps[] = {
        {1, 1, 1, 1, on},
        {0, 1, 2, 1, on},  // cancelled: no switch and no second call
        {1, 2, 3, 2, on},  // called around a refusal too
    };
    // These counters outlive the test object, so a repeated run in the same process would
    // otherwise start from old totals.
    callback_calls[1] = callback_calls[2] = 0;
    for (const step& s : steps) {
        callback_answer = s.answer;
        select(f, s.item);
        EXPECT_EQ(callback_calls[1], s.before);
        EXPECT_EQ(callback_calls[2], s.after);
        EXPECT_EQ(f[1].kind, s.kind);
    }
}

TEST_F(rules_test, an_option_switched_on_makes_its_first_field_current_in_a_run) {
    constexpr std::int16_t block_2[] = {block_exclusive, 2, list_end};
    constexpr std::int16_t block_1[] = {block_exclusive, 1, list_end};
    test_form f({make_item(off, "Address", fld_individual_pfix, fld_individual_ident),
                 make_item(on, "Other", fld_registration_info)});
    f[1].block_list = block_2;
    f[2].block_list = block_1;
    set_value(fld_individual_pfix, "012");
    // Gives the second row something to lose; without a value, the check for an empty row 7 would
    // prove nothing.
    set_value(fld_registration_info, "00042");
    play({
        {[this] { press_f(2); },
         [] {
             EXPECT_EQ(values_at(6), "PFIX : 012  IDENT :");
             EXPECT_EQ(values_at(7), "");  // the other member switched off and blanked
             // The value column starts at 42 and "PFIX : " takes seven characters, so column 49 is
             // the first digit of the prefix.
             EXPECT_EQ(platform::video().cursor_col, 49);
             EXPECT_EQ(area_text(area_question), "Range 0 to 127");
         }},
        {[this] { press_f(2); },  // and off again: its values blanked, F2 asked for
         [] {
             EXPECT_EQ(values_at(6), "");
             EXPECT_EQ(area_text(area_prompt), "Press <F2> to Select Option");
         }},
    });
    // play() has only queued the moves; their keys and checks run in here, each time the form
    // waits for a key, until the closing F10.
    run_form(f.def);
    EXPECT_EQ(f[1].kind, off);
    // Switching Address off does not bring the other member back: an exclusive block may have
    // every member off.
    EXPECT_EQ(f[2].kind, off);
}

// The personality form's own rules.

TEST_F(rules_test, the_two_member_blocks_of_the_personality_form) {
    const int pairs[][2] = {
        {pers_national_network, pers_regional_operator},
        {pers_alert_tone_duration, pers_alert_tone_continuous},
        {pers_on_off_disabled, pers_power_drop_recovery},
        {pers_individual_2_digit, pers_individual_3_digit},
        {pers_group_2_digit, pers_group_3_digit},
    };
    for (const auto& pair : pairs) {
        // Each pair is tried from both sides, since each member has a block list of its own and
        // either one could be wrong.
        for (int side = 0; side < 2; ++side) {
            const int item = pair[side];
            const int other = pair[1 - side];
            SCOPED_TRACE(personality_items[item].label);
            // The personality items are shared by all passes, so both members are put into a known
            // state first.
            personality_items[item].kind = option_off;
            personality_items[other].kind = option_off;
            select(personality_form, item, item);  // item on the first line of the page
            EXPECT_EQ(personality_items[item].kind, option_on);
            EXPECT_EQ(personality_items[other].kind, option_off);
            select(personality_form, item, item);
            EXPECT_EQ(personality_items[item].kind, option_off);
            // Turns the partner on while the page still starts at item, so the next select has
            // something to switch off.
            select(personality_form, other, item);
            select(personality_form, item, item);  // switches the other off
            EXPECT_EQ(personality_items[item].kind, option_on);
            EXPECT_EQ(personality_items[other].kind, option_off);
            EXPECT_EQ(message(), "");
            const int other_row = item_screen_row(personality_form, cursor, other);
            if (other_row >= 6 && other_row <= 19) {
                EXPECT_EQ(attr_at(other_row, 4), attr_normal);
                EXPECT_EQ(values_at(other_row), "");
            }
        }
    }
}

TEST_F(rules_test, the_emergency_options_switch_and_hold_each_other) {
    constexpr int by_999 = pers_emergency_by_999;
    constexpr int button = pers_emergency_by_button;
    constexpr int delay = pers_emergency_key_delay;
    struct step {
        int item;  // F2 on this item
        std::int16_t after_999, after_button, after_delay;
        const char* message;
        const char* detail;
    };
    // State carries over from row to row, and the first row expects all three options off. Key
    // Delay needs Button, while 999 and Button exclude each other, so 999 has to clear both in one
    // select.
    const step steps[] = {
        {delay, off, off, off, "Option requirements not met", ""},
        {button, off, on, off, "", ""},
        {delay, off, on, on, "", ""},
        {button, off, on, on, "Current option is required by :-", "Emergency Key Delay"},
        // Key Delay goes first, so Button is free to follow it; no message.
        {by_999, on, off, off, "", ""},
        {button, off, on, off, "", ""},  // and Button switches 999 off
        {delay, off, on, on, "", ""},
        {delay, off, on, off, "", ""},
        {button, off, off, off, "", ""},  // once Key Delay is off, Button may go
    };
    for (const step& s : steps) {
        SCOPED_TRACE(personality_items[s.item].label);
        // The page starts at the same item for every step, whichever option F2 is pressed on.
        select(personality_form, s.item, pers_emergency_calls);
        // All three kinds are compared after every step, so an option switched by mistake shows up
        // even when the selected one is right.
        EXPECT_EQ(personality_items[by_999].kind, s.after_999);
        EXPECT_EQ(personality_items[button].kind, s.after_button);
        EXPECT_EQ(personality_items[delay].kind, s.after_delay);
        EXPECT_EQ(message(), s.message);
        EXPECT_EQ(detail(), s.detail);
    }
}

}  // namespace
}  // namespace trvpg
