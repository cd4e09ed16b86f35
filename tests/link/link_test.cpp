#include "link/link.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "link/settings.hpp"
#include "platform/serial.hpp"
#include "platform/serial_adapter.hpp"
#include "support/child_process.hpp"
#include "support/radio_fixture.hpp"

namespace trvpg {
namespace {

using platform::radio_fault;
using platform::radio_fault_kind;
using platform::radio_frame;
using platform::radio_stall_point;
using testing::radio_test;

TEST(link_frame_test, read_of_eight_bytes_at_0578) {
    link_build_frame(command_read, 0x0578, 0x55, 8);
    const std::array<std::uint8_t, 7> want{0x61, 0x44, 0x07, 0x05, 0x78, 0x08, 0xA8};
    EXPECT_EQ(link_frame, want);
}

TEST(link_frame_test, write_carries_the_data_byte_and_ignores_the_count) {
    link_build_frame(command_write, 0x0100, 0x12, 8);
    EXPECT_EQ(link_frame[5], 0x12);
    EXPECT_EQ(link_frame[6], static_cast<std::uint8_t>(~(0x61 ^ 0x44 ^ 0x08 ^ 0x01 ^ 0x00 ^ 0x12)));
}

// A reply of n data bytes as the radio sends it, check byte included.
std::vector<std::uint8_t> reply_of(std::vector<std::uint8_t> data, std::uint8_t b1 = 0x44,
                                   std::uint8_t b3 = 0x05, std::uint8_t b4 = 0x78) {
    std::vector<std::uint8_t> r{0x61, b1, 0x09, b3, b4};
    for (const auto b : data)
        r.push_back(b);
    std::uint8_t x = 0;
    for (const auto b : r)
        x ^= b;
    r.push_back(static_cast<std::uint8_t>(~x));
    return r;
}

struct reply_case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int n;
    std::int16_t want;
};

std::vector<reply_case> reply_cases() {
    const std::vector<std::uint8_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<reply_case> cases;
    cases.push_back({"good block", reply_of(eight), 8, link_ok});
    cases.push_back({"good byte", reply_of({0x5A}), 1, link_ok});
    cases.push_back({"bytes 1, 3, 4 not examined", reply_of(eight, 0x00, 0xFF, 0x13), 8, link_ok});
    auto extra = reply_of(eight);
    extra.push_back(0);
    extra[0] = 0;  // contents do not matter once the length is wrong
    cases.push_back({"one byte too many", extra, 8, link_bad_length});
    auto missing = reply_of(eight);
    missing.pop_back();
    missing[2] = 0;
    cases.push_back({"one byte too few", missing, 8, link_bad_length});
    cases.push_back({"byte reply for a block", reply_of({1}), 8, link_bad_length});
    cases.push_back({"nothing", {}, 1, link_bad_length});
    auto start = reply_of(eight);
    start[0] = 0x62;
    start[2] = 0x0A;
    cases.push_back({"start tested before reply code", start, 8, link_bad_start});
    auto code = reply_of(eight);
    code[2] = 0x08;
    cases.push_back({"reply code", code, 8, link_bad_reply_code});
    auto check = reply_of(eight);
    check.back() ^= 0x01;
    cases.push_back({"check byte", check, 8, link_bad_check});
    auto data = reply_of(eight);
    data[7] ^= 0x80;
    cases.push_back({"data changed on the way", data, 8, link_bad_check});
    return cases;
}

TEST(link_check_reply_test, judges_each_reply) {
    for (const auto& c : reply_cases()) {
        platform::scripted_serial line;
        link_use_device(&line);
        ASSERT_EQ(link_open(), link_ok);
        line.received.assign(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(link_check_reply(c.n), c.want) << c.name;
        EXPECT_TRUE(line.received.empty()) << c.name << ": every waiting byte is read";
        if (c.want == link_ok) {
            const std::vector<std::uint8_t> got(link_reply_data(), link_reply_data() + c.n);
            const std::vector<std::uint8_t> sent(c.bytes.data() + 5, c.bytes.data() + 5 + c.n);
            EXPECT_EQ(got, sent) << c.name;
        }
        link_close();
        link_use_device(nullptr);
    }
}

TEST(link_image_test, words_and_bits_high_byte_first) {
    codeplug_image[4] = 0x03;
    codeplug_image[5] = 0xE8;
    EXPECT_EQ(get_image_word(4), 1000);
    EXPECT_EQ(get_image_byte(5), 0xE8);
    EXPECT_EQ(get_image_bit(5, 3), 1);
    EXPECT_EQ(get_image_bit(5, 4), 0);
    EXPECT_EQ(get_image_bit(5, 7), 1);
    codeplug_image.fill(0);
}

class link_radio_test : public radio_test {
  protected:
    void SetUp() override {
        radio_test::SetUp();
        auto image = platform::radio_erased_image();
        for (int i = 0; i < 8; ++i)
            image[0x0578 + i] = static_cast<std::uint8_t>(0xA0 + i);
        image[0x0200] = 0x01;
        image[0x0201] = 0xFF;
        new_radio(&image);
        ASSERT_EQ(link_open(), link_ok);
        ASSERT_EQ(link_connect(), link_ok);
        radio->clear_frames();
    }
    std::vector<radio_frame> writes() const {
        std::vector<radio_frame> w;
        for (const auto& f : radio->frames()) {
            if (f.command == command_write) w.push_back(f);
        }
        return w;
    }
};

TEST_F(link_radio_test, reads_bytes_and_blocks) {
    std::uint8_t b = 0;
    EXPECT_EQ(link_read_byte(0x0579, b), link_ok);
    EXPECT_EQ(b, 0xA1);
    std::uint8_t block[8]{};
    EXPECT_EQ(link_read_block(0x0578, block), link_ok);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block[i], 0xA0 + i);
    EXPECT_EQ(radio->counts().violations, 0) << radio->last_violation();
    EXPECT_EQ(radio->frames(), (std::vector<radio_frame>{{7, 0x0579, 1}, {7, 0x0578, 8}}));
}

TEST_F(link_radio_test, write_word_high_byte_first_and_verified) {
    EXPECT_EQ(link_write_word(0x0100, 0x1234), link_ok);
    EXPECT_EQ(writes(), (std::vector<radio_frame>{{8, 0x0100, 0x12}, {8, 0x0101, 0x34}}));
    EXPECT_EQ(radio->eeprom()[0x0100], 0x12);
    EXPECT_EQ(radio->eeprom()[0x0101], 0x34);
    // Each write is read back at once.
    EXPECT_EQ(radio->frames()[1], (radio_frame{7, 0x0100, 1}));
}

TEST_F(link_radio_test, write_word_stops_at_the_first_failure) {
    radio->set_fault({radio_fault_kind::write_not_stick, 0, 0x0100});
    EXPECT_EQ(link_write_word(0x0100, 0x1234), link_verify_mismatch);
    EXPECT_EQ(writes(), (std::vector<radio_frame>{{8, 0x0100, 0x12}}));
    EXPECT_EQ(radio->eeprom()[0x0101], 0x00);
}

TEST_F(link_radio_test, write_bit_changes_one_bit_of_the_radio_byte) {
    EXPECT_EQ(link_write_bit(0x0200, 7, 1), link_ok);
    EXPECT_EQ(link_write_bit(0x0201, 7, 0), link_ok);
    EXPECT_EQ(writes(), (std::vector<radio_frame>{{8, 0x0200, 0x81}, {8, 0x0201, 0x7F}}));
    // A flag other than 1 clears.
    EXPECT_EQ(link_write_bit(0x0200, 0, 2), link_ok);
    EXPECT_EQ(radio->eeprom()[0x0200], 0x80);
}

TEST_F(link_radio_test, writes_reach_the_image_file_at_once) {
    ASSERT_EQ(link_write_byte(0x0300, 0x77), link_ok);
    platform::radio_eeprom file{};
    ASSERT_TRUE(platform::read_radio_image(image_path, file));
    EXPECT_EQ(file[0x0300], 0x77);
}

// The radio of the fixture behind a line that passes everything on.
struct forwarding_line : platform::serial_device {
    explicit forwarding_line(platform::serial_device& radio) : radio(radio) {}
    std::int16_t open() override { return radio.open(); }
    void close() override { radio.close(); }
    void set_rts(bool on) override { radio.set_rts(on); }
    int line(int which) override { return radio.line(which); }
    long line_changes(int which) override { return radio.line_changes(which); }
    int chars_waiting() override { return radio.chars_waiting(); }
    bool transmit_empty() override { return radio.transmit_empty(); }
    int read_char() override { return radio.read_char(); }
    void write_char(std::uint8_t b) override { radio.write_char(b); }
    void clear(int which) override { radio.clear(which); }
    void wait(std::int64_t timeout_us) override { radio.wait(timeout_us); }
    std::int64_t now_us() override { return radio.now_us(); }
    std::string name() override { return radio.name(); }
    platform::serial_device& radio;
};

// Counts the bytes sent to the radio; the first byte of a write frame sends the test process
// SIGUSR1, which then finds how many bytes had gone out by then.
struct signalling_line : forwarding_line {
    using forwarding_line::forwarding_line;
    void write_char(std::uint8_t b) override {
        sent = sent + 1;
        if (b == command_write && !raised) {
            raised = true;
            raise(SIGUSR1);
        }
        radio.write_char(b);
    }
    bool raised = false;
    static inline volatile sig_atomic_t sent = 0;
    static inline volatile sig_atomic_t sent_when_signalled = -1;
};

// A signal that ends the program, coming while a byte is written, takes effect only once the
// byte has been read back: none of the write's exchange is cut off.
TEST_F(link_radio_test, ending_signal_waits_until_the_written_byte_is_read_back) {
    link_close();
    signalling_line line(*radio);
    link_use_device(&line);
    ASSERT_EQ(link_open(), link_ok);
    struct sigaction on_signal {};
    on_signal.sa_handler = [](int) {
        signalling_line::sent_when_signalled = signalling_line::sent;
    };
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &on_signal, &before), 0);
    const std::int16_t r = link_write_byte(0x0300, 0x77);
    const int sent_in_all = signalling_line::sent;
    sigaction(SIGUSR1, &before, nullptr);
    link_close();
    link_use_device(nullptr);
    EXPECT_EQ(r, link_ok);
    ASSERT_TRUE(line.raised);
    // The write frame and its acknowledgement, the read-back's frame and two acknowledgements.
    EXPECT_EQ(sent_in_all, 7 + 1 + 7 + 2);
    EXPECT_EQ(signalling_line::sent_when_signalled, sent_in_all);
    EXPECT_EQ(radio->eeprom()[0x0300], 0x77);
}

