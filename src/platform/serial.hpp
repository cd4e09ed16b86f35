// The serial communications kit: the operations the radio link relies on, each taking the port
// number first (0 = COM1, 1 = COM2), over a backend chosen when the port is opened: a real
// serial device (serial_port.hpp) or the emulated radio (serial_emulator.hpp).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace trvpg::platform {

constexpr int serial_port_count = 2;

// Modem status lines that can be read.
constexpr int serial_dsr = 1;
constexpr int serial_cts = 2;

// Which buffers serial_clear_buffers empties.
constexpr int serial_clear_receive = 1;
constexpr int serial_clear_transmit = 2;
constexpr int serial_clear_both = 3;

// The kit's buffer sizes.
constexpr int serial_buffer_size = 255;

// Why a port could not be opened. Always below -100, apart from the link's own codes.
constexpr std::int16_t serial_no_device = -101;         // no such device
constexpr std::int16_t serial_busy = -102;              // in use by another program
constexpr std::int16_t serial_permission = -103;        // permission denied
constexpr std::int16_t serial_settings_refused = -104;  // 9600 8E1 raw did not hold
constexpr std::int16_t serial_open_failed = -105;       // any other failure
constexpr std::int16_t serial_bad_image = -106;         // radio image file of the wrong size
constexpr std::int16_t serial_bad_port = -107;          // port number outside 0 and 1
constexpr std::int16_t serial_no_directory = -108;      // the radio image's directory is missing

// Short text for an open failure ("permission denied"); "" for a code that is none.
const char* serial_open_error_text(std::int16_t code);

// One backend: a real device, the emulated radio, or a scripted line in tests.
struct serial_device {
    virtual ~serial_device() = default;
    // Opens with 9600 baud, even parity, 8 data bits, 1 stop bit, DTR on, RTS off; 0 or an
    // open failure code.
    virtual std::int16_t open() = 0;
    virtual void close() = 0;
    virtual void set_rts(bool on) = 0;
    // The line's level now, 1 active or 0.
    virtual int line(int which) = 0;
    // How often the line has changed since the port was opened, counted by the driver so that
    // a pulse between two polls is not lost; -1 when the driver does not count.
    virtual long line_changes(int which) = 0;
    virtual int chars_waiting() = 0;
    virtual bool transmit_empty() = 0;
    // The oldest received character, or -1 when none is waiting.
    virtual int read_char() = 0;
    virtual void write_char(std::uint8_t b) = 0;
    virtual void clear(int which) = 0;
    // Sleeps until something on the line may have changed, at most timeout_us.
    virtual void wait(std::int64_t timeout_us) = 0;
    // The line's clock in microseconds; the link measures its time limits on it.
    virtual std::int64_t now_us() = 0;
    // The device's name for messages ("/dev/ttyS0").
    virtual std::string name() = 0;
    // True when the line may not show every short pulse of a modem line, as some USB serial
    // adapters report only the lines' state at each report.
    virtual bool pulses_may_be_lost() { return false; }
    // The driver of the USB serial adapter the line goes through, for messages; "" for none.
    virtual std::string usb_driver() { return ""; }
};

// Opens the port on the device (not owned; it must outlive the open port). Returns 0, or the
// device's open failure code; on failure the port stays closed.
std::int16_t serial_open(int port, serial_device* device);
void serial_close(int port);
bool serial_is_open(int port);
void serial_set_rts(int port, int on);
int serial_modem_status(int port, int line);
long serial_line_changes(int port, int line);
// The open port's device may not show every short modem-line pulse (serial_device).
bool serial_pulses_may_be_lost(int port);
// The open port's USB adapter driver (serial_device); "" for none or a closed port.
std::string serial_usb_driver(int port);
int serial_receive_empty(int port);
int serial_transmit_empty(int port);
int serial_chars_waiting(int port);
int serial_read_char(int port);
void serial_write_char(int port, std::uint8_t b);
void serial_clear_buffers(int port, int which);
void serial_wait(int port, std::int64_t timeout_us);
std::int64_t serial_clock_us(int port);

// Appends a hex trace of the open port's traffic to the file at path (every byte in and out,
// RTS, DSR and CTS changes, milliseconds since open). Call after serial_open; "" stops it.
// Returns false when the file cannot be opened. Neither the open nor a write ever waits: a
// FIFO without a reader cannot be opened, and a trace that cannot take a write is dropped.
bool serial_trace(int port, const std::string& path);
// True when the port's trace was dropped because it could not be written, until the next
// serial_trace; the close of the port counts too.
bool serial_trace_dropped(int port);

// Every port closed as at start-up, its trace file too. The devices are not touched: they
// belong to whoever opened the port and may be gone already.
void reset_serial();

// A scripted line for tests and fuzzing: received bytes come from a queue, sent bytes are
// kept, lines hold the levels set, and every byte sent is acknowledged at once.
struct scripted_serial : serial_device {
    std::deque<std::uint8_t> received;
    std::deque<std::uint8_t> sent;
    bool dsr = false;
    bool cts = false;
    bool rts = false;
    long cts_changes = 0;
    std::int64_t clock_us = 0;
    std::int16_t open_result = 0;
    bool is_open = false;

    std::int16_t open() override;
    void close() override { is_open = false; }
    void set_rts(bool on) override { rts = on; }
    int line(int which) override { return (which == serial_dsr ? dsr : cts) ? 1 : 0; }
    long line_changes(int which) override { return which == serial_cts ? cts_changes : -1; }
    int chars_waiting() override { return static_cast<int>(received.size()); }
    bool transmit_empty() override { return true; }
    int read_char() override;
    void write_char(std::uint8_t b) override;
    void clear(int which) override;
    void wait(std::int64_t timeout_us) override { clock_us += timeout_us; }
    std::int64_t now_us() override { return clock_us; }
    std::string name() override { return "scripted"; }
};

}  // namespace trvpg::platform
