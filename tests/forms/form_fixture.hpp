// Helpers of the engine and rule tests: small forms of their own built from field_defs
// records, keys by name, and a key script that runs steps whenever the form waits for more.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/field_text.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/fixture.hpp"

namespace trvpg::testing {

constexpr std::uint8_t scan_back_tab = 0x0F;
constexpr std::uint8_t scan_up = 0x48;
constexpr std::uint8_t scan_down = 0x50;
constexpr std::uint8_t scan_home = 0x47;
constexpr std::uint8_t scan_end = 0x4F;
constexpr std::uint8_t scan_page_up = 0x49;
constexpr std::uint8_t scan_page_down = 0x51;
constexpr std::uint8_t scan_ctrl_end = 0x75;
constexpr std::uint8_t scan_ctrl_home = 0x77;

inline constexpr std::int16_t no_rules[] = {list_end};

// The label on a screen row of the list, and the value column of the row.
inline std::string label_at(int row) {
    return trimmed(row_text(row, 4, 40));
}
inline std::string values_at(int row) {
    return trimmed(row_text(row, 42, 79));
}
inline std::string area_text(int area) {
    const rect& r = screen_area[static_cast<std::size_t>(area)];
    return trimmed(row_text(r.top, r.left + 1, r.right));
}

// The list rows that show the selection pointer.
inline std::vector<int> pointer_rows() {
    std::vector<int> rows;
    for (int row = 0; row < platform::video_rows; ++row) {
        if (char_at(row, 1) == '-' && char_at(row, 2) == '>') rows.push_back(row);
    }
    return rows;
}

// An item of a test form; options start switched off.
inline form_item make_item(std::int16_t kind, const char* label, int first = 0, int last = 0) {
    return {0,
            kind,
            static_cast<std::int16_t>(first),
            static_cast<std::int16_t>(last != 0 ? last : first),
            0,
            no_rules,
            no_rules,
            no_rules,
            label};
}

// Digits and spaces in number fields, anything elsewhere.
void test_chars(int field, char_list& list);
// A key refuses a value holding a '9' with "Current Field Invalid" and stores the others; an
// idle turn stores what has been typed, as the real forms do; entering a field passes.
check_result test_check(int phase, int& redraw, key_code& key, int field, char* edit_text);

// A form of the given items (numbered from 1) with the test callbacks.
struct test_form {
    std::vector<form_item> items;
    form_def def{};

    explicit test_form(std::vector<form_item> list);
    form_item& operator[](int item) { return items[static_cast<std::size_t>(item)]; }
};

// Sets a field's value text, cut or padded to its width.
void set_value(int field, const char* text);
// Gives every field of field_defs a value its checks accept: numbers at their rule's minimum.
void fill_valid_values();

class form_test : public screen_test {
  protected:
    std::deque<std::function<void()>> steps;

    void SetUp() override;

    // Runs step once the form has used up the keys queued so far; the step queues the next,
    // or none to go on with the following step at once.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    // A key (or a few) and what the screen shows once the form waits for the next one.
    struct move {
        std::function<void()> keys;
        std::function<void()> check;
    };
    // Plays the moves in turn and then F10.
    void play(std::vector<move> moves);
    void press_tab() { keys.push(9); }
    static std::string value(int field) { return field_value(field); }
};

}  // namespace trvpg::testing
