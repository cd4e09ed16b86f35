#include "support/radio_samples.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "platform/serial_emulator.hpp"

namespace trvpg::testing {

namespace {
void check_width(int field, int set, const std::string& text) {
    EXPECT_EQ(static_cast<int>(text.size()), field_length(field, set))
        << "field " << field << " of set " << set << ": \"" << text << "\"";
}
}  // namespace

void set_p(int field, const std::string& text) {
    check_width(field, personality_set, text);
    put_radio_field(field, personality_set, text.c_str());
}
void set_n(int field, const std::string& text) {
    check_width(field, 0, text);
    put_network_field(field, text.c_str());
}
void set_s(int field, const std::string& text) {
    check_width(field, serial_set, text);
    put_radio_field(field, serial_set, text.c_str());
}
std::string p(int field) {
    return radio_field(field, personality_set);
}
std::string n(int field) {
    return network_field(field);
}
std::string s(int field) {
    return radio_field(field, serial_set);
}

std::string channel_entry(int channel) {
    char text[16];
    std::snprintf(text, sizeof text, "%04dNN", channel);
    return text;
}

void set_bench_radio() {
    compute_field_offsets();
    set_default_data();
    set_s(4, platform::radio_default_serial);
    // Network.
    const char* network[][2] = {
        {"2", "N"},      {"3", "002"},  {"4", "02"},   {"5", "3"},    {"6", "2"},   {"7", "0060"},
        {"8", "0900"},   {"9", "010"},  {"10", "020"}, {"11", "030"}, {"12", "15"}, {"13", "040"},
        {"14", "20"},    {"15", "05"},  {"16", "050"}, {"17", "06"},  {"18", "30"}, {"19", "070"},
        {"29", "01000"}, {"30", "080"}, {"31", "081"}, {"32", "082"}, {"41", "Y"},  {"42", "N"},
        {"43", "Y"},     {"44", "N"},   {"45", "Y"},   {"46", "3"},
    };
    for (const auto& f : network)
        set_n(std::stoi(f[0]), f[1]);
    for (int i = 20; i <= 28; ++i)
        set_n(i, std::to_string(100 + i));
    for (int i = 33; i <= 40; ++i)
        set_n(i, std::to_string(200 + i));
    // Personality.
    const char* fields[][2] = {
        {"0", "N"},
        {"1", "002"},
        {"2", "01234"},
        {"3", "0000"},
        {"4", "03"},
        {"5", "0101YN"},
        {"6", "0102NY"},
        {"7", "0550YY"},
        {"37", "0101"},
        {"38", "Y"},
        {"39", "03"},
        {"40", "A005"},
        {"41", "F123"},
        {"42", "Z003"},
        {"50", "B"},
        {"51", "012"},
        {"52", "0345"},
        {"53", "013"},
        {"54", "0456"},
        {"55", "Y"},
        {"56", "02"},
        {"57", "0011234"},
        {"58", "0025678"},
        {"67", "2"},
        {"68", "7"},
        {"69", "4"},
        {"70", "5"},
        {"71", "Y"},
        {"72", "02.5"},
        {"73", "N"},
        {"74", "Y"},
        {"75", "FLEET 7   "},
        {"76", " G"},
        {"77", "03"},
        {"78", "01AT BASE         "},
        {"79", "02ON MY WAY       "},
        {"80", "05CALL ME BACK    "},
        {"88", "02"},
        {"89", "01ACK             "},
        {"90", "03BUSY            "},
        {"99", "Y"},
        {"100", "N"},
        {"101", "Y"},
        {"102", "Y"},
        {"103", "1"},
        {"104", "Y"},
        {"105", "N"},
        {"106", "Y"},
        {"107", "Y"},
        {"108", "N"},
        {"109", "Y"},
        {"110", "Y"},
        {"111", "Y"},
        {"112", "42"},
        {"113", "Y"},
        {"114", "N"},
        {"115", "08"},
        {"116", "Y"},
        {"117", "N"},
        {"118", "Y"},
        {"119", "N"},
        {"120", "Y"},
        {"121", "Y"},
        {"122", "Y"},
        {"123", "Y"},
        {"124", "0777"},
        {"125", "N"},
        {"126", "Y"},
        {"127", "00028100"},
        {"128", "01000200"},
        {"129", "Y"},
        {"130", "N"},
        {"131", "00030400"},
        {"132", "00028100"},
        {"133", "Y"},
        {"134", "032"},
        {"135", "020"},
        {"136", "0120"},
        {"137", "0250"},
    };
    for (const auto& f : fields)
        set_p(std::stoi(f[0]), f[1]);
}

}  // namespace trvpg::testing
