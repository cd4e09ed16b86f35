/*
 * Moves a radio image between memory and host files, leaving the disk work to the platform layer.
 * Backups get a name built from the cleaned serial number and the DOS clock, then numbered on a
 * clash. Results are 0 or an error code, which the last function turns into words.
 */
#include "link/codeplug_file.hpp"

#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstdio>

#include "platform/dos.hpp"
#include "platform/host_files.hpp"

namespace trvpg {

namespace {

// The serial number as a part of a file name: spaces and NULs dropped, anything that is not a
// letter, a digit or "-" as "_".
std::string name_part(const std::string& serial) {
    std::string part;
    for (const char c : serial) {
        // "AB 12/3" becomes "AB12_3": the space goes, the slash is replaced.
        if (c == ' ' || c == '\0') continue;
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        part += plain ? c : '_';
    }
    // A serial of only spaces or NULs still yields a name part, so the file name never starts with
    // the stamp's hyphen.
    return part.empty() ? "_" : part;
}

// The most backups taken within one second that get a name of their own.
constexpr int backups_per_second = 99;

}  // namespace

int save_codeplug_file(const std::string& path, const codeplug_bytes& bytes) {
    return platform::write_host_file_safely(path, bytes.data(), bytes.size());
}

int load_codeplug_file(const std::string& path, codeplug_bytes& bytes) {
    std::vector<std::uint8_t> content;
    if (const int err = platform::read_host_file(path, content, codeplug_size)) return err;
    // Checked before the copy, so a failed load leaves the caller's bytes as they were.
    if (content.size() != bytes.size()) return codeplug_file_wrong_size;
    std::copy(content.begin(), content.end(), bytes.begin());
    return 0;
}

int save_backup_file(const std::string& directory, const std::string& serial,
                     const codeplug_bytes& bytes, std::string& path) {
    const platform::dos_date d = platform::dos_get_date();
    const platform::dos_time t = platform::dos_get_time();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", d.year % 10000, d.month % 100,
                  d.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    std::string base = directory;
    if (!base.empty() && base.back() != '/') base += '/';
    base += name_part(serial) + stamp;
    // Starting at EEXIST lets the first pass run; afterwards only a name clash leads to another
    // try, and any other error ends the loop at once. If all 99 names are taken, EEXIST is
    // returned.
    int err = EEXIST;
    for (int n = 1; n <= backups_per_second && err == EEXIST; ++n) {
        path = base;
        if (n > 1) {
            path += '-';
            path += std::to_string(n);
        }
        path += ".IMG";
        err = platform::write_host_file_safely(path, bytes.data(), bytes.size(), false);
    }
    return err;
}

std::string codeplug_file_problem(int err) {
    if (err == codeplug_file_wrong_size) return "not a radio image";
    return platform::host_file_error_text(err);
}

}  // namespace trvpg
