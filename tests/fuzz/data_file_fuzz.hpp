// The shared body of the data file fuzzers: the input becomes a file on a temporary disk, is
// loaded as the load dialog loads it and checked with the kind's check function; a file that
// passes goes on as an accepted file does in the program, into radio_data, the form
// conversions, the programming checks and the printed listing.
//
// Random bytes almost never carry the marker "00" and the right check character, so that
// nothing behind the check would be reached: the fuzzer puts both in place before the file is
// written, unless the input is longer than the file and its first byte beyond the file is odd
// (such an input is taken as it is, so the refusals stay covered too).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "forms/form.hpp"
#include "platform/dos_files.hpp"
#include "platform/printer.hpp"
#include "platform/video.hpp"
#include "print/listing.hpp"
#include "print/output.hpp"
#include "screen/areas.hpp"

namespace trvpg::fuzz {

inline platform::temp_disk& fuzz_disk() {
    static platform::temp_disk disk;
    static platform::memory_printer printer;
    static const bool ready = [] {
        compute_field_offsets();
        platform::set_dos_disk(&disk);
        platform::set_display(&platform::default_memory_display());
        platform::set_printer(&printer);
        screen_init();
        return true;
    }();
    (void)ready;
    printer.printed.clear();
    return disk;
}

inline void fail(const char* what) {
    std::fprintf(stderr, "data file fuzz: %s\n", what);
    std::abort();
}

// Where a data file kind keeps its marker and check character, and how it is checked.
struct file_layout {
    const char* extension;
    int length;
    int selector;
    int marker;
    int check;
    file_check_fn check_file;
};

// The input as the file to write: as it is, or with the marker and check character put right.
inline std::vector<char> file_bytes(const std::uint8_t* data, std::size_t size,
                                    const file_layout& kind) {
    std::vector<char> bytes(data, data + size);
    const auto length = static_cast<std::size_t>(kind.length);
    const bool as_it_is = size > length && (data[length] & 1) != 0;
    if (as_it_is || size < length) return bytes;
    bytes[static_cast<std::size_t>(kind.marker)] = '0';
    bytes[static_cast<std::size_t>(kind.marker) + 1] = '0';
    char check[2];
    compute_check_character(kind.selector, bytes.data(), 0, check);
    bytes[static_cast<std::size_t>(kind.check)] = check[0];
    return bytes;
}

// Loads and checks the input as a file of that kind; true when the file was accepted, and
// the accepted image is then in image.
inline bool load_and_check(const std::uint8_t* data, std::size_t size, const file_layout& kind,
                           std::vector<char>& image) {
    platform::temp_disk& disk = fuzz_disk();
    const std::vector<char> bytes = file_bytes(data, size, kind);
    const std::string host = disk.host(std::string("F.") + kind.extension);
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (f == nullptr) fail("cannot write the input file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        fail("cannot write the input file");
    }
    std::fclose(f);

    std::strcpy(file_spec, "C:\\F ");
    image.assign(static_cast<std::size_t>(kind.length), '\0');
    const file_status status = load_file_contents(kind.extension, image.data(), kind.length);
    const bool long_enough = size >= static_cast<std::size_t>(kind.length);
    if (status == file_ok && !long_enough) fail("a short file loaded");
    if (status == file_read_error && long_enough) fail("a full file was refused");
    if (status != file_ok && status != file_read_error) fail("unexpected load status");
    if (status != file_ok) return false;
    if (std::memcmp(image.data(), bytes.data(), static_cast<std::size_t>(kind.length)) != 0) {
        fail("the image differs from the file");
    }

    const int accepted = kind.check_file(image.data());
    char expected[2];
    compute_check_character(kind.selector, image.data(), 0, expected);
    const bool valid = image[static_cast<std::size_t>(kind.marker)] == '0' &&
                       image[static_cast<std::size_t>(kind.marker) + 1] == '0' &&
                       image[static_cast<std::size_t>(kind.check)] == expected[0];
    if (accepted != (valid ? 1 : 0)) fail("the check disagrees with marker and check character");
    return accepted == 1;
}

// The form listed on the printer, as the Print menu lists it, when its data is enabled.
inline void print_form(int form_number) {
    if (prepare_listing_page(form_number) != 1) return;
    const form_def& form = form_for_number(form_number);
    set_output_mode(output_printer);
    open_printer();
    paginate_form(printer_page_height, form, page_table);
    for (int page = 1; page <= page_table.count; ++page)
        write_form_page(page, page_table, form);
    close_printer();
    if (output_error != 0) fail("the memory printer failed");
}

}  // namespace trvpg::fuzz
