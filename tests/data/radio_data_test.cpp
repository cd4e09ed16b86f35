/*
 * Checks the radio_data buffer, where network, serial and personality data lie back to back,
 * through the functions that store, read, default and compare its fields. A field is found by set
 * and index: the start of its set plus its own offset. The fixture restores the defaults before
 * each of its tests, so a test states only what it changes. The last test covers the text helpers,
 * which work on plain strings and need no buffer.
 */
#include "data/radio_data.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/defaults.hpp"
#include "data/field_text.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

class radio_data_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first so that no remembered copy survives from an earlier test; the
        // change test depends on starting without one.
        testing::reset_globals();
        set_default_data();
    }
};

// Network data take 120 characters and serial data 45, so personality data start at 120 + 45 =
// 165. Their last field begins at 165 + 807 = 972 and is 811 - 807 = 4 characters wide. Widening a
// field shifts whatever follows it.
TEST_F(radio_data_test, offsets_and_set_lengths_follow_from_the_field_widths) {
    EXPECT_EQ(network_field_table[47].offset, 119);
    EXPECT_EQ(serial_field_table[8].offset, 44);
    EXPECT_EQ(personality_field_table[137].offset, 807);
    EXPECT_EQ(network_data_length(), 120);
    EXPECT_EQ(serial_data_length(), 45);
    EXPECT_EQ(personality_data_length(), 811);
    EXPECT_EQ(serial_data_position(), 120);
    EXPECT_EQ(personality_data_position(), 165);
    EXPECT_EQ(personality_data_position() + personality_field_table[137].offset, 972);
}

// A personality store writes no more characters than the source has, so AB over WXYZ leaves YZ
// standing. Text meant to replace a longer value must bring its own padding.
TEST_F(radio_data_test, personality_store_changes_only_the_leading_characters) {
    put_radio_field(3, personality_set, "WXYZ");
    put_radio_field(3, personality_set, "AB");
    EXPECT_EQ(radio_field(3, personality_set), "ABYZ");
    // A longer source fills the field and stops there.
    put_radio_field(4, personality_set, "123456");
    EXPECT_EQ(radio_field(4, personality_set), "12");
    EXPECT_EQ(radio_field(5, personality_set), "0001NN");
}

