/*
 * Runs the saving, loading and checking of the two data files against a test disk and compares the
 * results with the bytes held in radio_data. The network set fills the first 120 bytes there and
 * the radio set the next 856; a descriptor for each kind lets one test body serve both. The path
 * comes from the global file_spec, so it must be set before a load or save. Loading and checking
 * are separate steps: a load only brings in the bytes, and the check function then judges marker
 * and check character. Faults injected into single disk calls show which status a failure gives
 * and that the old file survives it.
 */
#include "files/data_files.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "files/paths.hpp"
#include "platform/terminal.hpp"
#include "screen/areas.hpp"
#include "support/child_process.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

using platform::dos_call;
using testing::attr_at;
using testing::row_text;

// The two file kinds, as the program loads and saves them.
struct file_kind {
    const char* extension;
    // Tells compute_check_character which set to sum, and so which byte it leaves out.
    int selector;
    int marker;  // byte position of the marker in the file
    int check;   // byte position of the check character in the file
    int length;
    // For the network kind this is 0. The radio kind starts behind it, so the same file position
    // means different bytes of radio_data for the two kinds.
    int position;  // of the file's first byte in radio_data
    file_check_fn check_file;
    // Message the check function itself puts on the screen when it turns an image down.
    const char* refusal;
};

file_kind radio_kind() {
    return {"BMR",
            check_radio_data,
            2,
            44,
            856,
            serial_data_position(),
            check_radio_file,
            "Invalid radio file"};
}
file_kind network_kind() {
    return {"BMN", check_network_data, 2, 119, 120, 0, check_network_file, "Invalid network file"};
}

class data_files_test : public testing::disk_test {
  protected:
    // The base fixture goes first because make_dir needs its disk. The file specification has no
    // extension and ends in a blank; load and save add the extension, so VAN1 becomes VAN1.BMR or
    // VAN1.BMN.
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        set_default_data();
        make_dir("fleet");
        set_file_spec("C:\\FLEET\\VAN1 ");
    }

    static void set_file_spec(const char* path) { std::strcpy(file_spec, path); }

    // radio_data with a few fields of its own and both check characters in place.
    static void prepare_data() {
        // The fields are written before the check characters because the sums cover them. A later
        // change to either set makes its check character stale. The sets do not overlap, so the
        // order of the two checks does not matter.
        put_radio_field(4, serial_set, "TRV123456789");
        put_radio_field(75, personality_set, "DEPOT 7   ");
        put_network_field(2, "N");
        put_network_field(7, "0100");
        char check[2];
        compute_check_character(check_radio_data, radio_data, network_data_length(), check);
        put_radio_field(8, serial_set, check);
        compute_check_character(check_network_data, radio_data, 0, check);
        put_network_field(47, check);
    }

    // The explicit length keeps zero bytes in the string, which a plain C string conversion would
    // stop at.
    static std::string set_bytes(const file_kind& kind) {
        return std::string(radio_data + kind.position, static_cast<std::size_t>(kind.length));
    }

    static file_status save(const file_kind& kind) {
        return save_file_contents(kind.extension, radio_data + kind.position, kind.length);
    }

    // Columns 41 to 79 make up the 39 characters compared.
    bool area_blank(int row) { return row_text(row, 41) == std::string(39, ' '); }
};

TEST_F(data_files_test, the_lengths_are_those_of_the_field_sets) {
    EXPECT_EQ(radio_file_length(), 856);
    EXPECT_EQ(network_file_length(), 120);
}

TEST_F(data_files_test, a_saved_file_is_the_set_image_and_loads_again) {
    prepare_data();
    for (const file_kind& kind : {radio_kind(), network_kind()}) {
        ASSERT_EQ(save(kind), file_ok) << kind.extension;
        const std::string host = std::string("fleet/VAN1.") + kind.extension;
        EXPECT_EQ(read_host_file(host), set_bytes(kind)) << kind.extension;

        // The image starts as zeros, so a load that reported success without filling it would fail
        // the comparison.
        std::vector<char> image(static_cast<std::size_t>(kind.length), '\0');
        EXPECT_EQ(load_file_contents(kind.extension, image.data(), kind.length), file_ok);
        EXPECT_EQ(std::string(image.data(), image.size()), set_bytes(kind));
        EXPECT_EQ(kind.check_file(image.data()), 1) << kind.extension;
    }
    EXPECT_EQ(host_listing("fleet"), "VAN1.BMN VAN1.BMR");
    // A successful save, load and check leaves the message area untouched and does not beep.
    EXPECT_TRUE(area_blank(2));
    EXPECT_EQ(display.bells, 0);
}

