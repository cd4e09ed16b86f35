/*
 * Keeps the radio's record in one character array and finds a field by adding its offset to the
 * start of its set. Once compute_field_offsets has run, the network set starts at 0, the serial
 * set at 120 and the personality set at 165. Those starts are derived from the last entry of the
 * preceding tables, so reading, writing and comparing all depend on that call. A second array
 * holds a snapshot of the serial and personality sets, against which later changes are detected.
 */
#include "data/radio_data.hpp"

#include <cstring>

namespace trvpg {

char radio_data[radio_data_size];

namespace {

// Serial and personality sets: the length of a radio data file.
constexpr int radio_sets_length = 45 + 811;
// Laid out like radio_data from the serial set onwards, so position 0 here matches position 120
// there.
char radio_data_copy[radio_sets_length];

// The position in the list is the field index, so an entry added or removed shifts every later
// field and must be matched in the enum of fields.hpp.
constexpr std::array<std::int16_t, network_field_count> network_lengths{
    2, 2, 1, 3, 2, 1, 1, 4, 4, 3,  // 0-9
    3, 3, 2, 3, 2, 2, 3, 2, 2, 3,  // 10-19
    3, 3, 3, 3, 3, 3, 3, 3, 3, 5,  // 20-29
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 30-39
    3, 1, 1, 1, 1, 1, 1, 1,        // 40-47
};

constexpr std::array<std::int16_t, serial_field_count> serial_lengths{2, 2, 3, 14, 12, 3, 2, 6, 1};

constexpr std::array<std::int16_t, personality_field_count> personality_lengths{
    1,  3,  5,  4,  2,                                         // 0-4 identity, offset, count
    6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 6, 6, 6, 6, 6,  // 5-20 channels
    6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 6, 6, 6, 6, 6,  // 21-36 channels
    4,  1,  2,                                                 // 37-39
    4,  4,  4,  4,  4,  4,  4,  4,  4,  4,                     // 40-49 access entries
    1,  3,  4,  3,  4,  1,  2,                                 // 50-56
    7,  7,  7,  7,  7,  7,  7,  7,  7,  7,                     // 57-66 group addresses
    1,  1,  1,  1,  1,  4,  1,  1,  10, 2,  2,                 // 67-77
    18, 18, 18, 18, 18, 18, 18, 18, 18, 18,                    // 78-87 incoming status
    2,                                                         // 88
    18, 18, 18, 18, 18, 18, 18, 18, 18, 18,                    // 89-98 outgoing status
    1,  1,  1,  1,  1,                                         // 99-103
    1,  1,  1,  1,  1,  1,  1,  1,  2,  1,  1, 2,              // 104-115
    1,  1,  1,  1,  1,  1,  1,  1,  4,  1,  1, 8, 8,           // 116-128
    1,  1,  8,  8,  1,  3,  3,  4,  4,                         // 129-137
};

template <std::size_t n>
constexpr int sum(const std::array<std::int16_t, n>& lengths) {
    int total = 0;
    for (auto l : lengths)
        total += l;
    return total;
}

// These sums catch a mistyped length that changes a total, but not two errors that cancel out. The
// three sets take 976 of the 1174 characters; the rest belongs to no field.
static_assert(sum(network_lengths) == 120);
static_assert(sum(serial_lengths) == 45);
static_assert(sum(personality_lengths) == 811);
static_assert(120 + 45 + 811 <= radio_data_size);
static_assert(sum(serial_lengths) + sum(personality_lengths) == radio_sets_length);

// The offsets start at zero and stay so until fill_offsets runs.
template <std::size_t n>
std::array<field_entry, n> table_of(const std::array<std::int16_t, n>& lengths) {
    std::array<field_entry, n> table{};
    for (std::size_t i = 0; i < n; ++i)
        table[i].length = lengths[i];
    return table;
}

// Each offset is the sum of the lengths before it: serial lengths 2, 2, 3 put the model number,
// field 3, at 7.
template <std::size_t n>
void fill_offsets(std::array<field_entry, n>& table) {
    std::int16_t offset = 0;
    for (auto& entry : table) {
        entry.offset = offset;
        offset = static_cast<std::int16_t>(offset + entry.length);
    }
}

// Takes the end of the last field as the set's length, for the serial set 44 + 1 = 45. Before the
// offsets are filled it returns just the last field's length.
template <std::size_t n>
int set_length(const std::array<field_entry, n>& table) {
    return table[n - 1].offset + table[n - 1].length;
}

// Any set other than serial_set is taken as personality, so network fields must be handled before
// calling this, as field_length does. The index is not checked against the table size.
field_entry entry_of(int index, int set) {
    if (set == serial_set) return serial_field_table[static_cast<std::size_t>(index)];
    return personality_field_table[static_cast<std::size_t>(index)];
}

int set_position(int set) {
    return set == serial_set ? serial_data_position() : personality_data_position();
}

}  // namespace

std::array<field_entry, network_field_count> network_field_table = table_of(network_lengths);
std::array<field_entry, serial_field_count> serial_field_table = table_of(serial_lengths);
std::array<field_entry, personality_field_count> personality_field_table =
    table_of(personality_lengths);

void compute_field_offsets() {
    fill_offsets(network_field_table);
    fill_offsets(serial_field_table);
    fill_offsets(personality_field_table);
}

// Until compute_field_offsets runs again, every field of a set resolves to that set's first
// character.
void reset_radio_data() {
    std::memset(radio_data, 0, sizeof radio_data);
    std::memset(radio_data_copy, 0, sizeof radio_data_copy);
    network_field_table = table_of(network_lengths);
    serial_field_table = table_of(serial_lengths);
    personality_field_table = table_of(personality_lengths);
}

int network_data_length() {
    return set_length(network_field_table);
}
int serial_data_length() {
    return set_length(serial_field_table);
}
int personality_data_length() {
    return set_length(personality_field_table);
}
int serial_data_position() {
    return network_data_length();
}
int personality_data_position() {
    return network_data_length() + serial_data_length();
}

void get_network_field(int index, char* dest) {
    const field_entry e = network_field_table[static_cast<std::size_t>(index)];
    std::memcpy(dest, radio_data + e.offset, static_cast<std::size_t>(e.length));
    dest[e.length] = '\0';
}

// The source must hold at least the field's length; a NUL in it does not stop the copy.
void put_network_field(int index, const char* source) {
    const field_entry e = network_field_table[static_cast<std::size_t>(index)];
    std::memcpy(radio_data + e.offset, source, static_cast<std::size_t>(e.length));
}

void get_radio_field(int index, int set, char* dest) {
    const field_entry e = entry_of(index, set);
    std::memcpy(dest, radio_data + set_position(set) + e.offset,
                static_cast<std::size_t>(e.length));
    dest[e.length] = '\0';
}

void put_radio_field(int index, int set, const char* source) {
    const field_entry e = entry_of(index, set);
    char* field = radio_data + set_position(set) + e.offset;
    // Serial texts are copied at full width, so a short source would be read past its end.
    if (set == serial_set) {
        std::memcpy(field, source, static_cast<std::size_t>(e.length));
        return;
    }
    // A short text replaces only the start of the field: "5" put into a field holding "08" gives
    // "58". Callers that want the old text gone have to pad with blanks.
    for (int i = 0; i < e.length && source[i] != '\0'; ++i)
        field[i] = source[i];
}

// The string has the field's full width, with any padding blanks kept.
std::string network_field(int index) {
    const field_entry e = network_field_table[static_cast<std::size_t>(index)];
    return std::string(radio_data + e.offset, static_cast<std::size_t>(e.length));
}

std::string radio_field(int index, int set) {
    const field_entry e = entry_of(index, set);
    return std::string(radio_data + set_position(set) + e.offset,
                       static_cast<std::size_t>(e.length));
}

int field_length(int index, int set) {
    if (set == 0) return network_field_table[static_cast<std::size_t>(index)].length;
    return entry_of(index, set).length;
}

// Copies 856 characters in one block, which works because the personality set directly follows the
// serial set.
void remember_radio_data() {
    std::memcpy(radio_data_copy, radio_data + serial_data_position(), radio_sets_length);
}

// Until the first remember_radio_data the copy is all zeros, so a record filled with defaults
// counts as changed.
bool radio_data_changed() {
    // The check character is worked out from the rest when a file is saved; it is no data of
    // its own.
    const int check = serial_field_table[serial_field_count - 1].offset;
    const char* now = radio_data + serial_data_position();
    // With the check character at 44, the first comparison covers 0 to 43 and the second 45 to
    // 855, which is 856 - 44 - 1 = 811 characters, the whole personality set.
    return std::memcmp(radio_data_copy, now, static_cast<std::size_t>(check)) != 0 ||
           std::memcmp(radio_data_copy + check + 1, now + check + 1,
                       static_cast<std::size_t>(radio_sets_length - check - 1)) != 0;
}

}  // namespace trvpg
