// The radio operations' settings from the configuration file.
#pragma once

#include <string>

namespace trvpg {

struct radio_host_settings {
    // Where programming and erasing save the radio's EEPROM before the first write; empty for
    // no backup. A host path, as written.
    std::string backup_directory;
    // Programming writes only the bytes that differ from what a whole run would leave.
    bool quick_program = false;
};

extern radio_host_settings radio_settings;

// No backups, whole programming runs, as before the configuration file is read.
void reset_radio_settings();

}  // namespace trvpg
