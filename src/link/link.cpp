#include "link/link.hpp"

#include <cstring>
#include <memory>

#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "platform/ending_signals.hpp"
#include "platform/serial.hpp"
#include "platform/serial_adapter.hpp"
#include "platform/serial_emulator.hpp"
#include "platform/serial_port.hpp"

namespace trvpg {

// The emulated radio keeps the same EEPROM that the link reads and programs.
static_assert(codeplug_size == platform::radio_eeprom_size);

codeplug_bytes codeplug_image{};
std::array<std::uint8_t, frame_length> link_frame{};

namespace {

namespace kit = platform;

// Room for the longest reply the link asks for, and for a few bytes too many.
constexpr int reply_capacity = 64;
std::array<std::uint8_t, reply_capacity> reply{};

// How long link_connect sleeps between two looks at the line and the clock.
constexpr std::int64_t connect_poll_us = 20'000;

std::unique_ptr<kit::serial_device> owned_device;
// The modelled USB adapter in front of the emulated radio, when the settings ask for one.
std::unique_ptr<kit::serial_device> owned_adapter;
kit::serial_device* chosen_device = nullptr;
std::string device_name;
// The driver of the USB serial adapter of the port last opened, for the reason of a radio
// that does not answer; "" when the port is not on USB.
std::string usb_driver;
// The trace of link_trace could not be opened at the last link_open.
bool trace_refused = false;

// The kit's port of link_on_memory_radio while its work runs, else -1.
int memory_radio_port = -1;

int port() {
    return memory_radio_port >= 0 ? memory_radio_port : serial_port_number;
}

int line(int which) {
    return kit::serial_modem_status(port(), which);
}

std::uint8_t check_byte(const std::uint8_t* bytes, int count) {
    std::uint8_t x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return static_cast<std::uint8_t>(~x);
}

// Waits until ready() holds, sleeping in the kernel between looks; link_timeout once
// link_wait_limit_ms have passed since start_us on the line's clock.
template <class Ready>
std::int16_t wait_from(std::int64_t start_us, Ready ready,
                       std::int64_t limit_us = link_wait_limit_ms * 1000LL) {
    if (!kit::serial_is_open(port())) return link_timeout;
    while (!ready()) {
        const std::int64_t spent = kit::serial_clock_us(port()) - start_us;
        if (spent >= limit_us) return link_timeout;
        kit::serial_wait(port(), limit_us - spent);
    }
    return link_ok;
}

template <class Ready>
std::int16_t wait_for(Ready ready) {
    return wait_from(kit::serial_clock_us(port()), ready);
}

std::int16_t wait_dsr(int level) {
    return wait_for([level] { return line(kit::serial_dsr) == level; });
}

// The driver's count of DSR changes when the line was last known to be quiet: at each change
// of RTS, and once a ready signal has ended. A DSR phase that came and went between two looks
// at the level still moves the count past it.
long dsr_mark = -1;

long dsr_changes() {
    return kit::serial_line_changes(port(), kit::serial_dsr);
}
long dsr_moved() {
    const long now = dsr_changes();
    return dsr_mark >= 0 && now >= 0 ? now - dsr_mark : 0;
}

// The port may not show every short pulse of a modem line (a USB serial adapter that reports
// only the lines' state at each report): the link then goes on without a pulse that never
// shows, within bounds. On any other port it waits for every pulse as the radio gives it.
bool lossy_line = false;

// The radio sends only while DSR is active: a character received after the mark shows a DSR
// phase that a line reporting only sampled states never showed.
bool radio_has_sent() {
    return lossy_line && kit::serial_receive_empty(port()) == 0;
}

// DSR active, or seen to have become active since the mark.
std::int16_t wait_dsr_raised() {
    return wait_for(
        [] { return line(kit::serial_dsr) == 1 || dsr_moved() >= 1 || radio_has_sent(); });
}

// One DSR phase after the mark: active, then inactive again.
std::int16_t wait_dsr_phase() {
    bool seen_active = false;
    return wait_for([&] {
        if (line(kit::serial_dsr)) {
            seen_active = true;
            return false;
        }
        return seen_active || dsr_moved() >= 2 || radio_has_sent();
    });
}

// A CTS pulse has been lost since link_open: the line does not show every pulse.
bool pulses_lost = false;

// The handshake of one request: RTS on, ready, frame, RTS off, ready, acknowledgement.
std::int16_t send_request() {
    kit::serial_clear_buffers(port(), kit::serial_clear_both);
    link_rts_on();
    std::int16_t r = link_wait_ready();
    if (r == link_ok) r = link_send_frame();
    link_rts_off();
    if (r == link_ok) r = link_wait_ready();
    if (r == link_ok) r = link_send_byte(ack_byte);
    return r;
}

std::int16_t read_bytes(std::uint16_t address, int n, std::uint8_t* out) {
    link_build_frame(command_read, address, 0, static_cast<std::uint8_t>(n));
    std::int16_t r = send_request();
    if (r == link_ok) r = wait_dsr_phase();
    if (r == link_ok) r = link_send_byte(ack_byte);
    if (r == link_ok) r = link_check_reply(n);
    if (r != link_ok) return r;
    for (int i = 0; i < n; ++i)
        out[i] = reply[5 + i];
    return link_ok;
}

}  // namespace

std::int16_t link_open() {
    kit::serial_device* device = chosen_device;
    if (!device) {
        owned_adapter.reset();
        if (!link_settings.radio_emulator.empty()) {
            auto radio = std::make_unique<kit::emulated_radio>(link_settings.radio_emulator,
                                                               link_settings.emulator_fast);
            if (link_settings.emulator_fault.kind != kit::radio_fault_kind::none) {
                radio->set_fault(link_settings.emulator_fault);
            }
            owned_device = std::move(radio);
            if (link_settings.emulator_adapter_ms > 0) {
                owned_adapter = std::make_unique<kit::usb_adapter_model>(
                    *owned_device, link_settings.emulator_adapter_ms * 1000LL,
                    link_settings.emulator_adapter_lossy);
            }
        } else {
            const std::string path = link_settings.serial_device.empty()
                                         ? kit::serial_default_device(serial_port_number)
                                         : link_settings.serial_device;
            owned_device = std::make_unique<kit::serial_port_device>(path);
        }
        device = owned_adapter ? owned_adapter.get() : owned_device.get();
    }
    device_name = device->name();
    usb_driver.clear();
    dsr_mark = -1;
    pulses_lost = false;
    trace_refused = false;
    const std::int16_t r = kit::serial_open(port(), device);
    if (r != 0) return r;
    lossy_line = kit::serial_pulses_may_be_lost(port());
    usb_driver = kit::serial_usb_driver(port());
    // A trace that cannot be written is no reason to refuse the radio.
    trace_refused =
        !link_settings.trace_path.empty() && !kit::serial_trace(port(), link_settings.trace_path);
    return link_ok;
}

void link_close() {
    if (kit::serial_is_open(port())) kit::serial_set_rts(port(), 0);
    kit::serial_close(port());
}

void link_rts_on() {
    dsr_mark = dsr_changes();
    kit::serial_set_rts(port(), 1);
}
void link_rts_off() {
    dsr_mark = dsr_changes();
    kit::serial_set_rts(port(), 0);
}

std::int16_t link_wait_ready() {
    std::int16_t r = wait_dsr_raised();
    if (r != link_ok) return r;
    // Pairs of bytes until one starts with the ready byte; all pairs share one time limit.
    const std::int64_t start = kit::serial_clock_us(port());
    auto byte_waiting = [] { return kit::serial_receive_empty(port()) == 0; };
    for (;;) {
        if ((r = wait_from(start, byte_waiting)) != link_ok) return r;
        const int first = kit::serial_read_char(port());
        if ((r = wait_from(start, byte_waiting)) != link_ok) return r;
        kit::serial_read_char(port());
        if (first == ready_byte) break;
    }
    r = wait_dsr(0);
    if (r == link_ok) dsr_mark = dsr_changes();
    return r;
}

std::int16_t link_send_byte(std::uint8_t b) {
    const long before = kit::serial_line_changes(port(), kit::serial_cts);
    // A pulse shorter than the time between two looks still moves the driver's counter.
    auto moved = [before] {
        const long now = kit::serial_line_changes(port(), kit::serial_cts);
        return before >= 0 && now >= 0 ? now - before : 0;
    };
    bool seen_active = false;
    kit::serial_write_char(port(), b);
    std::int16_t r = wait_for([] { return kit::serial_transmit_empty(port()) != 0; });
    if (r != link_ok) return r;
    // The pulse is waited for within its own bound; one that never shows is taken as lost.
    const std::int64_t sent = kit::serial_clock_us(port());
    constexpr std::int64_t limit_us = link_wait_limit_ms * 1000LL;
    const std::int64_t bound = !lossy_line   ? limit_us
                               : pulses_lost ? link_lost_pulse_wait_us
                                             : link_pulse_wait_ms * 1000LL;
    r = wait_from(
        sent,
        [&] {
            if (line(kit::serial_cts)) seen_active = true;
            return seen_active || moved() >= 1;
        },
        bound);
    if (r == link_ok) {
        r = wait_from(
            sent,
            [&] {
                if (line(kit::serial_cts)) {
                    seen_active = true;
                    return false;
                }
                return seen_active || moved() >= 2;
            },
            limit_us);
        return r;
    }
    if (!lossy_line || !kit::serial_is_open(port())) return r;
    pulses_lost = true;
    return link_ok;
}

void link_build_frame(std::uint8_t command, std::uint16_t address, std::uint8_t data,
                      std::uint8_t count) {
    link_frame[0] = frame_start;
    link_frame[1] = frame_device;
    link_frame[2] = command;
    link_frame[3] = static_cast<std::uint8_t>(address >> 8);
    link_frame[4] = static_cast<std::uint8_t>(address & 0xFF);
    link_frame[5] = command == command_read ? count : data;
    link_frame[6] = check_byte(link_frame.data(), 6);
}

std::int16_t link_send_frame() {
    for (const std::uint8_t b : link_frame) {
        const std::int16_t r = link_send_byte(b);
        if (r != link_ok) return r;
    }
    return link_ok;
}

std::int16_t link_check_reply(int n) {
    const int count = kit::serial_chars_waiting(port());
    for (int i = 0; i < count; ++i) {
        const int b = kit::serial_read_char(port());
        if (i < reply_capacity) reply[i] = static_cast<std::uint8_t>(b);
    }
    if (n < 0 || n + reply_overhead > reply_capacity || count != n + reply_overhead) {
        return link_bad_length;
    }
    if (reply[0] != frame_start) return link_bad_start;
    if (reply[2] != reply_code_read) return link_bad_reply_code;
    if (reply[5 + n] != check_byte(reply.data(), 5 + n)) return link_bad_check;
    return link_ok;
}

const std::uint8_t* link_reply_data() {
    return reply.data() + 5;
}

std::int16_t link_connect() {
    if (!kit::serial_is_open(port())) return link_no_answer;
    int deadline = platform::dos_get_time().second + link_connect_seconds;
    if (deadline > 59) deadline -= 60;
    auto expired = [deadline] { return platform::dos_get_time().second == deadline; };
    kit::serial_clear_buffers(port(), kit::serial_clear_both);
    link_rts_on();
    std::int16_t result = link_no_answer;
    for (;;) {
        if (line(kit::serial_dsr) || dsr_moved() >= 1 || radio_has_sent()) break;
        if (expired()) goto done;
        kit::serial_wait(port(), connect_poll_us);
    }
    for (;;) {
        if (kit::serial_chars_waiting(port()) >= 1) {
            result = link_ok;
            break;
        }
        if (expired()) break;
        kit::serial_wait(port(), connect_poll_us);
    }
done:
    link_rts_off();
    return result;
}

std::int16_t link_read_byte(std::uint16_t address, std::uint8_t& value) {
    return read_bytes(address, 1, &value);
}

std::int16_t link_read_block(std::uint16_t address, std::uint8_t* eight_bytes) {
    return read_bytes(address, block_length, eight_bytes);
}

std::int16_t link_write_byte(std::uint16_t address, std::uint8_t value) {
    // A signal that ends the program waits until the byte has been read back, so that the
    // end of a run never comes between a write and the check that it took.
    const platform::ending_signals_held hold;
    link_build_frame(command_write, address, value, 0);
    const std::int16_t r = send_request();
    if (r != link_ok) return r;
    std::uint8_t back = 0;
    const std::int16_t read = link_read_byte(address, back);
    if (read != link_ok) return read;
    return back == value ? link_ok : link_verify_mismatch;
}

std::int16_t link_write_word(std::uint16_t address, std::uint16_t value) {
    const std::int16_t r = link_write_byte(address, static_cast<std::uint8_t>(value >> 8));
    if (r != link_ok) return r;
    return link_write_byte(static_cast<std::uint16_t>(address + 1),
                           static_cast<std::uint8_t>(value & 0xFF));
}

std::int16_t link_write_bit(std::uint16_t address, int bit, int flag) {
    std::uint8_t b = 0;
    const std::int16_t r = link_read_byte(address, b);
    if (r != link_ok) return r;
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    b = flag == 1 ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
    return link_write_byte(address, b);
}

int get_image_byte(int index) {
    return codeplug_image[index];
}

int get_image_word(int index) {
    return codeplug_image[index] * 256 + codeplug_image[index + 1];
}

int get_image_bit(int index, int bit) {
    return (codeplug_image[index] >> bit) & 1;
}

std::string link_device_name() {
    if (chosen_device) return chosen_device->name();
    if (!device_name.empty()) return device_name;
    if (!link_settings.radio_emulator.empty())
        return "emulated radio " + link_settings.radio_emulator;
    return link_settings.serial_device.empty() ? kit::serial_default_device(serial_port_number)
                                               : link_settings.serial_device;
}

namespace {

const char* failure_text(std::int16_t code) {
    switch (code) {
        case link_no_answer:
            return "no answer from the radio";
        case link_timeout:
            return "the radio stopped answering";
        case link_bad_length:
        case link_bad_start:
        case link_bad_reply_code:
        case link_bad_check:
            return "garbled reply from the radio";
        case link_verify_mismatch:
            return "a written byte did not stick";
        default: {
            const char* text = platform::serial_open_error_text(code);
            return *text ? text : "cannot be opened";
        }
    }
}

// "NAME: reason" in at most max_length characters.
std::string device_problem(std::int16_t code, std::size_t max_length) {
    std::string reason = std::string(": ") + failure_text(code);
    if (!usb_driver.empty() && (code == link_no_answer || code == link_timeout)) {
        reason += " (USB driver " + usb_driver + ")";
    }
    // A serial port is opened by the members of its group, which Debian names dialout.
    if (code == platform::serial_permission && link_settings.radio_emulator.empty()) {
        reason += " (group dialout)";
    }
    std::string name = link_device_name();
    if (reason.size() >= max_length) return reason.substr(2, max_length);
    if (name.size() + reason.size() > max_length) {
        // Keep the end of the name, which tells the devices apart.
        name = ".." + name.substr(name.size() - (max_length - reason.size() - 2));
    }
    return name + reason;
}

}  // namespace

std::string link_problem(std::int16_t code, std::size_t max_length) {
    // No answer may come of a configuration line that was not used: the message names it, in
    // full when there is room ("COM1: no answer from the radio; DURAZ.CFG:3: unknown key x"),
    // else briefly ("no answer - DURAZ.CFG:3 unused").
    const std::string& line = link_settings.unused_configuration_line;
    if (code == link_no_answer && !line.empty()) {
        const std::string note = "; " + line + ": " + link_settings.unused_configuration_reason;
        // Room for ": " and a few characters of the device's name besides the reason.
        constexpr std::size_t name_room = 8;
        if (note.size() + std::strlen(failure_text(code)) + name_room <= max_length)
            return device_problem(code, max_length - note.size()) + note;
        const std::string brief = "no answer - " + line + " unused";
        if (brief.size() <= max_length) return brief;
    }
    return device_problem(code, max_length);
}

std::string link_trace_problem(std::size_t max_length) {
    if (link_settings.trace_path.empty()) return "";
    if (!trace_refused && !kit::serial_trace_dropped(port())) return "";
    const std::string lead = "Trace dropped: ";
    std::string name = link_settings.trace_path;
    if (lead.size() + 3 > max_length) return lead.substr(0, max_length);
    if (lead.size() + name.size() > max_length) {
        name = ".." + name.substr(name.size() - (max_length - lead.size() - 2));
    }
    return lead + name;
}

std::int16_t link_on_memory_radio(codeplug_bytes& image, std::int16_t (*work)()) {
    const int other = serial_port_number == 0 ? 1 : 0;
    if (memory_radio_port >= 0 || kit::serial_is_open(other)) return kit::serial_busy;
    kit::emulated_radio radio(image);
    const std::int16_t opened = kit::serial_open(other, &radio);
    if (opened != 0) return opened;
    // What the radio's own operations rely on between two of them.
    const long saved_mark = dsr_mark;
    const bool saved_lossy = lossy_line;
    const bool saved_lost = pulses_lost;
    lossy_line = false;
    const auto saved_frame = link_frame;
    const auto saved_reply = reply;
    memory_radio_port = other;
    const std::int16_t r = work();
    kit::serial_set_rts(other, 0);
    kit::serial_close(other);
    memory_radio_port = -1;
    dsr_mark = saved_mark;
    lossy_line = saved_lossy;
    pulses_lost = saved_lost;
    link_frame = saved_frame;
    reply = saved_reply;
    image = radio.eeprom();
    return r;
}

void link_use_device(platform::serial_device* device) {
    chosen_device = device;
}

void reset_link() {
    if (memory_radio_port >= 0) kit::serial_close(memory_radio_port);
    memory_radio_port = -1;
    link_close();
    owned_adapter.reset();
    owned_device.reset();
    chosen_device = nullptr;
    device_name.clear();
    usb_driver.clear();
    dsr_mark = -1;
    lossy_line = false;
    pulses_lost = false;
    trace_refused = false;
    codeplug_image.fill(0);
    link_frame.fill(0);
    reply.fill(0);
}

}  // namespace trvpg
