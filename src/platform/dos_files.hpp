// DOS file services over the host file system. Drive C: is the host root (or, on the test disk,
// a temporary directory), drives D: to Z: can stand for host directories, and the current
// drive and directory are where the process's working directory lies. DOS paths take "\" and "/"
// and are resolved one component at a time without regard to case, an exact match first; a new file
// gets the name as given. The DOS device names and host devices are character devices. Failures
// come back as DOS error codes; a failure that DOS would have raised as a critical error also sets
// critical_error_code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trvpg::platform {

// DOS error codes (as INT 21h function 59h reports them).
constexpr int dos_ok = 0;
constexpr int dos_file_not_found = 2;
constexpr int dos_path_not_found = 3;
constexpr int dos_too_many_open_files = 4;
constexpr int dos_access_denied = 5;
constexpr int dos_invalid_handle = 6;
constexpr int dos_invalid_drive = 15;
constexpr int dos_no_more_files = 18;
constexpr int dos_write_protected = 19;
constexpr int dos_drive_not_ready = 21;
constexpr int dos_write_fault = 29;
constexpr int dos_read_fault = 30;
constexpr int dos_general_failure = 31;
constexpr int dos_disk_full = 39;
constexpr int dos_file_exists = 80;

// Codes the critical-error handler records in critical_error_code.
constexpr std::uint8_t critical_write_protect = 0x00;
constexpr std::uint8_t critical_drive_not_ready = 0x02;
constexpr std::uint8_t critical_write_fault = 0x0A;
constexpr std::uint8_t critical_read_fault = 0x0B;
constexpr std::uint8_t critical_general_failure = 0x0C;

// Directory entry attributes.
constexpr std::uint8_t attr_read_only = 0x01;
constexpr std::uint8_t attr_hidden = 0x02;
constexpr std::uint8_t attr_directory = 0x10;
constexpr std::uint8_t attr_archive = 0x20;
constexpr std::uint8_t attr_device = 0x40;

// Device information word of an open handle (IOCTL 4400h): bit 7 marks a character device.
constexpr std::uint16_t device_info_char_device = 0x80;
// Drive number in the low bits of a disk file's device information (C: = 2).
constexpr std::uint16_t device_info_drive_c = 2;

constexpr char dos_drive_letter = 'C';
// Handles as DOS gives them: 0-4 are the standard handles, files start at 5.
constexpr int dos_first_handle = 5;
constexpr int dos_max_open_files = 20;

// The host operations, by kind, at which a disk can inject a fault.
enum class dos_call : int {
    lookup,  // a directory read or status query while resolving a path
    open,
    create,
    read,
    write,
    commit,
    close,
    replace,
    remove,
    find,
    // a status query of one entry of a listing whose type the directory does not tell (an
    // unknown type, or a symbolic link whose target decides)
    entry_status,
};
constexpr int dos_call_kinds = 11;

// Where C:\ and the current directory are on the host, and faults for tests.
struct dos_disk {
    virtual ~dos_disk() = default;
    // Host directory that stands for C:\ ("/" on the real disk), without a trailing "/"
    // except for "/" itself.
    virtual std::string root() = 0;
    // Host path of the current directory; a directory outside root() counts as the root.
    virtual std::string current_directory() = 0;
    // Asked before every host operation: 0, or the host error (an errno value) with which
    // that operation fails instead of running.
    virtual int fault(dos_call) { return 0; }
};

// nullptr selects the host disk.
void set_dos_disk(dos_disk* d);
dos_disk& current_dos_disk();
// Closes every handle still open, forgets the mapped drives and goes back to the host disk, as
// at start-up.
void reset_dos_files();

// The real backend: C:\ is "/", the current directory is the process's.
struct host_disk : dos_disk {
    std::string root() override { return "/"; }
    std::string current_directory() override;
};

// The test backend: a fresh temporary directory as C:\ (removed again with the object), a
// current directory inside it, and faults by call kind.
struct temp_disk : dos_disk {
    temp_disk();
    ~temp_disk() override;
    temp_disk(const temp_disk&) = delete;
    temp_disk& operator=(const temp_disk&) = delete;

    std::string root() override { return host_root; }
    std::string current_directory() override { return host_cwd; }
    int fault(dos_call call) override;

    // Host path of a path relative to the root ("home/tech" -> "/tmp/trvpg-x/home/tech").
    std::string host(const std::string& relative) const;
    // Makes the directory (and its parents) and the current directory.
    void change_directory(const std::string& relative);
    // After `skip` more calls of that kind have run, the next `times` calls fail with the
    // host error err (times < 0: every call from then on).
    void fail(dos_call call, int err, int skip = 0, int times = 1);
    void clear_faults();
    // Calls of each kind so far.
    int calls(dos_call call) const { return call_counts[static_cast<int>(call)]; }