TEST_F(data_files_test, the_check_character_is_seven_bits_of_the_sum_with_the_key) {
    // The network set: bytes 0-118 of radio_data.
    unsigned sum = 0;
    // The network check byte is byte 119, so the sum stops at 118. Only the low byte of the sum
    // counts: a sum of 0x1234 gives 0x34, which is combined with the key and cut to seven bits.
    for (int i = 0; i < 119; ++i)
        sum += static_cast<unsigned char>(radio_data[i]);
    // The x in the second place shows that the function writes the terminator itself. Callers rely
    // on this when they pass the result on as a string.
    char check[2] = {'x', 'x'};
    compute_check_character(check_network_data, radio_data, 0, check);
    EXPECT_EQ(static_cast<unsigned char>(check[0]), ((sum & 0xFF) ^ check_character_key) & 0x7F);
    EXPECT_EQ(check[1], '\0');

    // The check byte itself does not count, and the radio check skips serial byte 44 only.
    radio_data[119] = '\x7F';
    char again[2];
    compute_check_character(check_network_data, radio_data, 0, again);
    EXPECT_EQ(again[0], check[0]);
    compute_check_character(check_radio_data, radio_data, 120, check);
    radio_data[120 + 44] = 'Q';
    compute_check_character(check_radio_data, radio_data, 120, again);
    EXPECT_EQ(again[0], check[0]);
    // Byte 855 is the last of the radio set. Flipping its lowest bit moves the sum by one, which
    // always changes the seven bits kept, so the sum must reach the very end.
    radio_data[120 + 855] ^= 1;
    compute_check_character(check_radio_data, radio_data, 120, again);
    EXPECT_NE(again[0], check[0]);
}

TEST_F(data_files_test, every_length_short_of_the_kind_gives_error_reading_file) {
    prepare_data();
    for (const file_kind& kind : {radio_kind(), network_kind()}) {
        const std::string full = set_bytes(kind);
        const std::string host = std::string("fleet/VAN1.") + kind.extension;
        std::vector<char> image(static_cast<std::size_t>(kind.length));
        // The range starts at 0, so an empty file counts as too short as well, and it ends one
        // byte below the full length.
        for (int n = 0; n < kind.length; ++n) {
            write_host_file(host, full.substr(0, static_cast<std::size_t>(n)));
            EXPECT_EQ(load_file_contents(kind.extension, image.data(), kind.length),
                      file_read_error)
                << kind.extension << " of " << n << " bytes";
        }
        // Bytes beyond the expected length are ignored, whether one or 300, and do not make the
        // file invalid.
        for (const std::string& longer : {full + "X", full + std::string(300, '\xFF')}) {
            write_host_file(host, longer);
            // Clearing the image first keeps the result of an earlier load from passing for this
            // one.
            std::fill(image.begin(), image.end(), '\0');
            EXPECT_EQ(load_file_contents(kind.extension, image.data(), kind.length), file_ok);
            EXPECT_EQ(std::string(image.data(), image.size()), full);
            EXPECT_EQ(kind.check_file(image.data()), 1);
        }
    }
    show_file_error(file_read_error);
    EXPECT_EQ(row_text(2, 42, 59), "Error reading file");
}

