// SHA-256 digests of EEPROM images and data files, as lower-case hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace trvpg {

std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(const std::string& bytes);
// The digest of a host file's contents; empty when it cannot be read.
std::string sha256_of_file(const std::string& host_path);
// count random bytes as hex, for record keys; empty when the system gives none.
std::string random_hex(std::size_t count);

}  // namespace trvpg
