// The key table and the bottom key reader, which turns the console's bytes into key codes
// and draws nothing.
#pragma once

#include <array>
#include <cstdint>

#include "screen/key_codes.hpp"

namespace trvpg {

// The value read_raw_key returns when a poll found no key.
constexpr std::int16_t no_key_polled = 999;

// Index = key_code. Entries 2-40 are characters, 41-77 scan codes after a zero byte.
constexpr int key_table_size = 78;
extern const std::array<std::int16_t, key_table_size> key_table;

// What next_coded_key returns for a key that has no code.
constexpr key_code key_unknown = -1;

// Scan codes of the PC keyboard that the program itself names.
constexpr std::uint8_t scan_f1 = 0x3B;
constexpr std::uint8_t scan_f10 = 0x44;

// 1: read_raw_key does not wait for a key. 1: letters keep their case.
extern std::int16_t key_poll_mode;
extern std::int16_t case_preserve;

// Both modes off, as at start-up.
void reset_key_reader();

std::int16_t read_raw_key();
// Forgets the keys typed while the program was not reading any (during a radio operation),
// so that none of them acts on the screen that shows its result.
void discard_typed_keys();
// Reads one key and returns its code, or key_unknown for a key that has none; ch gets the
// character, or the scan code of an extended key.
key_code next_coded_key(std::uint8_t& ch);

}  // namespace trvpg
