// The pure half of the terminal: code page 437 to Unicode, the line-drawing fallback, the
// attribute styles, and the translation of terminal keys into the DOS key stream. No curses
// here, so that all of it can be tested without a terminal.
#pragma once

#include <cstdint>
#include <span>

namespace trvpg::platform {

// ---- Characters ----

// The Unicode form of every code page 437 character (0x00 shows as a blank).
extern const char32_t cp437_unicode[256];

// The code page 437 byte of a Unicode character, or -1 when the code page has none.
int unicode_to_cp437(char32_t cp);

// The VT100 line-drawing letter (the key of ncurses' ACS map) that stands for a code page
// 437 character on a terminal without UTF-8, or 0 when it has none.
char cp437_acs_letter(std::uint8_t ch);

// A plain ASCII stand-in for a code page 437 character without an ACS form.
char cp437_ascii(std::uint8_t ch);

// ---- Attributes ----

// How a PC attribute byte looks in colour: ANSI colour numbers 0-7 (the PC's order of
// blue and red is swapped on the way), the intensity bit apart.
struct colour_style {
    int fg;
    int bg;
    bool bright;  // attribute bit 3: high-intensity foreground
    bool blink;   // attribute bit 7
};
colour_style colour_style_of(std::uint8_t attr);

// How a PC attribute byte looks on a monochrome terminal: 0x07 normal, 0x70 reverse, 0x0F
// bold, 0x01 underlined (the MDA's rules).
struct mono_style {
    bool reverse;
    bool bold;
    bool underline;
    bool blink;
};
mono_style mono_style_of(std::uint8_t attr);

// Cursor visibility for a PC cursor shape: 0 hidden (start line with bit 0x20), 1 normal
// (an underline), 2 very visible (a block of most of the cell).
int cursor_visibility(std::uint8_t start, std::uint8_t end);

// ---- Keys ----

// What one key puts into the DOS key stream: one character, or 0 then a scan code.
struct dos_key {
    bool extended;
    std::uint8_t code;  // the character, or the scan code
    bool operator==(const dos_key&) const = default;
};

constexpr dos_key dos_char(std::uint8_t c) {
    return {false, c};
}
constexpr dos_key dos_extended(std::uint8_t scan) {
    return {true, scan};
}

// The scan code given to terminal keys the PC keyboard has no equivalent for; no key code
// matches it, so the program answers "Invalid key".
constexpr std::uint8_t scan_unknown = 0xFF;
// PC scan codes of F11 and F12 (no key code either).
constexpr std::uint8_t scan_f11 = 0x85;
constexpr std::uint8_t scan_f12 = 0x86;

// One terminal key: the terminfo capability that names its sequence, what it means in the
// DOS key stream, and the xterm-style sequence that is defined for it where the terminal's
// description lacks the capability (nullptr: none).
struct key_binding {
    const char* capability;
    dos_key key;
    const char* fallback;
};

// The keys looked up at start. On the Linux console F11-F20 are Shift-F1 to Shift-F10 (its
// keyboard map sends them for the shifted keys); elsewhere F13-F22 are, and F11 and F12 are
// keys of their own.
std::span<const key_binding> key_bindings(bool linux_console);

// Whether the terminal named term_name has the Linux console's function keys.
bool is_linux_console(const char* term_name);

// A typed character (Unicode) as the DOS console gives it: ASCII as is, the Backspace
// key's DEL as 8, the pound sign and the code page's other characters as their code page
// byte, and anything else as a key without an equivalent.
dos_key translate_char(char32_t cp);

// The PC scan code of Alt with the key that types ch (Alt-X is 0x2D), or scan_unknown.
std::uint8_t alt_scan_code(char32_t ch);

// What followed an Esc at once: a character, nothing, or a keypad key.
constexpr int nothing_followed = -1;
constexpr int keypad_key_followed = -2;
struct pending_input {
    virtual int next() = 0;  // the next waiting character, or nothing_followed

  protected:
    ~pending_input() = default;
};

// first is the character that followed the Esc at once (or nothing_followed or
// keypad_key_followed). A bare Esc stays Esc; Esc with a character is an Alt key; an escape
// sequence that no key is bound to (CSI or SS3) is read to its end and counts as one key
// without an equivalent.
dos_key decode_after_escape(int first, pending_input& rest);

}  // namespace trvpg::platform
