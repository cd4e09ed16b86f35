/*
 * Chooses the port name by precedence: a non-empty emulator path, then a device name, then COM2
 * for number 1 and COM1 for any other.
 */
#include "records/outcome_facts.hpp"

namespace trvpg {

std::string record_port(const std::string& radio_emulator, const std::string& serial_device,
                        int serial_port_number) {
    if (!radio_emulator.empty()) return radio_emulator;
    if (!serial_device.empty()) return serial_device;
    return serial_port_number == 1 ? "COM2" : "COM1";
}

}  // namespace trvpg