TEST_F(data_files_test, any_one_byte_change_is_caught_unless_it_is_exactly_128) {
    prepare_data();
    for (const file_kind& kind : {radio_kind(), network_kind()}) {
        const std::string good = set_bytes(kind);
        for (int pos = 0; pos < kind.length; ++pos) {
            for (int delta : {1, 2, 64, 127, 128, 129, 255}) {
                std::string image = good;
                image[static_cast<std::size_t>(pos)] = static_cast<char>(
                    static_cast<unsigned char>(image[static_cast<std::size_t>(pos)]) + delta);
                // Adding 128 moves the sum by a multiple of 128, which the seven-bit mask drops:
                // 0x41 becomes 0xC1 and the check character stays the same. The other deltas leave
                // a remainder, for example 129 leaves 1. The two marker bytes and the check byte
                // are compared directly, so there even 128 is noticed.
                const bool unseen = delta == 128 && pos != kind.check && pos != kind.marker &&
                                    pos != kind.marker + 1;
                EXPECT_EQ(kind.check_file(image.data()), unseen ? 1 : 0)
                    << kind.extension << " byte " << pos << " + " << delta;
            }
        }
    }
}

TEST_F(data_files_test, a_refused_image_shows_its_message_in_area_11_with_one_beep) {
    prepare_data();
    for (const file_kind& kind : {radio_kind(), network_kind()}) {
        std::string image = set_bytes(kind);
        // Byte 10 is neither marker nor check character in either kind, so the refusal comes from
        // the sum alone.
        image[10] ^= 1;
        // The bell count runs on from one kind to the next, so the single beep is measured against
        // its value just before the check.
        const int bells = display.bells;
        EXPECT_EQ(kind.check_file(image.data()), 0);
        EXPECT_EQ(row_text(2, 42, 41 + static_cast<int>(std::strlen(kind.refusal))), kind.refusal);
        EXPECT_EQ(attr_at(2, 42), attr_highlight);
        EXPECT_EQ(display.bells, bells + 1);
    }
}

TEST_F(data_files_test, a_wrong_marker_is_refused_even_with_a_right_check_character) {
    for (const file_kind& kind : {radio_kind(), network_kind()}) {
        for (const char* marker : {"01", "10", "  ", "0O", "05"}) {
            // Defaults are restored on each pass so that a bad marker from an earlier pass does
            // not carry over.
            set_default_data();
            if (kind.selector == check_radio_data) {
                put_radio_field(1, serial_set, marker);
            } else {
                put_network_field(1, marker);
            }
            // The check characters are computed after the bad marker is in place and therefore
            // agree with it. That leaves the marker as the only ground for refusal.
            prepare_data();
            EXPECT_EQ(kind.check_file(radio_data + kind.position), 0)
                << kind.extension << " marker " << marker;
        }
    }
}

TEST_F(data_files_test, a_file_checked_with_another_key_is_refused) {
    prepare_data();
    std::string image = set_bytes(radio_kind());
    unsigned sum = 0;
    for (int i = 0; i < 856; ++i) {
        if (i != 44) sum += static_cast<unsigned char>(image[static_cast<std::size_t>(i)]);
    }
    // 0x21 flips bits 0 and 5 of the key. Both lie within the seven bits kept, so the stored
    // character differs from the right one whatever the sum is.
    image[44] = static_cast<char>(((sum & 0xFF) ^ (check_character_key ^ 0x21)) & 0x7F);
    EXPECT_EQ(check_radio_file(image.data()), 0);
}

TEST_F(data_files_test, device_names_are_not_disk_files) {
    prepare_data();
    // TTY is an ordinary name whose host file leads to a device, so it has to be caught by looking
    // at the file. The other paths are caught by name, in lower case too, and even in a directory
    // that does not exist.
    std::filesystem::create_symlink("/dev/null", disk.host("fleet/TTY.BMR"));
    std::vector<char> image(856);
    for (const char* path : {"C:\\FLEET\\CON ", "C:\\FLEET\\PRN", "C:\\NOWHERE\\LPT1 ",
                             "C:\\FLEET\\aux ", "C:\\FLEET\\TTY "}) {
        set_file_spec(path);
        EXPECT_EQ(load_file_contents("BMR", image.data(), 856), file_not_disk_file) << path;
        EXPECT_EQ(save(radio_kind()), file_not_disk_file) << path;
    }
    EXPECT_EQ(host_listing("fleet"), "TTY.BMR");
    show_file_error(file_not_disk_file);
    EXPECT_EQ(row_text(2, 42, 73), "Specification is not a disk file");
}

