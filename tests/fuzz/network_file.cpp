// libFuzzer target: any bytes as a network data file, loaded and checked.
#include "data_file_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    fuzz::fuzz_disk();
    fuzz::load_and_check(data, size, network_file_extension, network_file_length(),
                         check_network_data, network_field_table[1].offset,
                         network_field_table[47].offset, check_network_file);
    return 0;
}
