/*
 * Gives the form tests small forms, scripted keys and known field values. A test_form ties its
 * items to a form_def whose callbacks are test_chars and test_check. SetUp() hooks the step queue
 * to the key source, so a form that runs out of keys makes the next step run; play() builds its
 * moves on that queue.
 */
#include "form_fixture.hpp"

#include <algorithm>
#include <memory>

#include "forms/checks.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg::testing {

namespace {

const key_labels test_labels{{{"HELP", ""},
                              {"SELECT", ""},
                              {"CANCEL", ""},
                              {"CLEAR", ""},
                              {"STORE", ""},
                              {"RECALL", ""},
                              {"FIND", ""},
                              {"", ""},
                              {"", ""}}};

}  // namespace

void test_chars(int field, char_list& list) {
    if (field_defs[field].kind == input_number) {
        chars_digit_space(list);
    } else {
        chars_any(list);
    }
}

check_result test_check(int phase, int&, key_code&, int field, char* edit_text) {
    if (phase == check_on_key && std::strchr(edit_text, '9') != nullptr)
        return refusal(refused_by_rule, area_error, "Current Field Invalid");
    if (phase != check_on_entry) set_value(field, edit_text);
    return {};
}

test_form::test_form(std::vector<form_item> list) : items(std::move(list)) {
    // Item 0 is a blank placeholder, so three given items make four entries and a count of 3. It
    // goes in before def takes items.data(), because an insert can move the storage; items added
    // later could leave def with a stale pointer.
    items.insert(items.begin(), form_item{});
    def = {items.data(),
           "Test Form",
           static_cast<std::int16_t>(items.size() - 1),
           &test_labels,
           test_chars,
           test_check,
           nullptr,
           0};
}

void form_test::SetUp() {
    screen_test::SetUp();
    screen_init();
    menu_level = 2;
    // No idle turns unless a test asks for them: an empty script runs the next step at once.
    keys.max_empty_polls = 0;
    // A step that queues no key is followed at once by the next one.
    keys.on_exhausted = [this] {
        while (keys.bytes.empty()) {
            if (steps.empty()) throw script_exhausted();
            // Copied and popped before it runs, so a nested wait for keys takes the next step and
            // does not repeat this one.
            const std::function<void()> step = steps.front();
            steps.pop_front();
            step();
        }
    };
}

void form_test::play(std::vector<move> moves) {
    const auto shared = std::make_shared<std::vector<move>>(std::move(moves));
    // One step more than moves: with two moves, step 0 sends the first keys, step 1 checks them
    // and sends the second, step 2 checks those and presses F10.
    for (std::size_t i = 0; i <= shared->size(); ++i) {
        then([this, shared, i] {
            if (i > 0) (*shared)[i - 1].check();
            if (i < shared->size()) {
                (*shared)[i].keys();
            } else {
                press_f(10);
            }
        });
    }
}

void set_value(int field, const char* text) {
    char* value = field_value(field);
    // The width comes from the present text, which must therefore already fill the field; the
    // padding below keeps that true.
    const std::size_t width = std::strlen(value);
    const std::size_t n = std::min(std::strlen(text), width);
    std::memcpy(value, text, n);
    std::memset(value + n, ' ', width - n);
}

void fill_valid_values() {
    for (int field = 1; field < field_def_count; ++field) {
        const field_def& f = field_defs[field];
        const numeric_rule& rule = numeric_rules[static_cast<std::size_t>(f.rule)];
        std::string text(static_cast<std::size_t>(f.width), '0');
        switch (f.kind) {
            case input_table_button:
                continue;
            case input_number:
            case input_offset: {
                const std::string digits = std::to_string(rule.minimum);
                // Right-aligns the minimum over the zeros: 5 in a width of 3 gives "005".
                text.replace(text.size() - digits.size(), digits.size(), digits);
                break;
            }
            case input_decimal:
                text = "01.0";  // the one decimal field, at its minimum of 1.0
                break;
            case input_a_to_d:
                text.assign(1, 'A');
                break;
            case input_language:
                text = " E";
                break;
            case input_one_or_five:
                text.assign(1, '1');
                break;
            default:
                break;
        }
        set_value(field, text.c_str());
    }
}

}  // namespace trvpg::testing