    std::string host_root;
    std::string host_cwd;

  private:
    struct injected {
        dos_call call;
        int err;
        int skip;
        int times;
    };
    std::vector<injected> faults;
    int call_counts[dos_call_kinds] = {};
};

// The DOS error for a host error met at a call of that kind; sets critical_error_code for
// the errors that DOS reports through its critical-error handler.
int dos_error_from_host(int err, dos_call call);

// A base name that DOS reserves for a device (CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3,
// CLOCK$), looked for in the last component of the path, before any extension.
bool is_dos_device_name(const char* path);

constexpr int dos_read_access = 0;
constexpr int dos_write_access = 1;
constexpr int dos_read_write_access = 2;

// Opens an existing file or device (function 3Dh).
int dos_open(const char* path, int access, int& handle);
// Creates a file, or truncates an existing one (function 3Ch).
int dos_create(const char* path, int& handle);
// Creates a file that must not exist yet (function 5Bh; dos_file_exists if it does). With
// `like` naming an existing disk file, the new file gets that file's permission bits, and its
// owner and group as far as the process may give them; otherwise what the umask gives.
int dos_create_new(const char* path, int& handle, const char* like = nullptr);
// The DOS path of the file that writing through path reaches: where path is a symbolic link,
// the file at the end of its links (which need not exist yet); path itself otherwise, and for a
// link that leads out of drive C:.
int dos_link_target(const char* path, std::string& target);
// Reads up to count bytes; got is what was read (0 at the end of the file).
int dos_read(int handle, void* buffer, int count, int& got);
// Reads an open file one byte at a time through a buffer of its own: the next byte, or -1
// at the end of the file and after any read error.
class dos_byte_reader {
  public:
    explicit dos_byte_reader(int handle) : handle_(handle) {}
    int get();

  private:
    int handle_;
    char buffer_[16384];
    int length_ = 0;
    int position_ = 0;
    bool end_ = false;
};
// Writes count bytes; a disk that fills up partway gives dos_disk_full.
int dos_write(int handle, const void* buffer, int count, int& written);
// Flushes the file's data to the disk (function 68h).
int dos_commit(int handle);
// Closes the handle; the handle is free afterwards even when an error is returned.
int dos_close(int handle);
// Device information of the handle (function 4400h).
int dos_device_info(int handle, std::uint16_t& info);
// Renames from to `to`, replacing an existing file of that name in one step, and flushes the
// directory. (DOS's own rename refuses an existing target; saving needs the replacement.)
int dos_replace(const char* from, const char* to);
// Deletes a file (function 41h).
int dos_delete(const char* path);

// One directory entry as find-first/find-next report it: the name as the file system gives
// it and the exact attribute.
struct dos_find_entry {
    std::string name;
    std::uint8_t attr = 0;
};

// The search state (DOS keeps it in the disk transfer area).
struct dos_find_data {
    std::vector<dos_find_entry> matches;
    std::size_t next = 0;
    dos_find_entry entry;  // the entry found by the last successful call
};

// Finds the first entry matching the pattern (wildcards * and ? in its last component) in
// directory order (function 4Eh). Normal files always match; directories, hidden entries
// only when attr holds attr_directory or attr_hidden. dos_no_more_files when nothing matches.
int dos_find_first(const char* pattern, std::uint8_t attr, dos_find_data& find);
// The next match (function 4Fh); dos_no_more_files after the last.
int dos_find_next(dos_find_data& find);

// The current drive's letter: the mapped drive whose directory holds the working directory
// (the longest such), else C:.
char dos_current_drive();
// The current directory of the current drive without drive or leading backslash ("" at the
// root), with backslashes between components.
std::string dos_current_directory();
// The DOS path of an absolute host path ("/usr/share" -> "C:\\usr\\share"): on the mapped
// drive with the longest directory that holds it, else on drive C:; "" when it is on neither.
std::string dos_path_of_host(const std::string& host_path);

// Drives D: to Z: can each stand for a host directory; a path on such a drive starts at its
// root (the drive has no current directory of its own). Drive C: stays the disk's root.
constexpr char dos_first_mapped_drive = 'D';
constexpr char dos_last_mapped_drive = 'Z';
// Maps the drive letter (either case) to the host directory: dos_ok, dos_invalid_drive for a
// letter outside D-Z, dos_path_not_found when the path names no directory. The directory is
// kept as the kernel reaches it (links and ".." resolved).
int dos_map_drive(char letter, const std::string& host_directory);
// No mapped drives, as at start-up (reset_dos_files does it too).
void reset_drive_map();

}  // namespace trvpg::platform