TEST_F(data_files_test, a_missing_or_unopenable_file_gives_error_opening_file) {
    std::vector<char> image(856, 'Z');
    make_dir("fleet/DIR.BMR");
    // The paths stand for a missing file, a missing directory, another drive and a directory where
    // the file should be. The save list below omits the first, since saving under an unused name
    // creates the file.
    for (const char* path :
         {"C:\\FLEET\\NONE ", "C:\\NOWHERE\\VAN1", "D:\\FLEET\\VAN1", "C:\\FLEET\\DIR"}) {
        set_file_spec(path);
        EXPECT_EQ(load_file_contents("BMR", image.data(), 856), file_open_error) << path;
    }
    // A load that fails to open the file leaves the caller's buffer as it was.
    EXPECT_EQ(image, std::vector<char>(856, 'Z'));
    for (const char* path : {"C:\\NOWHERE\\VAN1", "D:\\FLEET\\VAN1", "C:\\FLEET\\DIR"}) {
        set_file_spec(path);
        EXPECT_EQ(save(radio_kind()), file_open_error) << path;
    }
    EXPECT_EQ(host_listing("fleet"), "DIR.BMR");
}

TEST_F(data_files_test, saving_over_a_file_keeps_its_host_name) {
    // DOS names ignore case, so VAN1.BMR must find this file. On a host that tells case apart,
    // writing the name as typed would leave two files that match the same DOS name.
    write_host_file("fleet/van1.bmr", "old contents");
    prepare_data();
    ASSERT_EQ(save(radio_kind()), file_ok);
    EXPECT_EQ(host_listing("fleet"), "van1.bmr");
    EXPECT_EQ(read_host_file("fleet/van1.bmr"), set_bytes(radio_kind()));
}

TEST_F(data_files_test, a_leftover_temporary_file_is_left_alone) {
    // A save writes a temporary file and then puts it in place of the target. When this temporary
    // name is already taken, the save must still succeed without using or removing the file it
    // found.
    write_host_file("fleet/~TRVPG00.TMP", "someone's");
    prepare_data();
    ASSERT_EQ(save(radio_kind()), file_ok);
    EXPECT_EQ(host_listing("fleet"), "VAN1.BMR ~TRVPG00.TMP");
    EXPECT_EQ(read_host_file("fleet/~TRVPG00.TMP"), "someone's");
}

TEST_F(data_files_test, every_fault_gives_its_status_and_leaves_the_old_file_intact) {
    const std::string old_contents(856, 'o');
    // The status depends on the host error and not just on the call: EROFS gives read only, ENOSPC
    // and EDQUOT give disk full, and EIO gives a write error. EACCES and ENOMEDIUM, met on
    // opening, lookup or creation, give an opening error.
    struct {
        dos_call call;
        int host_error;
        file_status status;
        int skip = 0;  // calls of that kind that run first
    } const cases[] = {
        {dos_call::open, EROFS, file_read_only},
        {dos_call::open, EACCES, file_open_error},
        {dos_call::lookup, ENOMEDIUM, file_open_error},
        {dos_call::create, EROFS, file_read_only},
        {dos_call::create, ENOSPC, file_disk_full},
        {dos_call::create, EACCES, file_open_error},
        {dos_call::create, ENOMEDIUM, file_open_error},
        {dos_call::write, ENOSPC, file_disk_full},
        {dos_call::write, EDQUOT, file_disk_full},
        {dos_call::write, EIO, file_write_error},
        {dos_call::write, EROFS, file_read_only},
        {dos_call::commit, ENOSPC, file_disk_full},
        {dos_call::commit, EIO, file_write_error},
        // The first close is that of the look at the old file, which wrote nothing.
        {dos_call::close, EDQUOT, file_disk_full, 1},
        {dos_call::close, EIO, file_write_error, 1},
        {dos_call::replace, EIO, file_write_error},
        {dos_call::replace, EROFS, file_read_only},
        {dos_call::replace, ENOSPC, file_disk_full},
    };
    prepare_data();
    for (const auto& c : cases) {
        // The old file is written anew for each case, so damage done in one case cannot hide in
        // the next. The listing check also shows that no temporary file stays behind.
        write_host_file("fleet/VAN1.BMR", old_contents);
        disk.clear_faults();
        disk.fail(c.call, c.host_error, c.skip);
        const std::string which = "call " + std::to_string(static_cast<int>(c.call)) + " errno " +
                                  std::to_string(c.host_error);
        EXPECT_EQ(save(radio_kind()), c.status) << which;
        EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), old_contents) << which;
        EXPECT_EQ(host_listing("fleet"), "VAN1.BMR") << which;
    }
    disk.clear_faults();
    // With the faults gone the same save works, so the failed attempts left nothing that blocks a
    // later one.
    ASSERT_EQ(save(radio_kind()), file_ok);
    EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), set_bytes(radio_kind()));
}

