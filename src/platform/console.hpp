// Console input: the byte stream of the DOS console, a character or 0 followed by a PC scan
// code for an extended key. The terminal backend turns terminal keys into it; the scripted
// backend plays a list of bytes for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>

namespace trvpg::platform {

// How long one poll for a key may wait in the kernel. A key ends the wait at once; the length
// only sets how often an idle form takes its idle turn, so it is long enough that a form
// waiting for the technician costs next to no CPU.
constexpr int key_poll_wait_ms = 250;

struct console {
    virtual ~console() = default;
    // The next byte of the key stream, waiting at most timeout_ms; -1 when none came.
    virtual int read_byte(int timeout_ms) = 0;
    // Drops every key typed so far and not yet read; a console that keeps none has nothing
    // to drop.
    virtual void discard_pending() {}
};

void set_console(console* c);
console& current_console();

// Waits for the next byte (DOS function 07h). The screen is presented before waiting.
int console_wait_byte();
// Polls for a byte with one bounded wait of key_poll_wait_ms (DOS function 06h); -1 for none.
// The screen is presented before waiting, so what a key changed shows at once.
int console_poll_byte();

// The test backend: plays bytes in order. When the script runs out while the program waits
// for a key, on_exhausted runs: it may queue more keys, or fail the test; with no keys after
// it the process stops. A poll on an empty script just finds no key, up to a bound, and then
// counts as exhausted too.
struct scripted_console : console {
    std::deque<int> bytes;
    std::function<void()> on_exhausted;
    int empty_polls = 0;
    int max_empty_polls = 10000;

    void push(int byte) { bytes.push_back(byte & 0xFF); }
    void push_text(const char* text);
    void push_extended(std::uint8_t scan) {
        push(0);
        push(scan);
    }
    int read_byte(int timeout_ms) override;
    // The script stands for keys typed later, so it is kept; the calls are counted.
    void discard_pending() override { ++discards; }
    int discards = 0;
};

}  // namespace trvpg::platform
