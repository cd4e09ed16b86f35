/*
 * Supplies constant tables and small functions that turn code page 437 bytes, PC attribute bytes
 * and cursor shapes into what a terminal can show, and terminal input into DOS keys. For output, a
 * byte can be taken as Unicode, as an ACS letter or as plain ASCII. For input, key_bindings lists
 * the named keys, translate_char handles typed characters, and decode_after_escape handles what
 * follows an Esc, with alt_scan_code for the Alt keys. No state is kept between calls; only
 * decode_after_escape consumes input, through the pending_input it is given.
 */
#include "platform/terminal_tables.hpp"

#include <array>
#include <cstring>

namespace trvpg::platform {

// clang-format off
const char32_t cp437_unicode[256] = {
    // 0x00-0x1F: the PC's glyphs for the control characters
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7F: ASCII, and the house at 0x7F
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80-0xAF: accented letters, currency, punctuation
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0-0xDF: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xFF: Greek letters and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

int unicode_to_cp437(char32_t cp) {
    // ASCII maps to itself, so only the upper half is searched. The glyphs of 0x01-0x1F and the
    // house at 0x7F are left out on purpose of the range: U+263A gives -1, not 1, which
    // translate_char would pass on as a control character.
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    // The index of the match is the byte itself: U+00A3 is found at 0x9C.
    for (int b = 0x80; b < 0x100; ++b) {
        if (cp437_unicode[b] == cp) return b;
    }
    return -1;
}

namespace {

// The line-drawing letters, with double and mixed lines drawn as single ones.
constexpr std::array<char, 256> make_acs_letters() {
    // Zero-filled, so a byte that gets no letter below reads as 0, meaning no ACS form.
    std::array<char, 256> t{};
    const char* vertical = "\xB3\xBA";
    const char* horizontal = "\xC4\xCD";
    // The cast in the loop body matters: where char is signed, 0xB3 would be a negative index.
    for (const char* p = vertical; *p; ++p)
        t[static_cast<std::uint8_t>(*p)] = 'x';
    for (const char* p = horizontal; *p; ++p)
        t[static_cast<std::uint8_t>(*p)] = 'q';
    struct corner {
        const char* chars;
        char letter;
    };
    // Each junction row lists the single, the double and the two mixed forms, so 0xDA, 0xC9, 0xD5
    // and 0xD6 all become 'l'. The '0' of the block row is the character 0x30, not the empty value
    // 0.
    const corner corners[] = {
        {"\xDA\xC9\xD5\xD6", 'l'},          // top left
        {"\xBF\xBB\xB8\xB7", 'k'},          // top right
        {"\xC0\xC8\xD4\xD3", 'm'},          // bottom left
        {"\xD9\xBC\xBE\xBD", 'j'},          // bottom right
        {"\xC3\xCC\xC6\xC7", 't'},          // tee pointing right
        {"\xB4\xB9\xB5\xB6", 'u'},          // tee pointing left
        {"\xC1\xCA\xCF\xD0", 'v'},          // tee pointing up
        {"\xC2\xCB\xD1\xD2", 'w'},          // tee pointing down
        {"\xC5\xCE\xD8\xD7", 'n'},          // cross
        {"\xB0\xB1\xB2", 'a'},              // shades
        {"\xDB\xDC\xDD\xDE\xDF\xFE", '0'},  // blocks
    };
    for (const corner& c : corners) {
        for (const char* p = c.chars; *p; ++p)
            t[static_cast<std::uint8_t>(*p)] = c.letter;
    }
    t[0xF8] = 'f';  // degree
    t[0xF1] = 'g';  // plus or minus
    t[0xF3] = 'y';  // less or equal
    t[0xF2] = 'z';  // greater or equal
    t[0xE3] = '{';  // pi
    t[0x9C] = '}';  // pound sign
    t[0xF9] = '~';  // bullets
    t[0xFA] = '~';
    t[0x07] = '~';
    t[0x04] = '`';  // diamond
    t[0x18] = '-';  // arrows
    t[0x19] = '.';
    t[0x1A] = '+';
    t[0x1B] = ',';
    t[0x10] = '+';
    t[0x11] = ',';
    t[0x1E] = '-';
    t[0x1F] = '.';
    return t;
}

constexpr std::array<char, 256> acs_letters = make_acs_letters();

// clang-format off
constexpr char ascii_low[33] = " @@v*****oooodd*><|!PS_|^v><L-^v";
// Indexed by the byte minus 0x80, sixteen characters to a line, so position is meaning: 0x9B is
// the twelfth character of the second line, 'c'. Inserting or dropping one shifts all that follow.
constexpr char ascii_high[129] =
    "CueaaaaceeeiiiAA"  // 0x80
    "EaAooouuyOUcLYPf"  // 0x90
    "aiounNao?--%%!<>"  // 0xA0
    "###|++++++|+++++"  // 0xB0
    "+++++++++++++=++"  // 0xC0
    "+++++++++++#####"  // 0xD0
    "aBGpSsmtFTOd8fen"  // 0xE0
    "=+><()/~o..vn2# "; // 0xF0
// clang-format on
static_assert(sizeof ascii_low == 33 && sizeof ascii_high == 129);

}  // namespace

char cp437_acs_letter(std::uint8_t ch) {
    return acs_letters[ch];
}

char cp437_ascii(std::uint8_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
    // 0x7F lies in neither table, so it is answered before the lookups; after this, the index into
    // ascii_high stays within 0-127.
    if (ch == 0x7F) return '^';
    if (ch < 0x20) return ascii_low[ch];
    return ascii_high[ch - 0x80];
}

colour_style colour_style_of(std::uint8_t attr) {
    // PC colour numbers: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
    // 7 light grey. ANSI has blue and red (and cyan and brown) the other way round.
    constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Bits 0-2 are the foreground, bits 4-6 the background. Example: 0x1E has foreground 6, which
    // becomes ANSI 3, and background 1, which becomes 4; bit 3 makes it bright and bit 7 is clear,
    // so it does not blink.
    return {ansi[attr & 0x07], ansi[(attr >> 4) & 0x07], (attr & 0x08) != 0, (attr & 0x80) != 0};
}

mono_style mono_style_of(std::uint8_t attr) {
    const int fg = attr & 0x07;
    const int bg = (attr >> 4) & 0x07;
    // Reverse needs a black foreground on a background that is not black, so 0x70 is reversed but
    // 0x17 is shown plain. Underline needs foreground 1 on black; the intensity bit is separate,
    // so 0x09 is both bold and underlined.
    return {bg != 0 && fg == 0, (attr & 0x08) != 0, bg == 0 && fg == 1, (attr & 0x80) != 0};
}

int cursor_visibility(std::uint8_t start, std::uint8_t end) {
    if (start & 0x20) return 0;
    // Very visible needs a start in the upper lines and a span of at least four: 0 to 7 gives 2,
    // while the power-on shape 6 to 7 gives 1.
    return (start < 4 && end >= start + 4) ? 2 : 1;
}

namespace {

constexpr dos_key ext(std::uint8_t scan) {
    return dos_extended(scan);
}

// Keys every terminal family has.
constexpr key_binding common_keys[] = {
    {"kbs", dos_char(8), nullptr},     {"kent", dos_char(13), nullptr},
    {"kcbt", ext(0x0F), "\033[Z"},     {"kcud1", ext(0x50), "\033[B"},
    {"kcuu1", ext(0x48), "\033[A"},    {"kcuf1", ext(0x4D), "\033[C"},
    {"kcub1", ext(0x4B), "\033[D"},    {"khome", ext(0x47), "\033[H"},
    {"kend", ext(0x4F), "\033[F"},     {"knp", ext(0x51), "\033[6~"},
    {"kpp", ext(0x49), "\033[5~"},     {"kf1", ext(0x3B), "\033OP"},
    {"kf2", ext(0x3C), "\033OQ"},      {"kf3", ext(0x3D), "\033OR"},
    {"kf4", ext(0x3E), "\033OS"},      {"kf5", ext(0x3F), "\033[15~"},
    {"kf6", ext(0x40), "\033[17~"},    {"kf7", ext(0x41), "\033[18~"},
    {"kf8", ext(0x42), "\033[19~"},    {"kf9", ext(0x43), "\033[20~"},
    {"kf10", ext(0x44), "\033[21~"},   {"kich1", ext(0x52), "\033[2~"},
    {"kdch1", ext(0x53), "\033[3~"},   {"kLFT5", ext(0x73), "\033[1;5D"},
    {"kRIT5", ext(0x74), "\033[1;5C"}, {"kEND5", ext(0x75), "\033[1;5F"},
    {"kNXT5", ext(0x76), "\033[6;5~"}, {"kHOM5", ext(0x77), "\033[1;5H"},
    {"kPRV5", ext(0x84), "\033[5;5~"},
};

constexpr key_binding xterm_function_keys[] = {
    {"kf11", ext(scan_f11), "\033[23~"}, {"kf12", ext(scan_f12), "\033[24~"},
    {"kf13", ext(0x54), "\033[1;2P"},    {"kf14", ext(0x55), "\033[1;2Q"},
    {"kf15", ext(0x56), "\033[1;2R"},    {"kf16", ext(0x57), "\033[1;2S"},
    {"kf17", ext(0x58), "\033[15;2~"},   {"kf18", ext(0x59), "\033[17;2~"},
    {"kf19", ext(0x5A), "\033[18;2~"},   {"kf20", ext(0x5B), "\033[19;2~"},
    {"kf21", ext(0x5C), "\033[20;2~"},   {"kf22", ext(0x5D), "\033[21;2~"},
};

// The same capability means different keys in the two tables: kf13 is scan code 0x56 here but 0x54
// in the xterm table. That is why kf11 and above must stay out of common_keys.
constexpr key_binding linux_function_keys[] = {
    {"kf11", ext(0x54), "\033[23~"}, {"kf12", ext(0x55), "\033[24~"},
    {"kf13", ext(0x56), "\033[25~"}, {"kf14", ext(0x57), "\033[26~"},
    {"kf15", ext(0x58), "\033[28~"}, {"kf16", ext(0x59), "\033[29~"},
    {"kf17", ext(0x5A), "\033[31~"}, {"kf18", ext(0x5B), "\033[32~"},
    {"kf19", ext(0x5C), "\033[33~"}, {"kf20", ext(0x5D), "\033[34~"},
};

// Array sizes are deduced from the arguments, so a row added to either table is carried over
// without further change. The first table's rows keep their place at the front.
template <std::size_t a, std::size_t b>
constexpr std::array<key_binding, a + b> joined(const key_binding (&first)[a],
                                                const key_binding (&second)[b]) {
    std::array<key_binding, a + b> all{};
    for (std::size_t i = 0; i < a; ++i)
        all[i] = first[i];
    for (std::size_t i = 0; i < b; ++i)
        all[a + i] = second[i];
    return all;
}

constexpr auto xterm_keys = joined(common_keys, xterm_function_keys);
constexpr auto linux_keys = joined(common_keys, linux_function_keys);
// 29 common keys plus 12 make 41, and 29 plus 10 make 39; adding or removing a row means updating
// these numbers.
static_assert(xterm_keys.size() == 41);
static_assert(linux_keys.size() == 39);

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const key_binding> key_bindings(bool linux_console) {
    if (linux_console) return linux_keys;
    return xterm_keys;
}

bool is_linux_console(const char* term_name) {
    // Only the first five characters are compared, so names such as linux-16color match too. A
    // null name counts as not the Linux console.
    return term_name && std::strncmp(term_name, "linux", 5) == 0;
}

dos_key translate_char(char32_t cp) {
    // Must come before the ASCII test, which would otherwise pass DEL through as 0x7F.
    if (cp == 0x7F) return dos_char(8);
    // Control characters go through unchanged here, since unicode_to_cp437 would answer -1 for
    // them.
    if (cp < 0x80) return dos_char(static_cast<std::uint8_t>(cp));
    const int b = unicode_to_cp437(cp);
    if (b >= 0) return dos_char(static_cast<std::uint8_t>(b));
    return dos_extended(scan_unknown);
}

std::uint8_t alt_scan_code(char32_t ch) {
    // Folding to upper case gives Alt-x and Alt-X the same code: both reach index 23 of the table,
    // 0x2D.
    if (ch >= 'a' && ch <= 'z') ch -= 0x20;
    // Letters in alphabetical order: the row of the key on the PC keyboard.
    constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (ch >= 'A' && ch <= 'Z') return letters[ch - 'A'];
    // The digit row runs on from 0x78: '1' gives 0x78 and '9' gives 0x80. Zero follows nine on the
    // keyboard, so it has its own case, 0x81.
    if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(0x78 + (ch - '1'));
    switch (ch) {
        case '0':
            return 0x81;
        case '-':
            return 0x82;
        case '=':
            return 0x83;
        case '[':
            return 0x1A;
        case ']':
            return 0x1B;
        case ';':
            return 0x27;
        case '\'':
            return 0x28;
        case '`':
            return 0x29;
        case '\\':
            return 0x2B;
        case ',':
            return 0x33;
        case '.':
            return 0x34;
        case '/':
            return 0x35;
        // Backspace may arrive as either 8 or DEL, so both give the same key.
        case 8:
        case 0x7F:
            return 0x0E;
        case 13:
            return 0x1C;
        case 9:
            return 0xA5;
        case 27:
            return 0x01;
        // Shifted punctuation such as '!' or '{' ends here too; only letters are folded.
        default:
            return scan_unknown;
    }
}

dos_key decode_after_escape(int first, pending_input& rest) {
    // The negative markers must be tested first, before first is converted to a character for
    // alt_scan_code.
    if (first == nothing_followed) return dos_char(27);
    if (first == keypad_key_followed) return dos_extended(scan_unknown);
    if (first == '[' || first == 'O') {
        // CSI: parameter and intermediate bytes 0x20-0x3F up to a final byte 0x40-0x7E.
        // SS3: one final byte. Either way the whole sequence is one unknown key.
        constexpr int longest_sequence = 32;
        // The limit bounds how much input one Esc can swallow when no final byte comes.
        for (int n = 0; n < longest_sequence; ++n) {
            const int c = rest.next();
            if (c == nothing_followed || c == keypad_key_followed) {
                // Nothing after the bracket or the O means that the key was Alt with that
                // character: '[' gives 0x1A and 'O' gives 0x18. If input stops later, a sequence
                // was begun and the key is unknown.
                return n == 0 ? dos_extended(alt_scan_code(static_cast<char32_t>(first)))
                              : dos_extended(scan_unknown);
            }
            // Example: after Esc and '[', the bytes "200~" are read one by one; the digits are
            // parameters and '~' (0x7E) ends the loop, so none of them is left to be taken as
            // typed text.
            if (first == 'O' || (c >= 0x40 && c <= 0x7E)) break;
            if (c < 0x20 || c > 0x3F) break;  // not a sequence after all
        }
        return dos_extended(scan_unknown);
    }
    return dos_extended(alt_scan_code(static_cast<char32_t>(first)));
}

}  // namespace trvpg::platform
