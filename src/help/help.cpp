#include "help/help.hpp"

#include <cstring>

#include "screen/messages.hpp"

namespace trvpg {

std::int16_t help_topic = 0;
char help_directory[help_directory_max + 1] = "";

int set_help_directory(const char* path) {
    if (std::strlen(path) > static_cast<std::size_t>(help_directory_max)) {
        show_message("Help text path name too long", 11);
        return 0;
    }
    std::strcpy(help_directory, path);
    return 1;
}

// Until the help files are read, every topic answers that there is no help.
key_code show_help() {
    help_active = 1;
    show_message("No help available at this point", 11);
    help_active = 0;
    return key_f10;
}

}  // namespace trvpg
