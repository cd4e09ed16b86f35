// The main menu and the exit question.
#pragma once

#include "screen/menus.hpp"

namespace trvpg {

extern const menu_def main_menu;

// Shows the main screen and runs the main menu until the exit is confirmed.
void run_main_menu();

// " Exit Programmer" / " Are You Sure (Y/N)": 1 for Y, 0 for N.
int confirm_exit();

}  // namespace trvpg
