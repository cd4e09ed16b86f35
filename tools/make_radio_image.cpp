// Writes the EEPROM image of a radio programmed with the sample data: the van of VAN01.BMR on
// the network of NATIONAL.BMN, programmed by this program's own programmer into a new
// emulated radio (whose serial number the technician has typed into the serial number form).
//
//     make_radio_image SAMPLES_DIRECTORY IMAGE_FILE
//
// samples/RADIO.IMG is this program's output; a unit test regenerates it and compares it
// byte for byte.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/radio.hpp"

namespace {

using namespace trvpg;

bool load_set(const std::string& path, int position, int length) {
    std::ifstream in(path, std::ios::binary);
    in.read(radio_data + position, length);
    return in.gcount() == length;
}

int fail(const char* what) {
    std::fprintf(stderr, "make_radio_image: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: make_radio_image SAMPLES_DIRECTORY IMAGE_FILE");
    const std::string samples = argv[1];
    const std::string image = argv[2];
    compute_field_offsets();
    set_default_data();
    if (!load_set(samples + "/NATIONAL.BMN", 0, network_data_length())) {
        return fail("cannot read NATIONAL.BMN");
    }
    if (!load_set(samples + "/VAN01.BMR", serial_data_position(),
                  serial_data_length() + personality_data_length())) {
        return fail("cannot read VAN01.BMR");
    }
    // As after loading a radio data file; then the radio's own serial number typed in.
    set_default_serial_data();
    put_radio_field(4, serial_set, platform::radio_default_serial);

    unlink(image.c_str());
    platform::emulated_radio radio(image, true);
    link_use_device(&radio);
    if (link_open() != link_ok) return fail("cannot create the image file");
    const bool programmed = link_connect() == link_ok && check_required_data() == 0 &&
                            check_channel_numbers() == 0 && check_access_authorisation() == 0 &&
                            check_serial_number_match() == 0 && check_eeprom() == 0 &&
                            program_codeplug() == 0;
    link_close();
    if (!programmed) {
        unlink(image.c_str());
        return fail("programming the emulated radio failed");
    }
    return 0;
}