TEST_F(data_files_test, a_fault_on_a_new_file_leaves_nothing_behind) {
    prepare_data();
    for (dos_call call : {dos_call::write, dos_call::commit, dos_call::close, dos_call::replace}) {
        disk.clear_faults();
        // No close is skipped here: without an old file to look at, the first close is already
        // that of the newly written file.
        disk.fail(call, ENOSPC);
        EXPECT_EQ(save(radio_kind()), file_disk_full);
        EXPECT_EQ(host_listing("fleet"), "");
    }
}

// With the signals set as the program sets them at start-up, a save beyond the file size
// limit is a full disk, not the end of the program.
TEST_F(data_files_test, a_save_beyond_the_file_size_limit_is_a_full_disk) {
    // The 300 old bytes fit under the 512-byte limit set below, while the 856 bytes of the new
    // file do not.
    const std::string old_contents(300, 'o');
    write_host_file("fleet/VAN1.BMR", old_contents);
    prepare_data();
    // The signal handlers and the limit are set in a child so that they do not affect the tests
    // that follow. The child reports through its exit status, with a different number for each
    // step that can fail.
    const int status = testing::run_in_child([&] {
        platform::install_terminal_restore_handlers();
        const rlimit limit{512, 512};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        if (save(radio_kind()) != file_disk_full) return 11;
        if (read_host_file("fleet/VAN1.BMR") != old_contents) return 12;
        if (host_listing("fleet") != "VAN1.BMR") return 13;
        return 0;
    });
    EXPECT_EQ(status, 0) << "a negative status is the signal that ended the save";
}

TEST_F(data_files_test, a_saved_file_keeps_the_permissions_of_the_old_one) {
    prepare_data();
    // The file is replaced by a new one, so the mode has to be carried over. With a usual umask of
    // 022 a new file would get 0644, which is none of these modes, so a save that forgot this
    // would be noticed.
    for (const mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        write_host_file("fleet/VAN1.BMR", "old");
        const std::string host = disk.host("fleet/VAN1.BMR");
        ASSERT_EQ(chmod(host.c_str(), mode), 0);
        ASSERT_EQ(save(radio_kind()), file_ok);
        struct stat st {};
        ASSERT_EQ(stat(host.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), set_bytes(radio_kind()));
    }
    EXPECT_EQ(host_listing("fleet"), "VAN1.BMR");
}

