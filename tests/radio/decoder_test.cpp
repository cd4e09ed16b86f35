/*
 * Pokes bytes into a zeroed codeplug image, runs decode_codeplug and compares the field texts that
 * come out, first from a table of cases and then with a patterned image that must leave the
 * network data and six serial fields alone. Image and fields are globals, so the bench radio has
 * to be loaded and the image filled before a decode. Fields that a decode leaves alone still show
 * their bench text, and several cases rely on that. The last test checks item addresses in the
 * codeplug map without decoding anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/radio.hpp"
#include "support/fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::p;
using testing::s;

struct poke {
    int address;
    int value;
};

// A field after decoding: personality unless serial is set; the text is a prefix unless
// whole is set.
struct expect {
    int field;
    std::string text;
    bool serial = false;
};

struct decode_case {
    const char* name;
    std::vector<poke> pokes;
    std::vector<expect> wanted;
};

// The image is zeroed in TearDown as well because it is a global and would otherwise carry its
// pokes into later tests of the same process.
class decoder_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        testing::set_bench_radio();
        codeplug_image.fill(0);
    }
    void TearDown() override { codeplug_image.fill(0); }
};

TEST_F(decoder_test, decodes_crafted_images) {
    // Channel entries are 6 bytes each from 0x027C, with the number in bytes 1 and 2, high byte
    // first, and the flags in byte 5. The entry at 6 * 31 holds 0x0100 and flags 2, so field 5 +
    // 31 = 36 reads 0256NY: bit 0 gives the first letter, bit 1 the second. Access word 0x4123
    // splits into F and 0x123, which is 291. The alert tone counts tenths, 5 giving 00.5, and the
    // timers count tens, 12 giving 0120.
    const decode_case cases[] = {
        {"channel count 40 gives 32 entries",
         {{0x0279, 40}, {0x027D + 6 * 31, 0x01}, {0x027E + 6 * 31, 0x00}, {0x0281 + 6 * 31, 2}},
         {{4, "32"}, {36, "0256NY"}}},
        {"channel count 0 touches no entry", {{0x0279, 0}}, {{4, "00"}, {5, "0101YN"}}},
        {"channel word and flags",
         {{0x0279, 2}, {0x027D, 0x01}, {0x027E, 0x23}, {0x0281, 3}, {0x0281 + 6, 4}},
         {{5, "0291YY"}, {6, "0000NN"}, {3, "0000"}}},
        {"access words",
         {{0x0472, 2}, {0x0473, 0x41}, {0x0474, 0x23}, {0x0475, 0xC0}, {0x0476, 0x05}},
         {{38, "Y"}, {39, "02"}, {40, "F291"}, {41, "Z005"}}},
        {"no access entries", {{0x0472, 0}}, {{38, "N"}, {39, "01"}, {40, "A005"}}},
        {"alert tone 5", {{0x0454, 5}}, {{72, "00.5"}, {71, "Y"}, {73, "N"}}},
        {"alert tone 200", {{0x0454, 200}}, {{72, "20.0"}}},
        {"alert tone continuous", {{0x0454, 0xFF}}, {{71, "N"}, {73, "Y"}, {72, "02.5"}}},
        {"18-bit security serial",
         {{0x046B, 0xFF}, {0x046C, 0xFF}, {0x046D, 0xFF}, {0x0469, 7}, {0x046A, 0xF3}},
         {{7, "262143", true}, {5, "007", true}, {6, "03", true}, {4, "TR8400123456", true}}},
        {"PABX 0x42", {{0x00F5, 0x42}}, {{111, "Y"}, {112, "42"}}},
        {"PABX off", {{0x00F5, 0xFF}}, {{111, "N"}, {112, "00"}}},
        {"PABX nibbles above 9", {{0x00F5, 0x4B}}, {{112, "4b"}}},
        {"samples and period", {{0x00F8, 0x65}}, {{134, "032"}, {135, "020"}}},
        {"status slots with gaps",
         {{0x0101 + 36, 16},
          {0x0101 + 37, 'T'},
          {0x0101 + 38, 'H'},
          {0x0101 + 39, 'R'},
          {0x0101 + 40, 'E'},
          {0x0101 + 41, 'E'}},
         {{77, "01"}, {80, "03THREE"}, {78, "01AT BASE"}, {79, "02ON MY WAY"}}},
        {"emergency by button", {{0x00ED, 0x00}}, {{100, "N"}, {101, "Y"}, {102, "Y"}, {103, "5"}}},
        {"emergency by 999", {{0x00ED, 0x30}}, {{100, "Y"}, {101, "N"}, {102, "N"}, {103, "1"}}},
        {"negative hardwired base", {{0x04B3, 0x80}, {0x04B4, 0x01}}, {{123, "N"}, {124, "0777"}}},
        {"hardwired base", {{0x04B3, 0x01}, {0x04B4, 0x00}}, {{123, "Y"}, {124, "0256"}}},
        {"display language above 3 keeps the field", {{0x00FF, 5}}, {{76, " G"}}},
        {"display language DK", {{0x00FF, 3}}, {{76, "DK"}}},
        {"identity kind R", {{0x046F, 1}, {0x0489, 77}}, {{0, "R"}, {1, "077"}}},
        {"identity kind neither", {{0x046F, 2}, {0x0470, 9}}, {{0, "D"}, {1, "002"}}},
        {"initial text limited to 10",
         {{0x000A, 12},
          {0x000B, 'A'},
          {0x000C, 'B'},
          {0x000D, 'C'},
          {0x000E, 'D'},
          {0x000F, 'E'},
          {0x0010, 'F'},
          {0x0011, 'G'},
          {0x0012, 'H'},
          {0x0013, 'I'},
          {0x0014, 'J'},
          {0x0015, 'K'}},
         {{74, "Y"}, {75, "ABCDEFGHIJ"}}},
        {"short initial text changes only its first characters",
         {{0x000A, 3}, {0x000B, 'B'}, {0x000C, 'U'}, {0x000D, 'S'}},
         {{75, "BUSET 7   "}}},
        {"volumes, power switch and timers",
         {{0x044E, 0x37}, {0x044D, 4}, {0x0453, 0x5A}, {0x00E9, 2}, {0x00F9, 12}, {0x00FA, 25}},
         {{67, "3"},
          {68, "7"},
          {69, "4"},
          {70, "5"},
          {119, "N"},
          {120, "Y"},
          {136, "0120"},
          {137, "0250"}}},
        {"short calls three digits",
         {{0x00EC, 0x03}, {0x04BD, 0x00}, {0x04BE, 0x02}, {0x04C1, 0x1F}, {0x04C2, 0xA4}},
         {{125, "N"}, {126, "Y"}, {128, "00028100"}, {127, "00028100"}, {129, "N"}, {130, "Y"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case reloads the bench radio and clears the
        // image; otherwise fields and pokes of the case before would show through.
        testing::set_bench_radio();
        codeplug_image.fill(0);
        for (const auto& k : c.pokes)
            codeplug_image[static_cast<std::size_t>(k.address)] =
                static_cast<std::uint8_t>(k.value);
        decode_codeplug();
        for (const auto& w : c.wanted) {
            const std::string got = w.serial ? s(w.field) : p(w.field);
            // substr clips at the end of the field, so a field shorter than the wanted text fails
            // the comparison instead of throwing.
            EXPECT_EQ(got.substr(0, w.text.size()), w.text) << "field " << w.field;
        }
    }
}

TEST_F(decoder_test, touches_no_network_field_and_no_other_serial_field) {
    const std::string network(radio_data, radio_data + network_data_length());
    // Serial fields 5, 6 and 7 are left out because the decoder fills them from the image.
    const std::string serial_before = s(0) + s(1) + s(2) + s(3) + s(4) + s(8);
    // Multiples of 7 cut to a byte run through all 256 values before repeating, so neighbouring
    // bytes differ and a stray copy into a protected field is likely to show.
    for (std::size_t i = 0; i < codeplug_image.size(); ++i)
        codeplug_image[i] = static_cast<std::uint8_t>(i * 7);
    decode_codeplug();
    EXPECT_EQ(std::string(radio_data, radio_data + network_data_length()), network);
    EXPECT_EQ(s(0) + s(1) + s(2) + s(3) + s(4) + s(8), serial_before);
}

TEST(codeplug_map_test, items_the_routines_rely_on) {
    // Checked at compile time: adding or dropping a map item stops the build until this count is
    // changed too.
    static_assert(codeplug_map.size() == 106);
    EXPECT_EQ(item_address(item_radio_serial), 0x0513);
    // The 180 bytes are ten status slots of 18, so the incoming table must end exactly where the
    // outgoing one starts, and that one where the lowest channel starts.
    EXPECT_EQ(item_address(item_incoming_status, 180), item_address(item_outgoing_status));
    EXPECT_EQ(item_address(item_outgoing_status, 180), item_address(item_lowest_channel));
    // 32 entries of 6 bytes from 0x027C end just before 0x033C.
    EXPECT_EQ(item_address(item_channel_entry, 6 * 32), 0x033C);
    // The four items must have consecutive identifiers and lie in bits 0 to 3 in that order, since
    // they are reached by adding an index to the first.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(item_bit(item_pressel_on + i), i);
    for (const auto& item : codeplug_map)
        EXPECT_LT(item.address, 1408);
}

}  // namespace
}  // namespace trvpg
