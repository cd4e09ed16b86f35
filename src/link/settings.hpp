// The link's settings from the configuration file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/serial_emulator.hpp"

namespace trvpg {

// 0 = COM1, 1 = COM2.
extern std::uint8_t serial_port_number;
void link_set_port(std::uint8_t port);

// Host settings beyond the port number, taken from the configuration file as written.
struct link_host_settings {
    std::string serial_device;   // a serial device that replaces COM1/COM2 when not empty
    std::string radio_emulator;  // image file of the emulated radio; empty for a real port
    bool emulator_fast = false;  // emulated radio runs unpaced
    std::string trace_path;      // file that receives a hex trace of every exchange
    // The emulated radio behind a modelled USB serial adapter that reports every
    // emulator_adapter_ms (0: no adapter), losing pulses between two reports when lossy.
    int emulator_adapter_ms = 0;
    bool emulator_adapter_lossy = false;
    // The fault the emulated radio is given when it opens, a testing and training aid.
    platform::radio_fault emulator_fault{};
    // A line of the configuration file that could not be used ("DURAZ.CFG:3") and why
    // ("unknown key radio_emulater"), for the no-answer message; empty when every line served.
    std::string unused_configuration_line;
    std::string unused_configuration_reason;
};

extern link_host_settings link_settings;

// COM1 and no host settings, as before the configuration file is read.
void reset_link_settings();

}  // namespace trvpg
