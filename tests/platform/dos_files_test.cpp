/*
 * Exercises the DOS file calls against a host directory tree, covering path lookup, mapped drives,
 * device names, handles, directory searches and the translation of host errors. The tests build
 * their tree with host-side helpers, go in through the DOS calls with backslash paths, and compare
 * the error code, the contents or the names that come back. Small helpers fold open, read and
 * close, or create, write and close, into one error code, so that tables of cases stay short. The
 * fault tests arm an error on one kind of host call, run a fixed sequence of DOS calls and look at
 * what surfaces. Armed faults, the drive map and the critical error code outlive a single call, so
 * the order of arming, running and clearing matters.
 */
#include "platform/dos_files.hpp"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg::platform {
namespace {

// The root of the test disk is the root of drive C: a host file written as "radio/x" is opened as
// "C:\RADIO\X".
class dos_files_test : public testing::disk_test {
  protected:
    // Opens, reads everything and closes; the DOS error of the first failing step.
    int read_all(const char* path, std::string& contents) {
        // Cleared before the open, so a path that cannot be opened leaves an empty string; the
        // path table expects "" beside each error.
        contents.clear();
        int handle = 0;
        if (int err = dos_open(path, dos_read_access, handle)) return err;
        char buffer[64];
        int got = 0;
        // End of file is a successful read of zero bytes, not an error. For "van one", a read that
        // gives 7 bytes is followed by one that gives 0 and ends the loop.
        do {
            if (int err = dos_read(handle, buffer, sizeof buffer, got)) return err;
            contents.append(buffer, static_cast<std::size_t>(got));
        } while (got > 0);
        return dos_close(handle);
    }

    // Also serves for a file that already exists: dos_create replaces its contents, while
    // dos_create_new is the call that refuses it.
    int write_new(const char* path, const std::string& contents) {
        int handle = 0;
        if (int err = dos_create(path, handle)) return err;
        int written = 0;
        if (int err =
                dos_write(handle, contents.data(), static_cast<int>(contents.size()), written)) {
            // The write error is the one to report, so the result of this close is dropped. The
            // close itself is still needed, because handles are limited in number.
            dos_close(handle);
            return err;
        }
        // A failure to close counts as a failure of the whole write.
        return dos_close(handle);
    }

