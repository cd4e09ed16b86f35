#include "shell/read_write_menu.hpp"

#include "screen/messages.hpp"

namespace trvpg {

// Interim: until the radio operations and the file dialogs exist, the menu is not offered.
key_code read_write_menu() {
    show_message("Invalid key", 11);
    return key_f10;
}

}  // namespace trvpg