TEST_F(radio_data_test, serial_and_network_stores_copy_the_whole_width) {
    // The zero byte in third place shows that the store goes by the field width, not by the
    // string's end. A source must therefore be at least as long as the field.
    const char serial[12] = {'A', 'B', '\0', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    put_radio_field(4, serial_set, serial);
    EXPECT_EQ(radio_field(4, serial_set), std::string(serial, 12));
    put_network_field(29, "12345");
    EXPECT_EQ(network_field(29), "12345");
    EXPECT_EQ(network_field(28), "000");
    EXPECT_EQ(network_field(30), "000");
}

TEST_F(radio_data_test, reading_gives_exactly_the_field_with_its_spaces) {
    char buf[20];
    // The x filling exposes a missing terminator, since the comparison would then run on into it.
    // The longest field read here needs 14 characters plus the zero.
    std::memset(buf, 'x', sizeof buf);
    get_radio_field(75, personality_set, buf);
    EXPECT_STREQ(buf, "          ");
    get_radio_field(3, serial_set, buf);
    EXPECT_STREQ(buf, "TB8400-5512/00");
    get_network_field(46, buf);
    EXPECT_STREQ(buf, "0");
}

struct default_case {
    int set;  // 0 network
    int index;
    const char* value;
};

TEST_F(radio_data_test, defaults) {
    const default_case cases[] = {
        {0, 0, "05"},
        {0, 1, "00"},
        {0, 2, "D"},
        {0, 7, "0001"},
        {0, 8, "1024"},
        {0, 29, "00000"},
        {0, 40, "000"},
        {0, 41, " "},
        {0, 45, " "},
        {0, 46, "0"},
        {0, 47, " "},
        {1, 0, "05"},
        {1, 2, "000"},
        {1, 4, "            "},
        {1, 7, "000000"},
        {1, 8, " "},
        {2, 0, "D"},
        {2, 1, "   "},
        {2, 5, "0001NN"},
        {2, 6, "      "},
        {2, 36, "      "},
        {2, 40, "A000"},
        {2, 41, "    "},
        {2, 57, "       "},
        {2, 72, "02.5"},
        {2, 76, " E"},
        {2, 77, "10"},
        {2, 78, "01STATUS RX 01    "},
        {2, 87, "10STATUS RX 10    "},
        {2, 89, "01STATUS TX 01    "},
        {2, 98, "10STATUS TX 10    "},
        {2, 101, "Y"},
        {2, 103, "5"},
        {2, 107, "Y"},
        {2, 115, "08"},
        {2, 121, "Y"},
        {2, 127, "00028100"},
        {2, 132, "00028100"},
        {2, 133, "Y"},
        {2, 134, "001"},
        {2, 135, "005"},
        {2, 137, "0000"},
    };
    for (const auto& c : cases) {
        const std::string got = c.set == 0 ? network_field(c.index) : radio_field(c.index, c.set);
        EXPECT_EQ(got, c.value) << "set " << c.set << " field " << c.index;
    }
    // The three sets end at 165 + 811 = 976, and the remainder of the buffer must be blank.
    for (int i = 976; i < radio_data_size; ++i)
        ASSERT_EQ(radio_data[i], ' ') << i;
}

// Fields 3 and 7 go back to their defaults, while 0 and 8 keep what was stored.
TEST_F(radio_data_test, serial_defaults_return_after_a_change_but_leave_the_set_code) {
    put_radio_field(0, serial_set, "99");
    put_radio_field(3, serial_set, "XXXXXXXXXXXXXX");
    put_radio_field(7, serial_set, "123456");
    put_radio_field(8, serial_set, "Q");
    set_default_serial_data();
    EXPECT_EQ(radio_field(0, serial_set), "99");
    EXPECT_EQ(radio_field(3, serial_set), "TB8400-5512/00");
    EXPECT_EQ(radio_field(7, serial_set), "000000");
    EXPECT_EQ(radio_field(8, serial_set), "Q");
}

TEST_F(radio_data_test, changed_means_the_serial_or_personality_set_differs_from_the_copy) {
    EXPECT_TRUE(radio_data_changed()) << "no copy has been taken yet";
    remember_radio_data();
    EXPECT_FALSE(radio_data_changed());
    struct change_case {
        int set;  // 0 network
        int index;
        const char* text;
        bool changed;
    };
    const change_case cases[] = {
        {personality_set, 0, "N", true},
        {personality_set, 137, "2550", true},  // the last byte of the set
        {serial_set, 0, "06", true},           // the first byte of the set
        {serial_set, 4, "TR8400123456", true},
        {serial_set, 8, "Q", false},  // the check character follows from the rest
        {0, 7, "0100", false},        // network data are only ever loaded
    };
    // Each case copies fresh defaults before its edit, so earlier edits cannot affect the result.
    // The second copy makes the edited data the new reference.
    for (const change_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.index));
        set_default_data();
        remember_radio_data();
        if (c.set == 0) {
            put_network_field(c.index, c.text);
        } else {
            put_radio_field(c.index, c.set, c.text);
        }
        EXPECT_EQ(radio_data_changed(), c.changed);
        remember_radio_data();
        EXPECT_FALSE(radio_data_changed());
    }
}

TEST(field_text, the_number_in_a_field_and_the_text_without_its_end_blanks) {
    struct number_case {
        const char* text;
        std::int16_t number;
    };
    // Leading blanks, tabs and newlines are skipped, a sign counts only directly before the
    // digits, and the first other character ends the number. The result wraps to 16 bits, so 65535
    // gives -1 and 65536 gives 0.
    const number_case cases[] = {
        {"0150", 150}, {"  07", 7},  {"\t\n 12", 12}, {"-5", -5}, {"+5", 5},
        {"12AB", 12},  {"1 2", 1},   {"AB", 0},       {"", 0},    {" - 5", 0},
        {"65535", -1}, {"65536", 0}, {"0010Y", 10},
    };
    for (const number_case& c : cases)
        EXPECT_EQ(field_number(c.text), c.number) << '"' << c.text << '"';
    // Characters 2 to 4 of an access entry, and a range beyond the text.
    EXPECT_EQ(field_number("A0511", 2, 3), 51);
    // Positions count from 1, so 2 and 3 pick 051 out of A0511. A start past the end gives 0.
    EXPECT_EQ(field_number("A05", 5, 3), 0);

    EXPECT_EQ(trimmed("DEPOT 7    "), "DEPOT 7");
    EXPECT_EQ(trimmed("  AB "), "  AB");
    EXPECT_EQ(trimmed("    "), "");
}

}  // namespace
}  // namespace trvpg
