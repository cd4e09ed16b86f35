/*
 * Runs the read, program, erase and restore operations directly on an open line and checks what
 * they hand back, with no screen involved. Each run passes a progress_sink that records phases and
 * steps in the fixture, and gets a radio_outcome with the result, message, detail, images and
 * counts. The tests compare that outcome with the emulated radio's image and recorded frames. The
 * fixture opens, connects and closes the line around each operation, so the operations depend on a
 * connected line.
 */
#include "radio/operations.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link/link.hpp"
#include "platform/serial.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;
using platform::radio_eeprom;
using platform::radio_fault_kind;
using platform::radio_stall_point;
using phase = progress_phase;

// What a sink was told: each phase begun, and each step.
struct recording {
    std::vector<phase> begun;
    struct step {
        int done;
        int total;
        phase in;
        // Worked out when the step arrives, because the list of phases goes on growing and its
        // last entry would be another one later.
        bool in_phase_begun;  // the phase begun last is the step's
    };
    std::vector<step> steps;
    // The callbacks keep a pointer to this recording, so it must stay at its address for as long
    // as the sink is used.
    progress_sink sink() {
        progress_sink s;
        s.begin = [this](phase p) { begun.push_back(p); };
        s.step = [this](int done, int total, phase p) {
            // The check for an empty list comes first, as back() on an empty vector is undefined.
            // A step reported before any phase is thus recorded as false.
            steps.push_back({done, total, p, !begun.empty() && begun.back() == p});
        };
        return s;
    }
};

std::vector<std::string> screen_rows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r)
        rows.push_back(testing::row_text(r));
    return rows;
}

class operations_test : public testing::radio_screen_test {
  protected:
    // Runs the operation on the open line; the screen must be as it was.
    radio_outcome run(const std::function<radio_outcome(const progress_sink&)>& operation) {
        told = recording{};
        const std::vector<std::string> before = screen_rows();
        EXPECT_EQ(link_open(), link_ok);
        EXPECT_EQ(link_connect(), link_ok);
        // Clearing after the connection leaves only the operation's own frames, which lets the
        // tests count its writes or demand that it sent nothing.
        radio->clear_frames();
        const radio_outcome outcome = operation(told.sink());
        link_close();
        EXPECT_EQ(screen_rows(), before) << "an operation drew on the screen";
        return outcome;
    }
    int write_count() const {
        // Counts the command 8 frames recorded since run cleared the list, which are the writes of
        // the last operation.
        int n = 0;
        for (const auto& f : radio->frames())
            n += f.command == 8;
        return n;
    }
    // The steps count up to the whole, each in the phase begun last, and the share of the
    // whole done never falls back, even where the whole becomes known only on the way.
    void expect_steps_to_the_end() const {
        ASSERT_FALSE(told.steps.empty());
        int done = 0;
        // Beginning at 0 of 1 lets the first step pass the same comparison as the later ones.
        int total = 1;
        for (const auto& s : told.steps) {
            EXPECT_GE(s.done, done);
            EXPECT_LE(s.done, s.total);
            // Compares the two shares by cross multiplication, without rounding. Going from 10 of
            // 20 to 12 of 30 fails, as 12 * 20 = 240 is less than 10 * 30 = 300, although the
            // count itself rose. The long casts keep the products from being computed as int.
            EXPECT_GE(static_cast<long>(s.done) * total, static_cast<long>(done) * s.total)
                << s.done << " of " << s.total << " after " << done << " of " << total;
            EXPECT_TRUE(s.in_phase_begun) << phase_name(s.in) << " " << s.done;
            done = s.done;
            total = s.total;
        }
        EXPECT_EQ(told.steps.back().done, told.steps.back().total);
    }
    std::string backups() {
        const std::string path = dir.file("backups");
        fs::create_directory(path);
        return path;
    }

    // Filled through the sink during run and read by the tests after it. The next run empties it,
    // so the checks on one operation must come before the next begins.
    recording told;
};

