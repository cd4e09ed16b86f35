// The radio link: framed byte reads and verified writes at codeplug addresses over the serial
// kit, paced by the RTS/DSR/CTS handshake, and the program's copy of the codeplug.
#pragma once

#include <array>
#include <cstdint>

namespace trvpg {

// Result codes of the link operations.
constexpr std::int16_t link_ok = 0;
constexpr std::int16_t link_no_answer = 1;          // link_connect: no answer in time
constexpr std::int16_t link_bad_length = -1;        // reply is not n + 6 bytes
constexpr std::int16_t link_bad_start = -2;         // reply byte 0 is not frame_start
constexpr std::int16_t link_bad_reply_code = -3;    // reply byte 2 is not reply_code_read
constexpr std::int16_t link_bad_check = -4;         // reply check byte wrong
constexpr std::int16_t link_verify_mismatch = -5;   // a written byte read back differently
constexpr std::int16_t link_timeout = 2;            // a handshake wait outlived its limit
// Below -100: the port could not be opened (the kit's own codes, passed on unchanged).

constexpr int codeplug_size = 1408;
extern std::array<std::uint8_t, codeplug_size> codeplug_image;

std::int16_t link_open();
void link_close();
void link_rts_on();
void link_rts_off();
std::int16_t link_wait_ready();
std::int16_t link_send_byte(std::uint8_t b);
void link_build_frame(std::uint8_t command, std::uint16_t address, std::uint8_t data,
                      std::uint8_t count);
std::int16_t link_send_frame();
// Reads every waiting byte and judges them as the reply to a read of n bytes.
std::int16_t link_check_reply(int n);

std::int16_t link_connect();
std::int16_t link_read_byte(std::uint16_t address, std::uint8_t& value);
std::int16_t link_read_block(std::uint16_t address, std::uint8_t* eight_bytes);
std::int16_t link_write_byte(std::uint16_t address, std::uint8_t value);
std::int16_t link_write_word(std::uint16_t address, std::uint16_t value);
std::int16_t link_write_bit(std::uint16_t address, int bit, int flag);

int get_image_byte(int index);
int get_image_word(int index);
int get_image_bit(int index, int bit);

}  // namespace trvpg