    // Returns the entries found and leaves in `end` the code that stopped the search. An empty
    // result can thus be told apart: dos_no_more_files means nothing matched, dos_path_not_found
    // that the directory is missing.
    std::vector<dos_find_entry> find_all(const char* pattern, std::uint8_t attr, int& end) {
        std::vector<dos_find_entry> found;
        dos_find_data find;
        // The same `find` carries the search from one call to the next, so each entry is copied
        // out before dos_find_next runs.
        for (end = dos_find_first(pattern, attr, find); end == dos_ok; end = dos_find_next(find)) {
            found.push_back(find.entry);
        }
        return found;
    }
};

TEST_F(dos_files_test, current_directory_is_the_working_directory_on_drive_c) {
    EXPECT_EQ(dos_current_drive(), 'C');
    // The current directory is given without drive or leading backslash, so the root is an empty
    // string.
    EXPECT_EQ(dos_current_directory(), "");
    disk.change_directory("home/tech/radio");
    EXPECT_EQ(dos_current_directory(), "home\\tech\\radio");

    // With no test disk set, the calls answer for the real working directory of the process. The
    // expected text drops the leading slash and turns the others round: "/home/a" becomes
    // "home\a".
    set_dos_disk(nullptr);
    std::string cwd = std::filesystem::current_path().string().substr(1);
    for (char& c : cwd) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(dos_current_directory(), cwd);
}

TEST_F(dos_files_test, a_mapped_drive_stands_for_its_host_directory) {
    const std::string deep = "home/tech/radio-programming/customer-fleets/north";
    make_dir(deep + "/vans");
    write_host_file(deep + "/vans/VAN01.BMR", "van one");
    make_dir("home/tech/notes");
    // The two mappings overlap: E: lies inside D:, so one file has a path on both drives. The
    // lower-case letter here also shows that the case of a drive letter does not matter.
    ASSERT_EQ(dos_map_drive('d', disk.host("home/tech")), dos_ok);
    ASSERT_EQ(dos_map_drive('E', disk.host(deep)), dos_ok);

    std::string contents;
    EXPECT_EQ(read_all("E:\\VANS\\van01.bmr", contents), dos_ok);
    EXPECT_EQ(contents, "van one");
    // A drive without a current directory: a relative path starts at its root.
    EXPECT_EQ(read_all("E:vans\\VAN01.BMR", contents), dos_ok);
    // The same file as above, reached through the outer drive and through components longer than
    // eight characters.
    EXPECT_EQ(read_all("D:\\RADIO-PROGRAMMING\\CUSTOMER-FLEETS\\NORTH\\VANS\\VAN01.BMR", contents),
              dos_ok);
    // ".." stops at the drive's root.
    EXPECT_EQ(read_all("E:\\..\\..\\vans\\VAN01.BMR", contents), dos_ok);
    EXPECT_EQ(write_new("E:\\vans\\NEW.BMR", "new"), dos_ok);
    // Read back on the host side, to show that a write through the drive lands in the mapped
    // directory.
    EXPECT_EQ(read_host_file(deep + "/vans/NEW.BMR"), "new");

    // The listing of a drive's root holds neither "." nor "..".
    int end = 0;
    std::vector<std::string> names;
    for (const dos_find_entry& e : find_all("E:\\*.*", attr_directory, end))
        names.push_back(e.name);
    // attr_directory was asked for, so the dot entries are missing because this is a drive's root;
    // a subdirectory lists both.
    EXPECT_EQ(names, std::vector<std::string>{"vans"});
    EXPECT_EQ(end, dos_no_more_files);

    // A host path shows on the drive with the longest directory that holds it.
    const struct {
        std::string host;
        const char* dos;
    } shown[] = {
        {disk.host(deep + "/vans"), "E:\\vans"},
        {disk.host(deep), "E:\\"},
        {disk.host("home/tech/notes"), "D:\\notes"},
        {disk.host("home/tech"), "D:\\"},
        {disk.host("home"), "C:\\home"},
    };
    // deep + "/vans" lies under D: and E:, and E: wins as the longer directory. "home" lies under
    // neither, so it falls back to C:.
    for (const auto& s : shown)
        EXPECT_EQ(dos_path_of_host(s.host), s.dos) << s.host;

    // Letters that cannot be mapped, a path that is no directory, a drive not mapped.
    EXPECT_EQ(dos_map_drive('C', disk.host("home")), dos_invalid_drive);
    EXPECT_EQ(dos_map_drive('3', disk.host("home")), dos_invalid_drive);
    // A refused mapping must leave F: unmapped, which the read from F: below confirms.
    EXPECT_EQ(dos_map_drive('F', disk.host("home/missing")), dos_path_not_found);
    EXPECT_EQ(dos_map_drive('F', disk.host(deep + "/vans/VAN01.BMR")), dos_path_not_found);
    EXPECT_EQ(read_all("F:\\VAN01.BMR", contents), dos_invalid_drive);

    reset_drive_map();
    EXPECT_EQ(read_all("E:\\VANS\\VAN01.BMR", contents), dos_invalid_drive);
    // With the map empty, the directory that was "E:\" is named by its full path on C: again.
    EXPECT_EQ(dos_path_of_host(disk.host(deep)),
              "C:\\" + std::string("home\\tech\\radio-programming\\customer-fleets\\north"));
}

TEST_F(dos_files_test, a_working_directory_inside_a_mapped_one_is_on_that_drive) {
    make_dir("fleets/north/vans");
    write_host_file("fleets/north/vans/VAN01.BMR", "van");
    write_host_file("fleets/TOP.BMR", "top");
    disk.change_directory("fleets/north/vans");
    ASSERT_EQ(dos_map_drive('N', disk.host("fleets/north")), dos_ok);
    // No call selects a drive: it follows from the working directory. Taking the mapped
    // "fleets/north" off "fleets/north/vans" leaves "vans" as the current directory.
    EXPECT_EQ(dos_current_drive(), 'N');
    EXPECT_EQ(dos_current_directory(), "vans");
    std::string contents;
    // Relative names start there, on the current drive and on C: alike.
    EXPECT_EQ(read_all("VAN01.BMR", contents), dos_ok);
    EXPECT_EQ(read_all("N:VAN01.BMR", contents), dos_ok);
    EXPECT_EQ(read_all("C:VAN01.BMR", contents), dos_ok);
    // On C: the current directory is the full fleets\north\vans, so two steps up reach fleets,
    // which lies above the root of N:.
    EXPECT_EQ(read_all("C:..\\..\\TOP.BMR", contents), dos_ok);
    EXPECT_EQ(contents, "top");
    // Another mapped drive's current directory is its root.
    ASSERT_EQ(dos_map_drive('F', disk.host("fleets")), dos_ok);
    // F: holds the working directory too, but a relative path on it still starts at fleets.
    // Starting in fleets\north\vans would not find TOP.BMR.
    EXPECT_EQ(read_all("F:TOP.BMR", contents), dos_ok);
    EXPECT_EQ(dos_current_drive(), 'N');  // the longest mapping that holds it
}

// A save through a link into a mapped directory names the file by its drive.
TEST_F(dos_files_test, a_link_into_a_mapped_directory_is_named_by_its_drive) {
    make_dir("fleets/north");
    write_host_file("fleets/north/VAN01.BMR", "x");
    make_dir("work");
    ASSERT_EQ(
        ::symlink(disk.host("fleets/north/VAN01.BMR").c_str(), disk.host("work/LINK.BMR").c_str()),
        0);
    ASSERT_EQ(dos_map_drive('N', disk.host("fleets/north")), dos_ok);
    std::string target;
    // The link is followed and its target turned back into a DOS path, which picks N: over the
    // equally possible C:\fleets\north.
    EXPECT_EQ(dos_link_target("C:\\work\\LINK.BMR", target), dos_ok);
    EXPECT_EQ(target, "N:\\VAN01.BMR");
}

TEST_F(dos_files_test, paths_resolve_component_by_component_without_regard_to_case) {
    make_dir("radio/fleet");
    write_host_file("radio/fleet/van1.bmr", "van");
    write_host_file("radio/NOTES", "notes");
    disk.change_directory("radio");
    // The error tells which part of the path failed. A missing last component gives
    // dos_file_not_found; a missing directory, or a file used as one (NOTES\VAN1.BMR), gives
    // dos_path_not_found. Opening a directory is denied. In "..\..\RADIO\.\NOTES" the first ".."
    // goes from radio to the root and the second stays there.
    struct {
        const char* path;
        int error;
        const char* contents;
    } const cases[] = {
        {"C:\\RADIO\\FLEET\\VAN1.BMR", dos_ok, "van"},
        {"c:\\radio\\fleet\\van1.bmr", dos_ok, "van"},
        {"C:/Radio/Fleet/Van1.Bmr", dos_ok, "van"},
        {"FLEET\\VAN1.BMR", dos_ok, "van"},
        {"C:FLEET\\VAN1.BMR", dos_ok, "van"},
        {"\\RADIO\\NOTES", dos_ok, "notes"},
        {"..\\..\\RADIO\\.\\NOTES", dos_ok, "notes"},
        {"C:\\\\RADIO\\\\NOTES", dos_ok, "notes"},
        {"C:\\RADIO\\FLEET\\VAN2.BMR", dos_file_not_found, ""},
        {"C:\\RADIO\\NOWHERE\\VAN1.BMR", dos_path_not_found, ""},
        {"C:\\RADIO\\NOTES\\VAN1.BMR", dos_path_not_found, ""},
        {"C:\\RADIO\\FLEET", dos_access_denied, ""},
        {"D:\\RADIO\\NOTES", dos_invalid_drive, ""},
        {"a:NOTES", dos_invalid_drive, ""},
    };
    for (const auto& c : cases) {
        std::string contents;
        EXPECT_EQ(read_all(c.path, contents), c.error) << c.path;
        EXPECT_EQ(contents, c.contents) << c.path;
    }
}

TEST_F(dos_files_test, an_exact_match_comes_before_one_that_differs_in_case) {
    // Needs a host file system that tells case apart; otherwise both names would be one directory
    // and the second write would replace the first.
    make_dir("Data");
    make_dir("DATA");
    write_host_file("Data/X", "mixed");
    write_host_file("DATA/X", "capitals");
    std::string contents;
    ASSERT_EQ(read_all("C:\\DATA\\X", contents), dos_ok);
    EXPECT_EQ(contents, "capitals");
    ASSERT_EQ(read_all("C:\\Data\\X", contents), dos_ok);
    EXPECT_EQ(contents, "mixed");
}

TEST_F(dos_files_test, a_new_file_gets_the_name_as_given_and_an_old_one_keeps_its_name) {
    make_dir("radio");
    write_host_file("radio/old.bmr", "old");
    ASSERT_EQ(write_new("C:\\RADIO\\New.BMR", "new"), dos_ok);
    // OLD.BMR matches the host's old.bmr, so that file is rewritten under its old name and no
    // second one appears beside it.
    ASSERT_EQ(write_new("C:\\RADIO\\OLD.BMR", "replaced"), dos_ok);
    EXPECT_EQ(host_listing("radio"), "New.BMR old.bmr");
    EXPECT_EQ(read_host_file("radio/old.bmr"), "replaced");

    int handle = 0;
    // NEW.BMR collides with New.BMR, since existing names are compared without regard to case.
    EXPECT_EQ(dos_create_new("C:\\RADIO\\NEW.BMR", handle), dos_file_exists);
    // The trailing backslash leaves no file name, hence a path error. Without it, the path names
    // an existing directory and access is denied.
    EXPECT_EQ(dos_create("C:\\RADIO\\", handle), dos_path_not_found);
    EXPECT_EQ(dos_create("C:\\RADIO", handle), dos_access_denied);
    EXPECT_EQ(dos_create("C:\\NOWHERE\\NEW.BMR", handle), dos_path_not_found);
}

TEST_F(dos_files_test, device_names_in_any_directory_with_any_extension) {
    // Only the last component counts, and of it only the part before the dot: "nul." is a device,
    // "C:\CON\FILE" is not. The directory need not exist. The numbered names end at COM4 and LPT3.
    struct {
        const char* path;
        bool device;
    } const cases[] = {
        {"CON", true},
        {"prn.txt", true},
        {"C:\\NOWHERE\\LPT1.BMR", true},
        {"AUX", true},
        {"nul.", true},
        {"COM1", true},
        {"c:/radio/com4", true},
        {"LPT3.BMN", true},
        {"Clock$", true},
        {"COM5", false},
        {"LPT4", false},
        {"CONX", false},
        {"CO", false},
        {"C:\\CON\\FILE", false},
        {"XCON.BMR", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_dos_device_name(c.path), c.device) << c.path;
}

TEST_F(dos_files_test, devices_open_as_character_devices_without_host_input_or_output) {
    make_dir("radio");
    write_host_file("radio/fleet.bmr", "data");
    // TTY.BMR is not a device name; it reports as a device because the host file behind the link
    // is a character device.
    std::filesystem::create_symlink("/dev/null", disk.host("radio/tty.bmr"));
    struct {
        const char* path;
        std::uint16_t info;
    } const cases[] = {
        {"C:\\RADIO\\CON.BMR", device_info_char_device},
        {"C:\\NOWHERE\\PRN", device_info_char_device},
        {"C:\\RADIO\\TTY.BMR", device_info_char_device},
        {"C:\\RADIO\\FLEET.BMR", device_info_drive_c},
    };
    for (const auto& c : cases) {
        int handle = 0;
        ASSERT_EQ(dos_open(c.path, dos_read_access, handle), dos_ok) << c.path;
        // Starts with a value that no row expects, so a call that succeeds without setting it is
        // noticed.
        std::uint16_t info = 0xFFFF;
        EXPECT_EQ(dos_device_info(handle, info), dos_ok);
        EXPECT_EQ(info, c.info) << c.path;
        EXPECT_EQ(dos_close(handle), dos_ok);
    }
    int handle = 0;
    ASSERT_EQ(dos_open("C:\\RADIO\\CON", dos_read_access, handle), dos_ok);
    char byte = 0;
    // Starts at -1 so that the 0 below must come from dos_read: a device opened by name reads as
    // being at its end at once.
    int got = -1;
    EXPECT_EQ(dos_read(handle, &byte, 1, got), dos_ok);
    EXPECT_EQ(got, 0);
    dos_close(handle);
}

TEST_F(dos_files_test, handles_are_bounded_and_free_again_after_close) {
    write_host_file("F", "x");
    std::vector<int> handles;
    int handle = 0;
    // Opens the same file until the first refusal. The number of handles gathered is then the
    // limit itself.
    while (dos_open("C:\\F", dos_read_access, handle) == dos_ok)
        handles.push_back(handle);
    EXPECT_EQ(handles.size(), static_cast<std::size_t>(dos_max_open_files));
    EXPECT_EQ(handles.front(), dos_first_handle);
    EXPECT_EQ(dos_open("C:\\F", dos_read_access, handle), dos_too_many_open_files);

    // The fault strikes one close only, so the remaining handles below close normally.
    disk.fail(dos_call::close, EIO);
    EXPECT_EQ(dos_close(handles.front()), dos_write_fault);
    char byte = 0;
    int got = 0;
    // A close that reports an error has still given up its handle; a caller must not use it or
    // close it again.
    EXPECT_EQ(dos_read(handles.front(), &byte, 1, got), dos_invalid_handle);
    // Starts at 1 because the first handle is already gone.
    for (std::size_t i = 1; i < handles.size(); ++i)
        EXPECT_EQ(dos_close(handles[i]), dos_ok);
    EXPECT_EQ(dos_open("C:\\F", dos_read_access, handle), dos_ok);
    EXPECT_EQ(dos_close(handle), dos_ok);
}

TEST_F(dos_files_test, find_lists_in_directory_order_with_exact_attributes) {
    make_dir("radio/fleet");
    make_dir("radio/spare.dir");
    write_host_file("radio/van1.bmr", "");
    write_host_file("radio/VAN2.BMR", "");
    write_host_file("radio/notes", "");
    write_host_file("radio/.hidden", "");

    // Directory order is the host's: take it from the directory itself.
    std::vector<std::string> order;
    DIR* d = opendir(disk.host("radio").c_str());
    ASSERT_NE(d, nullptr);
    while (const dirent* e = readdir(d))
        order.push_back(e->d_name);
    closedir(d);
    // Puts the wanted names into the order the host lists them, so the tables may name them in any
    // order. A name that the directory does not hold is dropped here without notice, so a misspelt
    // one weakens its case.
    auto expected = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> want;
        for (const std::string& n : order) {
            for (const char* m : names) {
                if (n == m) want.push_back(n);
            }
        }
        return want;
    };
    auto names = [](const std::vector<dos_find_entry>& found) {
        std::vector<std::string> n;
        for (const auto& e : found)
            n.push_back(e.name);
        return n;
    };

    int end = 0;
    auto all = find_all("C:\\RADIO\\*.*", attr_directory, end);
    EXPECT_EQ(end, dos_no_more_files);
    EXPECT_EQ(names(all),
              expected({".", "..", "fleet", "spare.dir", "van1.bmr", "VAN2.BMR", "notes"}));
    for (const auto& e : all) {
        const bool dir =
            e.name == "." || e.name == ".." || e.name == "fleet" || e.name == "spare.dir";
        EXPECT_EQ(e.attr, dir ? attr_directory : attr_archive) << e.name;
    }

    // Name and extension are matched separately. "*" and "*." ask for an empty extension, so they
    // find "notes" but not "van1.bmr". A "?" past the end of the name matches nothing, so "VAN1?"
    // finds van1. Whatever follows "*" within the name is ignored, so "V*X.BMR" finds both vans.
    struct {
        const char* pattern;
        // Attributes widen the search and do not filter it: ordinary files are found whatever is
        // asked, directories only with attr_directory. A leading dot makes a host file hidden, so
        // ".hidden" needs attr_hidden.
        std::uint8_t attr;
        std::initializer_list<const char*> names;
    } const cases[] = {
        {"C:\\RADIO\\*.*", 0, {"van1.bmr", "VAN2.BMR", "notes"}},
        {"C:\\RADIO\\*.BMR", attr_directory, {"van1.bmr", "VAN2.BMR"}},
        {"C:\\RADIO\\VAN?.BMR", 0, {"van1.bmr", "VAN2.BMR"}},
        {"C:\\RADIO\\VAN1?.BMR", 0, {"van1.bmr"}},
        {"C:\\RADIO\\V*X.BMR", 0, {"van1.bmr", "VAN2.BMR"}},
        {"C:\\RADIO\\*", attr_directory, {".", "..", "fleet", "notes"}},
        {"C:\\RADIO\\*.", 0, {"notes"}},
        {"C:\\RADIO\\*.DIR", attr_directory, {"spare.dir"}},
        {"C:\\RADIO\\*.*",
         attr_directory | attr_hidden,
         {".", "..", "fleet", "spare.dir", "van1.bmr", "VAN2.BMR", "notes", ".hidden"}},
        {"C:\\RADIO\\FLEET", attr_directory, {"fleet"}},
        {"C:\\RADIO\\FLEET", 0, {}},
        {"C:\\RADIO\\VAN2.bmr", 0, {"VAN2.BMR"}},
        {"C:\\RADIO\\NONE.BMR", attr_directory, {}},
        {"C:\\RADIO\\", attr_directory, {}},
        {"C:\\", attr_directory, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(find_all(c.pattern, c.attr, end)), expected(c.names)) << c.pattern;
        // A pattern that matches nothing, even one ending in a backslash, ends like any finished
        // search and is not a path error.
        EXPECT_EQ(end, dos_no_more_files) << c.pattern;
    }

    auto root = names(find_all("C:\\*.*", attr_directory, end));
    EXPECT_EQ(root, std::vector<std::string>{"radio"});
    // Only `end` matters here. It is read in a separate statement because find_all sets it.
    find_all("C:\\NOWHERE\\*.*", attr_directory, end);
    EXPECT_EQ(end, dos_path_not_found);
    find_all("E:\\*.*", attr_directory, end);
    EXPECT_EQ(end, dos_invalid_drive);
    auto device = find_all("C:\\RADIO\\LPT1.BMR", 0, end);
    // A device name is found as a single entry although the directory holds no such file. The size
    // is asserted first because the next line indexes the vector.
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0].attr, attr_device);
}