// A whole read and a run of verified writes through a modelled USB serial adapter: with the
// reports delayed, and with pulses between two reports lost, both succeed, the radio sees no
// step of the handshake wrong, and its EEPROM ends byte for byte as without the adapter.
TEST_F(link_radio_test, read_and_writes_through_a_usb_adapter_end_as_without_it) {
    struct adapter_case {
        int ms;  // 0: no adapter
        bool lossy;
    };
    constexpr adapter_case cases[] = {{0, false}, {1, false}, {16, false}, {1, true}, {16, true}};
    const platform::radio_eeprom start = radio->eeprom();
    std::optional<platform::radio_eeprom> without_adapter;
    for (const adapter_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ms) + (c.lossy ? " ms lossy" : " ms"));
        new_radio(&start);
        std::unique_ptr<platform::usb_adapter_model> adapter;
        if (c.ms > 0) {
            adapter = std::make_unique<platform::usb_adapter_model>(*radio, c.ms * 1000, c.lossy);
            link_use_device(adapter.get());
        }
        ASSERT_EQ(link_open(), link_ok);
        ASSERT_EQ(link_connect(), link_ok);
        // The probe of link_connect drops RTS once it sees the ready signal begin; behind the
        // adapter it sees that later, after the signal, which the strict radio notes.
        radio->reset_counts();
        for (int a = 0; a < codeplug_size; a += block_length) {
            ASSERT_EQ(link_read_block(static_cast<std::uint16_t>(a), &codeplug_image[a]), link_ok)
                << a;
        }
        EXPECT_TRUE(std::equal(codeplug_image.begin(), codeplug_image.end(), start.begin()));
        for (int a = 0x0100; a < 0x0100 + 24 * 37; a += 37) {
            ASSERT_EQ(link_write_byte(static_cast<std::uint16_t>(a),
                                      static_cast<std::uint8_t>(a * 7 + 1)),
                      link_ok)
                << a;
        }
        ASSERT_EQ(link_write_word(0x0400, 0xBEEF), link_ok);
        link_close();
        EXPECT_EQ(radio->counts().violations, 0) << radio->last_violation();
        if (!without_adapter) {
            without_adapter = radio->eeprom();
            EXPECT_NE(*without_adapter, start);
        } else {
            EXPECT_EQ(radio->eeprom(), *without_adapter);
        }
        link_use_device(nullptr);
    }
}

