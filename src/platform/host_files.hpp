// Whole files at host paths, as the host settings name them (backups of a radio's EEPROM):
// read at once, or written so that a crash or a full disk never leaves half a file under the
// name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trvpg::platform {

// Writes the bytes to a temporary file beside path, flushes it to the disk and renames it to
// path. Returns 0, or the errno of the step that failed (the temporary file is then gone).
// Without replace, a file already at path stays and the result is EEXIST.
int write_host_file_safely(const std::string& path, const void* bytes, std::size_t size,
                           bool replace = true);

// Reads the whole file, or its first max_size bytes and at least one more when it is larger.
// Returns 0, or an errno.
int read_host_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t max_size);

// Short text for an errno of the two above ("no such directory", "disk full").
std::string host_file_error_text(int err);

}  // namespace trvpg::platform
