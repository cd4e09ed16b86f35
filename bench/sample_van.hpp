// The sample van on the sample network in radio_data, for the benchmarks that program it.
#pragma once

#include <filesystem>
#include <fstream>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "platform/serial_emulator.hpp"

namespace trvpg::bench {

inline const std::filesystem::path samples =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "samples";

inline bool load_set(const std::filesystem::path& file, int position, int length) {
    std::ifstream in(file, std::ios::binary);
    in.read(radio_data + position, length);
    return in.gcount() == length;
}

// As the program holds it after loading both files and the demo radio's serial number typed
// into the serial number form, ready to be programmed into the demo radio.
inline bool load_sample_van() {
    compute_field_offsets();
    set_default_data();
    const bool ok = load_set(samples / "NATIONAL.BMN", 0, network_data_length()) &&
                    load_set(samples / "VAN01.BMR", serial_data_position(),
                             serial_data_length() + personality_data_length());
    set_default_serial_data();
    put_radio_field(4, serial_set, platform::radio_default_serial);
    return ok;
}

}  // namespace trvpg::bench
