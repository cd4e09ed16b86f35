// The key table and the key readers, which turn the console's bytes into key codes.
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

// Scan codes of the PC keyboard that the program itself names.
constexpr std::uint8_t scan_f1 = 0x3B;
constexpr std::uint8_t scan_f10 = 0x44;

// 1: read_raw_key does not wait for a key. 1: read_key keeps lower-case letters.
extern std::int16_t key_poll_mode;
extern std::int16_t case_preserve;

// The help topic of the screen in control: whatever screen takes over sets it, and the help
// viewer that F1 runs shows it. Kept with the key reader, which every screen reaches.
extern std::int16_t help_topic;

// The help viewer that F1 runs; returns key_f10 or key_esc. Installed at start-up.
using help_viewer_fn = key_code (*)();
void set_help_viewer(help_viewer_fn viewer);
// Both modes off, no help topic and no help viewer, as at start-up.
void reset_keys();

std::int16_t read_raw_key();
// Forgets the keys typed while the program was not reading any (during a radio operation),
// so that none of them acts on the screen that shows its result.
void discard_typed_keys();
key_code read_key(std::uint8_t& ch);
key_code read_command_key(std::uint8_t& ch);
key_code main_menu_key();
key_code list_key();
key_code select_item_key(int row, int column, const char* text);

}  // namespace trvpg
