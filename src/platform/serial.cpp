/*
 * Routes calls that name a port number to the serial_device given to serial_open and, on request,
 * records the traffic as text. The open ports sit in one table guarded by open_port; on a closed
 * port the calls do nothing or return a neutral value. serial_open must come before serial_trace,
 * because the trace takes its clock and device name from the open port. A trace write that fails
 * ends the trace but not the link. The scripted_serial methods at the end replace hardware with
 * queues and counters.
 */
#include "platform/serial.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace trvpg::platform {

namespace {

// The open port's device and its trace.
struct port_state {
    serial_device* device = nullptr;
    std::FILE* trace = nullptr;
    std::int64_t opened_us = 0;
    int rts = 0;
    int dsr = -1;  // last level traced, -1 before the first read
    int cts = -1;
    // Stays -1 until a count has been seen, so the first traced read has nothing to compare with
    // and reports no pulses.
    long cts_changes = -1;
    long dsr_changes = -1;
};

std::array<port_state, serial_port_count> ports;
// Per port: the trace was given up because it could not be written. Kept past the close, so
// that whoever closed the port can tell.
std::array<bool, serial_port_count> trace_dropped{};

// Gives nullptr for a number out of range as well as for a port without a device, so callers need
// only one test.
port_state* open_port(int port) {
    if (port < 0 || port >= serial_port_count || !ports[port].device) return nullptr;
    return &ports[port];
}

// p must be an element of ports, not a copy, since the index comes from its address.
std::size_t index_of(const port_state& p) {
    return static_cast<std::size_t>(&p - ports.data());
}

// Closes the trace; a trace whose last bytes did not reach the file counts as dropped.
void close_trace(port_state& p) {
    if (!p.trace) return;
    // Read before fclose, which frees the stream; fclose can still fail itself while it flushes
    // the buffer.
    const bool failed = std::ferror(p.trace) != 0;
    if (std::fclose(p.trace) != 0 || failed) trace_dropped[index_of(p)] = true;
    p.trace = nullptr;
}

// A trace that cannot take what it is given (a full disk, a pipe nobody empties) is dropped
// at once, so that the radio work never waits for it.
void check_trace(port_state& p, int written) {
    // May leave p.trace null, so code that goes on using the trace has to look again.
    if (p.trace && (written < 0 || std::ferror(p.trace))) close_trace(p);
}

void trace_line(port_state& p, const char* what, int value) {
    if (!p.trace) return;
    // At 1234567 microseconds after the open the line shows 1234.567; of value, only the low byte
    // is printed.
    const std::int64_t us = p.device->now_us() - p.opened_us;
    check_trace(p,
                std::fprintf(p.trace, "%10lld.%03lld %s %02X\n", static_cast<long long>(us / 1000),
                             static_cast<long long>(us % 1000), what, value & 0xFF));
}

void trace_level(port_state& p, int which, int level) {
    int& last = which == serial_dsr ? p.dsr : p.cts;
    long& last_changes = which == serial_dsr ? p.dsr_changes : p.cts_changes;
    const long changes = p.device->line_changes(which);
    const char* name = which == serial_dsr ? "DSR" : "CTS";
    // A pulse that came and went between two reads shows as counted changes.
    if (changes >= 0 && last_changes >= 0 && changes != last_changes && level == last && p.trace) {
        // A pulse is two changes: a count going from 4 to 10 at an unchanged level gives 3 pulses.
        trace_line(p, which == serial_dsr ? "DSR pulses" : "CTS pulses",
                   static_cast<int>((changes - last_changes) / 2));
    }
    if (level != last) trace_line(p, name, level);
    last = level;
    last_changes = changes;
}

}  // namespace

const char* serial_open_error_text(std::int16_t code) {
    switch (code) {
        case serial_no_device:
            return "no such device";
        case serial_busy:
            return "in use by another program";
        case serial_permission:
            return "permission denied";
        case serial_settings_refused:
            return "does not take 9600 8E1";
        case serial_open_failed:
            return "cannot be opened";
        case serial_bad_image:
            return "not a radio image";
        case serial_bad_port:
            return "no such port";
        case serial_no_directory:
            return "no such directory";
        default:
            return "";
    }
}

std::int16_t serial_open(int port, serial_device* device) {
    if (port < 0 || port >= serial_port_count || !device) return serial_bad_port;
    // The earlier device is closed first, so the port ends up closed if the new one then fails to
    // open.
    if (ports[port].device) serial_close(port);
    const std::int16_t result = device->open();
    if (result != 0) return result;
    ports[port] = port_state{};
    ports[port].device = device;
    ports[port].opened_us = device->now_us();
    return 0;
}

