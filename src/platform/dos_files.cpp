#include "platform/dos_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/dos.hpp"

namespace trvpg::platform {

namespace {

host_disk real_disk;
dos_disk* active_disk = nullptr;

struct open_file {
    bool used = false;
    bool device = false;  // a device handle does no host I/O: reads end at once, writes vanish
    int fd = -1;
};
std::array<open_file, dos_max_open_files> open_files;

constexpr std::array<std::string_view, 12> device_names{
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$",
};

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != name.npos;
}

std::string join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

int injected_fault(dos_call call) {
    return current_dos_disk().fault(call);
}

// A DOS path taken apart: drive checked, directory components from the root (relative paths
// start from the current directory), and the last component, possibly empty.
struct dos_path {
    std::string root;  // host directory of the drive's root
    std::vector<std::string> dirs;
    std::string name;
};

// Host directories of the drives D: to Z:, by letter; empty for a drive that is not mapped.
std::array<std::string, dos_last_mapped_drive - dos_first_mapped_drive + 1> mapped_drives;

std::string* mapped_drive(char letter) {
    const char l = upper(letter);
    if (l < dos_first_mapped_drive || l > dos_last_mapped_drive) return nullptr;
    return &mapped_drives[static_cast<std::size_t>(l - dos_first_mapped_drive)];
}

// The host path below the root (a host directory), with backslashes; false when it is not
// below it.
bool below_root(const std::string& host_path, const std::string& root, std::string& relative) {
    relative.clear();
    if (root == "/") {
        if (host_path.empty() || host_path[0] != '/') return false;
        relative = host_path.substr(1);
    } else if (host_path == root) {
        relative.clear();
    } else if (host_path.size() > root.size() && host_path.compare(0, root.size(), root) == 0 &&
               host_path[root.size()] == '/') {
        relative = host_path.substr(root.size() + 1);
    } else {
        return false;
    }
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    for (char& c : relative) {
        if (c == '/') c = '\\';
    }
    return true;
}

// The working directory as DOS sees it: on the mapped drive whose directory holds it, else on
// drive C: (at its root when it lies outside the disk).
struct dos_place {
    char drive;
    std::string directory;  // below the drive's root, without drive or leading backslash
};

dos_place current_place() {
    const std::string dos = dos_path_of_host(current_dos_disk().current_directory());
    if (dos.empty()) return {dos_drive_letter, ""};
    return {dos[0], dos.substr(3)};
}

int parse_path(const char* path, dos_path& out) {
    const char* p = path;
    const dos_place here = current_place();
    char drive = here.drive;
    if (p[0] != '\0' && p[1] == ':') {
        drive = upper(p[0]);
        p += 2;
    }
    out.root = current_dos_disk().root();
    if (drive != dos_drive_letter) {
        const std::string* host = mapped_drive(drive);
        if (host == nullptr || host->empty()) return dos_invalid_drive;
        out.root = *host;
    }
    out.dirs.clear();
    if (!is_separator(*p)) {
        // Each drive has a current directory of its own: the working directory on its drive,
        // on drive C: also when the working directory is on a mapped one; the root elsewhere.
        std::string cwd;
        if (drive == here.drive) {
            cwd = here.directory;
        } else if (drive == dos_drive_letter) {
            below_root(current_dos_disk().current_directory(), out.root, cwd);
        }
        std::size_t start = 0;
        while (start < cwd.size()) {
            std::size_t end = cwd.find('\\', start);
            if (end == cwd.npos) end = cwd.size();
            if (end > start) out.dirs.push_back(cwd.substr(start, end - start));
            start = end + 1;
        }
    }
    std::string part;
    for (; *p != '\0'; ++p) {
        if (is_separator(*p)) {
            if (!part.empty()) out.dirs.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    out.name = part;
    return dos_ok;
}

// Finds name in the host directory dir: the exact name first, else the first entry in
// directory order that equals it without regard to case.
int lookup(const std::string& dir, const std::string& name, std::string& real, struct stat& st) {
    if (int err = injected_fault(dos_call::lookup))
        return dos_error_from_host(err, dos_call::lookup);
    if (name.empty()) return dos_file_not_found;
    if (::stat(join(dir, name).c_str(), &st) == 0) {
        real = name;
        return dos_ok;
    }
    if (errno != ENOENT) return dos_error_from_host(errno, dos_call::lookup);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return dos_error_from_host(errno, dos_call::lookup);
    int result = dos_file_not_found;
    while (const dirent* entry = ::readdir(d)) {
        if (same_ignoring_case(entry->d_name, name) &&
            ::stat(join(dir, entry->d_name).c_str(), &st) == 0) {
            real = entry->d_name;
            result = dos_ok;
            break;
        }
    }
    ::closedir(d);
    return result;
}

// Walks the directory components on the host; host_dir is the directory they name.
int walk(const dos_path& path, std::string& host_dir) {
    const std::string& root = path.root;
    std::vector<std::string> real_names;
    auto build = [&] {
        std::string dir = root;
        for (const std::string& n : real_names)
            dir = join(dir, n);
        return dir;
    };
    for (const std::string& component : path.dirs) {
        if (component == ".") continue;
        if (component == "..") {
            if (!real_names.empty()) real_names.pop_back();
            continue;
        }
        std::string real;
        struct stat st {};
        const int err = lookup(build(), component, real, st);
        if (err == dos_file_not_found) return dos_path_not_found;
        if (err != dos_ok) return err;
        if (!S_ISDIR(st.st_mode)) return dos_path_not_found;
        real_names.push_back(real);
    }
    host_dir = build();
    return dos_ok;
}

// What a DOS path names on the host.
struct target {
    std::string name;      // the last component as given
    std::string host_dir;  // host directory that holds it
    std::string host;      // host path: the existing entry, or the name as given
    bool exists = false;
    bool device = false;  // a DOS device name, or a host entry that is neither file nor directory
    bool directory = false;
};

int resolve(const char* path, target& t) {
    dos_path p;
    if (int err = parse_path(path, p)) return err;
    t.name = p.name;
    if (is_dos_device_name(p.name.c_str())) {
        t.exists = true;
        t.device = true;
        return dos_ok;
    }
    if (int err = walk(p, t.host_dir)) return err;
    std::string real;
    struct stat st {};
    const int err = lookup(t.host_dir, p.name, real, st);
    if (err == dos_file_not_found) {
        t.host = join(t.host_dir, p.name);
        return dos_ok;
    }
    if (err != dos_ok) return err;
    t.host = join(t.host_dir, real);
    t.exists = true;
    t.directory = S_ISDIR(st.st_mode);
    t.device = !t.directory && !S_ISREG(st.st_mode);
    return dos_ok;
}

int free_slot() {
    for (std::size_t i = 0; i < open_files.size(); ++i) {
        if (!open_files[i].used) return static_cast<int>(i);
    }
    return -1;
}

open_file* file_of(int handle) {
    const int i = handle - dos_first_handle;
    if (i < 0 || i >= dos_max_open_files || !open_files[i].used) return nullptr;
    return &open_files[i];
}

int attach(int slot, int fd, bool device, int& handle) {
    open_files[slot] = {true, device, fd};
    handle = slot + dos_first_handle;
    return dos_ok;
}

// The status of the existing disk file that a DOS path names; false for anything else.
bool disk_file_status(const char* path, struct stat& st) {
    target t;
    if (resolve(path, t) != dos_ok || !t.exists || t.device || t.directory) return false;
    return ::stat(t.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives the open file the owner, group and permission bits of `like`: the owner and group as
// far as the process may (the group alone when it may not change the owner), then the bits,
// which a change of owner may have cut.
void take_ownership_and_mode(int fd, const struct stat& like) {
    if (::fchown(fd, like.st_uid, like.st_gid) != 0)
        ::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    ::fchmod(fd, like.st_mode & 07777);
}

int create_file(const char* path, bool must_be_new, const char* like, int& handle) {
    struct stat like_status {};
    const bool have_like = like != nullptr && disk_file_status(like, like_status);
    target t;
    if (int err = resolve(path, t)) return err;
    const int slot = free_slot();
    if (slot < 0) return dos_too_many_open_files;
    if (t.device) return attach(slot, -1, true, handle);
    if (t.name.empty()) return dos_path_not_found;
    if (t.directory) return dos_access_denied;
    if (must_be_new && t.exists) return dos_file_exists;
    if (int err = injected_fault(dos_call::create))
        return dos_error_from_host(err, dos_call::create);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (must_be_new ? O_EXCL : O_TRUNC);
    // A copy of a private file is private from its first byte on.
    const int fd = ::open(t.host.c_str(), flags, have_like ? 0600 : 0666);
    if (fd < 0) return dos_error_from_host(errno, dos_call::create);
    if (have_like) take_ownership_and_mode(fd, like_status);
    return attach(slot, fd, false, handle);
}

// Symbolic links followed from one host path to the next before the chain counts as a loop.
constexpr int link_hops_max = 40;

// The host path at the end of the symbolic links that start at host; host when it is no link.
int follow_links(std::string host, std::string& end) {
    bool followed = false;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == link_hops_max) return dos_path_not_found;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(host.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) return dos_error_from_host(errno, dos_call::lookup);
        const std::string next(buffer.data(), static_cast<std::size_t>(n));
        const std::filesystem::path link_dir = std::filesystem::path(host).parent_path();
        host = next[0] == '/' ? next : (link_dir / next).string();
        followed = true;
    }
    if (followed) {
        // The directory as the kernel reaches it, ".." and linked directories resolved.
        const std::filesystem::path p(host);
        char* dir = ::realpath(p.parent_path().c_str(), nullptr);
        host = dir ? join(dir, p.filename().string()) : p.lexically_normal().string();
        std::free(dir);
    }
    end = host;
    return dos_ok;
}

// DOS wildcard matching of one part (base name or extension): '*' matches the rest of the
// part, '?' one character or the end of the part.
bool match_part(std::string_view pattern, std::string_view name) {
    std::size_t i = 0;
    for (const char c : pattern) {
        if (c == '*') return true;
        if (c == '?') {
            if (i < name.size()) ++i;
            continue;
        }
        if (i >= name.size() || upper(c) != upper(name[i])) return false;
        ++i;
    }
    return i == name.size();
}

void split_name(std::string_view name, std::string_view& base, std::string_view& ext) {
    const std::size_t dot = name.rfind('.');
    if (name == "." || name == ".." || dot == name.npos) {
        base = name;
        ext = {};
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::string_view pattern_base, pattern_ext, name_base, name_ext;
    split_name(pattern, pattern_base, pattern_ext);
    split_name(name, name_base, name_ext);
    return match_part(pattern_base, name_base) && match_part(pattern_ext, name_ext);
}

// What a host entry is, as far as find cares.
enum class entry_kind { directory, file, other };

entry_kind kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return entry_kind::directory;
    if (S_ISREG(st.st_mode)) return entry_kind::file;
    return entry_kind::other;
}

// The kind of an entry of the host directory dir, from the type readdir gives; a status
// query only where that type says nothing or names a symbolic link. False when the entry
// cannot be queried (gone meanwhile, a broken link).
bool listed_kind(const std::string& dir, const dirent& entry, entry_kind& kind) {
    switch (entry.d_type) {
        case DT_DIR:
            kind = entry_kind::directory;
            return true;
        case DT_REG:
            kind = entry_kind::file;
            return true;
        case DT_UNKNOWN:
        case DT_LNK:
            break;
        default:
            kind = entry_kind::other;
            return true;
    }
    if (injected_fault(dos_call::entry_status)) return false;
    struct stat st {};
    if (::stat(join(dir, entry.d_name).c_str(), &st) != 0) return false;
    kind = kind_of(st);
    return true;
}

// The attribute of a host entry; 0 for one that find never reports in a listing.
std::uint8_t entry_attribute(const std::string& name, entry_kind kind) {
    std::uint8_t attr = 0;
    if (kind == entry_kind::directory) {
        attr = attr_directory;
    } else if (kind == entry_kind::file) {
        attr = attr_archive;
    } else {
        return 0;
    }
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= attr_hidden;
    return attr;
}

bool attribute_wanted(std::uint8_t entry, std::uint8_t search) {
    if ((entry & attr_directory) && !(search & attr_directory)) return false;
    if ((entry & attr_hidden) && !(search & attr_hidden)) return false;
    return true;
}

}  // namespace

void set_dos_disk(dos_disk* d) {
    active_disk = d;
}
dos_disk& current_dos_disk() {
    return active_disk ? *active_disk : real_disk;
}

void reset_dos_files() {
    for (open_file& f : open_files) {
        if (f.used && !f.device) ::close(f.fd);
        f = open_file{};
    }
    active_disk = nullptr;
    reset_drive_map();
}

std::string host_disk::current_directory() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

temp_disk::temp_disk() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/trvpg-disk-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("trvpg: cannot make the test disk's directory");
        std::abort();
    }
    char* real = ::realpath(pattern.c_str(), nullptr);
    host_root = real ? real : pattern;
    std::free(real);
    host_cwd = host_root;
}