// Through a lossy adapter a reply that is wrong, or a write that does not stick, still fails.
TEST_F(link_radio_test, lossy_adapter_still_fails_a_bad_reply_and_a_write_that_does_not_stick) {
    platform::usb_adapter_model adapter(*radio, 16'000, true);
    link_close();
    link_use_device(&adapter);
    ASSERT_EQ(link_open(), link_ok);
    ASSERT_EQ(link_connect(), link_ok);
    radio->set_fault({radio_fault_kind::reply_bad_check, 1});
    std::uint8_t block[8]{};
    EXPECT_EQ(link_read_block(0x0578, block), link_bad_check);
    radio->set_fault({radio_fault_kind::write_not_stick, 0, 0x0100});
    EXPECT_EQ(link_write_byte(0x0100, 0x12), link_verify_mismatch);
    radio->set_fault({radio_fault_kind::no_answer, 1});
    EXPECT_EQ(link_read_block(0x0578, block), link_timeout);
    link_close();
    link_use_device(nullptr);
}

struct fault_case {
    const char* name;
    radio_fault fault;
    bool write;  // a write_byte instead of a read_block
    std::int16_t want;
};

TEST_F(link_radio_test, every_fault_gives_its_result_within_the_limit) {
    using k = radio_fault_kind;
    using s = radio_stall_point;
    const fault_case cases[] = {
        {"no answer", {k::no_answer, 1}, false, link_timeout},
        {"reply byte too many", {k::reply_extra_byte, 1}, false, link_bad_length},
        {"reply byte too few", {k::reply_missing_byte, 1}, false, link_bad_length},
        {"reply start", {k::reply_bad_start, 1}, false, link_bad_start},
        {"reply code", {k::reply_bad_code, 1}, false, link_bad_reply_code},
        {"reply check", {k::reply_bad_check, 1}, false, link_bad_check},
        {"write does not stick", {k::write_not_stick, 0, 0x0300}, true, link_verify_mismatch},
        {"stall: no ready", {k::stall, 1, 0, s::ready}, false, link_timeout},
        {"stall: frame byte", {k::stall, 1, 0, s::frame_byte}, false, link_timeout},
        {"stall: second ready", {k::stall, 1, 0, s::second_ready}, false, link_timeout},
        {"stall: first ack", {k::stall, 1, 0, s::first_ack}, false, link_timeout},
        {"stall: reply", {k::stall, 1, 0, s::reply}, false, link_timeout},
        {"stall: second ack", {k::stall, 1, 0, s::second_ack}, false, link_timeout},
        {"stall in a write", {k::stall, 1, 0, s::first_ack}, true, link_timeout},
        {"stall in the read-back", {k::stall, 2, 0, s::reply}, true, link_timeout},
        {"bad reply in the read-back", {k::reply_bad_check, 2}, true, link_bad_check},
    };
    for (const auto& c : cases) {
        radio->set_fault(c.fault);
        const auto real_start = std::chrono::steady_clock::now();
        const std::int64_t start = radio->now_us();
        std::uint8_t block[8]{};
        const std::int16_t r =
            c.write ? link_write_byte(0x0300, 0x99) : link_read_block(0x0578, block);
        EXPECT_EQ(r, c.want) << c.name;
        const std::int64_t spent = radio->now_us() - start;
        EXPECT_LE(spent, link_wait_limit_ms * 1000 + 100'000) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::milliseconds(500))
            << c.name;
        // The line is left with RTS off, and a healthy radio answers the next operation.
        radio->set_fault({});
        EXPECT_EQ(platform::serial_modem_status(0, platform::serial_dsr), 0) << c.name;
        EXPECT_EQ(link_read_block(0x0578, block), link_ok) << c.name;
    }
}

TEST_F(link_radio_test, stall_on_the_paced_line_ends_after_the_limit) {
    link_close();
    platform::emulated_radio paced(image_path, false);
    link_use_device(&paced);
    ASSERT_EQ(link_open(), link_ok);
    paced.set_fault({radio_fault_kind::stall, 1, 0, radio_stall_point::reply});
    const auto start = std::chrono::steady_clock::now();
    std::uint8_t b = 0;
    EXPECT_EQ(link_read_byte(0x0010, b), link_timeout);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, std::chrono::milliseconds(link_wait_limit_ms));
    EXPECT_LT(spent, std::chrono::milliseconds(link_wait_limit_ms + 200));
    link_close();
    link_use_device(radio.get());
}

TEST_F(link_radio_test, connect_started_at_second_55_gives_up_at_second_5) {
    link_close();
    radio->set_fault({radio_fault_kind::no_answer, 0});
    ASSERT_EQ(link_open(), link_ok);
    clock.second = 55;
    clock.step = 1;
    clock.readings = 0;
    EXPECT_EQ(link_connect(), link_no_answer);
    // The last reading showed second 5; RTS is off again.
    EXPECT_EQ(clock.second, 6);
    EXPECT_EQ(clock.readings, 11);
}

TEST_F(link_radio_test, connect_answers_and_leaves_rts_off) {
    clock.step = 1;
    clock.readings = 0;
    EXPECT_EQ(link_connect(), link_ok);
    EXPECT_LT(clock.readings, 10);  // long before the deadline
    std::uint8_t b = 0;
    EXPECT_EQ(link_read_byte(0x0578, b), link_ok);
    EXPECT_EQ(radio->counts().violations, 0) << radio->last_violation();
}

// A radio whose DSR and CTS pulses are over before any look at the line level: only the
// driver's counters show them, as on a real port when the program is slow to poll.
struct quick_radio : platform::scripted_serial {
    std::array<std::uint8_t, 7> frame{};
    int taken = 0;  // bytes since RTS was last raised
    std::uint8_t value = 0x5A;
    long dsr_changes = 0;
    long line_changes(int which) override {
        return which == platform::serial_dsr ? dsr_changes : cts_changes;
    }
    void signal(std::initializer_list<std::uint8_t> bytes) {
        received.insert(received.end(), bytes);
        dsr_changes += 2;
    }
    void set_rts(bool on) override {
        if (on != rts) signal({ready_byte, 0x1E});
        if (on) taken = 0;
        rts = on;
    }
    void write_char(std::uint8_t b) override {
        scripted_serial::write_char(b);
        if (taken < frame_length) frame[static_cast<std::size_t>(taken)] = b;
        // The first acknowledgement after a read frame brings the reply.
        if (++taken == frame_length + 1 && frame[2] == command_read) {
            std::vector<std::uint8_t> r{frame_start, frame_device, reply_code_read, frame[3],
                                        frame[4]};
            r.insert(r.end(), frame[5], value);
            std::uint8_t x = 0;
            for (const auto c : r)
                x ^= c;
            r.push_back(static_cast<std::uint8_t>(~x));
            received.insert(received.end(), r.begin(), r.end());
            dsr_changes += 2;
        }
    }
};

TEST(link_counter_test, pulses_between_two_looks_are_counted) {
    testing::reset_link_globals();
    testing::stepping_clock clock;
    clock.step = 1;
    platform::set_clock(&clock);
    quick_radio line;
    link_use_device(&line);
    ASSERT_EQ(link_open(), link_ok);
    EXPECT_EQ(link_connect(), link_ok);
    std::uint8_t b = 0;
    EXPECT_EQ(link_read_byte(0x0010, b), link_ok);
    EXPECT_EQ(b, 0x5A);
    std::uint8_t block[8]{};
    EXPECT_EQ(link_read_block(0x0578, block), link_ok);
    EXPECT_EQ(link_write_byte(0x0010, 0x5A), link_ok);
    EXPECT_EQ(link_write_byte(0x0010, 0x33), link_verify_mismatch);
    testing::reset_link_globals();
    platform::set_clock(nullptr);
}

// Waits, within bounds, for the radio to raise DSR for its reply.
bool reply_started() {
    for (int i = 0; i < 100; ++i) {
        if (platform::serial_modem_status(0, platform::serial_dsr)) return true;
        platform::serial_wait(0, 1000);
    }
    return false;
}

// Sequences that leave out a step of the handshake must fail against the radio.
TEST_F(link_radio_test, strict_radio_refuses_a_frame_sent_without_waiting_for_ready) {
    link_build_frame(command_read, 0x0578, 0, 1);
    platform::serial_clear_buffers(0, platform::serial_clear_both);
    link_rts_on();
    EXPECT_EQ(link_send_frame(), link_timeout);
    link_rts_off();
    EXPECT_GE(radio->counts().violations, 1);
}

TEST_F(link_radio_test, strict_radio_refuses_an_acknowledgement_before_dsr_drops) {
    link_build_frame(command_read, 0x0578, 0, 8);
    platform::serial_clear_buffers(0, platform::serial_clear_both);
    link_rts_on();
    ASSERT_EQ(link_wait_ready(), link_ok);
    ASSERT_EQ(link_send_frame(), link_ok);
    link_rts_off();
    ASSERT_EQ(link_wait_ready(), link_ok);
    ASSERT_EQ(link_send_byte(ack_byte), link_ok);
    ASSERT_TRUE(reply_started());
    EXPECT_EQ(link_send_byte(ack_byte), link_timeout);
    EXPECT_EQ(radio->last_violation(), "acknowledged before DSR dropped");
}

TEST_F(link_radio_test, strict_radio_gives_an_early_reader_a_short_reply) {
    link_build_frame(command_read, 0x0578, 0, 8);
    platform::serial_clear_buffers(0, platform::serial_clear_both);
    link_rts_on();
    ASSERT_EQ(link_wait_ready(), link_ok);
    ASSERT_EQ(link_send_frame(), link_ok);
    link_rts_off();
    ASSERT_EQ(link_wait_ready(), link_ok);
    ASSERT_EQ(link_send_byte(ack_byte), link_ok);
    ASSERT_TRUE(reply_started());
    platform::serial_wait(0, 3000);
    EXPECT_EQ(link_check_reply(8), link_bad_length);
}

TEST_F(link_radio_test, trace_holds_every_byte_and_line_change) {
    link_close();
    link_settings.trace_path = dir.file("trace.txt");
    ASSERT_EQ(link_open(), link_ok);
    std::uint8_t b = 0;
    ASSERT_EQ(link_read_byte(0x0578, b), link_ok);
    link_close();
    std::ifstream in(link_settings.trace_path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string t = text.str();
    for (const char* want :
         {"open emulated radio", "RTS 01", "DSR 01", "RX E1", "TX 61", "TX 44", "TX 07", "TX 05",
          "TX 78", "TX 01", "TX 21", "CTS 01", "CTS 00", "RX 09", "RX A0", "RTS 00", "CLOSE"}) {
        EXPECT_NE(t.find(want), std::string::npos) << want << " in\n" << t;
    }
}

// A whole codeplug read with the trace set; 0, or which step failed.
int read_with_trace(const std::string& trace, std::string& problem) {
    link_close();
    link_settings.trace_path = trace;
    if (link_open() != link_ok) return 20;
    if (link_connect() != link_ok) return 21;
    for (int address = 0; address < codeplug_size; address += block_length) {
        if (link_read_block(static_cast<std::uint16_t>(address), &codeplug_image[address]) !=
            link_ok) {
            return 22;
        }
    }
    link_close();
    problem = link_trace_problem(38);
    return 0;
}

// A trace into a FIFO that nobody reads, or whose reader never reads, neither holds up the
// radio work nor goes unnoticed. The read runs in a child that a hang would not outlive.
TEST_F(link_radio_test, a_trace_that_would_block_is_dropped_and_the_read_goes_on) {
    link_close();  // the child opens the radio itself
    const std::string fifo = dir.file("trace.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader that never reads" : "no reader");
        const int held = reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const int status = testing::run_in_child(
            [&] {
                std::string problem;
                if (const int r = read_with_trace(fifo, problem)) return r;
                const bool noted = problem.size() <= 38 &&
                                   problem.rfind("Trace dropped: ", 0) == 0 &&
                                   problem.ends_with("trace.fifo");
                return noted ? 0 : 23;
            },
            20);
        EXPECT_EQ(status, 0) << "-14: the read hung on its trace";
        if (held >= 0) ::close(held);
    }
}

TEST_F(link_radio_test, a_trace_that_could_be_written_leaves_no_note) {
    std::string problem = "unset";
    ASSERT_EQ(read_with_trace(dir.file("trace.txt"), problem), 0);
    EXPECT_EQ(problem, "");
    EXPECT_GT(std::filesystem::file_size(dir.file("trace.txt")), 100'000u);
    std::string refused;
    ASSERT_EQ(read_with_trace(dir.path, refused), 0);  // a directory cannot take a trace
    EXPECT_EQ(refused.substr(0, 15), "Trace dropped: ");
}

// A radio image that may only be read is a radio that reads but does not keep what is
// written: the verified write reports it, and the image stays as it was.
TEST_F(link_radio_test, a_read_only_image_reads_and_its_first_write_fails) {
    link_close();
    const platform::radio_eeprom before = radio->eeprom();
    ASSERT_EQ(chmod(image_path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    const int status = testing::run_in_child(
        [&] {
            platform::emulated_radio read_only(image_path, true);
            link_use_device(&read_only);
            if (link_open() != link_ok) return 30;
            if (link_connect() != link_ok) return 31;
            std::uint8_t eight[8];
            if (link_read_block(0x0578, eight) != link_ok || eight[0] != 0xA0) return 32;
            if (link_write_byte(0x0578, 0x55) != link_verify_mismatch) return 33;
            std::uint8_t b = 0;
            if (link_read_byte(0x0578, b) != link_ok || b != 0xA0) return 34;
            link_close();
            link_use_device(nullptr);
            return 0;
        },
        20, true);
    EXPECT_EQ(status, 0);
    platform::radio_eeprom after{};
    ASSERT_TRUE(platform::read_radio_image(image_path, after));
    EXPECT_EQ(after, before);
}

TEST_F(link_radio_test, no_trace_without_the_setting) {
    std::uint8_t b = 0;
    ASSERT_EQ(link_read_byte(0x0578, b), link_ok);
    link_close();
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path))
        ++files;
    EXPECT_EQ(files, 1);  // the image alone
}

// A radio behind a USB serial adapter that stops answering: the reason names the adapter's
// driver. Other failures, and ports not on USB, keep their reasons as they are.
TEST_F(link_radio_test, radio_silent_behind_a_usb_adapter_names_its_driver) {
    struct usb_line : forwarding_line {
        using forwarding_line::forwarding_line;
        std::string usb_driver() override { return "ftdi_sio"; }
    };
    link_close();
    usb_line line(*radio);
    link_use_device(&line);
    ASSERT_EQ(link_open(), link_ok);
    radio->set_fault({radio_fault_kind::no_answer, 1});
    std::uint8_t b = 0;
    EXPECT_EQ(link_read_byte(0x0578, b), link_timeout);
    link_close();
    const std::string name = radio->name();
    EXPECT_EQ(link_problem(link_timeout, 200),
              name + ": the radio stopped answering (USB driver ftdi_sio)");
    EXPECT_EQ(link_problem(link_no_answer, 200),
              name + ": no answer from the radio (USB driver ftdi_sio)");
    EXPECT_EQ(link_problem(link_bad_check, 200), name + ": garbled reply from the radio");
    link_use_device(radio.get());
    ASSERT_EQ(link_open(), link_ok);
    link_close();
    EXPECT_EQ(link_problem(link_timeout, 200), name + ": the radio stopped answering");
    link_use_device(nullptr);
}

TEST(link_open_test, failure_names_the_device_and_reason_within_the_width) {
    testing::reset_link_globals();
    link_settings.serial_device = "/dev/trvpg-no-such-tty";
    EXPECT_EQ(link_open(), platform::serial_no_device);
    EXPECT_EQ(link_problem(platform::serial_no_device, 38),
              "/dev/trvpg-no-such-tty: no such device");
    link_settings.serial_device = "/dev/serial/by-id/usb-FTDI_FT232R_A1234-if00-port0";
    EXPECT_EQ(link_open(), platform::serial_no_device);
    EXPECT_EQ(link_problem(platform::serial_no_device, 38),
              "..32R_A1234-if00-port0: no such device");
    // A port refused for its permissions names the group whose members may open it; the
    // device name gives way to the reason where both do not fit.
    EXPECT_EQ(link_problem(platform::serial_permission, 38),
              "..0: permission denied (group dialout)");
    EXPECT_EQ(link_problem(platform::serial_permission, 200),
              link_settings.serial_device + ": permission denied (group dialout)");
    // An emulated radio's image is a file of the user's own: no group to join.
    link_settings.serial_device.clear();
    link_settings.radio_emulator = "/trvpg-no-such-directory/radio.img";
    if (link_open() == link_ok) link_close();
    EXPECT_EQ(link_problem(platform::serial_permission, 200),
              link_device_name() + ": permission denied");
    testing::reset_link_globals();
}

// A configuration line that was not used may be why the radio does not answer: the message
// names it in full where there is room, briefly in area 12's width, and only for no answer.
TEST(link_open_test, no_answer_names_the_configuration_line_not_used) {
    testing::reset_link_globals();
    link_settings.serial_device = "/dev/ttyUSB0";
    EXPECT_EQ(link_problem(link_no_answer, 38), "/dev/ttyUSB0: no answer from the radio");
    link_settings.unused_configuration_line = "DURAZ.CFG:3";
    link_settings.unused_configuration_reason = "unknown key radio_emulater";
    const struct {
        std::int16_t code;
        std::size_t width;
        const char* text;
    } cases[] = {
        {link_no_answer, 200,
         "/dev/ttyUSB0: no answer from the radio; DURAZ.CFG:3: unknown key radio_emulater"},
        {link_no_answer, 75,
         "..tyUSB0: no answer from the radio; DURAZ.CFG:3: unknown key radio_emulater"},
        {link_no_answer, 38, "no answer - DURAZ.CFG:3 unused"},
        {link_no_answer, 30, "no answer - DURAZ.CFG:3 unused"},
        {link_no_answer, 72, "no answer - DURAZ.CFG:3 unused"},
        {link_no_answer, 29, "..0: no answer from the radio"},
        {link_timeout, 200, "/dev/ttyUSB0: the radio stopped answering"},
        {link_bad_check, 200, "/dev/ttyUSB0: garbled reply from the radio"},
        {platform::serial_no_device, 200, "/dev/ttyUSB0: no such device"},
    };
    for (const auto& c : cases) {
        const std::string text = link_problem(c.code, c.width);
        EXPECT_EQ(text, c.text) << c.width;
        EXPECT_LE(text.size(), c.width);
    }
    testing::reset_link_globals();
    EXPECT_EQ(link_problem(link_no_answer, 200), "/dev/ttyS0: no answer from the radio");
}

}  // namespace
}  // namespace trvpg
