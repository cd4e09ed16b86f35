/*
 * Holds the shared radio settings and puts back their defaults.
 */
#include "radio/settings.hpp"

namespace trvpg {

radio_host_settings radio_settings;

void reset_radio_settings() {
    radio_settings = radio_host_settings{};
}

}  // namespace trvpg