// Takes one radio through programming, reading, erasing and restoring under each setting, every
// operation starting from what the one before left. The erase has no reading phase under the quick
// setting, because only programming is shortened by it.
TEST_F(operations_test, each_operation_reports_its_phases_and_outcome_without_a_screen) {
    struct setting {
        const char* name;
        bool quick;
        bool backup;
        std::vector<phase> program_phases;
        std::vector<phase> erase_phases;
    } const settings[] = {
        {"whole run",
         false,
         false,
         {phase::checking, phase::writing},
         {phase::checking, phase::erasing}},
        {"whole run with a backup",
         false,
         true,
         {phase::checking, phase::backing_up, phase::writing},
         {phase::checking, phase::backing_up, phase::erasing}},
        {"quick run",
         true,
         false,
         {phase::checking, phase::reading, phase::writing},
         {phase::checking, phase::erasing}},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.name);
        const radio_eeprom erased = platform::radio_erased_image();
        new_radio(&erased);
        radio_settings.quick_program = s.quick;
        radio_settings.backup_directory = s.backup ? backups() : "";

        const radio_outcome programmed = run(program_operation);
        ASSERT_TRUE(programmed.done()) << programmed.message << " " << programmed.detail;
        EXPECT_EQ(programmed.message, nullptr);
        EXPECT_EQ(told.begun, s.program_phases);
        expect_steps_to_the_end();
        EXPECT_EQ(programmed.radio_serial, platform::radio_default_serial);
        EXPECT_GT(programmed.written, 0);
        // The count is compared with the write frames for a quick run only, where each changed
        // byte is one write.
        if (s.quick) {
            EXPECT_EQ(programmed.written, write_count());
        }
        // The image from before the run is there only if the run had to read the radio first, for
        // the quick comparison or for the backup.
        EXPECT_EQ(programmed.before.has_value(), s.quick || s.backup);
        if (programmed.before) {
            EXPECT_EQ(*programmed.before, erased);
        }
        // Only the quick run reads the radio back as a whole, so only it can hand over the image
        // it left.
        EXPECT_EQ(programmed.after.has_value(), s.quick);
        if (programmed.after) {
            EXPECT_EQ(*programmed.after, image_file());
        }
        EXPECT_EQ(!programmed.backup_path.empty(), s.backup);
        if (s.backup) {
            EXPECT_TRUE(fs::exists(programmed.backup_path));
        }

        // Taken before the read and kept to the end of the round: the read must return it, the
        // backup of the erase must match it, and the restore must bring it back.
        const radio_eeprom held = image_file();
        const radio_outcome read = run(read_operation);
        ASSERT_TRUE(read.done());
        EXPECT_EQ(told.begun, (std::vector{phase::checking, phase::reading}));
        expect_steps_to_the_end();
        ASSERT_TRUE(read.after.has_value());
        EXPECT_EQ(*read.after, held);
        EXPECT_EQ(read.radio_serial, platform::radio_default_serial);

        const radio_outcome erased_again = run(erase_operation);
        ASSERT_TRUE(erased_again.done());
        EXPECT_EQ(told.begun, s.erase_phases);
        expect_steps_to_the_end();
        // An erase does a fixed number of operations whatever the radio held, so the count is
        // known beforehand.
        EXPECT_EQ(erased_again.written, erase_operation_count());
        // The optional is opened only in the backup case, because an erase without a backup does
        // not read the whole radio first.
        if (s.backup) {
            EXPECT_EQ(*erased_again.before, held);
        }

        const radio_outcome restored =
            run([&](const progress_sink& sink) { return restore_operation(held, sink); });
        ASSERT_TRUE(restored.done()) << restored.detail;
        EXPECT_EQ(image_file(), held);
        EXPECT_EQ(*restored.after, held);
        EXPECT_EQ(restored.written, write_count());
    }
}

