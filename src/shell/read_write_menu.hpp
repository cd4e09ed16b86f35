// The Read/Write menu: loading and saving data files, reading, programming and erasing a radio.
#pragma once

#include "screen/key_codes.hpp"
#include "screen/menus.hpp"

namespace trvpg {

extern const menu_def read_write_menu_def;

// Runs the menu until F10 or a confirmed Esc; returns the key that ended it.
key_code read_write_menu();

}  // namespace trvpg
