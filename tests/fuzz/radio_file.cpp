// libFuzzer target: any bytes as a radio data file, loaded and checked; an accepted file goes
// into radio_data and through the personality and serial conversions, the programming checks
// and the printed radio listing.
#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data_file_fuzz.hpp"
#include "editors/conversions.hpp"
#include "radio/radio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    fuzz::fuzz_disk();
    const fuzz::file_layout kind{radio_file_extension,
                                 radio_file_length(),
                                 check_radio_data,
                                 serial_field_table[sf_file_marker].offset,
                                 serial_field_table[sf_check_character].offset,
                                 check_radio_file};
    std::vector<char> image;
    if (!fuzz::load_and_check(data, size, kind, image)) return 0;

    set_default_data();
    std::memcpy(radio_data + serial_data_position(), image.data(), image.size());
    set_default_serial_data();
    personality_to_form(personality_form_number);
    form_to_personality(personality_form_number);
    serial_to_form();
    check_required_data();
    check_channel_numbers();
    check_access_authorisation();
    fuzz::print_form(serial_form_number);
    fuzz::print_form(personality_form_number);
    return 0;
}
