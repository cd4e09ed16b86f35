// An arbitrary codeplug image decoded into radio_data: whatever the radio holds, the decoder
// writes only the personality fields and serial fields 5 to 7.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "radio/radio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    static bool started = false;
    if (!started) {
        compute_field_offsets();
        started = true;
    }
    set_default_data();
    char before[radio_data_size];
    std::memcpy(before, radio_data, sizeof before);
    codeplug_image.fill(0);
    std::memcpy(codeplug_image.data(), data,
                size < codeplug_image.size() ? size : codeplug_image.size());
    decode_codeplug();
    // The network set, serial fields 0 to 4 and 8, and the bytes after the sets stay as they were.
    const int serial = serial_data_position();
    const int security = serial + serial_field_table[5].offset;
    const int security_end = serial + serial_field_table[8].offset;
    const int sets_end = personality_data_position() + personality_data_length();
    for (int i = 0; i < radio_data_size; ++i) {
        const bool owned = (i >= security && i < security_end) ||
                           (i >= personality_data_position() && i < sets_end);
        if (!owned && radio_data[i] != before[i]) __builtin_trap();
    }
    return 0;
}
