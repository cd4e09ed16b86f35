/*
 * Holds the printer device name and the optional printer command, with their start-up values.
 */
#include "print/settings.hpp"

#include <cstring>

namespace trvpg {

namespace {

constexpr char startup_printer_device[] = "prn";
static_assert(sizeof startup_printer_device <= printer_device_max + 1);

}  // namespace

char printer_device[printer_device_max + 1] = "prn";
std::string printer_command;

void reset_print_settings() {
    std::strcpy(printer_device, startup_printer_device);
    printer_command.clear();
}

void set_printer_device(const char* name) {
    // The array has one more place for the terminating zero, so a name of exactly 10 characters
    // still fits.
    if (std::strlen(name) > static_cast<std::size_t>(printer_device_max)) return;
    std::strcpy(printer_device, name);
}

}  // namespace trvpg
