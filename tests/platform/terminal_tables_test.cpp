/*
 * Checks the translations between the PC's conventions and a terminal's, in both directions. Going
 * out, code page 437 bytes become Unicode, line-drawing letters or plain ASCII, and attribute
 * bytes and cursor shapes become terminal styles. Coming in, terminal capabilities, typed
 * characters and escape sequences become DOS key codes. Most tests run a table of inputs with
 * their expected results; loops over whole ranges add rules such as no duplicates and no
 * unprintable output.
 */
#include "platform/terminal_tables.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/code_page.hpp"

namespace trvpg::platform {
namespace {

TEST(Cp437, LineCharactersAndPoundSignHaveTheirUnicodeForms) {
    // Byte 0x00 shows as a blank like 0x20, and 0xFF is the no-break space U+00A0.
    const struct {
        std::uint8_t ch;
        char32_t unicode;
    } cases[] = {
        {0xB3, U'│'}, {0xC4, U'─'}, {0xC1, U'┴'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'},
        {0xD9, U'┘'}, {0xC3, U'├'}, {0xB4, U'┤'}, {0xC2, U'┬'}, {0xC5, U'┼'}, {0xCD, U'═'},
        {0xBA, U'║'}, {0xC9, U'╔'}, {0xBC, U'╝'}, {0x9C, U'£'}, {0xDB, U'█'}, {0xB1, U'▒'},
        {0x80, U'Ç'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF8, U'°'}, {0xFA, U'·'}, {0x01, U'☺'},
        {0x7F, U'⌂'}, {0x00, U' '}, {0x20, U' '}, {'A', U'A'},  {'~', U'~'},  {0xFF, 0xA0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_unicode[c.ch], c.unicode) << "byte 0x" << std::hex << int(c.ch);
    }
}

TEST(Cp437, EveryCharacterIsDistinctAndFoundAgain) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shares its blank with 0x20 and would count as a duplicate.
    for (int b = 1; b < 256; ++b) {
        EXPECT_TRUE(seen.insert(cp437_unicode[b]).second) << "duplicate at 0x" << std::hex << b;
        // The way back is checked only for characters that can be typed; the glyphs of control
        // codes and of 0x7F are left out.
        if (b >= 0x20 && b != 0x7F) {
            EXPECT_EQ(unicode_to_cp437(cp437_unicode[b]), b);
        }
    }
    EXPECT_EQ(unicode_to_cp437(U'€'), -1);
    EXPECT_EQ(unicode_to_cp437(U'☺'), -1);  // a glyph of a control character is not typed
}

TEST(Cp437, WithoutUtf8LinesUseTheAcsLettersAndTheRestPlainAscii) {
    // Double lines share the letters of single ones, so 0xBA and 0xB3 both give x. A letter of 0
    // means that the set has no such character, and the plain ASCII form is used.
    const struct {
        std::uint8_t ch;
        char letter;
    } cases[] = {
        {0xB3, 'x'}, {0xC4, 'q'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'},
        {0xD9, 'j'}, {0xC3, 't'}, {0xB4, 'u'}, {0xC5, 'n'}, {0xBA, 'x'}, {0xCD, 'q'}, {0xC9, 'l'},
        {0xBC, 'j'}, {0x9C, '}'}, {0xDB, '0'}, {'A', 0},    {' ', 0},    {0x82, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_acs_letter(c.ch), c.letter) << "byte 0x" << std::hex << int(c.ch);
    }
    // Control bytes are included: whatever the byte, the result must be one printable character.
    for (int b = 0; b < 256; ++b) {
        const char a = cp437_ascii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte 0x" << std::hex << b;
    }
    EXPECT_EQ(cp437_ascii('M'), 'M');
    EXPECT_EQ(cp437_ascii(0x82), 'e');
    EXPECT_EQ(cp437_ascii(0x9C), 'L');
}

TEST(Attributes, ColourAndMonochromeStyles) {
    // The low three bits of an attribute are the foreground, bit 3 is bright, bits 4 to 6 are the
    // background and bit 7 is blink. PC colours have blue in bit 0 and red in bit 2, ANSI the
    // reverse, so those two bits swap. For 0x1E the foreground 6 becomes 3, the background 1
    // becomes 4, and bright is set. In monochrome, black on a coloured background turns into
    // reverse, and foreground 1 into underline.
    const struct {
        std::uint8_t attr;
        colour_style colour;
        mono_style mono;
    } cases[] = {
        // attr   fg bg bright blink   reverse bold underline blink
        {0x02, {2, 0, false, false}, {false, false, false, false}},  // program's normal
        {0x20, {0, 2, false, false}, {true, false, false, false}},   // program's highlight
        {0x07, {7, 0, false, false}, {false, false, false, false}},
        {0x70, {0, 7, false, false}, {true, false, false, false}},
        {0x0F, {7, 0, true, false}, {false, true, false, false}},
        {0x01, {4, 0, false, false}, {false, false, true, false}},   // PC blue is ANSI 4
        {0x1E, {3, 4, true, false}, {false, true, false, false}},    // yellow on blue
        {0x4C, {1, 1, true, false}, {false, true, false, false}},    // red is ANSI 1
        {0x36, {3, 6, false, false}, {false, false, false, false}},  // brown on cyan
        {0xF0, {0, 7, false, true}, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        const colour_style s = colour_style_of(c.attr);
        EXPECT_EQ(s.fg, c.colour.fg) << std::hex << int(c.attr);
        EXPECT_EQ(s.bg, c.colour.bg) << std::hex << int(c.attr);
        EXPECT_EQ(s.bright, c.colour.bright) << std::hex << int(c.attr);
        EXPECT_EQ(s.blink, c.colour.blink) << std::hex << int(c.attr);
        const mono_style m = mono_style_of(c.attr);
        EXPECT_EQ(m.reverse, c.mono.reverse) << std::hex << int(c.attr);
        EXPECT_EQ(m.bold, c.mono.bold) << std::hex << int(c.attr);
        EXPECT_EQ(m.underline, c.mono.underline) << std::hex << int(c.attr);
        EXPECT_EQ(m.blink, c.mono.blink) << std::hex << int(c.attr);
    }
}

TEST(Attributes, CursorShapes) {
    EXPECT_EQ(cursor_visibility(0x20, 0), 0);
    EXPECT_EQ(cursor_visibility(0x25, 7), 0);
    EXPECT_EQ(cursor_visibility(5, 7), 1);    // the program's shape in colour
    EXPECT_EQ(cursor_visibility(10, 12), 1);  // and in monochrome
    EXPECT_EQ(cursor_visibility(6, 7), 1);
    EXPECT_EQ(cursor_visibility(0, 7), 2);
    EXPECT_EQ(cursor_visibility(0, 13), 2);
}

// The scan codes the program has key codes for (index 41-77 of its key table).
const std::set<int> program_scan_codes = {
    0x0F, 0x50, 0x48, 0x4D, 0x4B, 0x47, 0x4F, 0x51, 0x49, 0x3B, 0x3C, 0x3D, 0x3E,
    0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
    0x5B, 0x5C, 0x5D, 0x52, 0x53, 0x73, 0x74, 0x75, 0x76, 0x77, 0x84,
};

// Compares the names by content and returns null when the family has no such capability. The
// pointer leads into the table, so it holds only as long as the table does.
const key_binding* find(bool linux_console, const std::string& cap) {
    for (const key_binding& b : key_bindings(linux_console)) {
        if (cap == b.capability) return &b;
    }
    return nullptr;
}

TEST(Keys, EveryExtendedKeyOfTheProgramIsBoundOnceInEachFamily) {
    for (const bool linux_console : {false, true}) {
        SCOPED_TRACE(linux_console ? "linux" : "xterm");
        std::set<int> scans;
        std::set<std::string> caps, fallbacks;
        for (const key_binding& b : key_bindings(linux_console)) {
            // A repeated capability or fallback would leave one input with two meanings; insert
            // reports it by returning false.
            EXPECT_TRUE(caps.insert(b.capability).second) << b.capability;
            if (b.fallback) {
                EXPECT_EQ(b.fallback[0], '\033') << b.capability;
                EXPECT_TRUE(fallbacks.insert(b.fallback).second) << b.capability;
            }
            // Keys that give plain characters have no scan code to compare.
            if (!b.key.extended) continue;
            EXPECT_TRUE(scans.insert(b.key.code).second) << b.capability;
        }
        std::set<int> expected = program_scan_codes;
        // The Linux console numbers its shifted function keys from kf11, which leaves no
        // capability for F11 and F12 themselves.
        if (!linux_console) expected.insert({scan_f11, scan_f12});
        EXPECT_EQ(scans, expected);
        // Backspace and keypad Enter give the DOS characters.
        ASSERT_NE(find(linux_console, "kbs"), nullptr);
        EXPECT_EQ(find(linux_console, "kbs")->key, dos_char(8));
        EXPECT_EQ(find(linux_console, "kent")->key, dos_char(13));
    }
}

TEST(Keys, FunctionKeysByFamily) {
    // Shifted function keys run from 0x54 to 0x5D in both families but start at kf13 for xterm and
    // kf11 for the Linux console, so kf22 and kf20 both reach 0x54 + 9 = 0x5D. The sequence ending
    // in 23~ is F11 in one and Shift-F1 in the other, which is why the family must be known first.
    const struct {
        bool linux_console;
        const char* cap;
        dos_key key;
        const char* fallback;
    } cases[] = {
        {false, "kf1", dos_extended(0x3B), "\033OP"},
        {false, "kf10", dos_extended(0x44), "\033[21~"},
        {false, "kf11", dos_extended(scan_f11), "\033[23~"},
        {false, "kf13", dos_extended(0x54), "\033[1;2P"},
        {false, "kf22", dos_extended(0x5D), "\033[21;2~"},
        {true, "kf11", dos_extended(0x54), "\033[23~"},
        {true, "kf20", dos_extended(0x5D), "\033[34~"},
        {false, "kLFT5", dos_extended(0x73), "\033[1;5D"},
        {false, "kRIT5", dos_extended(0x74), "\033[1;5C"},
        {false, "kEND5", dos_extended(0x75), "\033[1;5F"},
        {false, "kNXT5", dos_extended(0x76), "\033[6;5~"},
        {false, "kHOM5", dos_extended(0x77), "\033[1;5H"},
        {true, "kPRV5", dos_extended(0x84), "\033[5;5~"},
        {true, "kcbt", dos_extended(0x0F), "\033[Z"},
    };
    for (const auto& c : cases) {
        const key_binding* b = find(c.linux_console, c.cap);
        ASSERT_NE(b, nullptr) << c.cap;
        EXPECT_EQ(b->key, c.key) << c.cap;
        EXPECT_STREQ(b->fallback, c.fallback) << c.cap;
    }
    EXPECT_EQ(find(true, "kf21"), nullptr);
    // A suffix after the console's name is accepted, and a missing terminal name counts as not the
    // console.
    EXPECT_TRUE(is_linux_console("linux"));
    EXPECT_TRUE(is_linux_console("linux-16color"));
    EXPECT_FALSE(is_linux_console("xterm"));
    EXPECT_FALSE(is_linux_console("screen-256color"));
    EXPECT_FALSE(is_linux_console(nullptr));
}

TEST(Keys, TypedCharacters) {
    // Characters beyond ASCII go through the code page, so the pound sign arrives as 0x9C. One the
    // code page lacks, such as the euro sign, becomes the unknown key instead of a wrong
    // character.
    const struct {
        char32_t typed;
        dos_key key;
    } cases[] = {
        {U'a', dos_char('a')},  {U'Y', dos_char('Y')},
        {U'7', dos_char('7')},  {13, dos_char(13)},
        {9, dos_char(9)},       {8, dos_char(8)},
        {0x7F, dos_char(8)},  // the Backspace key of most terminals
        {3, dos_char(3)},     // Ctrl-C is a character without a key code
        {1, dos_char(1)},       {U'£', dos_char(0x9C)},
        {U'é', dos_char(0x82)}, {U'€', dos_extended(scan_unknown)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate_char(c.typed), c.key) << "U+" << std::hex << int(c.typed);
    }
}

// Alt codes follow the position on the keyboard, not the alphabet, and ignore case; the digit row
// runs from 0x78 for 1 to 0x81 for 0.
TEST(Keys, AltScanCodesMatchThePcAndNoneIsAProgramKey) {
    EXPECT_EQ(alt_scan_code('x'), 0x2D);
    EXPECT_EQ(alt_scan_code('X'), 0x2D);
    EXPECT_EQ(alt_scan_code('q'), 0x10);
    EXPECT_EQ(alt_scan_code('a'), 0x1E);
    EXPECT_EQ(alt_scan_code('m'), 0x32);
    EXPECT_EQ(alt_scan_code('1'), 0x78);
    EXPECT_EQ(alt_scan_code('0'), 0x81);
    EXPECT_EQ(alt_scan_code('='), 0x83);
    EXPECT_EQ(alt_scan_code('~'), scan_unknown);
    for (char32_t ch = 0; ch < 0x80; ++ch) {
        EXPECT_EQ(program_scan_codes.count(alt_scan_code(ch)), 0u) << int(ch);
    }
    // The unknown code is the answer for anything not recognised, so it must never match a key the
    // program acts on.
    EXPECT_EQ(program_scan_codes.count(scan_unknown), 0u);
    EXPECT_EQ(program_scan_codes.count(scan_f11), 0u);
}

// Feeds the decoder from a string. The position counts the bytes taken and stays put at the end,
// so asking once too often is not counted. The cast keeps bytes from 0x80 up from coming out
// negative.
struct string_input final : pending_input {
    std::string text;
    std::size_t at = 0;
    explicit string_input(std::string t) : text(std::move(t)) {}
    int next() override {
        return at < text.size() ? static_cast<unsigned char>(text[at++]) : nothing_followed;
    }
};

TEST(Keys, WhatFollowsAnEscape) {
    // A sequence has to be swallowed whole, or its tail would arrive as typed keys. After [ the
    // decoder reads up to the final letter or tilde: from 1;9Ay it takes four bytes and leaves the
    // y. With nothing behind it, [ or O is an Alt key, and an ordinary letter such as x is one
    // without looking further.
    const struct {
        int first;
        const char* rest;
        dos_key key;
        std::size_t consumed;
    } cases[] = {
        {nothing_followed, "", dos_char(27), 0},  // a bare Esc
        {'x', "", dos_extended(0x2D), 0},         // Alt-X
        {'x', "y", dos_extended(0x2D), 0},        // the y is a key of its own
        {'[', "", dos_extended(0x1A), 0},         // Alt-[
        {'[', "1;9A", dos_extended(scan_unknown), 4},
        {'[', "1;9Ay", dos_extended(scan_unknown), 4},
        {'[', "200~", dos_extended(scan_unknown), 4},
        {'[', "12", dos_extended(scan_unknown), 2},  // cut short
        {'O', "P", dos_extended(scan_unknown), 1},
        {'O', "", dos_extended(0x18), 0},  // Alt-O
        {keypad_key_followed, "", dos_extended(scan_unknown), 0},
        {27, "", dos_extended(0x01), 0},
    };
    for (const auto& c : cases) {
        string_input rest(c.rest);
        EXPECT_EQ(decode_after_escape(c.first, rest), c.key) << c.first << " " << c.rest;
        EXPECT_EQ(rest.at, c.consumed) << c.first << " " << c.rest;
    }
}

TEST(Cp437, TextGoesOutAsTheCharactersTheScreenShows) {
    // Only bytes listed as kept pass through unchanged; with a newline kept, the carriage return
    // still becomes a note. An escape byte turns into an arrow, so text that holds terminal
    // commands is shown and not obeyed. The last row gives its length because its first byte is
    // zero and would end the string.
    const struct {
        std::string bytes;
        const char* kept;
        std::string text;
    } cases[] = {
        {"TR8400 ~", "", "TR8400 ~"},
        {"\x1B[2J\x1B]0;X\x07", "", "\u2190[2J\u2190]0;X\u2022"},
        {"A\nB\rC\f", "\n", "A\nB\u266AC\u2640"},
        {std::string("\x00\x7F\x9B\x9C\xDB\xFF", 6), "", " \u2302\u00A2\u00A3\u2588\u00A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp437_to_utf8(c.bytes, c.kept), c.text);
    // Every byte outside printable ASCII becomes its character, never the byte itself.
    for (int b = 0; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        const std::string out = cp437_to_utf8(std::string(1, static_cast<char>(b)));
        // The expected sizes are those of UTF-8: two bytes below U+0800, as for 0x82 (U+00E9), and
        // three above, as for 0x01 (U+263A). Byte 0 becomes a one-byte space.
        EXPECT_EQ(out.size(), b == 0 ? 1u : cp437_unicode[b] < 0x800 ? 2u : 3u) << b;
        EXPECT_EQ(out.find(static_cast<char>(b)), std::string::npos) << b;
    }
}

}  // namespace
}  // namespace trvpg::platform
