// The emulated TRV8400 as its programming cable sees it, behind the serial kit: its 1408-byte
// EEPROM kept in an image file, the ready signal on each change of RTS, a CTS pulse for every
// byte it takes, reply frames and verified writes. It is strict: a host that leaves out a step
// of the handshake gets no answer. It keeps 9600-baud 8E1 wire time, or runs unpaced (fast),
// and injects faults for tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <vector>

#include "platform/serial.hpp"

namespace trvpg::platform {

constexpr int radio_eeprom_size = 1408;
using radio_eeprom = std::array<std::uint8_t, radio_eeprom_size>;

// The serial number a newly created image carries at 0x0513 (twelve letters and digits, as
// the serial number form takes them), and the security numbers beside it: manufacturer 042,
// model 05, serial 123456.
constexpr std::uint16_t radio_serial_address = 0x0513;
constexpr char radio_default_serial[] = "TR8400123456";
static_assert(sizeof radio_default_serial == 13);

// Wire time of one character at 9600 baud with 11 bits (start, 8 data, parity, stop), and the
// radio's own turnaround: the delay of each reaction and the width of its CTS pulse.
constexpr std::int64_t radio_char_ns = 11'000'000'000LL / 9600;
constexpr std::int64_t radio_reaction_ns = 50'000;
constexpr std::int64_t radio_pulse_ns = 50'000;

// An erased radio as a new image holds it: all zero but the serial and security numbers.
radio_eeprom radio_erased_image();
// Whole image files; false when the file cannot be read (or is not 1408 bytes) or written.
bool read_radio_image(const std::string& path, radio_eeprom& image);
bool write_radio_image(const std::string& path, const radio_eeprom& image);

enum class radio_fault_kind {
    none,
    no_answer,           // the radio stays silent from the hit exchange on
    reply_extra_byte,    // the reply frame has one byte after its check byte
    reply_missing_byte,  // the reply frame lacks its check byte
    reply_bad_start,     // reply byte 0 is not 0x61
    reply_bad_code,      // reply byte 2 is not 9
    reply_bad_check,     // the reply's check byte is wrong
    write_not_stick,     // a write to the chosen address is acknowledged but not stored
    stall,               // the radio stops at the chosen point and stays silent
};

// Where a stall stops the radio within its exchange.
enum class radio_stall_point {
    ready,         // no DSR after RTS on
    frame_byte,    // no CTS pulse for the fourth frame byte
    second_ready,  // no DSR after RTS off
    first_ack,     // no CTS pulse for the first acknowledgement
    reply,         // no DSR for the reply frame
    second_ack,    // no CTS pulse for the second acknowledgement
};

struct radio_fault {
    radio_fault_kind kind = radio_fault_kind::none;
    // The exchange (one RTS request answered) from which on it is armed, counted from 1 after
    // set_fault. A stall or a silence then hits at the first place it can; a reply fault the
    // first reply, a write fault the first write to the address, once. 0 arms it for every
    // exchange, and reply and write faults then hit every time.
    int exchange = 1;
    std::uint16_t address = 0;  // write_not_stick
    radio_stall_point stall = radio_stall_point::ready;
    bool any_address = false;  // write_not_stick: the first write, whatever its address
};

// One command frame the radio accepted, in the order they came.
struct radio_frame {
    std::uint8_t command;  // 7 read, 8 write
    std::uint16_t address;
    std::uint8_t data;  // the count of a read, the byte of a write
    bool operator==(const radio_frame&) const = default;
};

// What crossed the line, for the wire-time floor of the benchmarks.
struct radio_line_counts {
    long host_chars = 0;   // characters the host sent
    long radio_chars = 0;  // characters the radio sent
    long reactions = 0;    // radio reactions, radio_reaction_ns each
    long pulses = 0;       // CTS pulses, radio_pulse_ns each
    long exchanges = 0;
    long violations = 0;  // steps of the protocol the host got wrong
    std::int64_t floor_ns() const {
        return (host_chars + radio_chars) * radio_char_ns + reactions * radio_reaction_ns +
               pulses * radio_pulse_ns;
    }
};

class emulated_radio : public serial_device {
  public:
    emulated_radio(std::string image_path, bool fast);
    // A radio with no image file, unpaced, whose EEPROM starts as image and lives only in
    // memory.
    explicit emulated_radio(const radio_eeprom& image);
    ~emulated_radio() override;

