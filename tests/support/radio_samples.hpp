// radio_data for the radio operation tests: a programmed bench radio on a small network, and
// field setters that read like the data sheets.
#pragma once

#include <random>
#include <string>

namespace trvpg::testing {

// Defaults, then a consistent network ("N" 2, channels 0060-0900, area 3 bits, zone 2 bits)
// and a personality that uses most options; serial number as the emulated radio's.
void set_bench_radio();

void set_p(int field, const std::string& text);  // personality, whole field
void set_n(int field, const std::string& text);  // network, whole field
void set_s(int field, const std::string& text);  // serial, whole field
std::string p(int field);
std::string n(int field);
std::string s(int field);

// Text of the width of like in its shape: digits stay digits, letters letters, a flag a flag.
std::string random_like(std::mt19937& rng, const std::string& like);

// Random radio data that passes the checks before programming: every personality field of
// the bench radio given a random value of its shape, then the counts, channels, access
// entries and status numbers brought within their rules; random network timers.
void set_random_radio(std::mt19937& rng);

// A personality channel entry: the channel in four digits, then "NN" ("0100NN").
std::string channel_entry(int channel);

}  // namespace trvpg::testing
