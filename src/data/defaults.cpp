#include "data/defaults.hpp"

#include <cstdio>
#include <cstring>

#include "data/radio_data.hpp"

namespace trvpg {

namespace {

struct field_default {
    int index;
    const char* value;
};

// Network fields in the order they are stored; 41-45 and 47 stay blank.
constexpr field_default network_defaults[] = {
    {0, "05"},   {1, "00"},     {2, "D"},    {3, "000"},  {4, "00"},   {5, "0"},    {6, "0"},
    {7, "0001"}, {8, "1024"},   {9, "000"},  {10, "000"}, {11, "000"}, {12, "00"},  {13, "000"},
    {14, "00"},  {15, "00"},    {16, "000"}, {17, "00"},  {18, "00"},  {19, "000"}, {20, "000"},
    {21, "000"}, {22, "000"},   {23, "000"}, {24, "000"}, {25, "000"}, {26, "000"}, {27, "000"},
    {28, "000"}, {29, "00000"}, {30, "000"}, {31, "000"}, {32, "000"}, {33, "000"}, {34, "000"},
    {35, "000"}, {36, "000"},   {37, "000"}, {38, "000"}, {39, "000"}, {40, "000"}, {46, "0"},
};
static_assert(std::size(network_defaults) == 42);

constexpr field_default serial_defaults[] = {
    {2, "000"}, {3, "TB8400-5512/00"}, {4, "            "}, {5, "000"}, {6, "00"}, {7, "000000"},
};

// Personality fields before the status texts, and those after them; the status texts are
// generated. Fields 1, 6-36, 41-49 and 57-66 stay blank.
constexpr field_default personality_head[] = {
    {0, "D"},           {2, "00000"}, {3, "0000"},  {4, "01"},    {5, "0001NN"}, {37, "0001"},
    {38, "N"},          {39, "01"},   {40, "A000"}, {50, "A"},    {51, "000"},   {52, "0001"},
    {53, "000"},        {54, "0001"}, {55, "N"},    {56, "00"},   {67, "0"},     {68, "8"},
    {69, "0"},          {70, "4"},    {71, "N"},    {72, "02.5"}, {73, "N"},     {74, "N"},
    {75, "          "}, {76, " E"},
};

constexpr field_default personality_tail[] = {
    {99, "N"},     {100, "N"},   {101, "Y"},        {102, "N"},        {103, "5"},
    {104, "N"},    {105, "N"},   {106, "N"},        {107, "Y"},        {108, "N"},
    {109, "N"},    {110, "N"},   {111, "N"},        {112, "00"},       {113, "N"},
    {114, "N"},    {115, "08"},  {116, "N"},        {117, "N"},        {118, "N"},
    {119, "N"},    {120, "N"},   {121, "Y"},        {122, "N"},        {123, "N"},
    {124, "0000"}, {125, "N"},   {126, "N"},        {127, "00028100"}, {128, "00028100"},
    {129, "N"},    {130, "N"},   {131, "00028100"}, {132, "00028100"}, {133, "Y"},
    {134, "001"},  {135, "005"}, {136, "0000"},     {137, "0000"},
};

constexpr int incoming_status_count_field = 77;
constexpr int outgoing_status_count_field = 88;
constexpr int status_entries = 10;

// Count field, then entries "nnSTATUS RX nn    " (or TX) for n = 1-10.
void store_status_texts(int count_field, const char* direction) {
    put_radio_field(count_field, personality_set, "10");
    for (int n = 1; n <= status_entries; ++n) {
        char text[20];
        std::snprintf(text, sizeof text, "%02dSTATUS %s %02d    ", n, direction, n);
        put_radio_field(count_field + n, personality_set, text);
    }
}

}  // namespace

void set_default_data() {
    std::memset(radio_data, ' ', sizeof radio_data);
    put_network_field(2, "D");
    put_radio_field(0, serial_set, "05");
    put_radio_field(1, serial_set, "00");
    set_default_serial_data();
    set_default_network_and_personality();
}

void set_default_serial_data() {
    for (const auto& d : serial_defaults)
        put_radio_field(d.index, serial_set, d.value);
}

void set_default_network_and_personality() {
    for (const auto& d : network_defaults)
        put_network_field(d.index, d.value);
    for (const auto& d : personality_head)
        put_radio_field(d.index, personality_set, d.value);
    store_status_texts(incoming_status_count_field, "RX");
    store_status_texts(outgoing_status_count_field, "TX");
    for (const auto& d : personality_tail)
        put_radio_field(d.index, personality_set, d.value);
}

}  // namespace trvpg
