/*
 * Loads, saves and validates fixed-length data file images held in memory. The extension-based
 * calls build a name from the shared file_spec and pass it to the whole-path versions, which do
 * the work. Loading and checking are separate steps: a load only fills the caller's buffer, and
 * check_network_file or check_radio_file must then be run on it. Saving writes the bytes as given,
 * so the marker and check character must already be in place. A save goes through a temporary file
 * that replaces the target only after it has been written, flushed and closed.
 */
#include "files/data_files.hpp"

#include <cstdint>
#include <string>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/paths.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"

namespace trvpg {

// The load functions here leave this flag alone, even when they succeed.
std::int16_t network_data_loaded = 0;

void reset_data_files() {
    network_data_loaded = 0;
}

namespace {

namespace dos = platform;

// Temporary files of a save: "~TRVPG00.TMP" to "~TRVPG99.TMP" in the target's directory.
constexpr int temp_name_tries = 100;

std::string file_name(const char* extension) {
    return trimmed(file_spec) + "." + extension;
}

std::string temp_name(const std::string& target, int n) {
    // The separator is kept, so "C:\DATA\SET.BMR" with n = 7 gives "C:\DATA\~TRVPG07.TMP", and
    // "C:SET.BMR" keeps its "C:". A name without a separator gets an empty directory. Since n is
    // written as two digits, it must lie between 0 and 99.
    const std::size_t cut = target.find_last_of(":\\/");
    const std::string dir = cut == target.npos ? "" : target.substr(0, cut + 1);
    return dir + "~TRVPG" + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10) +
           ".TMP";
}

// The status of a save whose file could not be made or opened.
file_status open_failure(int err) {
    if (err == dos::dos_write_protected) return file_read_only;
    if (err == dos::dos_disk_full) return file_disk_full;
    return file_open_error;
}

// The status of a save that failed while writing, flushing, closing or renaming.
file_status write_failure(int err) {
    if (err == dos::dos_write_protected) return file_read_only;
    if (err == dos::dos_disk_full) return file_disk_full;
    return file_write_error;
}

bool marker_ok(const char* image, int offset) {
    return image[offset] == '0' && image[offset + 1] == '0';
}

// check_offset must come from the same field table that compute_check_character uses for this
// selector. The computed character has its top bit clear, so a stored byte of 0x80 or more never
// matches.
bool check_character_ok(int selector, const char* image, int check_offset) {
    char check[2];
    compute_check_character(selector, image, 0, check);
    return static_cast<unsigned char>(image[check_offset]) == static_cast<unsigned char>(check[0]);
}

}  // namespace

int radio_file_length() {
    return serial_data_length() + personality_data_length();
}
int network_file_length() {
    return network_data_length();
}

void compute_check_character(int selector, const char* block, int position, char* out) {
    // Bytes are summed as unsigned, so 0x80 to 0xFF add 128 to 255 whether or not plain char is
    // signed.
    const auto* set = reinterpret_cast<const unsigned char*>(block) + position;
    int length = radio_file_length();
    // Any selector other than check_network_data is treated as radio data. The offset within the
    // serial set serves for the whole block because the serial set comes first.
    int check = serial_field_table[sf_check_character].offset;
    if (selector == check_network_data) {
        length = network_file_length();
        check = network_field_table[nf_check_character].offset;
    }
    unsigned sum = 0;
    for (int i = 0; i < length; ++i) {
        // Leaving out the check byte keeps the result independent of what is stored there, so the
        // same sum works before saving and after loading.
        if (i != check) sum += set[i];
    }
    // A sum of 1000 is 0x3E8: the low byte 0xE8 exclusive-or 0x5A is 0xB2, cut to 0x32, the
    // character "2". A low byte of 0x5A or 0xDA gives NUL, so compare the byte itself, not out as
    // a string.
    out[0] = static_cast<char>(((sum & 0xFFu) ^ check_character_key) & 0x7Fu);
    out[1] = '\0';
}

file_status load_file_contents(const char* extension, char* dest, int length) {
    return load_named_file(file_name(extension).c_str(), dest, length);
}

