// What programming and erasing must do to a radio, written out once more from the rules of each
// item with the addresses of the radio's memory map: the writes in their order on the line.
// Bits and nibbles are taken from the radio's bytes as the writes change them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/serial_emulator.hpp"
#include "support/radio_samples.hpp"

namespace trvpg::testing {

// The image and the list of writes move together: each byte written is appended to the list and
// stored in the image at once. Later steps read the image back, so the order of the calls decides
// both the sequence and some of the values.
struct codeplug_model {
    platform::radio_eeprom image;
    std::vector<platform::radio_frame> writes;

    explicit codeplug_model(const platform::radio_eeprom& before) : image(before) {}

    // Only the low eight bits are kept, so 300 (0x012C) is written as 0x2C. The address has to lie
    // within the image.
    void byte(int a, int v) {
        writes.push_back({8, static_cast<std::uint16_t>(a), static_cast<std::uint8_t>(v & 0xFF)});
        image[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(v & 0xFF);
    }
    // The high byte goes first and to the lower address: 1234 is 0x04D2, which gives 0x04 at a and
    // 0xD2 at a + 1, as two separate writes.
    void word(int a, int v) {
        byte(a, (v >> 8) & 0xFF);
        byte(a + 1, v & 0xFF);
    }
    // Writes the whole byte with one bit changed, also when the bit already has that value.
    // Setting bit 4 of 0x21 writes 0x31.
    void bit(int a, int b, bool on) {
        const int old = image[static_cast<std::size_t>(a)];
        byte(a, on ? old | (1 << b) : old & ~(1 << b));
    }
    int at(int a) const { return image[static_cast<std::size_t>(a)]; }

    // Leading blanks are skipped and a field without digits counts as 0.
    static int num(const std::string& s) { return std::atoi(s.c_str()); }
    static bool y(const std::string& s) { return s[0] == 'Y'; }

    // Clears ten records of 18 bytes, then fills the used ones, so a used record is written twice.
    // The first two characters of an entry are its record number from 1: "03" gives k = 2 and the
    // record at base + 36. It gets 16, then the 16 characters from position 2 on; its last byte
    // stays 0.
    void status_area(int base, int count_field, int first_field) {
        for (int a = 0; a < 180; ++a)
            byte(base + a, 0);
        for (int i = 0; i < num(p(count_field)); ++i) {
            const std::string e = p(first_field + i);
            const int k = num(e.substr(0, 2)) - 1;
            byte(base + 18 * k, 16);
            for (int j = 0; j < 16; ++j)
                byte(base + 18 * k + 1 + j, e[2 + j]);
        }
    }

    // The statements stand in the order in which the writes must appear on the line, so moving one
    // changes the expected result even where the final image would be the same.
    void program() {
        if (p(0) == "R") {
            byte(0x046F, 1);
            byte(0x0489, num(p(1)));
        } else if (p(0) == "N") {
            byte(0x046F, 0);
            byte(0x0470, num(p(1)));
        } else {
            byte(0x046F, 2);
        }
        word(0x0467, num(p(2)));
        const int channels = num(p(4));
        byte(0x0279, channels);
        const int offset = num(p(3));
        // All 32 records are written, the unused ones with zeros. Bytes 3 and 4 of a record are
        // left alone. With offset 57 the entry "0150YN" stores 150 - 57 = 93 and the flags 1; "NY"
        // would give 2.
        for (int i = 0; i < 32; ++i) {
            const int r = 0x027C + 6 * i;
            const std::string e = i < channels ? p(5 + i) : "0000NN";
            byte(r, i < channels ? i + 1 : 0);
            word(r + 1, i < channels ? num(e.substr(0, 4)) - offset : 0);
            byte(r + 5, (e[4] == 'Y' ? 1 : 0) + (e[5] == 'Y' ? 2 : 0));
        }
        word(0x026D, num(p(37)) - offset);
        const int access = p(38) == "N" ? 0 : num(p(39));
        byte(0x0472, access);
        for (int i = 0; i < 10; ++i) {
            // The letter picks the two top bits and the three digits fill the low part: "F123"
            // gives 0x4000 + 123 = 0x407B. Entries beyond the count are written as 0.
            int v = 0;
            if (i < access) {
                const std::string e = p(40 + i);
                v = num(e.substr(1, 3)) + (e[0] == 'A' ? 0 : e[0] == 'F' ? 0x4000 : 0x8000);
            }
            word(0x0473 + 2 * i, v);
        }
        const std::string cat = p(50);
        // A blank writes 0 and A to D write 4 to 7; with another value this address gets no write
        // at all.
        if (cat == " ") byte(0x048A, 0);
        if (cat >= "A" && cat <= "D") byte(0x048A, 4 + (cat[0] - 'A'));
        byte(0x0490, num(p(51)));
        word(0x0492, num(p(52)));
        byte(0x04BA, num(p(53)));
        word(0x04BB, num(p(54)));
        const int groups = p(55) == "N" ? 0 : num(p(56));
        byte(0x0494, groups);
        for (int i = 0; i < 10; ++i) {
            // The entry "0123456" splits into 12 for the byte and 3456 (0x0D80) for the word
            // behind it.
            const std::string e = i < groups ? p(57 + i) : "0000000";
            byte(0x0495 + 3 * i, num(e.substr(0, 3)));
            word(0x0496 + 3 * i, num(e.substr(3, 4)));
        }
        // Two fields share this byte and each is written on its own, the second on top of the
        // first. From 0x7A the values 3 and 5 give 0x3A and then 0x35.
        byte(0x044E, (num(p(67)) * 16 & 0xF0) + (at(0x044E) & 0x0F));
        byte(0x044E, (num(p(68)) & 0x0F) + (at(0x044E) & 0xF0));
        byte(0x044D, num(p(69)));
        byte(0x0453, (num(p(70)) * 16 & 0xF0) + (at(0x0453) & 0x0F));
        // The value is stored in tenths. The added 0.5 rounds to the nearest one, since the cast
        // only cuts off: "2.5" gives 25.
        byte(0x0454, y(p(73)) ? 0xFF : static_cast<int>(std::atof(p(72).c_str()) * 10 + 0.5));
        byte(0x000A, 10);
        // The 17 bytes are cleared first and the ten characters then written over the start of
        // them, so both passes appear in the list.
        for (int a = 0x000B; a <= 0x001B; ++a)
            byte(a, 0);
        for (int j = 0; j < 10; ++j)
            byte(0x000B + j, p(75)[j]);
        const std::string lang = p(76);
        const char* langs[] = {" E", " G", " F", "DK"};
        for (int l = 0; l < 4; ++l) {
            if (lang == langs[l]) byte(0x00FF, l);
        }
        status_area(0x0101, 77, 78);
        status_area(0x01B5, 88, 89);
        bit(0x00EE, 4, y(p(99)));
        // Bit 5 is written only in the first case; otherwise it keeps its old value and causes no
        // write.
        if (y(p(101))) {
            bit(0x00ED, 4, false);
            bit(0x00ED, 5, p(103) != "5");
        } else {
            bit(0x00ED, 4, true);
        }
        bit(0x00ED, 7, !y(p(104)));
        bit(0x00EE, 7, y(p(105)));
        bit(0x00EE, 5, y(p(106)));
        bit(0x00EB, 6, y(p(107)));
        bit(0x00EE, 0, y(p(108)));
        bit(0x00EE, 2, y(p(109)));
        bit(0x00EE, 1, y(p(110)));
        // The two digits are packed into the two halves of the byte: "42" is stored as 0x42, not
        // as 42.
        byte(0x00F5, y(p(111)) ? (p(112)[0] - '0') * 16 + (p(112)[1] - '0') : 0xFF);
        bit(0x00EE, 3, y(p(113)));
        bit(0x00ED, 1, y(p(114)));
        byte(0x00EA, num(p(115)));
        bit(0x00EB, 7, y(p(116)));
        byte(0x0100, y(p(117)));
        byte(0x00E8, y(p(118)));
        byte(0x00E9, y(p(119)) ? 0 : p(120) == "N" ? 1 : 2);
        byte(0x0450, y(p(121)));
        bit(0x00EE, 6, y(p(122)));
        word(0x04B3, y(p(123)) ? num(p(124)) : 0);
        // The answer also selects which of two fields holds the range. Its eight characters are
        // two numbers of four digits: "01000999" gives 100 and 999.
        const bool three = y(p(126));
        bit(0x00EC, 0, three);
        const std::string range = p(three ? 128 : 127);
        word(0x04BD, num(range.substr(0, 4)));
        word(0x04C1, num(range.substr(4, 4)));
        const bool three_group = y(p(130));
        bit(0x00EC, 1, three_group);
        const std::string group_range = p(three_group ? 132 : 131);
        word(0x04BF, num(group_range.substr(0, 4)));
        word(0x04C3, num(group_range.substr(4, 4)));
        bit(0x00EB, 5, y(p(133)));
        const int counts[] = {1, 2, 4, 8, 16, 32, 64, 128};
        const int periods[] = {5, 9, 13, 20, 30, 50, 70, 100};
        // The search starts at 1, so the first table entry and a value in neither place both give
        // index 0. A count of 8 and a period of 30 give 3 and 4, stored as 3 + 32 * 4 = 131.
        int sc = 0;
        int pc = 0;
        for (int c = 1; c < 8; ++c) {
            if (num(p(134)) == counts[c]) sc = c;
            if (num(p(135)) == periods[c]) pc = c;
        }
        byte(0x00F8, sc + 32 * pc);
        byte(0x00F9, num(p(136)) / 10);
        byte(0x00FA, num(p(137)) / 10);
        byte(0x0471, num(n(4)));
        byte(0x0488, num(n(5)));
        byte(0x0487, num(n(6)));
        word(0x0269, num(n(7)) - 57);
        word(0x026B, num(n(8)) - 57);
        for (int i = 0; i <= 10; ++i)
            byte(0x04F9 + i, num(n(9 + i)));
        for (int i = 0; i <= 8; ++i)
            byte(0x04E3 + i, num(n(20 + i)));
        word(0x04EC, num(n(29)));
        byte(0x04F0, num(n(30)));
        byte(0x04EE, num(n(31)));
        byte(0x04EF, num(n(32)));
        for (int i = 0; i <= 7; ++i)
            byte(0x04F1 + i, num(n(33 + i)));
        for (int b = 0; b <= 3; ++b)
            bit(0x0466, b, y(n(41 + b)));
        bit(0x026F, 1, y(n(45)));
        byte(0x048B, num(n(46)));
    }

    // Follows its own order and writes zeros whatever the fields hold. Bytes that also contain
    // other bits are changed bit by bit or by halves, so their neighbours survive.
    void erase() {
        byte(0x046F, 0);
        byte(0x0470, 0);
        byte(0x0489, 0);
        word(0x0467, 0);
        byte(0x0279, 0);
        for (int i = 0; i < 32; ++i) {
            byte(0x027C + 6 * i, 0);
            word(0x027D + 6 * i, 0);
            byte(0x0281 + 6 * i, 0);
        }
        word(0x026D, 0);
        byte(0x0472, 0);
        for (int i = 0; i < 10; ++i)
            word(0x0473 + 2 * i, 0);
        byte(0x048A, 0);
        byte(0x0490, 0);
        word(0x0492, 0);
        byte(0x04BA, 0);
        word(0x04BB, 0);
        byte(0x0494, 0);
        for (int i = 0; i < 10; ++i) {
            byte(0x0495 + 3 * i, 0);
            word(0x0496 + 3 * i, 0);
        }
        // Clears the halves one after the other, as programming fills them: 0x7A becomes 0x0A and
        // then 0.
        byte(0x044E, at(0x044E) & 0x0F);
        byte(0x044E, at(0x044E) & 0xF0);
        byte(0x044D, 0);
        byte(0x0453, at(0x0453) & 0x0F);
        byte(0x0454, 0);
        for (int a = 0x000A; a <= 0x001B; ++a)
            byte(a, 0);
        byte(0x00FF, 0);
        // One run over both status areas: two times 180 bytes, 0x0101 to 0x0268.
        for (int a = 0x0101; a <= 0x0268; ++a)
            byte(a, 0);
        const int bits[][2] = {{0xEE, 4}, {0xED, 4}, {0xED, 5}, {0xED, 7}, {0xEE, 7}, {0xEE, 5},
                               {0xEB, 6}, {0xEE, 0}, {0xEE, 2}, {0xEE, 1}, {0xEE, 3}, {0xED, 1}};
        for (const auto& b : bits)
            bit(b[0], b[1], false);
        byte(0x00EA, 0);
        bit(0x00EB, 7, false);
        for (const int a : {0x0100, 0x00E8, 0x00E9, 0x0450})
            byte(a, 0);
        bit(0x00EE, 6, false);
        word(0x04B3, 0);
        bit(0x00EC, 0, false);
        word(0x04BD, 0);
        word(0x04C1, 0);
        bit(0x00EC, 1, false);
        word(0x04BF, 0);
        word(0x04C3, 0);
        bit(0x00EB, 5, false);
        for (const int a : {0x00F8, 0x00F9, 0x00FA, 0x00F5})
            byte(a, 0);
        byte(0x0488, 0);
        byte(0x0487, 0);
        word(0x0269, 0);
        word(0x026B, 0);
        for (int a = 0x04F9; a <= 0x0503; ++a)
            byte(a, 0);
        for (int a = 0x04E3; a <= 0x04EB; ++a)
            byte(a, 0);
        word(0x04EC, 0);
        for (const int a : {0x04F0, 0x04EE, 0x04EF})
            byte(a, 0);
        for (int a = 0x04F1; a <= 0x04F8; ++a)
            byte(a, 0);
        for (int b = 0; b <= 3; ++b)
            bit(0x0466, b, false);
        bit(0x026F, 1, false);
        byte(0x048B, 0);
    }
};

}  // namespace trvpg::testing
