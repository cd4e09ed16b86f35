/*
 * Writes and reads whole files through POSIX calls, with 0 or an errno as the result. A write runs
 * in a fixed order: temporary file, data flushed, mode set, name moved, directory flushed; an
 * error up to the move skips the steps left and removes the temporary file. A read collects blocks
 * until the file ends or the size limit is passed. No state is kept between calls.
 */
#include "platform/host_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trvpg::platform {

namespace {

// Yields the directory to flush after the move: "/a/b.bin" gives "/a", "/b.bin" gives "/" and
// "b.bin" gives ".".
std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int write_all(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A zero return sets no errno and could repeat forever, so it is reported as a full disk.
        if (n == 0) return ENOSPC;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Gives the temporary file the name path unless a file has it already. A hard link is the
// atomic way; file systems without hard links get a look first.
int move_without_replacing(const std::string& temporary, const std::string& path) {
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat st {};
    // lstat does not follow links, so even a symbolic link that points nowhere counts as an
    // existing file.
    if (::lstat(path.c_str(), &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int write_host_file_safely(const std::string& path, const void* bytes, std::size_t size,
                           bool replace) {
    // mkostemp fills in the six X in place, so this string then holds the real name. rename cannot
    // cross file systems, hence the same directory as path.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int err = write_all(fd, bytes, size);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    // mkostemp creates the file for its owner alone; this lets others read it, whatever the umask.
    if (err == 0 && ::chmod(temporary.c_str(), 0644) != 0) err = errno;
    if (err == 0) {
        if (!replace) {
            err = move_without_replacing(temporary, path);
        } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
            err = errno;
        }
    }
    if (err != 0) {
        ::unlink(temporary.c_str());
        return err;
    }
    // The new name is on the disk once its directory is.
    const int dir = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int read_host_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t max_size) {
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; the type check below then
    // refuses it with EINVAL.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    std::uint8_t buffer[4096];
    while (err == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
        } else if (n == 0) {
            break;
        } else {
            bytes.insert(bytes.end(), buffer, buffer + n);
            // Tested after the append, so the caller can detect an oversized file by its size:
            // with a limit of 1000, a 5000-byte file normally returns 0 and 4096 bytes.
            if (bytes.size() > max_size) break;
        }
    }
    ::close(fd);
    if (err != 0) bytes.clear();
    return err;
}

std::string host_file_error_text(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return "no such directory or file";
        case EACCES:
        case EPERM:
        case EROFS:
            return "permission denied";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "disk full";
        case EISDIR:
            return "is a directory";
        case EEXIST:
            return "file exists";
        default:
            return std::strerror(err);
    }
}

}  // namespace trvpg::platform
