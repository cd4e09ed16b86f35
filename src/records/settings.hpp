// Where the record of radio operations is kept, from the configuration file.
#pragma once

#include <string>

namespace trvpg {

struct records_host_settings {
    // An SQLite database file, or a postgresql:// URL; empty to keep no record. As written.
    std::string location;
    // How long an SQLite writer waits for another bench's write to finish.
    int busy_timeout_ms = 5000;
};

extern records_host_settings records_settings;

// No record kept, as before the configuration file is read.
void reset_records_settings();

}  // namespace trvpg