TEST_F(data_files_test, a_saved_file_keeps_the_owner_of_the_old_one) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs the superuser";
    prepare_data();
    // The superuser also rewrites a file that nobody may write.
    for (const mode_t mode : {0600, 0640, 0444}) {
        SCOPED_TRACE(mode);
        write_host_file("fleet/VAN1.BMR", "old");
        const std::string host = disk.host("fleet/VAN1.BMR");
        ASSERT_EQ(chmod(host.c_str(), mode), 0);
        // A file created by the superuser would belong to user 0. Finding 65534 after the save
        // means that owner and group were handed on to the replacement.
        ASSERT_EQ(chown(host.c_str(), 65534, 65534), 0);
        ASSERT_EQ(save(radio_kind()), file_ok);
        struct stat st {};
        ASSERT_EQ(stat(host.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(read_host_file("fleet/VAN1.BMR"), set_bytes(radio_kind()));
    }
    EXPECT_EQ(host_listing("fleet"), "VAN1.BMR");
}

TEST_F(data_files_test, a_new_file_gets_the_permissions_of_the_umask) {
    prepare_data();
    // The umask belongs to the whole process. It is put back before the first ASSERT, which leaves
    // the function on failure and would otherwise pass the changed mask on to later tests. A
    // request for 0666 less 027 gives the 0640 expected below.
    const mode_t saved = umask(027);
    const file_status status = save(radio_kind());
    umask(saved);
    ASSERT_EQ(status, file_ok);
    struct stat st {};
    ASSERT_EQ(stat(disk.host("fleet/VAN1.BMR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(data_files_test, a_save_through_a_symbolic_link_writes_the_file_it_leads_to) {
    prepare_data();
    make_dir("store");
    const struct {
        const char* name;
        // Relative links are resolved from the directory holding the link, here fleet, while
        // target is given from the root of the disk.
        std::string link;    // what the link holds
        std::string target;  // the file it reaches, from the root of the disk
        bool target_exists;
    } cases[] = {
        {"relative link", "../store/REAL.BMR", "store/REAL.BMR", true},
        {"absolute link", disk.host("store/REAL.BMR"), "store/REAL.BMR", true},
        {"link to a link", "VAN2.BMR", "store/REAL.BMR", true},
        {"dangling link", "../store/NEW.BMR", "store/NEW.BMR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a link deletes the link and not the file it leads to, so both targets are
        // removed separately. Names that do not exist are no error.
        std::filesystem::remove(disk.host("store/REAL.BMR"));
        std::filesystem::remove(disk.host("store/NEW.BMR"));
        std::filesystem::remove(disk.host("fleet/VAN1.BMR"));
        std::filesystem::remove(disk.host("fleet/VAN2.BMR"));
        if (c.target_exists) write_host_file(c.target, "old");
        // VAN2.BMR exists in each case, but only the link-to-a-link case goes through it. In the
        // dangling case it leads nowhere itself and must simply stay.
        std::filesystem::create_symlink("../store/REAL.BMR", disk.host("fleet/VAN2.BMR"));
        std::filesystem::create_symlink(c.link, disk.host("fleet/VAN1.BMR"));

        ASSERT_EQ(save(radio_kind()), file_ok);
        // Putting the new file in place of the link itself would leave a plain file here and the
        // old contents in store. The link must survive with its text unchanged.
        EXPECT_TRUE(std::filesystem::is_symlink(disk.host("fleet/VAN1.BMR")));
        EXPECT_EQ(std::filesystem::read_symlink(disk.host("fleet/VAN1.BMR")).string(), c.link);
        EXPECT_EQ(read_host_file(c.target), set_bytes(radio_kind()));
        EXPECT_EQ(host_listing("fleet"), "VAN1.BMR VAN2.BMR");
        // Dropping the six characters of "store/" leaves the bare file name. As the only entry, it
        // shows that no temporary file stayed beside the target.
        EXPECT_EQ(host_listing("store"), c.target.substr(6));
    }
}

TEST_F(data_files_test, a_read_fault_gives_error_reading_file) {
    prepare_data();
    ASSERT_EQ(save(radio_kind()), file_ok);
    std::vector<char> image(856);
    // A complete, valid file is in place, so the status can only come from the injected fault. A
    // failed read and a failed open are reported differently.
    disk.fail(dos_call::read, EIO);
    EXPECT_EQ(load_file_contents("BMR", image.data(), 856), file_read_error);
    disk.fail(dos_call::open, ENOMEDIUM);
    EXPECT_EQ(load_file_contents("BMR", image.data(), 856), file_open_error);
}

TEST_F(data_files_test, show_file_error_writes_area_10_highlighted_with_a_beep) {
    show_file_error(file_disk_full);
    EXPECT_EQ(row_text(2, 42, 64), "Insufficient disk space");
    EXPECT_EQ(attr_at(2, 42), attr_highlight);
    EXPECT_EQ(display.bells, 1);
    show_file_error(file_read_only);
    // The new message has 17 characters and the one before it 23, so the rest of the area must be
    // blanked. One leading space, 17 characters and 21 spaces fill the 39 columns.
    EXPECT_EQ(row_text(2, 41), " Disk is Read Only" + std::string(21, ' '));
    // Numbers without a message are ignored: there is no beep, and the text already shown stays.
    show_file_error(16);
    show_file_error(-1);
    EXPECT_EQ(display.bells, 2);
    EXPECT_EQ(row_text(2, 42, 58), "Disk is Read Only");
}

}  // namespace
}  // namespace trvpg
