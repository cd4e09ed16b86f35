// DOS services the program relies on: the version number, the clock, and the critical-error
// code that a failed disk access records instead of prompting anyone.
#pragma once

#include <cstdint>

namespace trvpg::platform {

struct dos_version_number {
    int major;
    int minor;
};

// The platform reports DOS 5.0; tests inject other versions.
dos_version_number dos_version();
void set_dos_version(dos_version_number v);

struct dos_time {
    int hour, minute, second, hundredths;
};

struct dos_date {
    int year, month, day;
};

struct dos_clock {
    virtual ~dos_clock() = default;
    virtual dos_time time() = 0;
    virtual dos_date date() = 0;
};

// nullptr selects the host's local time.
void set_clock(dos_clock* c);
dos_time dos_get_time();
dos_date dos_get_date();

// DOS critical-error code of the last failed disk access (2 = drive not ready).
extern std::uint8_t critical_error_code;

// The reported version, the host's clock and no critical error, as at start-up.
void reset_dos();

}  // namespace trvpg::platform
