/*
 * Routes key reads to the console set last, or to an empty script when none is set, and presents
 * the screen before each wait or poll. The scripted backend plays queued bytes and aborts the
 * process if it runs out and its callback adds none.
 */
#include "platform/console.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/video.hpp"

namespace trvpg::platform {

namespace {

scripted_console& empty_console() {
    static scripted_console c;
    return c;
}

console* active = nullptr;

}  // namespace

void set_console(console* c) {
    active = c;
}

console& current_console() {
    return active ? *active : empty_console();
}

int console_wait_byte() {
    video_present();
    for (;;) {
        const int b = current_console().read_byte(-1);
        if (b >= 0) return b;
    }
}

int console_poll_byte() {
    video_present();
    return current_console().read_byte(key_poll_wait_ms);
}

void scripted_console::push_text(const char* text) {
    for (; *text; ++text)
        push(static_cast<unsigned char>(*text));
}

int scripted_console::read_byte(int timeout_ms) {
    if (!bytes.empty()) {
        empty_polls = 0;
        const int b = bytes.front();
        bytes.pop_front();
        return b;
    }
    // Only polls get this grace: a negative timeout, as console_wait_byte passes, counts as
    // exhausted at once.
    if (timeout_ms >= 0 && ++empty_polls <= max_empty_polls) return -1;
    if (on_exhausted) on_exhausted();
    // The callback may queue more keys and let the program go on.
    if (!bytes.empty()) return read_byte(timeout_ms);
    std::fputs("scripted console: key script exhausted\n", stderr);
    std::abort();
}

}  // namespace trvpg::platform