TEST_F(operations_test, each_failure_has_its_result_message_and_detail_and_writes_nothing) {
    radio_eeprom invalid = platform::radio_erased_image();
    invalid[0] = 0x01;
    // A byte 10 of 5 is not enough by itself to make the image invalid: the used radio of the
    // image tests has it too and is programmed without complaint.
    invalid[10] = 5;
    radio_eeprom other = platform::radio_erased_image();
    // Changes the last of the 12 serial number characters, so TR8400123456 becomes TR8400123459.
    other[0x0513 + 11] = '9';
    struct failure {
        const char* name;
        std::function<void()> arrange;
        std::function<radio_outcome(const progress_sink&)> operation;
        std::int16_t result;
        const char* message;
        const char* detail;  // nullptr: any, but not empty
    };
    const auto restore_erased = [](const progress_sink& sink) {
        // The erased image carries the default serial number, which is why it does not fit the
        // radio named other.
        return restore_operation(platform::radio_erased_image(), sink);
    };
    const failure cases[] = {
        {"read of an invalid EEPROM", [&] { new_radio(&invalid); }, read_operation,
         operation_invalid_eeprom, "Invalid Eeprom", ""},
        {"program of an invalid EEPROM", [&] { new_radio(&invalid); }, program_operation,
         operation_invalid_eeprom, "Invalid Eeprom", ""},
        {"erase of an invalid EEPROM", [&] { new_radio(&invalid); }, erase_operation,
         operation_invalid_eeprom, "Invalid Eeprom", ""},
        {"read of an erased radio", [] {}, read_operation, operation_not_programmed,
         "Radio not programmed", ""},
        {"program of another radio", [&] { new_radio(&other); }, program_operation,
         operation_other_radio, "Serial Number Inconsistancy", ""},
        {"restore onto another radio", [&] { new_radio(&other); }, restore_erased,
         operation_other_radio, "Serial Number Inconsistancy", ""},
        {"data refused", [] { testing::set_p(5, "0059NN"); }, program_operation,
         operation_data_refused, "Invalid Channel Number Data",
         "Channel row 1: 0059 under lowest 0060"},
        {"backup into a missing directory",
         [&] { radio_settings.backup_directory = dir.file("nowhere"); }, program_operation,
         operation_backup_failed, "Backup failed", nullptr},
        {"radio stops answering in a quick run's read",
         [&] {
             // Quick programming reads the whole radio before it writes, so a stall at exchange 30
             // comes before the first write. In a whole run the same stall would come after some
             // writes.
             radio_settings.quick_program = true;
             radio->set_fault({radio_fault_kind::stall, 30, 0, radio_stall_point::reply});
         },
         program_operation, operation_link_failed, "Radio communication failed", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::set_bench_radio();
        // Cases change the data, the settings or the radio, so all three are put back before
        // arrange runs. Otherwise the refused channel or the bad directory would carry over into
        // the next case.
        radio_settings = {};
        const radio_eeprom erased = platform::radio_erased_image();
        new_radio(&erased);
        c.arrange();
        // Read after arrange, because a case may have put in a radio with another image.
        const radio_eeprom start = image_file();
        const radio_outcome outcome = run(c.operation);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_STREQ(outcome.message, c.message);
        if (c.detail) {
            EXPECT_EQ(outcome.detail, c.detail);
        } else {
            EXPECT_FALSE(outcome.detail.empty());
        }
        EXPECT_FALSE(outcome.done());
        EXPECT_EQ(write_count(), 0);
        EXPECT_EQ(image_file(), start);
        EXPECT_FALSE(outcome.after.has_value());
        // Refused data is found before the radio is spoken to, so there must be neither a phase
        // nor a frame. The other cases may ask the radio first but still write nothing.
        if (c.result == operation_data_refused) {
            EXPECT_TRUE(told.begun.empty()) << "the radio was asked about refused data";
            EXPECT_TRUE(radio->frames().empty());
        }
    }
}

// The line failing in a check before the work, or in the middle of a whole programming or
// erasing run, names the port and what went wrong beneath the message, as a quick run does.
TEST_F(operations_test, a_line_failure_in_any_stage_says_what_went_wrong) {
    struct failure {
        const char* name;
        platform::radio_fault fault;
        std::function<radio_outcome(const progress_sink&)> operation;
        const char* reason;
        bool partway;  // the failure came after some of the writes
    };
    // Exchange 30 has to lie beyond the checks and before the end of both whole runs, or the
    // partway checks below would fail.
    const platform::radio_fault stall_at_30{radio_fault_kind::stall, 30, 0,
                                            radio_stall_point::reply};
    // Connecting must succeed inside run, so the garbled reply to exchange 1 is meant for the
    // first check the operation makes itself.
    const platform::radio_fault garble_first{radio_fault_kind::reply_bad_check, 1};
    const failure cases[] = {
        {"stall in a whole programming run", stall_at_30, program_operation,
         "the radio stopped answering", true},
        {"stall in a whole erase", stall_at_30, erase_operation, "the radio stopped answering",
         true},
        {"garbled serial number check", garble_first, program_operation,
         "garbled reply from the radio", false},
        {"garbled EEPROM check of an erase", garble_first, erase_operation,
         "garbled reply from the radio", false},
        {"garbled state check of a read", garble_first, read_operation,
         "garbled reply from the radio", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::set_bench_radio();
        // The default settings must mean a whole run without a backup. With a read in front, the
        // stall at exchange 30 would strike before any write and written would be 0.
        radio_settings = {};
        const radio_eeprom erased = platform::radio_erased_image();
        new_radio(&erased);
        radio->set_fault(c.fault);
        const radio_outcome outcome = run(c.operation);
        EXPECT_EQ(outcome.result, operation_link_failed);
        EXPECT_STREQ(outcome.message, "Radio communication failed");
        EXPECT_NE(outcome.detail.find(c.reason), std::string::npos) << outcome.detail;
        // The detail must fit the width set aside for it, even with the port and the reason both
        // in it.
        EXPECT_LE(outcome.detail.size(), static_cast<std::size_t>(outcome_detail_width));
        // A run that failed partway counts the operations done before the failure.
        if (c.partway) {
            // The written count lies strictly between 0 and to_write here. A caller can thus tell
            // a radio that was partly changed from one that failed in a check and was left alone.
            EXPECT_GT(outcome.written, 0);
            EXPECT_LT(outcome.written, outcome.to_write);
        } else {
            EXPECT_EQ(outcome.written, 0);
        }
    }
}

}  // namespace
}  // namespace trvpg
