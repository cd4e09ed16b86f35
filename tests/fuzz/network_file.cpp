// libFuzzer target: any bytes as a network data file, loaded and checked; an accepted file goes
// into radio_data and through the programming checks and the printed network listing.
#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data_file_fuzz.hpp"
#include "radio/radio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    fuzz::fuzz_disk();
    const fuzz::file_layout kind{network_file_extension,
                                 network_file_length(),
                                 check_network_data,
                                 network_field_table[nf_file_marker].offset,
                                 network_field_table[nf_check_character].offset,
                                 check_network_file};
    std::vector<char> image;
    if (!fuzz::load_and_check(data, size, kind, image)) return 0;

    set_default_data();
    std::memcpy(radio_data, image.data(), image.size());
    network_data_loaded = 1;
    check_required_data();
    check_channel_numbers();
    check_access_authorisation();
    fuzz::print_form(network_form_number);
    return 0;
}
