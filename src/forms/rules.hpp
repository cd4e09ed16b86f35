// The option dependency rules: F2 switches the current option on or off under the exclusion,
// requirement and block lists of the form's items.
#pragma once

#include "forms/form.hpp"

namespace trvpg {

// Displayed and neither option_off nor hidden_entry; item numbers outside the form never are.
bool item_enabled(const form_def& form, int item);

// For an option that is on, without the screen: 0 when the rule lists allow it beside the
// options as they stand, else an item that breaks them: one it excludes or shares a block
// with that is on too, or (required set) the first of a group it needs of which none is on.
int option_conflict(const form_def& form, int item, bool& required);

// F2 on the current item: switches it and the members of its block, redraws what changed and
// shows the refusal messages; the form's select_callback is called before and after.
void select_option(const form_def& form, form_cursor& cursor);

}  // namespace trvpg
