// The radio link: framed byte reads and verified writes at codeplug addresses over the serial
// kit, paced by the RTS/DSR/CTS handshake, and the program's copy of the codeplug.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trvpg {

namespace platform {
struct serial_device;
}

// Result codes of the link operations.
constexpr std::int16_t link_ok = 0;
constexpr std::int16_t link_no_answer = 1;         // link_connect: no answer in time
constexpr std::int16_t link_timeout = 2;           // a handshake wait outlived link_wait_limit_ms
constexpr std::int16_t link_bad_length = -1;       // reply is not n + 6 bytes
constexpr std::int16_t link_bad_start = -2;        // reply byte 0 is not frame_start
constexpr std::int16_t link_bad_reply_code = -3;   // reply byte 2 is not reply_code_read
constexpr std::int16_t link_bad_check = -4;        // reply check byte wrong
constexpr std::int16_t link_verify_mismatch = -5;  // a written byte read back differently
// Below -100: the port could not be opened (the kit's own codes, passed on unchanged).

// Frame and control bytes.
constexpr std::uint8_t frame_start = 0x61;   // "a"
constexpr std::uint8_t frame_device = 0x44;  // "D"
constexpr std::uint8_t command_read = 7;
constexpr std::uint8_t command_write = 8;
constexpr std::uint8_t reply_code_read = 9;
constexpr std::uint8_t ready_byte = 0xE1;  // first byte of the radio's ready signal
constexpr std::uint8_t ack_byte = 0x21;    // "!"
constexpr int frame_length = 7;
constexpr int reply_overhead = 6;  // a reply of n data bytes has n + 6
constexpr int block_length = 8;

// How long any one handshake wait (DSR, CTS pulse, ready pair, transmit buffer) may last; the
// paced radio needs at most a few milliseconds for each.
constexpr int link_wait_limit_ms = 1000;
// On a port whose pulses may be lost (serial_device::pulses_may_be_lost), how long a byte
// waits for the radio's CTS pulse before the link takes the pulse as lost and goes on, longer
// than the longest latency such an adapter's driver is set to: some USB serial adapters report the
// modem lines only as their state at each report, and a pulse between two reports never shows. The
// reply frames' check bytes and the read-back of every write still prove each exchange. Once a
// pulse has been lost since link_open, later bytes wait at most link_lost_pulse_wait_us: the time
// the radio needs to take a byte and pulse, with margin.
constexpr int link_pulse_wait_ms = 300;
constexpr std::int64_t link_lost_pulse_wait_us = 3000;
// link_connect's deadline, on the seconds of the DOS clock.
constexpr int link_connect_seconds = 10;

constexpr int codeplug_size = 1408;
using codeplug_bytes = std::array<std::uint8_t, codeplug_size>;
extern codeplug_bytes codeplug_image;

// The command frame as last built.
extern std::array<std::uint8_t, frame_length> link_frame;

// Opens the port of serial_port_number on the backend the settings choose (the emulated radio
// of radio_emulator, else serial_device, else COM1/COM2), DTR on, RTS off, with the trace of
// link_trace when set. Returns 0 or the kit's negative code.
std::int16_t link_open();
void link_close();
void link_rts_on();
void link_rts_off();
std::int16_t link_wait_ready();
std::int16_t link_send_byte(std::uint8_t b);
void link_build_frame(std::uint8_t command, std::uint16_t address, std::uint8_t data,
                      std::uint8_t count);
std::int16_t link_send_frame();
// Reads every waiting byte and judges them as the reply to a read of n bytes; on 0 the n data
// bytes are at link_reply_data().
std::int16_t link_check_reply(int n);
const std::uint8_t* link_reply_data();

std::int16_t link_connect();
std::int16_t link_read_byte(std::uint16_t address, std::uint8_t& value);
std::int16_t link_read_block(std::uint16_t address, std::uint8_t* eight_bytes);
std::int16_t link_write_byte(std::uint16_t address, std::uint8_t value);
// Returns 0, or the first failing link result; stops at that byte.
std::int16_t link_write_word(std::uint16_t address, std::uint16_t value);
std::int16_t link_write_bit(std::uint16_t address, int bit, int flag);

int get_image_byte(int index);
int get_image_word(int index);
int get_image_bit(int index, int bit);

// The device link_open uses or last tried ("/dev/ttyS0", "emulated radio RADIO.IMG").
std::string link_device_name();
// "DEVICE: reason" for a failed link operation (link_open's codes included), at most
// max_length characters; no answer also names the configuration line that was not used.
std::string link_problem(std::int16_t code, std::size_t max_length);

// "Trace dropped: PATH" (at most max_length characters) when the trace of link_trace could not
// be opened at the last link_open or was given up since because it could not be written;
// "" otherwise. The radio work goes on either way.
std::string link_trace_problem(std::size_t max_length);

// Runs work on an unpaced emulated radio held in memory whose EEPROM starts as image, and
// leaves in image what that radio holds afterwards. The radio's own port stays as it is, open
// or not: the work goes over the kit's other port, untraced, and the link returns to the
// radio's port after it. Returns work's result, or the kit's code when the other port is in
// use.
std::int16_t link_on_memory_radio(codeplug_bytes& image, std::int16_t (*work)());

// Makes link_open use this device instead of the settings (tests, tools); nullptr goes back.
void link_use_device(platform::serial_device* device);

// Closes the port (before the port number changes) and puts the codeplug copy, the frames and
// the choice of device back to their start-up values.
void reset_link();

}  // namespace trvpg