file_status load_named_file(const char* name, char* dest, int length) {
    int handle = 0;
    if (dos::dos_open(name, dos::dos_read_access, handle) != dos::dos_ok) {
        return file_open_error;
    }
    std::uint16_t info = 0;
    // A device name can open like a file, so this is tested before dest is touched. A failed query
    // is refused in the same way.
    if (dos::dos_device_info(handle, info) != dos::dos_ok ||
        (info & dos::device_info_char_device)) {
        dos::dos_close(handle);
        return file_not_disk_file;
    }
    int got = 0;
    const int err = dos::dos_read(handle, dest, length, got);
    // Closed before the result is examined, so the failure path releases the handle too.
    dos::dos_close(handle);
    if (err != dos::dos_ok || got < length) return file_read_error;
    return file_ok;
}

file_status save_file_contents(const char* extension, const char* source, int length) {
    return save_named_file(file_name(extension).c_str(), source, length);
}

file_status save_named_file(const char* file, const char* source, int length) {
    const std::string name = file;
    dos::critical_error_code = 0;

    // An existing target must be a disk file that may be written, as creating it over the
    // old one would have required.
    int handle = 0;
    int err = dos::dos_open(name.c_str(), dos::dos_write_access, handle);
    if (err == dos::dos_ok) {
        std::uint16_t info = 0;
        dos::dos_device_info(handle, info);
        dos::dos_close(handle);
        if (info & dos::device_info_char_device) return file_not_disk_file;
    } else if (err != dos::dos_file_not_found) {
        // Only "file not found" lets the save go on; any other failure ends it before a temporary
        // file exists.
        return open_failure(err);
    }

    // Through a symbolic link the save replaces the file the link leads to, and the link
    // stays. The new file is made beside that file, like it in permissions and ownership.
    std::string target;
    err = dos::dos_link_target(name.c_str(), target);
    if (err != dos::dos_ok) return open_failure(err);

    std::string temp;
    for (int n = 0;; ++n) {
        // Tested before the name is built, because n = 100 has no two-digit form. Only a name
        // already taken leads to another try; other errors end the save at once.
        if (n == temp_name_tries) return file_open_error;
        temp = temp_name(target, n);
        err = dos::dos_create_new(temp.c_str(), handle, target.c_str());
        if (err == dos::dos_ok) break;
        if (err != dos::dos_file_exists) return open_failure(err);
    }

    int written = 0;
    err = dos::dos_write(handle, source, length, written);
    if (err == dos::dos_ok) err = dos::dos_commit(handle);
    // The close runs even after a failed write or flush, so the handle is always released, but its
    // error counts only if nothing failed earlier. The replace comes last and only after full
    // success, so the target is never exchanged for a file whose write reported an error.
    const int close_err = dos::dos_close(handle);
    if (err == dos::dos_ok) err = close_err;
    if (err == dos::dos_ok) err = dos::dos_replace(temp.c_str(), target.c_str());
    if (err != dos::dos_ok) {
        dos::dos_delete(temp.c_str());
        return write_failure(err);
    }
    return file_ok;
}

int check_network_file(const char* image) {
    // The image must hold all network_file_length() bytes, since the check character is summed
    // over the whole set.
    if (marker_ok(image, network_field_table[nf_file_marker].offset) &&
        check_character_ok(check_network_data, image,
                           network_field_table[nf_check_character].offset)) {
        return 1;
    }
    show_message("Invalid network file", area_error);
    return 0;
}

int check_radio_file(const char* image) {
    if (marker_ok(image, serial_field_table[sf_file_marker].offset) &&
        check_character_ok(check_radio_data, image,
                           serial_field_table[sf_check_character].offset)) {
        return 1;
    }
    show_message("Invalid radio file", area_error);
    return 0;
}

void show_file_error(file_status status) {
    // Guards the table index. file_ok passes this test and would show "No Problems !".
    if (status < 0 || status >= file_status_count) return;
    show_message(file_status_messages[status], area_form_error);
}

}  // namespace trvpg
