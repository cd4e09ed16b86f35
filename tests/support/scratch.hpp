// Scratch directories for tests and benchmarks, under the system's temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace trvpg::testing {

// A new directory of its own, named "prefix-" and six random characters, under
// std::filesystem::temp_directory_path(); "" when none can be made.
inline std::string make_scratch_directory(const char* prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return "";
    std::string pattern = (base / prefix).string() + "-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : "";
}

}  // namespace trvpg::testing