TEST_F(dos_files_test, a_listing_asks_the_status_only_of_entries_whose_type_is_not_given) {
    make_dir("radio/fleet");
    write_host_file("radio/van1.bmr", "");
    write_host_file("radio/van2.bmr", "");
    // Link targets are relative to the directory of the link, so "fleet" means radio/fleet.
    ASSERT_EQ(symlink("fleet", disk.host("radio/to_fleet").c_str()), 0);
    ASSERT_EQ(symlink("van1.bmr", disk.host("radio/to_van1").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", disk.host("radio/broken").c_str()), 0);
    // A pipe has a type of its own, so on a file system that reports types it falls into neither
    // count below and must cost no status query.
    ASSERT_EQ(mkfifo(disk.host("radio/pipe").c_str(), 0600), 0);

    // The entries whose type the directory leaves open: the links, and on a file system
    // without entry types every entry.
    int untyped = 0;
    std::size_t typed_files_and_directories = 0;
    DIR* d = opendir(disk.host("radio").c_str());
    ASSERT_NE(d, nullptr);
    while (const dirent* e = readdir(d)) {
        untyped += e->d_type == DT_UNKNOWN || e->d_type == DT_LNK;
        typed_files_and_directories += e->d_type == DT_DIR || e->d_type == DT_REG;
    }
    closedir(d);

    // The counter runs on across calls, so only the difference belongs to this listing.
    const int before = disk.calls(dos_call::entry_status);
    int end = 0;
    const auto all = find_all("C:\\RADIO\\*.*", attr_directory, end);
    EXPECT_EQ(disk.calls(dos_call::entry_status) - before, untyped);
    std::vector<std::pair<std::string, int>> found;
    for (const auto& e : all)
        found.emplace_back(e.name, e.attr);
    // The host's order is not fixed, so the result is sorted; the expected list must be kept in
    // the same byte order.
    std::sort(found.begin(), found.end());
    // A link lists as what it points to; a broken link and a pipe are not listed.
    const std::vector<std::pair<std::string, int>> expected = {
        {".", attr_directory},        {"..", attr_directory},    {"fleet", attr_directory},
        {"to_fleet", attr_directory}, {"to_van1", attr_archive}, {"van1.bmr", attr_archive},
        {"van2.bmr", attr_archive},
    };
    EXPECT_EQ(found, expected);

    // A status query that fails leaves its entry out.
    disk.fail(dos_call::entry_status, EIO, 0, -1);
    const auto without = find_all("C:\\RADIO\\*.*", attr_directory, end);
    EXPECT_EQ(end, dos_no_more_files);
    EXPECT_EQ(without.size(), typed_files_and_directories);
}

// A save-like sequence that makes every kind of call once; the first DOS error, if any. Open
// handles are closed on the way out whatever happened.
int every_call() {
    int handle = 0;
    int n = 0;
    char buffer[8];
    // Closes the handle whatever `err` is, and lets the earlier error win over one from the close.
    // It must run only after a successful create or open, since it uses the shared `handle`.
    auto close_after = [&](int err) {
        const int close_err = dos_close(handle);
        return err ? err : close_err;
    };
    if (int err = dos_create("C:\\DIR\\A.TMP", handle)) return err;
    int err = dos_write(handle, "abc", 3, n);
    // Skipped after a failed write, so that the write's error is the one returned.
    if (!err) err = dos_commit(handle);
    if (int e = close_after(err)) return e;
    // Moves the finished temporary file over the final name; from here on A.TMP is gone and B.BMR
    // exists.
    if (int e = dos_replace("C:\\DIR\\A.TMP", "C:\\DIR\\B.BMR")) return e;
    if (int e = dos_open("C:\\DIR\\B.BMR", dos_read_access, handle)) return e;
    // The read is an argument, so it is done before close_after closes the handle.
    if (int e = close_after(dos_read(handle, buffer, sizeof buffer, n))) return e;
    dos_find_data find;
    if (int e = dos_find_first("C:\\DIR\\*.BMR", 0, find)) return e;
    // Leaves the directory empty again after a full run, so the sequence can be repeated. A run
    // that stops early may leave either file behind.
    return dos_delete("C:\\DIR\\B.BMR");
}

TEST_F(dos_files_test, injected_host_faults_come_back_as_dos_errors_and_critical_codes) {
    make_dir("dir");
    // A run without faults must succeed first; otherwise the errors below could not be put down to
    // the injected ones.
    ASSERT_EQ(every_call(), dos_ok);
    // Must differ from every critical code in the table. A row with this value says that the error
    // is returned without setting critical_error_code.
    constexpr int untouched = 0xEE;
    // The DOS error depends on the call as well as on the host error: EIO is a write fault from
    // write or close, but a read fault from read. A full disk or a refused access is an ordinary
    // error, while a protected, absent or failing drive also sets a critical code.
    struct {
        dos_call call;
        int host_error;
        int dos_error;
        int critical;
    } const cases[] = {
        {dos_call::create, EROFS, dos_write_protected, critical_write_protect},
        {dos_call::lookup, ENOMEDIUM, dos_drive_not_ready, critical_drive_not_ready},
        {dos_call::find, ENXIO, dos_drive_not_ready, critical_drive_not_ready},
        {dos_call::write, ENOSPC, dos_disk_full, untouched},
        {dos_call::commit, EDQUOT, dos_disk_full, untouched},
        {dos_call::write, EIO, dos_write_fault, critical_write_fault},
        {dos_call::close, EIO, dos_write_fault, critical_write_fault},
        {dos_call::read, EIO, dos_read_fault, critical_read_fault},
        {dos_call::open, EACCES, dos_access_denied, untouched},
        {dos_call::replace, EROFS, dos_write_protected, critical_write_protect},
        {dos_call::remove, EPERM, dos_access_denied, untouched},
        {dos_call::create, EMFILE, dos_too_many_open_files, untouched},
        {dos_call::open, EPROTO, dos_general_failure, critical_general_failure},
    };
    for (const auto& c : cases) {
        disk.clear_faults();
        disk.fail(c.call, c.host_error);
        // Set again for each row, since a code left by the previous row would hide a missing or an
        // unwanted change.
        critical_error_code = untouched;
        EXPECT_EQ(every_call(), c.dos_error) << "call " << static_cast<int>(c.call);
        EXPECT_EQ(critical_error_code, c.critical) << "call " << static_cast<int>(c.call);
        // Clears what a stopped run left, so that each row starts from an empty directory.
        // Removing a file that is not there is no error.
        std::filesystem::remove(disk.host("dir/A.TMP"));
        std::filesystem::remove(disk.host("dir/B.BMR"));
    }
}

TEST_F(dos_files_test, a_fault_strikes_the_chosen_call_of_its_kind) {
    make_dir("dir");
    // One run without faults gives the number of lookups in the sequence, so the loop below need
    // not know it.
    const int lookups = [&] {
        every_call();
        return disk.calls(dos_call::lookup);
    }();
    // Guards against a loop that runs hardly at all and so proves nothing.
    ASSERT_GT(lookups, 3);
    for (int skip = 0; skip < lookups; ++skip) {
        disk.clear_faults();
        // Lets `skip` lookups pass and fails the next. With 5 lookups, skips 0 to 4 hit each one
        // in turn; a skip of 5 would strike none and the run would succeed.
        disk.fail(dos_call::lookup, ENOMEDIUM, skip);
        EXPECT_EQ(every_call(), dos_drive_not_ready) << "lookup " << skip;
        // A leftover file could change which lookups the next run makes, and with it the one that
        // is struck.
        std::filesystem::remove(disk.host("dir/A.TMP"));
        std::filesystem::remove(disk.host("dir/B.BMR"));
    }
    disk.clear_faults();
    // A count of -1 keeps the fault armed after it strikes, so both runs below fail, until
    // clear_faults ends it.
    disk.fail(dos_call::write, EIO, 0, -1);
    EXPECT_EQ(every_call(), dos_write_fault);
    EXPECT_EQ(every_call(), dos_write_fault);
    disk.clear_faults();
    EXPECT_EQ(every_call(), dos_ok);
}

}  // namespace
}  // namespace trvpg::platform