void serial_close(int port) {
    port_state* p = open_port(port);
    if (!p) return;
    if (p->trace) {
        // Traced while the device is still open, because the time stamp comes from its clock.
        trace_line(*p, "CLOSE", 0);
        close_trace(*p);
    }
    p->device->close();
    p->device = nullptr;
}

bool serial_is_open(int port) {
    return open_port(port) != nullptr;
}

void serial_set_rts(int port, int on) {
    port_state* p = open_port(port);
    if (!p) return;
    p->device->set_rts(on != 0);
    // The device is set on every call, but the trace gets only changes; any nonzero value counts
    // as 1.
    if (p->rts != (on != 0)) trace_line(*p, "RTS", on != 0);
    p->rts = on != 0;
}

int serial_modem_status(int port, int line) {
    port_state* p = open_port(port);
    if (!p) return 0;
    const int level = p->device->line(line);
    if (p->trace) trace_level(*p, line, level);
    return level;
}

long serial_line_changes(int port, int line) {
    port_state* p = open_port(port);
    return p ? p->device->line_changes(line) : -1;
}

bool serial_pulses_may_be_lost(int port) {
    port_state* p = open_port(port);
    return p && p->device->pulses_may_be_lost();
}

std::string serial_usb_driver(int port) {
    port_state* p = open_port(port);
    return p ? p->device->usb_driver() : "";
}

int serial_receive_empty(int port) {
    port_state* p = open_port(port);
    // A closed port counts as empty, so a loop that drains the port ends.
    return !p || p->device->chars_waiting() == 0 ? 1 : 0;
}

int serial_transmit_empty(int port) {
    port_state* p = open_port(port);
    return !p || p->device->transmit_empty() ? 1 : 0;
}

int serial_chars_waiting(int port) {
    port_state* p = open_port(port);
    return p ? p->device->chars_waiting() : 0;
}

int serial_read_char(int port) {
    port_state* p = open_port(port);
    if (!p) return 0;
    const int b = p->device->read_char();
    // No character and a received zero byte both give 0; serial_chars_waiting, asked beforehand,
    // tells them apart.
    if (b < 0) return 0;
    trace_line(*p, "RX", b);
    return b;
}

void serial_write_char(int port, std::uint8_t b) {
    port_state* p = open_port(port);
    if (!p) return;
    trace_line(*p, "TX", b);
    p->device->write_char(b);
}

void serial_clear_buffers(int port, int which) {
    port_state* p = open_port(port);
    if (!p) return;
    p->device->clear(which);
    // Each link operation starts here: what was traced so far reaches the file.
    if (p->trace) check_trace(*p, std::fflush(p->trace));
}

void serial_wait(int port, std::int64_t timeout_us) {
    port_state* p = open_port(port);
    if (p && timeout_us > 0) p->device->wait(timeout_us);
}

std::int64_t serial_clock_us(int port) {
    port_state* p = open_port(port);
    return p ? p->device->now_us() : 0;
}

bool serial_trace(int port, const std::string& path) {
    port_state* p = open_port(port);
    if (!p) return false;
    close_trace(*p);
    // Reset after close_trace, which may have set the flag for the old trace.
    trace_dropped[static_cast<std::size_t>(port)] = false;
    if (path.empty()) return true;
    // Never blocks: a FIFO that nobody reads fails to open (ENXIO) instead of waiting for a
    // reader, and a write that would wait fails and drops the trace.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    p->trace = ::fdopen(fd, "a");
    if (!p->trace) {
        ::close(fd);
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &t);
    check_trace(
        *p, std::fprintf(p->trace, "# %s open %s, 9600 8E1; ms since open, RX/TX bytes in hex\n",
                         stamp, p->device->name().c_str()));
    // Null here when the header line could not be written and check_trace closed the file.
    return p->trace != nullptr;
}

bool serial_trace_dropped(int port) {
    return port >= 0 && port < serial_port_count && trace_dropped[static_cast<std::size_t>(port)];
}

void reset_serial() {
    // Has to be a reference, as close_trace finds the port's flag by address. Closing comes before
    // the reset, which would otherwise lose the open stream.
    for (port_state& p : ports) {
        close_trace(p);
        p = port_state{};
    }
    trace_dropped.fill(false);
}

std::int16_t scripted_serial::open() {
    if (open_result == 0) is_open = true;
    return open_result;
}

int scripted_serial::read_char() {
    if (received.empty()) return -1;
    const int b = received.front();
    received.pop_front();
    return b;
}

void scripted_serial::write_char(std::uint8_t b) {
    sent.push_back(b);
    // One acknowledging pulse, on and off, while the cts level stays as set: three bytes sent
    // between two traced reads show as 3 CTS pulses.
    cts_changes += 2;
}

void scripted_serial::clear(int which) {
    // The transmit bit has no effect here: sent keeps its bytes for the test to look at.
    if (which & serial_clear_receive) received.clear();
}

}  // namespace trvpg::platform
