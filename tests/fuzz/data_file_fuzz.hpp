// The shared body of the data file fuzzers: the input becomes a file on a temporary disk, is
// loaded as the load dialog loads it and checked with the kind's check function.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "platform/dos_files.hpp"

namespace trvpg::fuzz {

inline platform::temp_disk& fuzz_disk() {
    static platform::temp_disk disk;
    static const bool ready = [] {
        compute_field_offsets();
        platform::set_dos_disk(&disk);
        return true;
    }();
    (void)ready;
    return disk;
}

inline void fail(const char* what) {
    std::fprintf(stderr, "data file fuzz: %s\n", what);
    std::abort();
}

inline void load_and_check(const std::uint8_t* data, std::size_t size, const char* extension,
                           int length, int selector, int marker, int check,
                           file_check_fn check_file) {
    platform::temp_disk& disk = fuzz_disk();
    const std::string host = disk.host(std::string("F.") + extension);
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (f == nullptr) fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write the input file");
    std::fclose(f);

    std::strcpy(file_spec, "C:\\F ");
    std::vector<char> image(static_cast<std::size_t>(length), '\0');
    const file_status status = load_file_contents(extension, image.data(), length);
    const bool long_enough = size >= static_cast<std::size_t>(length);
    if (status == file_ok && !long_enough) fail("a short file loaded");
    if (status == file_read_error && long_enough) fail("a full file was refused");
    if (status != file_ok && status != file_read_error) fail("unexpected load status");
    if (status != file_ok) return;
    if (std::memcmp(image.data(), data, static_cast<std::size_t>(length)) != 0) {
        fail("the image differs from the file");
    }

    const int accepted = check_file(image.data());
    char expected[2];
    compute_check_character(selector, image.data(), 0, expected);
    const bool valid = image[static_cast<std::size_t>(marker)] == '0' &&
                       image[static_cast<std::size_t>(marker) + 1] == '0' &&
                       image[static_cast<std::size_t>(check)] == expected[0];
    if (accepted != (valid ? 1 : 0)) fail("the check disagrees with marker and check character");
}

}  // namespace trvpg::fuzz
