// The option dependency rules: F2 switches the current option on or off under the exclusion,
// requirement and block lists of the form's items.
#pragma once

#include "forms/form.hpp"

namespace trvpg {

// Displayed and neither option_off nor hidden_entry; item numbers outside the form never are.
bool item_enabled(const form_def& form, int item);

// F2 on the current item: switches it and the members of its block, redraws what changed and
// shows the refusal messages; the form's select_callback is called before and after.
void select_option(const form_def& form, form_cursor& cursor);

}  // namespace trvpg
