// Arbitrary received bytes judged as a reply: the first byte picks the number of data bytes
// asked for, the rest is what the line delivered.
#include <cstddef>
#include <cstdint>

#include "link/link.hpp"
#include "platform/serial.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    if (size == 0) return 0;
    static platform::scripted_serial line;
    link_use_device(&line);
    if (link_open() != link_ok) return 0;
    const int n = data[0] & 1 ? 8 : 1;
    line.received.assign(data + 1, data + size);
    const std::int16_t r = link_check_reply(n);
    if (r < link_bad_check || r > link_ok) __builtin_trap();
    if (!line.received.empty()) __builtin_trap();
    if (r == link_ok && (size - 1 != static_cast<std::size_t>(n + reply_overhead) ||
                         link_reply_data()[0] != data[6])) {
        __builtin_trap();
    }
    link_close();
    return 0;
}
