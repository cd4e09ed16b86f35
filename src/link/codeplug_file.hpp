// A radio's whole EEPROM as a host file: the 1408 bytes of addresses 0 to 1407, nothing else
// (the backups of programming and erasing, and what a restore writes back).
#pragma once

#include <string>

#include "link/link.hpp"

namespace trvpg {

// Written safely (temporary file, flushed, renamed). 0, or the host's errno.
int save_codeplug_file(const std::string& path, const codeplug_bytes& bytes);
// 0, the host's errno, or codeplug_file_wrong_size.
int load_codeplug_file(const std::string& path, codeplug_bytes& bytes);
constexpr int codeplug_file_wrong_size = -1;

// Saves the bytes in directory as <serial>-<YYYYMMDD>-<HHMMSS>.IMG on the DOS clock, the
// serial number's spaces dropped; path receives the file's path. An existing file is never
// replaced: a second backup within the same second is <serial>-<YYYYMMDD>-<HHMMSS>-2.IMG, and
// so on. 0, or the host's errno.
int save_backup_file(const std::string& directory, const std::string& serial,
                     const codeplug_bytes& bytes, std::string& path);

// Why save_codeplug_file or load_codeplug_file failed ("disk full", "not a radio image").
std::string codeplug_file_problem(int err);

}  // namespace trvpg
