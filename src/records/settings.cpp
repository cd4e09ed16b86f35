/*
 * Holds the one shared settings object and returns it to its defaults.
 */
#include "records/settings.hpp"

namespace trvpg {

records_host_settings records_settings;

void reset_records_settings() {
    records_settings = records_host_settings{};
}

}  // namespace trvpg