    std::int16_t open() override;
    void close() override;
    void set_rts(bool on) override;
    int line(int which) override;
    long line_changes(int which) override;
    int chars_waiting() override;
    bool transmit_empty() override;
    int read_char() override;
    void write_char(std::uint8_t b) override;
    void clear(int which) override;
    void wait(std::int64_t timeout_us) override;
    std::int64_t now_us() override { return now_ns() / 1000; }
    std::string name() override { return "emulated radio " + path_; }

    // Replaces the fault; counting of exchanges starts again and a stalled radio wakes up.
    void set_fault(const radio_fault& fault);
    // The EEPROM as last loaded or written.
    const radio_eeprom& eeprom() const { return eeprom_; }
    // Accepted frames are kept in frames() while logging is on.
    void log_frames(bool on) { logging_ = on; }
    const std::vector<radio_frame>& frames() const { return frames_; }
    void clear_frames() { frames_.clear(); }
    const radio_line_counts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }
    // The last protocol step the host got wrong, for test messages.
    const std::string& last_violation() const { return violation_; }

  private:
    enum class state {
        idle,
        signal_request,  // ready signal after RTS on, then wait_frame
        wait_frame,
        frame_done,  // a good frame, waiting for RTS off
        ignoring,    // a bad frame, waiting for RTS off
        signal_ack,  // ready signal after RTS off, then wait_ack1
        wait_ack1,
        replying,  // reply frame on the line, then wait_ack2
        wait_ack2,
        dead,
    };
    enum class event_kind { arrive, dsr, cts, deliver, next_state };
    struct event {
        std::int64_t at;
        long order;
        event_kind kind;
        int value;
        long generation;  // radio events of an older generation were cancelled
        bool operator>(const event& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    std::int64_t now_ns();
    // Opens and locks the image file and loads the EEPROM from it.
    std::int16_t open_image();
    // Processes every event that is due.
    void advance();
    // Events processed in all, and as many as the last wait had seen.
    std::uint64_t events_processed_ = 0;
    std::uint64_t events_seen_by_wait_ = 0;
    void schedule(std::int64_t at, event_kind kind, int value);
    void cancel_radio_events();
    void process(const event& e);
    void rts_changed(std::int64_t at);
    void byte_arrived(std::int64_t at, std::uint8_t b);
    void send_signal(std::int64_t at, state after);
    void send_reply(std::int64_t at);
    void pulse_cts(std::int64_t at);
    void violate(const char* what);
    bool armed() const;
    // Arms off a fault that hits once.
    void spend();
    bool stall_hits(radio_stall_point point) const;
    void store(std::uint16_t address, std::uint8_t value);

    std::string path_;
    bool fast_;
    bool in_memory_ = false;
    bool is_open_ = false;
    int fd_ = -1;
    radio_eeprom eeprom_{};
    radio_fault fault_{};
    int exchange_ = 0;  // exchanges since set_fault
    bool spent_ = false;

    state state_ = state::idle;
    bool rts_ = false;
    int dsr_ = 0;
    int cts_ = 0;
    long dsr_changes_ = 0;
    long cts_changes_ = 0;
    std::vector<std::uint8_t> frame_;
    std::deque<std::uint8_t> received_;  // the host's receive buffer
    std::int64_t tx_free_ns_ = 0;        // when the host's transmitter is free again
    std::int64_t tx_last_start_ns_ = 0;
    std::priority_queue<event, std::vector<event>, std::greater<event>> events_;
    long order_ = 0;
    long generation_ = 0;
    std::int64_t virtual_ns_ = 0;

    bool logging_ = false;
    std::vector<radio_frame> frames_;
    radio_line_counts counts_;
    std::string violation_;
};

}  // namespace trvpg::platform
