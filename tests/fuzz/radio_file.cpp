// libFuzzer target: any bytes as a radio data file, loaded and checked.
#include "data_file_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    fuzz::fuzz_disk();
    fuzz::load_and_check(data, size, radio_file_extension, radio_file_length(), check_radio_data,
                         serial_field_table[1].offset, serial_field_table[8].offset,
                         check_radio_file);
    return 0;
}
