// Writes the sample data files into a directory with the program's own writer: two network
// data files, one for each kind of network identity, and a radio data file for the first.
//
//     make_samples DIRECTORY
//
// The files in samples/ are this program's output; a unit test regenerates them and compares
// them byte for byte.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "platform/serial_emulator.hpp"

namespace {

using namespace trvpg;

struct field_value {
    int index;
    const char* value;
};

// A national network (identity kind "N", National Network Number 2) on channels 100-300.
constexpr field_value national_network[] = {
    {2, "N"},    {3, "002"},  {4, "01"},   {5, "3"},    {6, "2"},    {7, "0100"}, {8, "0300"},
    {9, "005"},  {10, "010"}, {11, "030"}, {12, "15"},  {13, "030"}, {14, "20"},  {15, "05"},
    {16, "015"}, {17, "03"},  {18, "30"},  {19, "020"}, {20, "003"}, {21, "002"}, {22, "003"},
    {23, "002"}, {24, "005"}, {25, "010"}, {26, "004"}, {27, "008"}, {28, "006"}, {29, "00300"},
    {30, "004"}, {31, "003"}, {32, "005"}, {33, "002"}, {34, "001"}, {35, "003"}, {36, "002"},
    {37, "004"}, {38, "002"}, {39, "005"}, {40, "003"}, {41, "Y"},   {42, "N"},   {43, "Y"},
    {44, "N"},   {45, "Y"},   {46, "1"},
};

// A regional operator's network (identity kind "R", Regional Operator Identity 45) on
// channels 401-680.
constexpr field_value regional_network[] = {
    {2, "R"},    {3, "045"},  {4, "02"},   {5, "4"},    {6, "1"},    {7, "0401"}, {8, "0680"},
    {9, "008"},  {10, "012"}, {11, "060"}, {12, "30"},  {13, "045"}, {14, "40"},  {15, "08"},
    {16, "020"}, {17, "05"},  {18, "20"},  {19, "030"}, {20, "004"}, {21, "003"}, {22, "004"},
    {23, "003"}, {24, "006"}, {25, "012"}, {26, "005"}, {27, "010"}, {28, "008"}, {29, "01200"},
    {30, "006"}, {31, "004"}, {32, "006"}, {33, "003"}, {34, "002"}, {35, "004"}, {36, "003"},
    {37, "005"}, {38, "003"}, {39, "006"}, {40, "004"}, {41, "Y"},   {42, "Y"},   {43, "N"},
    {44, "Y"},   {45, "N"},   {46, "2"},
};

// A van of a delivery fleet on the national network: six channels inside the network's
// range, area and zone access within its sub-field lengths, three fleet groups.
constexpr field_value van_personality[] = {
    {0, "N"},           {1, "002"},        {2, "00257"},      {3, "0000"},       {4, "06"},
    {5, "0101NY"},      {6, "0102NN"},     {7, "0117YN"},     {8, "0150NN"},     {9, "0201NN"},
    {10, "0288YN"},     {37, "0150"},      {38, "Y"},         {39, "03"},        {40, "A005"},
    {41, "Z002"},       {42, "F000"},      {50, "B"},         {51, "042"},       {52, "1234"},
    {53, "042"},        {54, "1200"},      {55, "Y"},         {56, "03"},        {57, "0422001"},
    {58, "0422002"},    {59, "0422050"},   {67, "1"},         {68, "7"},         {69, "4"},
    {70, "5"},          {71, "Y"},         {72, "03.0"},      {73, "N"},         {74, "Y"},
    {75, "DEPOT 7   "}, {76, " E"},        {77, "04"},        {88, "05"},        {99, "Y"},
    {100, "N"},         {101, "Y"},        {102, "Y"},        {103, "5"},        {104, "Y"},
    {105, "N"},         {106, "Y"},        {107, "Y"},        {108, "Y"},        {109, "Y"},
    {110, "Y"},         {111, "Y"},        {112, "09"},       {113, "Y"},        {114, "N"},
    {115, "04"},        {116, "Y"},        {117, "N"},        {118, "N"},        {119, "N"},
    {120, "Y"},         {121, "Y"},        {122, "N"},        {123, "N"},        {124, "0000"},
    {125, "Y"},         {126, "N"},        {127, "12001299"}, {128, "00028100"}, {129, "N"},
    {130, "Y"},         {131, "00028100"}, {132, "20002099"}, {133, "Y"},        {134, "004"},
    {135, "020"},       {136, "0100"},     {137, "0050"},
};

constexpr const char* incoming_status[] = {"CALL BASE", "RETURN TO DEPOT", "URGENT CALL",
                                           "STAND BY"};
constexpr const char* outgoing_status[] = {"ON ROUTE", "AT SITE", "JOB DONE", "DELAYED",
                                           "NEED ASSIST"};
constexpr int incoming_status_field = 78;
constexpr int outgoing_status_field = 89;
constexpr int status_entries = 10;

// "nn" and the text padded to 16 characters.
std::string status_entry(int number, const char* text) {
    char entry[19];
    std::snprintf(entry, sizeof entry, "%02d%-16s", number, text);
    return entry;
}

bool save(const char* base, const char* extension, const char* source, int length) {
    std::strcpy(file_spec, base);
    const file_status status = save_file_contents(extension, source, length);
    if (status != file_ok) {
        std::fprintf(stderr, "make_samples: %s.%s: %s\n", base, extension,
                     file_status_messages[static_cast<std::size_t>(status)]);
        return false;
    }
    return true;
}

bool write_network(const char* base, const field_value* values, std::size_t count) {
    set_default_data();
    for (std::size_t i = 0; i < count; ++i)
        put_network_field(values[i].index, values[i].value);
    char check[2];
    compute_check_character(check_network_data, radio_data, 0, check);
    put_network_field(47, check);
    return save(base, network_file_extension, radio_data, network_file_length());
}

// The status texts beyond the van's own stay blank, as the personality form stores them.
void blank_status_texts() {
    const std::string blank(18, ' ');
    for (int i = 0; i < status_entries; ++i) {
        put_radio_field(incoming_status_field + i, personality_set, blank.c_str());
        put_radio_field(outgoing_status_field + i, personality_set, blank.c_str());
    }
}

bool write_radio(const char* base) {
    set_default_data();
    // The serial number of the demo's emulated radio.
    put_radio_field(4, serial_set, platform::radio_default_serial);
    for (const field_value& v : van_personality)
        put_radio_field(v.index, personality_set, v.value);
    blank_status_texts();
    int n = 0;
    for (const char* text : incoming_status) {
        put_radio_field(incoming_status_field + n, personality_set,
                        status_entry(n + 1, text).c_str());
        ++n;
    }
    n = 0;
    for (const char* text : outgoing_status) {
        put_radio_field(outgoing_status_field + n, personality_set,
                        status_entry(n + 1, text).c_str());
        ++n;
    }
    char check[2];
    compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
    put_radio_field(8, serial_set, check);
    return save(base, radio_file_extension, radio_data + serial_data_position(),
                radio_file_length());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples DIRECTORY\n");
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    compute_field_offsets();
    const bool ok = write_network("NATIONAL", national_network, std::size(national_network)) &&
                    write_network("REGIONAL", regional_network, std::size(regional_network)) &&
                    write_radio("VAN01");
    return ok ? 0 : 1;
}
