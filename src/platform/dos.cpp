/*
 * Answers version, date and time queries from replaceable state: an injected clock if set,
 * otherwise the host's local time. The reset drops the injected version and clock and clears the
 * critical error code.
 */
#include "platform/dos.hpp"

#include <sys/time.h>

#include <ctime>

namespace trvpg::platform {

std::uint8_t critical_error_code = 0;

namespace {

constexpr dos_version_number reported_version{5, 0};
dos_version_number version = reported_version;

struct host_clock : dos_clock {
    static std::tm now(int* hundredths) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        std::tm t{};
        localtime_r(&tv.tv_sec, &t);
        // Microseconds are cut down to hundredths: 987654 gives 98, so the result stays within 0
        // to 99.
        if (hundredths) *hundredths = static_cast<int>(tv.tv_usec / 10000);
        return t;
    }
    dos_time time() override {
        int h = 0;
        const std::tm t = now(&h);
        return {t.tm_hour, t.tm_min, t.tm_sec, h};
    }
    dos_date date() override {
        const std::tm t = now(nullptr);
        // tm counts years from 1900 and months from 0, so 95 and 11 become 1995 and 12.
        return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    }
};

host_clock host;
dos_clock* active_clock = nullptr;

}  // namespace

dos_version_number dos_version() {
    return version;
}
void set_dos_version(dos_version_number v) {
    version = v;
}

void set_clock(dos_clock* c) {
    active_clock = c;
}
dos_time dos_get_time() {
    return (active_clock ? *active_clock : host).time();
}
dos_date dos_get_date() {
    return (active_clock ? *active_clock : host).date();
}

void reset_dos() {
    version = reported_version;
    active_clock = nullptr;
    critical_error_code = 0;
}

}  // namespace trvpg::platform
