/*
 * Runs read_radio, program_radio and erase_radio against an emulated radio and judges them by what
 * they leave behind: the message on screen rows 2 and 3, the global radio data, the frames the
 * radio accepted, its stored image and whether the port is closed. The first tests follow whole
 * operations, then come the checks made before programming, the order in which things reach the
 * terminal, and failures of the link, the port and the trace. The last three count the exchanges
 * of a complete operation and then repeat it with a fault placed at chosen exchanges. Radio data,
 * link settings and the display in use are shared by all the drivers, so a test sets them up
 * before it calls one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/defaults.hpp"
#include "data/field_text.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "platform/serial.hpp"
#include "radio/radio.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "support/codeplug_model.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using platform::radio_eeprom;
using platform::radio_fault;
using platform::radio_fault_kind;
using platform::radio_frame;
using platform::radio_stall_point;
using testing::channel_entry;
using testing::row_text;
using testing::set_n;
using testing::set_p;
using testing::set_s;

// Takes the text by value, so the caller's field is unchanged until the result is stored with
// set_p. The position must lie within the text, as operator[] does not check it.
std::string with_byte_at(std::string text, std::size_t at, char byte) {
    text[at] = byte;
    return text;
}
// Both columns are included, which makes the message area 38 wide; the limits of 38 further down
// are the same width.
std::string message_at(int row) {
    return row_text(row, 42, 79);
}
class drivers_test : public testing::radio_screen_test {
  protected:
    // Command 8 is the frame that writes a byte, so zero here means that the radio's memory was
    // left as it was. Each comparison adds 0 or 1.
    int write_count() const {
        int n = 0;
        for (const auto& f : radio->frames())
            n += f.command == 8;
        return n;
    }
    // Copied by length rather than as a C string, since a field may hold a NUL.
    std::string personality_text() const {
        return std::string(radio_data + personality_data_position(),
                           static_cast<std::size_t>(personality_data_length()));
    }
    void expect_closed() { EXPECT_FALSE(platform::serial_is_open(0)) << "the port is left open"; }
    // Programs the bench radio into the emulated radio.
    void program_bench() {
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with the frames uncleared. Clearing them on success lets a test count only the frames
        // of its own operation.
        program_radio();
        ASSERT_EQ(trimmed(message_at(2)), "Radio successfully programmed");
        radio->clear_frames();
    }
};

TEST_F(drivers_test, program_then_read_gives_the_personality_back) {
    program_bench();
    expect_closed();
    const std::string programmed = personality_text();
    // With the defaults loaded first, bench values found after the read can only have come from
    // the radio.
    set_default_data();
    read_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully read");
    EXPECT_EQ(row_text(12, 32, 47), "Radio being read");
    expect_closed();
    // Status texts land in the fields of their slots: 05 in the fifth, 03 in the third.
    EXPECT_EQ(testing::p(82), "05CALL ME BACK    ");
    EXPECT_EQ(testing::p(91), "03BUSY            ");
    for (int f = 0; f < personality_field_count; ++f) {
        // The read files a status text under its slot number, not under the row it was typed in:
        // incoming slot 5 goes to field 78 + 4 = 82, outgoing slot 3 to 89 + 2 = 91. These four
        // fields can therefore differ from what was programmed.
        if (f == 80 || f == 82 || f == 90 || f == 91) continue;
        // The table's offsets count from the start of the personality data, which is also where
        // the saved text starts, so they index it directly.
        EXPECT_EQ(radio_field(f, personality_set),
                  std::string(programmed.substr(
                      static_cast<std::size_t>(personality_field_table[f].offset),
                      static_cast<std::size_t>(field_length(f, personality_set)))))
            << "personality field " << f;
    }
    EXPECT_EQ(testing::s(5), "042");
    EXPECT_EQ(testing::s(6), "05");
    EXPECT_EQ(testing::s(7), "123456");
}

TEST_F(drivers_test, channels_read_back_as_stored_with_offset_zero) {
    // The radio stores channel numbers with the offset already taken off: bench channel 0101 less
    // 0050 is 51. The read cannot recover the offset, so it gives 0000 and the channel as 0051.
    // The lowest channel is set to 10, below both numbers.
    set_p(3, "0050");
    set_n(7, "0010");
    program_bench();
    read_radio();
    EXPECT_EQ(testing::p(3), "0000");
    EXPECT_EQ(testing::p(5), "0051YN");
    EXPECT_EQ(testing::p(37), "0051");
}

TEST_F(drivers_test, erase_then_read_then_program_again) {
    program_bench();
    erase_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully erased");
    EXPECT_EQ(row_text(12, 32, 49), "Radio being erased");
    expect_closed();
    // Taken after the erase and before the read, because a read that finds an unprogrammed radio
    // must leave the whole of the radio data as it was.
    const std::string before = std::string(radio_data, radio_data + radio_data_size);
    read_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio not programmed");
    EXPECT_EQ(std::string(radio_data, radio_data + radio_data_size), before);
    // Shows that an erased radio accepts programming again and is then readable.
    program_bench();
    read_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully read");
}

struct check_case {
    const char* name;
    // Applied on top of the bench radio, so a case states only what departs from a setup that
    // programs successfully.
    std::function<void()> change;
    const char* message;
    const char* detail = "";  // the line beneath the message: the row or item that clashes
};

TEST_F(drivers_test, each_check_before_programming_has_its_message) {
    // Cases come in pairs around a limit. Three bits hold 0 to 7, so area 7 passes and 8 fails;
    // zero bits hold only 0, so zone 001 fails. A count of 40 is cut to the 32 entries in fields 5
    // to 36, here channels 100 to 131. Status rows are 18 characters, two for the slot and 16 for
    // the text, which is why the altered ones are padded with 13 or 14 spaces. Text after a NUL,
    // in slot 00 or in a row past the count is not examined.
    const check_case cases[] = {
        {"ten digits and two spaces", [] {}, "Radio successfully programmed"},
        {"nine digits and three spaces", [] { set_s(4, "840001234   "); },
         "Serial Number not specified"},
        {"both kinds D",
         [] {
             set_p(0, "D");
             set_n(2, "D");
         },
         "Radio Personality Data missing"},
        {"network never loaded", [] { set_n(2, "D"); }, "Network Data missing"},
        {"kinds differ", [] { set_p(0, "R"); }, "Network Data mismatch",
         "Identity kind R, network's N"},
        {"channel above the range",
         [] {
             set_n(7, "0001");
             set_n(8, "1024");
             set_p(7, "1025NN");
         },
         "Invalid Channel Number Data", "Channel row 3: 1025 over highest 1024"},
        {"channel below the range", [] { set_p(5, "0059NN"); }, "Invalid Channel Number Data",
         "Channel row 1: 0059 under lowest 0060"},
        {"no channel entries checked",
         [] {
             set_p(4, "00");
             set_p(5, "9999NN");
         },
         "Radio successfully programmed"},
        {"a count above 32 examines the 32 entries only",
         [] {
             set_p(4, "40");
             for (int i = 0; i < 32; ++i)
                 set_p(5 + i, channel_entry(100 + i));
         },
         "Radio successfully programmed"},
        {"area identity 7 with 3 bits", [] { set_p(40, "A007"); }, "Radio successfully programmed"},
        {"area identity 8 with 3 bits", [] { set_p(40, "A008"); },
         "Invalid Access Authorisation Data", "Access row 1: area 008 beyond 3 bits"},
        {"zone length 0",
         [] {
             set_n(6, "0");
             set_p(42, "Z001");
         },
         "Invalid Access Authorisation Data", "Access row 3: zone 001 beyond 0 bits"},
        {"class F never rejected", [] { set_p(41, "F999"); }, "Radio successfully programmed"},
        {"a control character in the initial text",
         [] { set_p(75, with_byte_at(testing::p(75), 1, '\x1B')); }, "Invalid Text Data",
         "Initial Text: byte 0x1B"},
        {"DEL in an outgoing status text in use",
         [] {
             set_p(88, "02");
             set_p(90, "02AB\x7F" + std::string(13, ' '));
         },
         "Invalid Text Data", "Outgoing Status Text row 2: byte 0x7F"},
        {"control characters after the NUL, beyond the count or in no slot",
         [] {
             set_p(75, with_byte_at(with_byte_at(testing::p(75), 0, '\0'), 1, '\x01'));
             set_p(77, "01");
             set_p(78, "00A\x01" + std::string(14, ' '));
             set_p(79, "02A\x01" + std::string(14, ' '));
         },
         "Radio successfully programmed"},
        {"the pound sign in a text", [] { set_p(75, with_byte_at(testing::p(75), 0, '\x9C')); },
         "Radio successfully programmed"},
        {"radio holds another serial number", [] { set_s(4, "8400012346  "); },
         "Serial Number Inconsistancy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bench data and a new radio come before the change, so one case's edits cannot decide the
        // result of the next.
        testing::set_bench_radio();
        new_radio();
        c.change();
        program_radio();
        EXPECT_EQ(trimmed(message_at(2)), c.message);
        // Cases without a detail expect an empty row 3, so leftover text from the case before
        // would fail here.
        EXPECT_EQ(trimmed(message_at(3)), c.detail);
        expect_closed();
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        if (std::string(c.message) != "Radio successfully programmed") {
            EXPECT_EQ(write_count(), 0) << "a check failed after a byte was written";
            EXPECT_EQ(testing::attr_at(2, 42), attr_highlight);
        } else {
            EXPECT_EQ(row_text(12, 29, 50), "Radio being programmed");
        }
        // Removes the stored image so that nothing programmed by this case stays on disk for the
        // next one.
        std::remove(image_path.c_str());
    }
}

// What the terminal showed on row 12 at each presentation, and the frames the radio had
// accepted by then.
struct watching_display : platform::memory_display {
    std::function<std::size_t()> frames_so_far;
    std::vector<std::pair<std::string, std::size_t>> shown;
    // Keeps the base class's count of presentations going, then records row 12 together with the
    // number of frames at that moment. The pair is what lets a test tell whether a text was shown
    // before or after the radio was contacted.
    void present() override {
        ++presents;
        shown.emplace_back(row_text(12), frames_so_far());
    }
};

TEST_F(drivers_test, the_terminal_shows_what_a_driver_does_before_the_radio_is_asked) {
    const struct {
        void (*driver)();
        const char* text;
    } cases[] = {
        {read_radio, "Radio being read"},
        {program_radio, "Radio being programmed"},
        {erase_radio, "Radio being erased"},
    };
    for (const auto& c : cases) {
        watching_display screen;
        // Captures by reference and looks the radio up at each call, so the number is current at
        // every presentation.
        screen.frames_so_far = [&] { return radio->frames().size(); };
        radio->clear_frames();
        platform::set_display(&screen);
        c.driver();
        // The fixture's display goes back before any assertion: a failed ASSERT leaves the test,
        // and the platform would be left pointing at a local object that no longer exists.
        platform::set_display(&display);
        const auto first = std::find_if(screen.shown.begin(), screen.shown.end(), [&](auto& s) {
            return s.first.find(c.text) != std::string::npos;
        });
        // Has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(first, screen.shown.end()) << c.text << " never reached the terminal";
        EXPECT_EQ(first->second, 0u) << c.text << " appeared only after the radio was asked";
        // Without this a driver that never contacted the radio would pass, since zero frames at
        // the first presentation would then prove nothing.
        EXPECT_GT(radio->frames().size(), 0u);
    }
}

TEST_F(drivers_test, a_missing_radio_is_reported_before_a_data_problem) {
    radio->set_fault({radio_fault_kind::no_answer, 0});
    // On its own this change gives "Network Data missing", as the table of checks shows. With a
    // silent radio the communication failure must win, so the link is tried before the data is
    // examined.
    set_n(2, "D");
    program_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
    expect_closed();
}

// What the terminal showed of the progress bar and the error line at each presentation.
struct bar_watching_display : platform::memory_display {
    std::vector<std::pair<std::string, std::string>> shown;
    // Row 14 and the message are recorded together, so a test can find a moment when the bar was
    // up and no error had been reported yet.
    void present() override {
        ++presents;
        shown.emplace_back(row_text(14), trimmed(message_at(2)));
    }
};

TEST_F(drivers_test, a_radio_that_does_not_answer_is_named_and_the_bar_shows_while_it_is_awaited) {
    // The operation counts for programming and erasing are worked out here, from the data as it
    // stands before any driver runs.
    const struct {
        void (*driver)();
        int operations;
    } cases[] = {
        {read_radio, 176},
        {program_radio, program_operation_count()},
        {erase_radio, erase_operation_count()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operations);
        // The previous driver's failure would still be in the message area, and then no
        // presentation would have the empty message that the search below asks for.
        clear_area(area_form_error);  // as the key that starts the operation does
        radio->set_fault({radio_fault_kind::no_answer, 0});
        bar_watching_display screen;
        platform::set_display(&screen);
        c.driver();
        platform::set_display(&display);
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        // The device's name is long: its end is kept, with the reason, within the area.
        const std::string detail = trimmed(message_at(3));
        // The reason takes 26 of the 38 columns, which leaves 12 for the device name, the two
        // leading dots included.
        const std::string reason = ": no answer from the radio";
        EXPECT_LE(detail.size(), 38u);
        ASSERT_GT(detail.size(), reason.size());
        EXPECT_EQ(detail.substr(detail.size() - reason.size()), reason);
        EXPECT_EQ(detail.substr(0, 2), "..");
        expect_closed();
        // The bar at its start, for example 40 dots and "0 of 176" for a read. The search wants it
        // on the terminal while the message is still empty, that is, before the failure is known.
        const std::string empty_bar =
            "[" + std::string(40, '.') + "]  0 of " + std::to_string(c.operations);
        const auto bar = std::find_if(screen.shown.begin(), screen.shown.end(), [&](auto& v) {
            return v.first.find(empty_bar) != std::string::npos && v.second.empty();
        });
        EXPECT_NE(bar, screen.shown.end()) << "no bar on the terminal before the failure";
    }
}

TEST_F(drivers_test, no_answer_points_at_the_configuration_line_that_was_not_used) {
    // When a configuration line was not used, the detail names that line in place of the device,
    // since the line may be why the radio is not found. The reason text is stored but does not
    // appear in the expected detail.
    link_settings.unused_configuration_line = "DURAZ.CFG:3";
    link_settings.unused_configuration_reason = "unknown key radio_emulater";
    for (auto* driver : {read_radio, program_radio, erase_radio}) {
        radio->set_fault({radio_fault_kind::no_answer, 0});
        driver();
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        EXPECT_EQ(trimmed(message_at(3)), "no answer - DURAZ.CFG:3 unused");
        expect_closed();
    }
}

TEST_F(drivers_test, invalid_eeprom_stops_every_operation) {
    // Starts from a valid erased image and alters two bytes, so the rejection can only come from
    // those.
    radio_eeprom image = platform::radio_erased_image();
    image[0] = 0x01;
    image[10] = 5;
    for (auto* driver : {read_radio, program_radio, erase_radio}) {
        // Every driver gets its own radio with the same altered image, which also makes the write
        // count below belong to that driver alone.
        new_radio(&image);
        driver();
        EXPECT_EQ(trimmed(message_at(2)), "Invalid Eeprom");
        EXPECT_EQ(write_count(), 0);
        expect_closed();
    }
}

TEST_F(drivers_test, a_port_that_does_not_open_says_why) {
    // Without a device in its place, the link has to open the configured path, and that path does
    // not exist.
    link_use_device(nullptr);
    link_settings.serial_device = "/dev/trvpg-missing";
    for (auto* driver : {read_radio, program_radio, erase_radio}) {
        driver();
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        EXPECT_EQ(trimmed(message_at(3)), "/dev/trvpg-missing: no such device");
        EXPECT_EQ(testing::attr_at(3, 42), attr_highlight);
    }
}

// The work goes on without a trace that cannot be written, and says so under its result.
TEST_F(drivers_test, a_trace_that_cannot_be_written_is_noted_under_the_result) {
    link_settings.trace_path = dir.path;  // a directory takes no trace
    // Taken before any driver runs and checked at the end of the test: a path that cannot be
    // written is not reported until the link has tried it.
    const std::string note = trimmed(link_trace_problem(38));
    program_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully programmed");
    const std::string dropped = trimmed(message_at(3));
    EXPECT_EQ(dropped.substr(0, 15), "Trace dropped: ");
    // Expects the end of the path to survive any shortening. The temporary path must have at least
    // 12 characters, or the subtraction wraps and substr throws.
    EXPECT_TRUE(dropped.ends_with(dir.path.substr(dir.path.size() - 12))) << dropped;
    EXPECT_EQ(testing::attr_at(3, 42), attr_highlight);
    read_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully read");
    EXPECT_EQ(trimmed(message_at(3)).substr(0, 15), "Trace dropped: ");
    // With a writable path the next operation must clear the note, so it cannot be a leftover of
    // the earlier runs.
    link_settings.trace_path = dir.file("trace.txt");
    erase_radio();
    EXPECT_EQ(trimmed(message_at(2)), "Radio successfully erased");
    EXPECT_EQ(trimmed(message_at(3)), "");
    EXPECT_EQ(note, "") << "no note before the link was tried";
}

// A fault at each of a spread of exchanges through a whole operation; the stall points and
// reply faults take turns.
std::vector<radio_fault> faults_through(long exchanges) {
    using k = radio_fault_kind;
    using s = radio_stall_point;
    // Eleven faults, alternating between a stall and a bad reply. The exchange given here does not
    // matter, as it is overwritten for each point below.
    const radio_fault kinds[] = {
        {k::stall, 0, 0, s::ready},        {k::reply_bad_check, 0},
        {k::stall, 0, 0, s::frame_byte},   {k::reply_missing_byte, 0},
        {k::stall, 0, 0, s::second_ready}, {k::reply_bad_start, 0},
        {k::stall, 0, 0, s::first_ack},    {k::reply_extra_byte, 0},
        {k::stall, 0, 0, s::reply},        {k::reply_bad_code, 0},
        {k::stall, 0, 0, s::second_ack},
    };
    std::vector<radio_fault> faults;
    // Exchanges count from 1, and the points cover the first three, the last two and a few
    // between. The division by 7 needs at least 7 exchanges, or that point would become 0.
    const std::vector<long> points{1,
                                   2,
                                   3,
                                   exchanges / 7,
                                   exchanges / 3,
                                   exchanges / 2,
                                   2 * exchanges / 3,
                                   exchanges - 1,
                                   exchanges};
    // Not reset between points, so the kinds rotate: exchange 1 gets a stall at ready and a bad
    // check, exchange 2 a stall at a frame byte and a missing byte. Nine points with two faults
    // each make 18, enough to use all eleven kinds at least once.
    std::size_t turn = 0;
    for (const long at : points) {
        for (int extra = 0; extra < 2; ++extra) {
            radio_fault f = kinds[turn++ % std::size(kinds)];
            f.exchange = static_cast<int>(at);
            faults.push_back(f);
        }
    }
    return faults;
}

TEST_F(drivers_test, a_failed_read_at_any_point_changes_nothing) {
    program_bench();
    // The counter is reset so that the figure covers this one complete read, which gives the range
    // for placing the faults.
    radio->reset_counts();
    read_radio();
    const long exchanges = radio->counts().exchanges;
    // The defaults differ from what the radio holds, so even a partly decoded read would show up
    // in the comparison.
    set_default_data();
    const std::string before(radio_data, radio_data + radio_data_size);
    for (const auto& f : faults_through(exchanges)) {
        SCOPED_TRACE("exchange " + std::to_string(f.exchange) + " of " + std::to_string(exchanges));
        radio->set_fault(f);
        read_radio();
        // Clears the fault so that it cannot outlast this round.
        radio->set_fault({});
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        EXPECT_EQ(std::string(radio_data, radio_data + radio_data_size), before);
        expect_closed();
    }
}

TEST_F(drivers_test, a_failed_programming_at_any_point_stops_there) {
    const radio_eeprom start = platform::radio_erased_image();
    testing::codeplug_model model(start);
    // The model records the writes of a full programming, in order, from the same starting image
    // and radio data that the driver is given. It serves as the reference for every faulty run
    // below.
    model.program();
    radio->reset_counts();
    program_bench();
    // Read after program_bench, so this relies on clear_frames leaving the exchange count alone.
    const long exchanges = radio->counts().exchanges;
    for (const auto& f : faults_through(exchanges)) {
        SCOPED_TRACE("exchange " + std::to_string(f.exchange) + " of " + std::to_string(exchanges));
        // Each fault meets a radio with the same starting image; one that kept earlier writes
        // would match neither image compared at the end.
        new_radio(&start);
        radio->set_fault(f);
        program_radio();
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        expect_closed();
        // The writes made are the first ones of a full programming, in order.
        std::vector<radio_frame> writes;
        for (const auto& fr : radio->frames()) {
            if (fr.command == 8) writes.push_back(fr);
        }
        // Has to stop the test, because std::equal takes only the start of the model's list and
        // would read past its end if the driver had written more.
        ASSERT_LE(writes.size(), model.writes.size());
        EXPECT_TRUE(std::equal(writes.begin(), writes.end(), model.writes.begin()));
        // Later items keep what the radio held; the write that failed may or may not have
        // been stored.
        testing::codeplug_model partial(start);
        // Replays every write but the last. Writing the bound as i + 1 keeps it correct for an
        // empty list, where size() - 1 would wrap to a huge number.
        for (std::size_t i = 0; i + 1 < writes.size(); ++i)
            partial.byte(writes[i].address, writes[i].data);
        // A copy taken before the last write is applied, so both outcomes can be compared: a fault
        // may strike before the radio stores the byte, or afterwards while its answer is on the
        // way.
        const radio_eeprom without_last = partial.image;
        if (!writes.empty()) partial.byte(writes.back().address, writes.back().data);
        const radio_eeprom now = image_file();
        EXPECT_TRUE(now == without_last || now == partial.image);
    }
}

TEST_F(drivers_test, a_failed_erase_at_any_point_stops_there) {
    program_bench();
    // The model and every radio in this test start from this image, because an erase has to be
    // compared with one that began from the same contents.
    const radio_eeprom programmed = image_file();
    testing::codeplug_model model(programmed);
    model.erase();
    new_radio(&programmed);
    radio->reset_counts();
    erase_radio();
    // An erase that failed here would give too small a count and place the faults wrongly, so the
    // test stops.
    ASSERT_EQ(trimmed(message_at(2)), "Radio successfully erased");
    const long exchanges = radio->counts().exchanges;
    for (const auto& f : faults_through(exchanges)) {
        SCOPED_TRACE("exchange " + std::to_string(f.exchange) + " of " + std::to_string(exchanges));
        new_radio(&programmed);
        radio->set_fault(f);
        erase_radio();
        EXPECT_EQ(trimmed(message_at(2)), "Radio communication failed");
        expect_closed();
        std::vector<radio_frame> writes;
        for (const auto& fr : radio->frames()) {
            if (fr.command == 8) writes.push_back(fr);
        }
        ASSERT_LE(writes.size(), model.writes.size());
        // Only the order of the writes is checked: those made must be the first ones of a full
        // erase, with none skipped and none after the failure out of turn.
        EXPECT_TRUE(std::equal(writes.begin(), writes.end(), model.writes.begin()));
    }
}

}  // namespace
}  // namespace trvpg
