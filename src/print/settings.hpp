// The printer's settings from the configuration file.
#pragma once

#include <string>

namespace trvpg {

constexpr int printer_device_max = 10;
// The DOS device that printing opens: "prn" until the configuration sets "LPT1" or "LPT2".
extern char printer_device[printer_device_max + 1];
// A name longer than printer_device_max characters is ignored.
void set_printer_device(const char* name);

// A command whose standard input receives the printed listing, in place of the LPT device.
extern std::string printer_command;

// "prn" and no command, as before the configuration file is read.
void reset_print_settings();

}  // namespace trvpg
