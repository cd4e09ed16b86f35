/*
 * Fills radio_data with a fixed bench radio, or with a random one derived from it. The setters
 * compare the width of a text with its field before storing it, so a mistyped sample is reported
 * with its field number. The random radio starts from the bench radio because random_like takes
 * the shape of a field from its present text; fields with limits of their own are then written
 * again.
 */
#include "support/radio_samples.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "platform/serial_emulator.hpp"

namespace trvpg::testing {

namespace {
// A wrong width is reported without stopping the test, and the setter still stores the text.
void check_width(int field, int set, const std::string& text) {
    EXPECT_EQ(static_cast<int>(text.size()), field_length(field, set))
        << "field " << field << " of set " << set << ": \"" << text << "\"";
}

// Takes 0 to 99: 7 gives "07" and 42 gives "42". From 100 on the first character would no longer
// be a digit.
std::string two_digits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

std::string random_like(std::mt19937& rng, const std::string& like) {
    std::string out = like;
    for (char& c : out) {
        if (c >= '0' && c <= '9') {
            c = static_cast<char>('0' + rng() % 10);
        } else if (like.size() == 1 && (c == 'Y' || c == 'N')) {
            // Y and N count as a flag only when they are the whole text. In "0101YN" they are
            // treated as letters and may turn into any letter or a space, which is why
            // set_random_radio writes the channel entries anew.
            c = rng() % 2 ? 'Y' : 'N';
        } else if ((c >= 'A' && c <= 'Z') || c == ' ') {
            // Letters and spaces are drawn alike, a space one time in four. Characters of other
            // kinds stay, so "02.5" keeps its point.
            c = rng() % 4 == 0 ? ' ' : static_cast<char>('A' + rng() % 26);
        }
    }
    return out;
}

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
    // The screen fixture computes the offsets in its set-up, but radio_test does not, so they are
    // computed here as well.
    compute_field_offsets();
    // The tables below name only some of the fields; the others keep these defaults.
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
    // Fields 20 to 28 get 120 to 128, a different value for each.
    for (int i = 20; i <= 28; ++i)
        set_n(i, std::to_string(100 + i));
    // Fields 33 to 40 get 233 to 240, in the same way.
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

// Random radio data that passes the checks before programming: every personality field of
// the bench radio given a random value of its shape, then the counts, channels, access
// entries and status numbers brought within their rules; random network timers.
void set_random_radio(std::mt19937& rng) {
    set_bench_radio();
    for (int f = 1; f < personality_field_count; ++f) {
        const std::string now = p(f);
        // A blank field stays blank; random_like would put letters into its spaces.
        if (now.find_first_not_of(' ') == std::string::npos) continue;
        set_p(f, random_like(rng, now));
    }
    // Network fields 2 to 8 keep their bench values, among them the channel limits 0060 and 0900
    // that the channel entries below rely on.
    for (int f = 9; f <= 45; ++f) {
        const std::string now = n(f);
        if (now.find_first_not_of(' ') != std::string::npos) set_n(f, random_like(rng, now));
    }
    set_p(3, "00" + two_digits(static_cast<int>(rng() % 60)));
    // The count runs from 0 to 32, but all 32 entries are filled whatever it is.
    const int channels = static_cast<int>(rng() % 33);
    set_p(4, two_digits(channels));
    for (int i = 0; i < 32; ++i) {
        // 60 plus 0 to 840 gives channels 0060 to 0900, both limits included. The two flags after
        // the digits are then drawn separately.
        std::string e = channel_entry(60 + static_cast<int>(rng() % 841));
        e[4] = rng() % 2 ? 'Y' : 'N';
        e[5] = rng() % 2 ? 'Y' : 'N';
        set_p(5 + i, e);
    }
    set_p(39, two_digits(static_cast<int>(rng() % 11)));
    for (int i = 0; i < 10; ++i) {
        const char kinds[] = {'A', 'F', 'Z'};
        const char kind = kinds[rng() % 3];
        // The number may reach the limit itself: A000 to A007, Z000 to Z003 and F000 to F999.
        const int limit = kind == 'A' ? 7 : kind == 'Z' ? 3 : 999;
        char entry[8];
        std::snprintf(entry, sizeof entry, "%c%03d", kind, static_cast<int>(rng() % (limit + 1)));
        set_p(40 + i, entry);
    }
    set_p(56, two_digits(static_cast<int>(rng() % 11)));
    const char* languages[] = {" E", " G", " F", "DK", "XX"};
    set_p(76, languages[rng() % 5]);
    // Two lists of the same layout: a count of 0 to 10 in field 77 or 88, then ten entries in
    // fields 78 to 87 or 89 to 98.
    for (const auto& [count, first] : {std::pair{77, 78}, std::pair{88, 89}}) {
        set_p(count, two_digits(static_cast<int>(rng() % 11)));
        for (int i = 0; i < 10; ++i) {
            std::string e = random_like(rng, "01ABCDEFGHIJKLMNOP");
            // random_like could leave 00 or 47 in the two digits, so they are replaced by 01 to
            // 10. Entries are drawn independently and may share a number.
            e.replace(0, 2, two_digits(1 + static_cast<int>(rng() % 10)));
            set_p(first + i, e);
        }
    }
}

}  // namespace trvpg::testing
