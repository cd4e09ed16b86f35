// The Edit menu: the serial-number form and the personality form.
#pragma once

#include "screen/keys.hpp"
#include "screen/menus.hpp"

namespace trvpg {

extern const menu_def edit_menu_def;

// Runs the menu until F10 or a confirmed Esc; returns the key that ended it.
key_code edit_menu();

}  // namespace trvpg
