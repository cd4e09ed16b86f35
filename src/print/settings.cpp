#include "print/settings.hpp"

#include <cstring>

namespace trvpg {

char printer_device[printer_device_max + 1] = "prn";
std::string printer_command;

void set_printer_device(const char* name) {
    if (std::strlen(name) > static_cast<std::size_t>(printer_device_max)) return;
    std::strcpy(printer_device, name);
}

}  // namespace trvpg
