// The real serial port: a termios device in raw mode at 9600 baud 8E1, opened exclusively,
// with the modem lines through the TIOCM ioctls and the radio's short CTS pulses counted by the
// kernel's interrupt counters where the driver keeps them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/serial.hpp"

namespace trvpg::platform {

// The device of COM1 and COM2.
std::string serial_default_device(int port);

struct serial_port_device : serial_device {
    explicit serial_port_device(std::string path) : path_(std::move(path)) {}
    ~serial_port_device() override { close(); }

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

  private:
    void fill();
    void drain();

    std::string path_;
    int fd_ = -1;
    bool counters_ = false;
    // Received bytes not yet read, and bytes the driver would not take yet.
    std::deque<std::uint8_t> in_;
    std::deque<std::uint8_t> out_;
};

}  // namespace trvpg::platform