temp_disk::~temp_disk() {
    std::error_code ec;
    std::filesystem::remove_all(host_root, ec);
}

std::string temp_disk::host(const std::string& relative) const {
    return relative.empty() ? host_root : host_root + "/" + relative;
}

void temp_disk::change_directory(const std::string& relative) {
    std::error_code ec;
    std::filesystem::create_directories(host(relative), ec);
    host_cwd = host(relative);
}

void temp_disk::fail(dos_call call, int err, int skip, int times) {
    faults.push_back({call, err, skip, times});
}

void temp_disk::clear_faults() {
    faults.clear();
}

int temp_disk::fault(dos_call call) {
    ++call_counts[static_cast<int>(call)];
    for (injected& f : faults) {
        if (f.call != call || f.times == 0) continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.times > 0) --f.times;
        return f.err;
    }
    return 0;
}

int dos_error_from_host(int err, dos_call call) {
    const bool writing = call == dos_call::create || call == dos_call::write ||
                         call == dos_call::commit || call == dos_call::close ||
                         call == dos_call::replace || call == dos_call::remove;
    switch (err) {
        case ENOENT:
            return (call == dos_call::lookup || call == dos_call::find) ? dos_path_not_found
                                                                        : dos_file_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return dos_access_denied;
        case EMFILE:
        case ENFILE:
            return dos_too_many_open_files;
        case EBADF:
            return dos_invalid_handle;
        case EEXIST:
            return dos_file_exists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // beyond the file size limit: as good as a full disk
            return dos_disk_full;
        case EROFS:
            critical_error_code = critical_write_protect;
            return dos_write_protected;
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
            critical_error_code = critical_drive_not_ready;
            return dos_drive_not_ready;
        case EIO:
            critical_error_code = writing ? critical_write_fault : critical_read_fault;
            return writing ? dos_write_fault : dos_read_fault;
        default:
            critical_error_code = critical_general_failure;
            return dos_general_failure;
    }
}

