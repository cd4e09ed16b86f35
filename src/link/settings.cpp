/*
 * Holds the link settings as two globals, which the reset returns to their defaults together.
 */
#include "link/settings.hpp"

namespace trvpg {

std::uint8_t serial_port_number = 0;
link_host_settings link_settings;

void link_set_port(std::uint8_t port) {
    serial_port_number = port;
}

void reset_link_settings() {
    serial_port_number = 0;
    link_settings = link_host_settings{};
}

}  // namespace trvpg
