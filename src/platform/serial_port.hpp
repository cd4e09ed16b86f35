// The real serial port: a termios device in raw mode at 9600 baud 8E1, opened exclusively,
// with the modem lines through the TIOCM ioctls and the radio's short CTS pulses counted by the
// kernel's interrupt counters where the driver keeps them. Where the driver can wait for a
// change of CTS or DSR (TIOCMIWAIT), a small thread waits there and wakes the port's sleep
// through an eventfd; elsewhere the sleep looks at the lines every millisecond.
#pragma once

#include <linux/serial.h>
#include <pthread.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/serial.hpp"

namespace trvpg::platform {

// The device of COM1 and COM2.
std::string serial_default_device(int port);

// The driver of the USB serial adapter behind the character device major:minor, as sysfs
// under sysfs_root ("/sys") names it (/sys/dev/char/M:N, whose device/driver link names the
// driver, on a device path through a USB bus); "" for a port that is not on USB.
std::string serial_usb_driver(const std::string& sysfs_root, unsigned major, unsigned minor);

// The driver's modem-line calls, behind an interface so that tests can fake a driver. Each
// returns 0, or -1 with errno set.
struct modem_driver {
    virtual ~modem_driver() = default;
    virtual int get_lines(int fd, int& bits) = 0;                      // TIOCMGET
    virtual int counters(int fd, serial_icounter_struct& counts) = 0;  // TIOCGICOUNT
    // TIOCMIWAIT: sleeps until a line of mask (TIOCM_CTS, TIOCM_DSR) changes. EINTR when
    // interrupt() woke it; any other error means the driver cannot do this.
    virtual int wait_lines(int fd, int mask) = 0;
    // Makes a wait_lines running in the thread return at once (EINTR); called until it does.
    virtual void interrupt(pthread_t thread) = 0;
};

// The kernel's calls.
modem_driver& kernel_modem_driver();

// How the port's sleeps ended since it was opened.
struct port_wait_counts {
    long sleeps = 0;      // calls of wait
    long line_wakes = 0;  // ended by the waiter thread: a modem line changed
    bool operator==(const port_wait_counts&) const = default;
};

class modem_waiter;

struct serial_port_device : serial_device {
    explicit serial_port_device(std::string path, modem_driver& driver = kernel_modem_driver());
    ~serial_port_device() override;

    std::int16_t open() override;
    void close() override;
    void set_rts(bool on) override;
    int line(int which) override;
    long line_changes(int which) override;
    int chars_waiting() override;
    bool transmit_empty() override;
    int read_char() override;
    void write_char(std::uint8_t b) override;
    void clear(int which) override;
    void wait(std::int64_t timeout_us) override;
    std::int64_t now_us() override;
    std::string name() override { return path_; }
    // A USB serial adapter may report the modem lines only at each of its reports.
    bool pulses_may_be_lost() override { return !usb_driver_.empty(); }
    std::string usb_driver() override { return usb_driver_; }
    // True while the driver runs the open port at the low latency the port asked for.
    bool low_latency() const { return low_latency_set_; }

    // True while a waiter thread waits for the lines in the driver; false before the port is
    // open and once the driver refused it (the sleeps then poll the lines).
    bool waits_for_lines() const;
    const port_wait_counts& wait_counts() const { return counts_; }

    // How long one sleep lasts at most while the waiter thread watches the lines: a change
    // that comes just as the thread starts a new wait in the driver is not lost for longer.
    static constexpr int line_watch_limit_ms = 50;

  private:
    void fill();
    void drain();

    std::string path_;
    modem_driver& driver_;
    std::unique_ptr<modem_waiter> waiter_;
    port_wait_counts counts_;
    int fd_ = -1;
    bool counters_ = false;
    std::string usb_driver_;
    // The driver's flags before the port asked for low latency, put back at close.
    serial_struct serial_before_{};
    bool low_latency_set_ = false;
    // Received bytes not yet read, and bytes the driver would not take yet.
    std::deque<std::uint8_t> in_;
    std::deque<std::uint8_t> out_;
};

}  // namespace trvpg::platform