bool is_dos_device_name(const char* path) {
    std::string_view name(path);
    const std::size_t cut = name.find_last_of(":\\/");
    if (cut != name.npos) name.remove_prefix(cut + 1);
    name = name.substr(0, name.find('.'));
    for (std::string_view device : device_names) {
        if (same_ignoring_case(name, device)) return true;
    }
    return false;
}

int dos_open(const char* path, int access, int& handle) {
    target t;
    if (int err = resolve(path, t)) return err;
    const int slot = free_slot();
    if (slot < 0) return dos_too_many_open_files;
    if (t.device) return attach(slot, -1, true, handle);
    if (!t.exists) return dos_file_not_found;
    if (t.directory) return dos_access_denied;
    if (int err = injected_fault(dos_call::open)) return dos_error_from_host(err, dos_call::open);
    const int mode = access == dos_write_access        ? O_WRONLY
                     : access == dos_read_write_access ? O_RDWR
                                                       : O_RDONLY;
    const int fd = ::open(t.host.c_str(), mode | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return dos_error_from_host(errno, dos_call::open);
    return attach(slot, fd, false, handle);
}

int dos_create(const char* path, int& handle) {
    return create_file(path, false, nullptr, handle);
}
int dos_create_new(const char* path, int& handle, const char* like) {
    return create_file(path, true, like, handle);
}

int dos_link_target(const char* path, std::string& result) {
    result = path;
    target t;
    if (int err = resolve(path, t)) return err;
    if (t.device || t.directory || t.host.empty()) return dos_ok;
    std::string end;
    if (int err = follow_links(t.host, end)) return err;
    if (end == t.host) return dos_ok;
    const std::string dos_path = dos_path_of_host(end);
    if (!dos_path.empty()) result = dos_path;
    return dos_ok;
}

int dos_read(int handle, void* buffer, int count, int& got) {
    got = 0;
    open_file* f = file_of(handle);
    if (f == nullptr) return dos_invalid_handle;
    if (f->device || count <= 0) return dos_ok;
    if (int err = injected_fault(dos_call::read)) return dos_error_from_host(err, dos_call::read);
    auto* p = static_cast<char*>(buffer);
    while (got < count) {
        const ssize_t n = ::read(f->fd, p + got, static_cast<std::size_t>(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dos_error_from_host(errno, dos_call::read);
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    return dos_ok;
}

int dos_byte_reader::get() {
    if (position_ == length_) {
        int got = 0;
        if (end_ || dos_read(handle_, buffer_, sizeof buffer_, got) != dos_ok || got <= 0) {
            end_ = true;
            return -1;
        }
        length_ = got;
        position_ = 0;
    }
    return static_cast<unsigned char>(buffer_[position_++]);
}

int dos_write(int handle, const void* buffer, int count, int& written) {
    written = 0;
    open_file* f = file_of(handle);
    if (f == nullptr) return dos_invalid_handle;
    if (f->device) {
        written = count;
        return dos_ok;
    }
    if (count <= 0) return dos_ok;
    if (int err = injected_fault(dos_call::write)) return dos_error_from_host(err, dos_call::write);
    const auto* p = static_cast<const char*>(buffer);
    while (written < count) {
        const ssize_t n = ::write(f->fd, p + written, static_cast<std::size_t>(count - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dos_error_from_host(errno, dos_call::write);
        if (n == 0) return dos_disk_full;
        written += static_cast<int>(n);
    }
    return dos_ok;
}

int dos_commit(int handle) {
    open_file* f = file_of(handle);
    if (f == nullptr) return dos_invalid_handle;
    if (f->device) return dos_ok;
    if (int err = injected_fault(dos_call::commit)) {
        return dos_error_from_host(err, dos_call::commit);
    }
    if (::fsync(f->fd) != 0) return dos_error_from_host(errno, dos_call::commit);
    return dos_ok;
}

int dos_close(int handle) {
    open_file* f = file_of(handle);
    if (f == nullptr) return dos_invalid_handle;
    const open_file closing = *f;
    *f = open_file{};
    if (closing.device) return dos_ok;
    const int err = injected_fault(dos_call::close);
    // On Linux the descriptor is gone after close() whatever it reports, EINTR included.
    const int rc = ::close(closing.fd);
    if (err) return dos_error_from_host(err, dos_call::close);
    if (rc != 0 && errno != EINTR) return dos_error_from_host(errno, dos_call::close);
    return dos_ok;
}

int dos_device_info(int handle, std::uint16_t& info) {
    const open_file* f = file_of(handle);
    if (f == nullptr) return dos_invalid_handle;
    info = f->device ? device_info_char_device : device_info_drive_c;
    return dos_ok;
}

int dos_replace(const char* from, const char* to) {
    target source, dest;
    if (int err = resolve(from, source)) return err;
    if (int err = resolve(to, dest)) return err;
    if (!source.exists) return dos_file_not_found;
    if (source.device || source.directory || dest.device || dest.directory) {
        return dos_access_denied;
    }
    if (dest.name.empty()) return dos_path_not_found;
    if (int err = injected_fault(dos_call::replace)) {
        return dos_error_from_host(err, dos_call::replace);
    }
    if (::rename(source.host.c_str(), dest.host.c_str()) != 0) {
        return dos_error_from_host(errno, dos_call::replace);
    }
    // The new name is only safe on the disk once the directory is; a directory that cannot be
    // synchronised (some file systems refuse) still holds the renamed file.
    const int dir = ::open(dest.host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return dos_ok;
}

int dos_delete(const char* path) {
    target t;
    if (int err = resolve(path, t)) return err;
    if (!t.exists) return dos_file_not_found;
    if (t.device || t.directory) return dos_access_denied;
    if (int err = injected_fault(dos_call::remove)) {
        return dos_error_from_host(err, dos_call::remove);
    }
    if (::unlink(t.host.c_str()) != 0) return dos_error_from_host(errno, dos_call::remove);
    return dos_ok;
}

int dos_find_first(const char* pattern, std::uint8_t attr, dos_find_data& find) {
    find = dos_find_data{};
    dos_path p;
    if (int err = parse_path(pattern, p)) return err;
    if (int err = injected_fault(dos_call::find)) return dos_error_from_host(err, dos_call::find);
    const bool wild = has_wildcards(p.name);
    if (!wild && is_dos_device_name(p.name.c_str())) {
        find.matches.push_back({p.name, attr_device});
    } else {
        std::string dir;
        if (int err = walk(p, dir)) return err;
        if (!wild) {
            std::string real;
            struct stat st {};
            const int err = lookup(dir, p.name, real, st);
            if (err == dos_file_not_found) return dos_no_more_files;
            if (err != dos_ok) return err;
            std::uint8_t a = entry_attribute(real, kind_of(st));
            if (a == 0) a = attr_device;
            if (attribute_wanted(a, attr)) find.matches.push_back({real, a});
        } else {
            if (int err = injected_fault(dos_call::lookup)) {
                return dos_error_from_host(err, dos_call::lookup);
            }
            DIR* d = ::opendir(dir.c_str());
            if (d == nullptr) return dos_error_from_host(errno, dos_call::find);
            const bool root = dir == p.root;
            while (const dirent* entry = ::readdir(d)) {
                const std::string name = entry->d_name;
                if (root && (name == "." || name == "..")) continue;
                if (!wildcard_match(p.name, name)) continue;
                entry_kind kind = entry_kind::other;
                if (!listed_kind(dir, *entry, kind)) continue;
                const std::uint8_t a = entry_attribute(name, kind);
                if (a != 0 && attribute_wanted(a, attr)) find.matches.push_back({name, a});
            }
            ::closedir(d);
        }
    }
    return dos_find_next(find);
}

int dos_find_next(dos_find_data& find) {
    if (find.next >= find.matches.size()) return dos_no_more_files;
    find.entry = find.matches[find.next++];
    return dos_ok;
}

char dos_current_drive() {
    return current_place().drive;
}

std::string dos_current_directory() {
    return current_place().directory;
}

std::string dos_path_of_host(const std::string& host_path) {
    // The mapped drive with the longest directory that holds the path; drive C: otherwise.
    char letter = dos_drive_letter;
    std::size_t longest = 0;
    std::string relative;
    for (char l = dos_first_mapped_drive; l <= dos_last_mapped_drive; ++l) {
        const std::string& host = *mapped_drive(l);
        std::string below;
        if (host.empty() || host.size() <= longest || !below_root(host_path, host, below)) continue;
        letter = l;
        longest = host.size();
        relative = below;
    }
    if (letter == dos_drive_letter && !below_root(host_path, current_dos_disk().root(), relative))
        return "";
    return std::string(1, letter) + ":\\" + relative;
}

int dos_map_drive(char letter, const std::string& host_directory) {
    std::string* drive = mapped_drive(letter);
    if (drive == nullptr) return dos_invalid_drive;
    char* real = ::realpath(host_directory.c_str(), nullptr);
    struct stat st {};
    const bool directory = real != nullptr && ::stat(real, &st) == 0 && S_ISDIR(st.st_mode);
    const std::string found = real ? real : "";
    std::free(real);
    if (!directory) return dos_path_not_found;
    *drive = found;
    return dos_ok;
}

void reset_drive_map() {
    for (std::string& drive : mapped_drives)
        drive.clear();
}

}  // namespace trvpg::platform
