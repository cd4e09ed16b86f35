/*
 * Builds small valid data files in memory and gives the disk tests a temporary DOS disk to work
 * on. The two builders borrow the global radio data: they save it, put their fields in, compute
 * the check character, cut out the file and put the old data back. The fixture resets the file
 * globals before and after each test, and its helpers reach the same disk from the host side.
 */
#include "support/disk_fixture.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/settings.hpp"
#include "print/settings.hpp"

namespace trvpg::testing {

std::string valid_radio_file(const char* personality_name, const char* serial_number) {
    const std::string saved(radio_data, radio_data_size);
    put_radio_field(0, serial_set, "05");
    put_radio_field(1, serial_set, "00");
    if (serial_number) put_radio_field(4, serial_set, serial_number);
    put_radio_field(75, personality_set, personality_name);
    // The check character comes last, since it has to cover the fields set above; setting one of
    // them afterwards would make the file invalid.
    char check[2];
    compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
    put_radio_field(8, serial_set, check);
    // The serial and the personality data lie next to each other, so one slice with both lengths
    // gives the whole file.
    const std::string file(
        radio_data + serial_data_position(),
        static_cast<std::size_t>(serial_data_length() + personality_data_length()));
    std::memcpy(radio_data, saved.data(), saved.size());
    return file;
}

std::string valid_network_file(const char* lowest_channel) {
    const std::string saved(radio_data, radio_data_size);
    put_network_field(0, "05");
    put_network_field(1, "00");
    put_network_field(7, lowest_channel);
    char check[2];
    compute_check_character(check_network_data, radio_data, 0, check);
    put_network_field(47, check);
    const std::string file(radio_data, static_cast<std::size_t>(network_data_length()));
    std::memcpy(radio_data, saved.data(), saved.size());
    return file;
}

void disk_test::SetUp() {
    screen_test::SetUp();
    // The disk is attached after the resets, so they cannot replace it.
    reset_file_globals();
    platform::set_dos_disk(&disk);
}

void disk_test::TearDown() {
    reset_file_globals();
    screen_test::TearDown();
}

void disk_test::make_dir(const std::string& relative) {
    std::filesystem::create_directories(disk.host(relative));
}

void disk_test::write_host_file(const std::string& relative, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given, and an existing file is replaced.
    std::ofstream out(disk.host(relative), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << relative;
}

std::string disk_test::read_host_file(const std::string& relative) {
    // A file that cannot be opened reads as an empty string, so use host_exists() to tell it from
    // an empty file.
    std::ifstream in(disk.host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool disk_test::host_exists(const std::string& relative) {
    return std::filesystem::exists(disk.host(relative));
}

std::string disk_test::host_listing(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.host(relative))) {
        names.push_back(entry.path().filename().string());
    }
    // The directory gives its entries in no fixed order; sorting makes the listing comparable, as
    // in "A.TXT B.TXT".
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& n : names)
        listing += (listing.empty() ? "" : " ") + n;
    return listing;
}

}  // namespace trvpg::testing
