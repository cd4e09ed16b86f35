// Radio and network data files: byte-for-byte images of field sets of radio_data, each with
// a file marker ("00") and a check character, and the status codes of loading and saving.
#pragma once

#include <array>
#include <cstdint>

namespace trvpg {

// Result of every load and save operation; indexes file_status_messages.
using file_status = std::int16_t;
constexpr file_status file_ok = 0;
constexpr file_status file_bad_directory_name = 1;
constexpr file_status file_bad_file_name = 2;
constexpr file_status file_drive_not_ready = 3;
constexpr file_status file_size_incorrect = 4;
constexpr file_status file_open_error = 5;
constexpr file_status file_read_error = 6;
constexpr file_status file_contents_invalid = 7;
constexpr file_status file_write_error = 8;
constexpr file_status file_read_only = 9;
constexpr file_status file_disk_full = 10;
constexpr file_status file_no_memory = 11;
constexpr file_status file_invalid_key = 12;
constexpr file_status file_exists = 13;
constexpr file_status file_path_too_long = 14;
constexpr file_status file_not_disk_file = 15;

constexpr int file_status_count = 16;
constexpr std::array<const char*, file_status_count> file_status_messages{
    "No Problems !",
    "Invalid specification",
    "Invalid specification",
    "Cannot access specified Drive",
    "File size incorrect",
    "Error opening file",
    "Error reading file",
    "File contents invalid",
    "Error writing to disk",
    "Disk is Read Only",
    "Insufficient disk space",
    "Insufficient memory",
    "Invalid key",
    "",
    "Path Length too long",
    "Specification is not a disk file",
};
static_assert(file_status_messages.size() == file_not_disk_file + 1);

constexpr const char* radio_file_extension = "BMR";
constexpr const char* network_file_extension = "BMN";

// Set selectors of compute_check_character.
constexpr int check_network_data = 1;
constexpr int check_radio_data = 2;

// Combined with the byte sum of every file's check character. Every data file ever saved
// depends on it: it must never change.
constexpr std::uint8_t check_character_key = 0x5A;

// Lengths of the two file kinds: serial plus personality data (856), network data (120).
int radio_file_length();
int network_file_length();

// Stores in out (two characters) the check character of the set that starts at position in
// block, followed by a NUL: the byte sum of the set without its check character, modulo 256,
// exclusive-or check_character_key, cut to seven bits. Selector check_network_data covers the
// network set; check_radio_data the serial and personality sets, which lie end to end.
void compute_check_character(int selector, const char* block, int position, char* out);

// Reads file_spec (trailing spaces removed) + "." + extension into dest: file_ok,
// file_open_error, file_not_disk_file, or file_read_error when fewer than length bytes could
// be read (dest may then hold part of the file). Bytes beyond length are ignored.
file_status load_file_contents(const char* extension, char* dest, int length);

// Writes length bytes from source as file_spec + "." + extension. The bytes go to a new file
// in the same directory, which is flushed to the disk and then renamed over the target, so
// that a failed save leaves an existing file as it was and no partial file behind. The new
// file keeps the old one's permission bits (and owner and group where the program may set
// them); a name that is a symbolic link saves into the file it leads to. file_ok,
// file_open_error, file_write_error, file_read_only, file_disk_full, or file_not_disk_file
// for a device.
file_status save_file_contents(const char* extension, const char* source, int length);

// The same two operations on a DOS path given whole, extension included.
file_status load_named_file(const char* name, char* dest, int length);
file_status save_named_file(const char* name, const char* source, int length);

// 1 for a valid image of that kind (marker "00", check character right), else 0 after
// "Invalid network file" or "Invalid radio file" in area_error.
int check_network_file(const char* image);
int check_radio_file(const char* image);
using file_check_fn = int (*)(const char* image);

// Shows the status's message in area_form_error.
void show_file_error(file_status status);

// 1 once a network data file has been loaded in this run.
extern std::int16_t network_data_loaded;
// No network data file loaded yet, as at start-up.
void reset_data_files();

}  // namespace trvpg
