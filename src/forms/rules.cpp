// The option dependency rules. An option's state is its item kind; the rule lists of the items
// say which options exclude, require or switch off which others.
#include "forms/rules.hpp"

#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

namespace {

constexpr int list_top = screen_area[area_form_list].top;
constexpr int list_bottom = screen_area[area_form_list].bottom;

bool list_names(const std::int16_t* list, int item) {
    for (; list != nullptr && *list != list_end; ++list) {
        if (*list == item) return true;
    }
    return false;
}

// Every group of the item's requires_list holds an enabled member other than without (0 leaves
// no member out). A group with no members is never satisfied.
bool requirements_met(const form_def& form, int item, int without) {
    const std::int16_t* word = form.items[item].requires_list;
    bool in_group = false;
    bool satisfied = false;
    for (; word != nullptr && *word != list_end; ++word) {
        if (*word == group_end) {
            if (!satisfied) return false;
            in_group = false;
            satisfied = false;
            continue;
        }
        in_group = true;
        if (*word != without && item_enabled(form, *word)) satisfied = true;
    }
    // A run of members not closed by group_end still counts as a group.
    return !in_group || satisfied;
}

// The first enabled item that needs candidate and would lose a requirement group without it;
// 0 when none does.
int required_by(const form_def& form, int candidate) {
    for (int j = 1; j <= form.count; ++j) {
        if (list_names(form.items[j].requires_list, candidate) && item_enabled(form, j) &&
            !requirements_met(form, j, candidate)) {
            return j;
        }
    }
    return 0;
}

void refuse(const char* message, const char* label) {
    show_message(message, area_error);
    if (label != nullptr) show_message(label, area_error_detail);
}

// The refusal of switching candidate off because the item needs it.
void refuse_required(const form_def& form, const form_cursor& cursor, int candidate, int item) {
    if (candidate == cursor.current) {
        refuse("Current option is required by :-", form.items[item].label);
    } else {
        refuse("Cannot disable :-", form.items[candidate].label);
    }
}

void draw_if_on_list(const form_def& form, const form_cursor& cursor, int item) {
    const int row = item_screen_row(form, cursor, item);
    if (row >= list_top && row <= list_bottom) draw_item(form, item, row);
}

void disable(const form_def& form, const form_cursor& cursor, int item) {
    const std::int16_t* block = form.items[item].block_list;
    if (block != nullptr && block[0] == block_exactly_one) {
        refuse("One option in current block", "must be enabled");
        return;
    }
    if (const int needing = required_by(form, item); needing != 0) {
        refuse_required(form, cursor, item, needing);
        return;
    }
    form.items[item].kind = option_off;
    draw_if_on_list(form, cursor, item);
}

// Switches the other members of the item's block off in list order; false at the first that
// another enabled item still needs (those switched off before it stay off).
bool switch_off_block(const form_def& form, const form_cursor& cursor, int item) {
    const std::int16_t* word = form.items[item].block_list;
    if (word == nullptr) return true;
    if (*word == block_exclusive || *word == block_exactly_one) ++word;
    for (; *word != list_end; ++word) {
        const int member = *word;
        if (member == item || !item_enabled(form, member)) continue;
        if (const int needing = required_by(form, member); needing != 0) {
            refuse_required(form, cursor, member, needing);
            return false;
        }
        form.items[member].kind = option_off;
        draw_if_on_list(form, cursor, member);
    }
    return true;
}

void enable(const form_def& form, form_cursor& cursor, int item) {
    form_item& it = form.items[item];
    for (const std::int16_t* word = it.excludes_list; word != nullptr && *word != list_end;
         ++word) {
        if (item_enabled(form, *word)) {
            refuse("Selection incompatible with :-", form.items[*word].label);
            return;
        }
    }
    if (!requirements_met(form, item, 0)) {
        refuse("Option requirements not met", nullptr);
        return;
    }
    it.kind = option_on;
    if (!switch_off_block(form, cursor, item)) {
        it.kind = option_off;
        return;
    }
    draw_if_on_list(form, cursor, item);
    cursor.field = it.first;
}

}  // namespace

int option_conflict(const form_def& form, int item, bool& required) {
    required = false;
    const form_item& it = form.items[item];
    for (const std::int16_t* word = it.excludes_list; word != nullptr && *word != list_end;
         ++word) {
        if (item_enabled(form, *word)) return *word;
    }
    const std::int16_t* block = it.block_list;
    if (block != nullptr && (*block == block_exclusive || *block == block_exactly_one)) ++block;
    for (; block != nullptr && *block != list_end; ++block) {
        if (*block != item && item_enabled(form, *block)) return *block;
    }
    if (!requirements_met(form, item, 0)) {
        required = true;
        const std::int16_t* word = it.requires_list;
        // The first member of the first group with no enabled member.
        int first = 0;
        bool satisfied = false;
        for (; *word != list_end; ++word) {
            if (*word == group_end) {
                if (!satisfied && first != 0) return first;
                first = 0;
                satisfied = false;
                continue;
            }
            if (first == 0) first = *word;
            if (item_enabled(form, *word)) satisfied = true;
        }
        return first != 0 ? first : item;
    }
    return 0;
}

bool item_enabled(const form_def& form, int item) {
    if (item < 1 || item > form.count) return false;
    const form_item& it = form.items[item];
    return it.row != row_hidden && it.kind != option_off && it.kind != hidden_entry;
}

void select_option(const form_def& form, form_cursor& cursor) {
    if (form.select_callback != nullptr && form.select_callback(1, form, cursor) != 1) return;
    const int item = cursor.current;
    if (item >= 1 && item <= form.count) {
        switch (form.items[item].kind) {
            case option_on:
                disable(form, cursor, item);
                break;
            case option_off:
                enable(form, cursor, item);
                break;
            case entry:
            case entry_off:
                show_message("Invalid key", area_error);
                break;
            default:
                break;
        }
    }
    if (form.select_callback != nullptr) form.select_callback(2, form, cursor);
}

}  // namespace trvpg
