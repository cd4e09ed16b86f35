// A serial driver's modem lines as the real port sees them through its driver calls: lines
// the test sets, the driver's change counters, and a wait for a change of a line that ends as
// the kernel's does (a change after the wait began, or an interrupt).
#pragma once

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/serial_port.hpp"

namespace trvpg::testing {

struct fake_modem_driver : platform::modem_driver {
    bool can_wait = true;  // false: a driver without TIOCMIWAIT

    int get_lines(int, int& bits) override {
        std::lock_guard l(m);
        bits = lines;
        return 0;
    }
    int counters(int, serial_icounter_struct& c) override {
        std::lock_guard l(m);
        c = counts;
        return 0;
    }
    int wait_lines(int, int) override {
        std::unique_lock l(m);
        ++waits;
        if (!can_wait) {
            errno = ENOTTY;
            return -1;
        }
        const long seen = changes;
        ++waiting;
        cv.notify_all();
        cv.wait(l, [&] { return changes != seen || interrupted; });
        --waiting;
        cv.notify_all();
        if (changes == seen) {
            interrupted = false;
            errno = EINTR;
            return -1;
        }
        return 0;
    }
    void interrupt(pthread_t) override {
        std::lock_guard l(m);
        interrupted = true;
        cv.notify_all();
    }

    // The radio moves a line (TIOCM_CTS or TIOCM_DSR).
    void set_line(int line, bool on) {
        std::lock_guard l(m);
        if (((lines & line) != 0) == on) return;
        lines ^= line;
        ++(line == TIOCM_CTS ? counts.cts : counts.dsr);
        ++changes;
        cv.notify_all();
    }
    // Waits, at most a few seconds, until a thread waits in the driver (or none does).
    bool until_waiting(bool yes = true) {
        std::unique_lock l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [&] { return (waiting > 0) == yes; });
    }
    long wait_calls() {
        std::lock_guard l(m);
        return waits;
    }

  private:
    std::mutex m;
    std::condition_variable cv;
    int lines = 0;
    serial_icounter_struct counts{};
    long changes = 0;
    int waiting = 0;
    long waits = 0;
    bool interrupted = false;
};

}  // namespace trvpg::testing
