/*
 * Programs, erases, backs up and restores an emulated radio and compares the EEPROM bytes left
 * behind with the bytes wanted. A test picks a starting image, runs a screen driver or opens and
 * connects the link by hand, then looks at the image, the recorded frames, the result rows and the
 * backup directory. The image left by a whole run is the yardstick for quick runs, worked-out
 * images and restores. The fault tests break runs at points spread over their length and accept
 * only old or new bytes. The data to program and the settings are globals, so what one step sets
 * stays in force for the next.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/field_text.hpp"
#include "data/radio_data.hpp"
#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "platform/serial.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;
using platform::radio_fault;
using platform::radio_fault_kind;
using platform::radio_stall_point;
using testing::channel_entry;
using testing::row_text;
using testing::set_n;
using testing::set_p;

const fs::path samples = fs::path(TRVPG_SOURCE_DIR) / "samples";

// The result line and the line beneath it.
std::string result_line() {
    return trimmed(row_text(2, 42, 79));
}
std::string detail_line() {
    return trimmed(row_text(3, 42, 79));
}

// A radio whose bytes around the nibble and bit items, and in places programming never writes,
// are not zero.
radio_eeprom used_radio() {
    // Starts from the erased image and overwrites twelve bytes, so a run that clears a
    // neighbouring nibble or bit, or touches an address outside its data, shows up as a difference
    // in the final image.
    radio_eeprom image = platform::radio_erased_image();
    for (const auto& [a, v] : std::vector<std::pair<int, int>>{{0x044E, 0x37},
                                                               {0x0453, 0x5A},
                                                               {0x00ED, 0x6D},
                                                               {0x00EE, 0x99},
                                                               {0x00EB, 0x1F},
                                                               {0x0466, 0xF5},
                                                               {0x026F, 0x81},
                                                               {0x0471, 3},
                                                               {0x027F, 0x44},
                                                               {0x048F, 0x12},
                                                               {0x000A, 5},
                                                               {0x0488, 0x77}})
        image[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(v);
    return image;
}

// Reads length bytes straight into radio_data at position, with no bounds check, so the caller
// must pass a range that fits. A file shorter than length gives false but has already overwritten
// the start of the range; extra bytes at the end of a longer file are ignored.
bool load_set(const fs::path& file, int position, int length) {
    std::ifstream in(file, std::ios::binary);
    in.read(radio_data + position, length);
    return in.gcount() == length;
}

// The sample van on the sample network, for the emulated radio's serial number.
void set_sample_van() {
    set_default_data();
    ASSERT_TRUE(load_set(samples / "NATIONAL.BMN", 0, network_data_length()));
    ASSERT_TRUE(load_set(samples / "VAN01.BMR", serial_data_position(),
                         serial_data_length() + personality_data_length()));
    // The data must carry the same serial number as the emulated radio, because programming a
    // radio with another serial number is refused before anything is written. This has to follow
    // the load, which would otherwise overwrite it.
    testing::set_s(4, platform::radio_default_serial);
}

// A way for the backup to fail, and the reason the screen gives for it.
struct backup_failure {
    const char* name;
    // Runs after the radio has been renewed and the backup directory set, so it can replace either
    // the directory or the radio's behaviour for this one case.
    std::function<void()> arrange;
    const char* reason;
};

class image_work_test : public testing::radio_screen_test {
  protected:
    void TearDown() override {
        std::error_code ec;
        // A test may have ended early with the directory still read-only, so the rights come back
        // before the base class tears down. The error_code form is used because many tests have no
        // such directory, and the plain form would throw.
        fs::permissions(dir.file("backups"), fs::perms::owner_all, ec);
        radio_screen_test::TearDown();
    }
    // The radio after programming radio_data into a radio that held start.
    radio_eeprom programmed_from(const radio_eeprom& start, bool quick) {
        new_radio(&start);
        radio_settings.quick_program = quick;
        program_radio();
        EXPECT_EQ(result_line(), "Radio successfully programmed") << detail_line();
        radio_settings.quick_program = false;
        return image_file();
    }
    int write_count() const {
        int n = 0;
        // Command 8 is the frame counted as a write. The count covers the frames the current radio
        // has recorded, so it must be taken before another run adds to them.
        for (const auto& f : radio->frames())
            n += f.command == 8;
        return n;
    }
    std::string make_backups() {
        const std::string path = dir.file("backups");
        // A directory that exists already makes this return false without throwing, so calling it
        // again is harmless.
        fs::create_directory(path);
        radio_settings.backup_directory = path;
        return path;
    }
    std::vector<fs::path> files_in(const std::string& path) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(path))
            files.push_back(e.path());
        // The order of a directory iterator is unspecified, and the tests pick files by index, so
        // the paths are sorted by name.
        std::sort(files.begin(), files.end());
        return files;
    }
    static radio_eeprom file_bytes(const fs::path& path) {
        codeplug_bytes bytes{};
        // ASSERT cannot be used in a function that returns a value. If loading fails, the caller
        // still gets an array, which was zeroed at the start, and the path is printed with the
        // failure.
        EXPECT_EQ(load_codeplug_file(path.string(), bytes), 0) << path;
        return bytes;
    }
    // Programs and erases a used radio with each failure arranged: "Backup failed" with the
    // reason, and nothing written into the radio or the backup directory.
    void expect_backup_failures(const std::string& backups,
                                const std::vector<backup_failure>& cases) {
        const radio_eeprom start = used_radio();
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default. With the
        // signal ignored the write fails with an error instead, and that error is what the full
        // disk case needs.
        std::signal(SIGXFSZ, SIG_IGN);
        for (const auto& c : cases) {
            for (void (*driver)() : {program_radio, erase_radio}) {
                SCOPED_TRACE(std::string(c.name) +
                             (driver == program_radio ? ", program" : ", erase"));
                // Each case and driver gets a fresh radio and the good backup directory before
                // arrange runs. In the other order the directory set by arrange would be
                // overwritten and the failure would not happen.
                new_radio(&start);
                radio_settings.backup_directory = backups;
                c.arrange();
                driver();
                // The limit and the directory rights are put back before the checks, since listing
                // the directory and any later file output by the test program depend on them.
                // Raising the soft limit again works because the case left the hard limit
                // unlimited.
                const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &unlimited);
                fs::permissions(backups, fs::perms::owner_all);
                EXPECT_EQ(result_line(), "Backup failed");
                EXPECT_NE(detail_line().find(c.reason), std::string::npos) << detail_line();
                EXPECT_EQ(write_count(), 0);
                EXPECT_EQ(image_file(), start);
                // The streamed message is evaluated only when the check fails, so index 0 is not
                // touched while the list is empty. A half-written backup left behind would be
                // named here.
                EXPECT_TRUE(files_in(backups).empty()) << files_in(backups)[0];
                EXPECT_FALSE(platform::serial_is_open(0));
            }
        }
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

// Compares a whole and a quick run for 14 data sets, the two fixed ones and 12 random ones, from
// four starting images each, which makes 56 pairs. The seeds are fixed, so a random set named in a
// failure can be made again.
TEST_F(image_work_test, quick_programming_leaves_what_the_whole_run_leaves) {
    struct data_set {
        std::string name;
        std::function<void()> set;
    };
    std::vector<data_set> sets{{"bench radio", [] { testing::set_bench_radio(); }},
                               {"sample van", [] { set_sample_van(); }}};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        sets.push_back({"random radio " + std::to_string(seed), [seed] {
                            std::mt19937 rng(seed);
                            testing::set_random_radio(rng);
                        }});
    }
    // Programmed with other data: the last data set's whole run.
    radio_eeprom other = used_radio();
    for (const auto& d : sets) {
        SCOPED_TRACE(d.name);
        d.set();
        const radio_eeprom same = programmed_from(platform::radio_erased_image(), false);
        const std::pair<const char*, radio_eeprom> starts[] = {
            {"erased", platform::radio_erased_image()},
            {"used", used_radio()},
            {"other data", other},
            {"same data", same}};
        for (const auto& [start_name, start] : starts) {
            SCOPED_TRACE(start_name);
            const radio_eeprom full = programmed_from(start, false);
            // The quick run comes last of the two, so the write count below is taken from it and
            // not from the whole run.
            const radio_eeprom quick = programmed_from(start, true);
            EXPECT_EQ(quick, full);
            int differing = 0;
            for (int a = 0; a < codeplug_size; ++a)
                differing += start[a] != full[a];
            // One verified write for each byte that changes, nothing else.
            EXPECT_EQ(write_count(), differing);
        }
        other = same;
    }
}

// The starting image comes from a whole run with the same data, so the quick run finds no byte to
// change. It still reads the radio before and after: 352 steps are two reads of 176 blocks.
TEST_F(image_work_test, a_quick_run_on_a_radio_that_holds_the_data_writes_nothing) {
    const radio_eeprom same = programmed_from(used_radio(), false);
    radio->reset_counts();
    programmed_from(same, true);
    EXPECT_EQ(write_count(), 0);
    // The bar of the two whole reads.
    EXPECT_NE(row_text(14).find("352 of 352"), std::string::npos) << row_text(14);
}

// A fault at each of a spread of exchanges through the run, the stall points and reply faults
// in turn, and a write that does not stick at each byte the run changes.
std::vector<radio_fault> faults_through(long exchanges, const std::vector<int>& written) {
    using k = radio_fault_kind;
    using s = radio_stall_point;
    // The fields are the kind, the exchange, the address and the stall point; the exchange stays 0
    // here and is filled in below. Stalls sit at the even places and other faults at the odd ones,
    // so two neighbours always differ in nature.
    const radio_fault kinds[] = {
        {k::stall, 0, 0, s::ready},        {k::reply_bad_check, 0},
        {k::stall, 0, 0, s::frame_byte},   {k::reply_missing_byte, 0},
        {k::stall, 0, 0, s::second_ready}, {k::reply_bad_start, 0},
        {k::stall, 0, 0, s::first_ack},    {k::reply_extra_byte, 0},
        {k::stall, 0, 0, s::reply},        {k::reply_bad_code, 0},
        {k::stall, 0, 0, s::second_ack},   {k::no_answer, 0},
    };
    std::vector<radio_fault> faults;
    std::size_t turn = 0;
    // Each chosen exchange gets two faults from the table. With 230 exchanges the step is 1 + 230
    // / 23 = 11, giving exchanges 1, 12, 23 and so on up to 221: 21 points and 42 faults. The
    // twelve kinds are used up after six points, and the seventh begins the table again.
    for (long at = 1; at <= exchanges; at += 1 + exchanges / 23) {
        for (int extra = 0; extra < 2; ++extra) {
            radio_fault f = kinds[turn++ % std::size(kinds)];
            f.exchange = static_cast<int>(at);
            faults.push_back(f);
        }
    }
    for (const int a : written)
        faults.push_back({k::write_not_stick, 0, static_cast<std::uint16_t>(a)});
    return faults;
}

// Works out the old and the new image first, then measures a good quick run, then repeats that run
// once for each fault. A broken run may leave a mixture of old and new bytes, but no byte with
// some other value.
TEST_F(image_work_test, every_fault_in_a_quick_run_leaves_each_byte_old_or_new) {
    const radio_eeprom old_image = used_radio();
    const radio_eeprom new_image = programmed_from(old_image, false);
    std::vector<int> changed;
    for (int a = 0; a < codeplug_size; ++a) {
        if (old_image[a] != new_image[a]) changed.push_back(a);
    }
    // A spread of the bytes the run changes, the first and the last among them.
    std::vector<int> written;
    // With 40 changed bytes the step is 1 + 40 / 16 = 3, which picks places 0, 3 and so on to 39.
    // The last byte is then added once more, which only repeats a case. The list must not be
    // empty, because back() is taken from it.
    for (std::size_t i = 0; i < changed.size(); i += 1 + changed.size() / 16)
        written.push_back(changed[i]);
    written.push_back(changed.back());
    radio->reset_counts();
    programmed_from(old_image, true);
    // The faults are spread over the length of an undisturbed quick run, so this is read before
    // the loop puts other radios in place.
    const long exchanges = radio->counts().exchanges;
    for (const auto& f : faults_through(exchanges, written)) {
        SCOPED_TRACE("fault " + std::to_string(static_cast<int>(f.kind)) + " at exchange " +
                     std::to_string(f.exchange) + " of " + std::to_string(exchanges) +
                     ", address " + std::to_string(f.address));
        // The run is driven by hand here because programmed_from expects success. The fault must
        // be set after new_radio, on the radio that the run will use.
        new_radio(&old_image);
        radio->set_fault(f);
        radio_settings.quick_program = true;
        program_radio();
        EXPECT_EQ(result_line(), "Radio communication failed");
        EXPECT_FALSE(platform::serial_is_open(0));
        const radio_eeprom now = image_file();
        for (int a = 0; a < codeplug_size; ++a) {
            if (now[a] != old_image[a] && now[a] != new_image[a]) {
                // The braces turn the byte into an int, since a std::uint8_t would be printed as a
                // character. One report for each fault is enough, so the loop stops at the first
                // bad byte.
                ADD_FAILURE() << "address " << a << " holds " << int{now[a]};
                break;
            }
        }
    }
}

TEST_F(image_work_test, a_byte_that_reads_back_unlike_the_wanted_image_is_named) {
    const radio_eeprom start = used_radio();
    new_radio(&start);
    codeplug_bytes wanted = start;
    wanted[0x0100] = 0x42;
    // Told that the radio holds something else at 0x0300 than it does, so that this byte is
    // neither written nor as wanted.
    codeplug_bytes told = wanted;
    told[0x0100] = start[0x0100];
    // The cast wraps 0xFF + 1 to 0, so the value differs from the radio's byte whatever that is.
    // As told and wanted agree here, the byte is not written, and only the reading back can find
    // it.
    wanted[0x0300] = static_cast<std::uint8_t>(start[0x0300] + 1);
    told[0x0300] = wanted[0x0300];
    ASSERT_EQ(link_open(), link_ok);
    ASSERT_EQ(link_connect(), link_ok);
    const image_outcome outcome = write_differences(told, wanted, 0, progress_bar());
    link_close();
    // A byte that reads back wrong is not a link failure: the link result stays good and the
    // address alone tells of the mismatch. The byte at 0x0100 must still have been written.
    EXPECT_EQ(outcome.link_result, link_ok);
    EXPECT_EQ(outcome.differing_address, 0x0300);
    EXPECT_EQ(image_file()[0x0100], 0x42);
}

// Calls programmed_image while the real line is open. The unchanged trace size shows that nothing
// went over that line, and the second read shows that the connection still works. The whole run at
// the end confirms that the worked-out image is the one a radio really ends up with.
TEST_F(image_work_test, the_worked_out_image_leaves_the_radios_line_as_it_was) {
    const std::string trace = dir.file("trace.txt");
    link_settings.trace_path = trace;
    ASSERT_EQ(link_open(), link_ok);
    ASSERT_EQ(link_connect(), link_ok);
    std::uint8_t before = 0;
    ASSERT_EQ(link_read_byte(0x0513, before), link_ok);
    const auto traced = fs::file_size(trace);
    const radio_eeprom start = used_radio();
    codeplug_bytes wanted{};
    ASSERT_EQ(programmed_image(start, wanted), link_ok);
    EXPECT_EQ(fs::file_size(trace), traced) << "the in-memory radio is not traced";
    std::uint8_t after = 0;
    EXPECT_EQ(link_read_byte(0x0513, after), link_ok);
    EXPECT_EQ(after, before);
    link_close();
    EXPECT_EQ(programmed_from(start, false), wanted);
}

TEST_F(image_work_test, programming_and_erasing_keep_what_the_radio_held) {
    const std::string backups = make_backups();
    const radio_eeprom start = used_radio();
    const radio_eeprom programmed = programmed_from(start, false);
    // The backup read comes first in the bar.
    const std::string total = std::to_string(codeplug_blocks + program_operation_count());
    EXPECT_NE(row_text(14).find(total + " of " + total), std::string::npos) << row_text(14);
    auto files = files_in(backups);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(file_bytes(files[0]), start);
    const std::string name = files[0].filename().string();
    // The seconds are left out of the comparison because the test clock moves on during a run. The
    // length check below still demands two digits for them and rules out a suffix such as -2.
    EXPECT_TRUE(name.starts_with("TR8400123456-19920924-1200")) << name;
    EXPECT_TRUE(name.ends_with(".IMG")) << name;
    EXPECT_EQ(name.size(), std::string("TR8400123456-19920924-120000.IMG").size()) << name;

    new_radio(&programmed);
    erase_radio();
    EXPECT_EQ(result_line(), "Radio successfully erased");
    files = files_in(backups);
    ASSERT_EQ(files.size(), 2u);
    // The erase adds a second file with what the radio held just before it. Either place in the
    // sorted list is accepted.
    EXPECT_TRUE(file_bytes(files[0]) == programmed || file_bytes(files[1]) == programmed);

    // Quick programming saves the read it starts from.
    const radio_eeprom erased = image_file();
    EXPECT_EQ(programmed_from(erased, true), programmed);
    EXPECT_EQ(files_in(backups).size(), 3u);
}

TEST_F(image_work_test, backups_in_the_same_second_and_serial_numbers_with_spaces) {
    const std::string backups = make_backups();
    // With the clock standing still, all three backups ask for the same name, which forces the
    // numbered suffixes.
    clock.step = 0;  // every backup in the same second
    radio_eeprom start = used_radio();
    // Exactly 12 characters are copied, without the terminator. The same text goes into the data
    // below, or the serial numbers would disagree and the run would be refused. The space is
    // dropped in the file name, giving TR840012345.
    std::memcpy(&start[0x0513], "TR84001234 5", 12);
    testing::set_s(4, "TR84001234 5");
    const radio_eeprom programmed = programmed_from(start, false);
    programmed_from(programmed, false);
    programmed_from(programmed, false);
    const auto files = files_in(backups);
    ASSERT_EQ(files.size(), 3u);
    // The names sort by character and '-' comes before '.', so the first backup, which has no
    // suffix, is last in the list. It holds the image before the first run, and the -2 file holds
    // what that run left.
    EXPECT_EQ(files[0].filename(), "TR840012345-19920924-120030-2.IMG");
    EXPECT_EQ(files[1].filename(), "TR840012345-19920924-120030-3.IMG");
    EXPECT_EQ(files[2].filename(), "TR840012345-19920924-120030.IMG");
    EXPECT_EQ(file_bytes(files[2]), start);
    EXPECT_EQ(file_bytes(files[0]), programmed);
}

TEST_F(image_work_test, a_backup_that_cannot_be_made_stops_before_the_first_write) {
    const std::string backups = make_backups();
    std::ofstream(dir.file("plain")) << "x";
    expect_backup_failures(
        backups,
        {
            {"missing directory", [&] { radio_settings.backup_directory = dir.file("nowhere"); },
             "no such directory or file"},
            {"a file in its place", [&] { radio_settings.backup_directory = dir.file("plain"); },
             "no such directory or file"},
            {"full disk",
             [&] {
                 // Only the soft limit is lowered, to 100 bytes, so that it can be raised again
                 // afterwards. A codeplug file is larger, so its writing breaks off partway.
                 const rlimit limit{100, RLIM_INFINITY};
                 ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
             },
             "disk full"},
            {"radio stops answering during the backup read",
             [&] {
                 radio->set_fault({radio_fault_kind::stall, 30, 0, radio_stall_point::reply});
             },
             "the radio stopped answering"},
        });
}

// Kept apart from the other failures because a skip ends the whole test, and root is not held back
// by directory permissions. Read and execute rights remain, so only creating a file fails.
TEST_F(image_work_test, a_read_only_backup_directory_stops_before_the_first_write) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only directory";
    const std::string backups = make_backups();
    expect_backup_failures(
        backups, {{"read-only directory",
                   [&] { fs::permissions(backups, fs::perms::owner_read | fs::perms::owner_exec); },
                   "permission denied"}});
}

TEST_F(image_work_test, a_restore_after_an_erase_gives_the_radio_back) {
    const radio_eeprom programmed = programmed_from(used_radio(), false);
    new_radio(&programmed);
    erase_radio();
    ASSERT_EQ(result_line(), "Radio successfully erased");
    // The directory is set only after the erase, so the one file found at the end must come from
    // the restore itself.
    const std::string backups = make_backups();
    new_radio(nullptr);
    ASSERT_EQ(link_open(), link_ok);
    ASSERT_EQ(link_connect(), link_ok);
    restore_report report;
    EXPECT_EQ(restore_codeplug(programmed, report, progress_bar()), 0);
    link_close();
    EXPECT_EQ(image_file(), programmed);
    EXPECT_EQ(report.radio_serial, "TR8400123456");
    // What the radio held before the restore is kept too.
    const auto files = files_in(backups);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(file_bytes(files[0]), programmed);
    EXPECT_EQ(report.backup_path, files[0].string());
}

TEST_F(image_work_test, a_restore_onto_another_radio_is_refused_before_any_write) {
    const radio_eeprom programmed = programmed_from(used_radio(), false);
    radio_eeprom other = programmed;
    // Changes only the 12 serial number characters. The report must name the serial number of the
    // connected radio, not the one in the image.
    std::memcpy(&other[0x0513], "TR8400999999", 12);
    const radio_eeprom start = platform::radio_erased_image();
    new_radio(&start);
    ASSERT_EQ(link_open(), link_ok);
    ASSERT_EQ(link_connect(), link_ok);
    restore_report report;
    EXPECT_EQ(restore_codeplug(other, report, progress_bar()), restore_other_radio);
    link_close();
    EXPECT_EQ(report.radio_serial, "TR8400123456");
    EXPECT_EQ(write_count(), 0);
    EXPECT_EQ(image_file(), start);
}

TEST_F(image_work_test, a_failed_restore_leaves_each_byte_old_or_new) {
    const radio_eeprom programmed = programmed_from(used_radio(), false);
    const radio_eeprom erased = platform::radio_erased_image();
    // The length is reckoned and not measured: with 176 blocks it is 2 * 176 + 20 = 372, so the
    // step is 17 and the last exchange 358. That gives 44 faults, and the write that does not
    // stick at 0x0279 makes 45.
    for (const auto& f : faults_through(2 * codeplug_blocks + 20, {0x0279})) {
        SCOPED_TRACE("exchange " + std::to_string(f.exchange));
        new_radio(&erased);
        radio->set_fault(f);
        ASSERT_EQ(link_open(), link_ok);
        restore_report report;
        std::int16_t r = link_connect();
        // If connecting fails already, its code stays in r and the restore is skipped. Either way
        // the result must not be 0, and the bytes are compared after the line is closed.
        if (r == link_ok) r = restore_codeplug(programmed, report, progress_bar());
        link_close();
        EXPECT_NE(r, 0);
        const radio_eeprom now = image_file();
        for (int a = 0; a < codeplug_size; ++a) {
            if (now[a] != erased[a] && now[a] != programmed[a]) {
                ADD_FAILURE() << "address " << a;
                break;
            }
        }
    }
}

}  // namespace
}  // namespace trvpg
