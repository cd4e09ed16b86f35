// radio_data: the one in-memory record of a radio and its network, three field sets of
// fixed-width text fields end to end, addressed only by (set, index).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trvpg {

constexpr int radio_data_size = 1174;
extern char radio_data[radio_data_size];

struct field_entry {
    std::int16_t length;
    std::int16_t offset;
};

constexpr int network_field_count = 48;
constexpr int serial_field_count = 9;
constexpr int personality_field_count = 138;

extern std::array<field_entry, network_field_count> network_field_table;
extern std::array<field_entry, serial_field_count> serial_field_table;
extern std::array<field_entry, personality_field_count> personality_field_table;

// Set numbers of get_radio_field and put_radio_field.
constexpr int serial_set = 1;
constexpr int personality_set = 2;

// Fills the offsets of the three tables from their lengths.
void compute_field_offsets();
// radio_data and its kept copy all zeros and the three tables with their lengths but no
// offsets, as at start-up: compute_field_offsets comes next, as at the start of a session.
void reset_radio_data();

// Set lengths and positions in radio_data, from the tables (valid after compute_field_offsets).
int network_data_length();
int serial_data_length();
int personality_data_length();
int serial_data_position();
int personality_data_position();

// Copies the field into dest (length + 1 characters) with a NUL after it.
void get_network_field(int index, char* dest);
// Copies exactly the field's length from source.
void put_network_field(int index, const char* source);
void get_radio_field(int index, int set, char* dest);
// Serial set: exactly the field's length. Personality set: up to the field's length or the
// source's NUL, whichever comes first; the rest of the field is kept.
void put_radio_field(int index, int set, const char* source);

// The field as a string, for callers that want one.
std::string network_field(int index);
std::string radio_field(int index, int set);
int field_length(int index, int set);  // set 0 = network

// A copy of the radio's own data (the serial and personality sets, what a radio data file
// holds), taken when they were last loaded, saved, read from a radio or programmed into one.
// Network data are never edited, only loaded, so they take no part.
void remember_radio_data();
// True when the serial or personality set differs from the copy; the check character of the
// serial set, which saving works out from the rest, does not count.
bool radio_data_changed();

}  // namespace trvpg
