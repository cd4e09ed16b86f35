#include "shell/config.hpp"

#include "help/help.hpp"
#include "link/settings.hpp"
#include "print/settings.hpp"

namespace trvpg {

// Until the file is read, every setting takes its default.
void read_configuration() {
    set_printer_device("LPT1");
    link_set_port(0);
    set_help_directory("");
}

}  // namespace trvpg
