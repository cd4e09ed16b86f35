/*
 * Plays the radio's side of the cable as a state machine fed by a time-ordered event queue. The
 * host's calls first run advance() to process what is due; RTS edges then go to rts_changed(),
 * while written bytes become arrival events that reach byte_arrived(). Both move the state on and
 * schedule the radio's answers at computed wire times. A read runs through ready signal, frame,
 * second ready signal, acknowledgement, reply and second acknowledgement; a write ends at the
 * first acknowledgement. wait() brings the next event nearer, by sleeping or by moving a virtual
 * clock. open() loads the image and resets the line before any exchange.
 */
#include "platform/serial_emulator.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace trvpg::platform {

namespace {

// The radio's side of the frames.
constexpr std::uint8_t frame_start = 0x61;
constexpr std::uint8_t frame_device = 0x44;
constexpr std::uint8_t command_read = 7;
constexpr std::uint8_t command_write = 8;
constexpr std::uint8_t reply_code_read = 9;
constexpr std::uint8_t ready_first = 0xE1;
constexpr std::uint8_t ready_second = 0x1E;
constexpr std::uint8_t ack_byte = 0x21;
// A command frame is start, device, command, address high byte, address low byte, then a read's
// count or a write's data byte, and the check byte.
constexpr std::size_t frame_length = 7;
// The bytes of an unread reply the host's buffer holds at most.
constexpr std::size_t receive_limit = 4096;

// The check is the complement of the XOR of the first count bytes: 61 44 07 00 00 01 (hex) XORs to
// 23, so its check byte is DC.
std::uint8_t check_of(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < count; ++i)
        x ^= bytes[i];
    return static_cast<std::uint8_t>(~x);
}

std::int64_t steady_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The deadline is absolute, so a sleep resumed after a signal still ends at the same moment
// instead of starting its full length again.
void sleep_until_ns(std::int64_t at) {
    timespec ts{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

std::int16_t open_error(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return serial_no_device;
        case EACCES:
        case EPERM:
        case EROFS:
            return serial_permission;
        default:
            return serial_open_failed;
    }
}

bool read_all(int fd, radio_eeprom& image) {
    struct stat st {};
    // The size must match exactly: a shorter or longer file is refused before any byte of image is
    // touched.
    if (fstat(fd, &st) != 0 || st.st_size != radio_eeprom_size) return false;
    return pread(fd, image.data(), image.size(), 0) == radio_eeprom_size;
}

}  // namespace

radio_eeprom radio_erased_image() {
    radio_eeprom e{};
    // Copies the twelve characters without the terminating zero.
    std::memcpy(&e[radio_serial_address], radio_default_serial, 12);
    e[0x0469] = 42;    // security manufacturer's number
    e[0x046A] = 0x05;  // security model number, low nibble
    e[0x046B] = 0x01;  // security serial number 123456 = 0x1E240 over 18 bits
    e[0x046C] = 0xE2;
    e[0x046D] = 0x40;
    return e;
}

bool read_radio_image(const std::string& path, radio_eeprom& image) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = read_all(fd, image);
    ::close(fd);
    return ok;
}

bool write_radio_image(const std::string& path, const radio_eeprom& image) {
    // O_TRUNC empties an existing file before the write, so a failed write does not leave the old
    // image behind.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, image.data(), image.size()) == radio_eeprom_size;
    // close() stands first in the expression so that the descriptor is released even after a
    // failed write, and an error reported at closing also counts as failure.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

emulated_radio::emulated_radio(std::string image_path, bool fast)
    : path_(std::move(image_path)), fast_(fast) {
    // The paced radio sleeps to the microsecond; the kernel's default slack would stretch
    // every one of its thousands of waits.
    if (!fast_) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

emulated_radio::~emulated_radio() {
    close();
}

emulated_radio::emulated_radio(const radio_eeprom& image)
    : path_("in memory"), fast_(true), in_memory_(true), eeprom_(image) {}

std::int16_t emulated_radio::open() {
    // Reopening must first give up the old descriptor: its lock would make the new flock() fail,
    // even within the same process.
    close();
    if (!in_memory_) {
        const std::int16_t r = open_image();
        if (r != 0) return r;
    }
    is_open_ = true;
    state_ = state::idle;
    rts_ = false;
    dsr_ = cts_ = 0;
    dsr_changes_ = cts_changes_ = 0;
    frame_.clear();
    received_.clear();
    ++generation_;
    // The queue is emptied outright because a new generation alone would not stop pending host
    // bytes, which process() accepts from any generation.
    while (!events_.empty())
        events_.pop();
    tx_free_ns_ = tx_last_start_ns_ = now_ns();
    return 0;
}

std::int16_t emulated_radio::open_image() {
    int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // An image that may only be read is a radio that can be read but whose writes do not
        // stick: store() cannot write the file, so the host's read-back finds the old byte.
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0 && errno == ENOENT) {
        // A missing image is a new, erased radio; it needs a directory to be made in.
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // ENOENT in spite of O_CREAT means that a directory of the path is missing, which gets its
        // own code. If another process made the file since the first attempt, O_EXCL fails with
        // EEXIST and open_error() gives serial_open_failed.
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return serial_no_directory;
        if (fd < 0) return open_error(errno);
        const radio_eeprom erased = radio_erased_image();
        // A partly written image is removed again, since a later open would reject it for its
        // size.
        if (::write(fd, erased.data(), erased.size()) != radio_eeprom_size) {
            ::close(fd);
            ::unlink(path_.c_str());
            return serial_open_failed;
        }
    }
    if (fd < 0) return open_error(errno);
    // The lock is tried without blocking, so an image locked elsewhere gives serial_busy at once.
    // It is taken before the image is loaded and lasts until close() releases fd_.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return serial_busy;
    }
    if (!read_all(fd, eeprom_)) {
        ::close(fd);
        return serial_bad_image;
    }
    fd_ = fd;
    return 0;
}

void emulated_radio::close() {
    if (!is_open_) return;
    is_open_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ++generation_;
    while (!events_.empty())
        events_.pop();
    state_ = state::idle;
    dsr_ = cts_ = 0;
}

std::int64_t emulated_radio::now_ns() {
    // The virtual clock moves in wait() alone, so a fast caller that polls without waiting sees no
    // time pass.
    return fast_ ? virtual_ns_ : steady_ns();
}

void emulated_radio::schedule(std::int64_t at, event_kind kind, int value) {
    // order_ keeps events of the same time in the order they were scheduled, which a priority
    // queue would not do by itself. The generation lets process() recognise events cancelled
    // later.
    events_.push(event{at, order_++, kind, value, generation_});
}

void emulated_radio::advance() {
    const std::int64_t now = now_ns();
    while (!events_.empty() && events_.top().at <= now) {
        // The event is copied and removed first because process() may push new events and so move
        // the queue's storage. Reactions are timed from the event's own time, not from this call,
        // so a late poll does not stretch the wire time.
        const event e = events_.top();
        events_.pop();
        process(e);
        ++events_processed_;
    }
}

void emulated_radio::process(const event& e) {
    // Host bytes are handled before the generation check: cancelling the radio's own sending does
    // not take back what the host has already put on the wire.
    if (e.kind == event_kind::arrive) {
        byte_arrived(e.at, static_cast<std::uint8_t>(e.value));
        return;
    }
    if (e.generation != generation_) return;
    switch (e.kind) {
        case event_kind::dsr:
            if (dsr_ != e.value) ++dsr_changes_;
            dsr_ = e.value;
            break;
        case event_kind::cts:
            if (cts_ != e.value) ++cts_changes_;
            cts_ = e.value;
            break;
        case event_kind::deliver:
            // A byte that comes when the buffer is full is dropped, and those already held stay.
            if (received_.size() < receive_limit) {
                received_.push_back(static_cast<std::uint8_t>(e.value));
            }
            break;
        case event_kind::next_state:
            state_ = static_cast<state>(e.value);
            break;
        case event_kind::arrive:
            break;
    }
}

// Stops whatever the radio was sending; DSR drops at once.
void emulated_radio::cancel_radio_events() {
    // Cancelled events remain in the queue and are discarded when they fall due. Bytes already
    // delivered to received_ stay readable.
    ++generation_;
    if (dsr_) ++dsr_changes_;
    dsr_ = 0;
    if (cts_) ++cts_changes_;
    cts_ = 0;
}

void emulated_radio::violate(const char* what) {
    // The radio falls silent and returns to idle without touching rts_. If RTS is still on, the
    // host must drop it and raise it again to begin a new exchange.
    ++counts_.violations;
    violation_ = what;
    cancel_radio_events();
    state_ = state::idle;
}

bool emulated_radio::armed() const {
    // With fault_.exchange at 3 the fault is armed from the third request on until spent. A value
    // of 0 is raised to 1 here, which any request since set_fault() satisfies.
    return fault_.kind != radio_fault_kind::none && !spent_ &&
           exchange_ >= std::max(fault_.exchange, 1);
}

void emulated_radio::spend() {
    // A fault set for exchange 0 is not marked as spent, so it can hit again.
    if (fault_.exchange != 0) spent_ = true;
}

bool emulated_radio::stall_hits(radio_stall_point point) const {
    return armed() && fault_.kind == radio_fault_kind::stall && fault_.stall == point;
}

void emulated_radio::set_fault(const radio_fault& fault) {
    fault_ = fault;
    // With the count back at 0 the new fault cannot hit an exchange already under way; it waits
    // for the next RTS request.
    exchange_ = 0;
    spent_ = false;
    if (state_ == state::dead) state_ = state::idle;
}

void emulated_radio::send_signal(std::int64_t at, state after) {
    // DSR rises after 50,000 ns, the two bytes follow at 1,145,833 ns each, and DSR drops 50,000
    // ns after the second: 2,391,666 ns in all. The change of state is scheduled after the drop at
    // the same time, so one advance() handles both and a host that sees DSR low finds the radio
    // ready.
    std::int64_t t = at + radio_reaction_ns;
    schedule(t, event_kind::dsr, 1);
    t += radio_char_ns;
    schedule(t, event_kind::deliver, ready_first);
    t += radio_char_ns;
    schedule(t, event_kind::deliver, ready_second);
    t += radio_reaction_ns;
    schedule(t, event_kind::dsr, 0);
    schedule(t, event_kind::next_state, static_cast<int>(after));
    counts_.radio_chars += 2;
    counts_.reactions += 2;
}

void emulated_radio::pulse_cts(std::int64_t at) {
    schedule(at + radio_reaction_ns, event_kind::cts, 1);
    schedule(at + radio_reaction_ns + radio_pulse_ns, event_kind::cts, 0);
    ++counts_.reactions;
    ++counts_.pulses;
}

void emulated_radio::send_reply(std::int64_t at) {
    // The address comes high byte first: 05 13 (hex) gives 0x0513. byte_arrived() has already
    // checked that the whole range lies inside the EEPROM, so the copy below needs no bounds test.
    const std::uint16_t address = static_cast<std::uint16_t>(frame_[3] << 8 | frame_[4]);
    const int count = frame_[5];
    std::vector<std::uint8_t> reply{frame_start, frame_device, reply_code_read, frame_[3],
                                    frame_[4]};
    for (int i = 0; i < count; ++i)
        reply.push_back(eeprom_[address + i]);
    radio_fault_kind fault = armed() ? fault_.kind : radio_fault_kind::none;
    // This range test relies on the five reply faults standing together in radio_fault_kind.
    // Faults of other kinds are left unspent for their own place in the exchange.
    if (fault >= radio_fault_kind::reply_extra_byte && fault <= radio_fault_kind::reply_bad_check) {
        spend();
    } else {
        fault = radio_fault_kind::none;
    }
    // A wrong start or code is put in before the check byte is computed, so the check still
    // matches and the host meets just that one defect. The check, extra and missing byte faults
    // must come after it.
    if (fault == radio_fault_kind::reply_bad_start) reply[0] = frame_start + 1;
    if (fault == radio_fault_kind::reply_bad_code) reply[2] = reply_code_read + 1;
    reply.push_back(check_of(reply, reply.size()));
    if (fault == radio_fault_kind::reply_bad_check) reply.back() ^= 0xFF;
    if (fault == radio_fault_kind::reply_extra_byte) reply.push_back(0x00);
    if (fault == radio_fault_kind::reply_missing_byte) reply.pop_back();

    // A reply with 8 data bytes has 14 characters: 5 before the data and the check byte after it.
    // wait_ack2 begins when DSR drops, so an acknowledgement that arrives earlier is a violation.
    std::int64_t t = at + radio_reaction_ns;
    schedule(t, event_kind::dsr, 1);
    for (const std::uint8_t b : reply) {
        t += radio_char_ns;
        schedule(t, event_kind::deliver, b);
    }
    t += radio_reaction_ns;
    schedule(t, event_kind::dsr, 0);
    schedule(t, event_kind::next_state, static_cast<int>(state::wait_ack2));
    counts_.radio_chars += static_cast<long>(reply.size());
    counts_.reactions += 2;
}

void emulated_radio::store(std::uint16_t address, std::uint8_t value) {
    // A byte that did not reach the image file is not in the EEPROM either, so the host's
    // read-back finds the old value.
    if (!in_memory_ && pwrite(fd_, &value, 1, address) != 1) return;
    eeprom_[address] = value;
}

void emulated_radio::rts_changed(std::int64_t at) {
    switch (state_) {
        case state::dead:
            return;
        case state::idle:
            // RTS can drop in idle after a violation, or after set_fault() has woken a dead radio
            // with RTS still on. Neither starts an exchange.
            if (!rts_) return;
            // Counted before armed() is asked, so that a fault set for exchange 1 hits this very
            // request.
            ++exchange_;
            ++counts_.exchanges;
            if ((armed() && fault_.kind == radio_fault_kind::no_answer) ||
                stall_hits(radio_stall_point::ready)) {
                state_ = state::dead;
                return;
            }
            // The previous exchange's frame is kept until here because the acknowledgement steps
            // still read its command, address and data.
            frame_.clear();
            send_signal(at, state::wait_frame);
            state_ = state::signal_request;
            return;
        case state::signal_request:
            // RTS dropped during the answer to a request is how the presence test ends.
            if (!rts_) {
                cancel_radio_events();
                state_ = state::idle;
            } else {
                violate("RTS changed during the ready signal");
            }
            return;
        case state::signal_ack:
            violate("RTS changed during the ready signal");
            return;
        case state::wait_frame:
            violate("RTS dropped before the frame was complete");
            return;
        case state::frame_done:
            // RTS was on throughout the frame, so this change is its drop, which asks for the
            // second ready signal.
            if (stall_hits(radio_stall_point::second_ready)) {
                state_ = state::dead;
                return;
            }
            send_signal(at, state::wait_ack1);
            state_ = state::signal_ack;
            return;
        case state::ignoring:
            // Dropping RTS after a rejected frame is no violation; the host may try again with a
            // new request.
            state_ = state::idle;
            return;
        case state::wait_ack1:
        case state::replying:
        case state::wait_ack2:
            violate("RTS changed during the acknowledgement");
            return;
    }
}

void emulated_radio::byte_arrived(std::int64_t at, std::uint8_t b) {
    switch (state_) {
        case state::dead:
        case state::idle:
        case state::ignoring:
            return;
        case state::signal_request:
        case state::signal_ack:
            violate("a byte came before the ready signal ended");
            return;
        case state::replying:
            violate("acknowledged before DSR dropped");
            return;
        case state::frame_done:
            violate("a byte after the frame before RTS dropped");
            return;
        case state::wait_frame: {
            // Tested before the byte is stored: three bytes held means that b is the fourth.
            if (frame_.size() == 3 && stall_hits(radio_stall_point::frame_byte)) {
                state_ = state::dead;
                return;
            }
            // The pulse comes before the frame is judged, so the bytes of a bad frame are pulsed
            // too, the last one included.
            pulse_cts(at);
            frame_.push_back(b);
            if (frame_.size() < frame_length) return;
            const std::uint16_t address = static_cast<std::uint16_t>(frame_[3] << 8 | frame_[4]);
            const bool good_check = frame_[6] == check_of(frame_, 6);
            const bool good_head = frame_[0] == frame_start && frame_[1] == frame_device;
            // A read takes 1 or 8 bytes and must end inside the EEPROM: 8 bytes at 1400 end
            // exactly at 1408 and pass, while 8 at 1401 are refused.
            const bool good_read = frame_[2] == command_read &&
                                   (frame_[5] == 1 || frame_[5] == 8) &&
                                   address + frame_[5] <= radio_eeprom_size;
            // Byte 5 is the data of a write, so any value is allowed there.
            const bool good_write = frame_[2] == command_write && address < radio_eeprom_size;
            if (good_check && good_head && (good_read || good_write)) {
                state_ = state::frame_done;
                if (logging_) frames_.push_back({frame_[2], address, frame_[5]});
            } else {
                state_ = state::ignoring;  // a bad frame gets no answer
            }
            return;
        }
        case state::wait_ack1: {
            if (b != ack_byte) {
                violate("expected the acknowledgement");
                return;
            }
            if (stall_hits(radio_stall_point::first_ack)) {
                state_ = state::dead;
                return;
            }
            pulse_cts(at);
            if (frame_[2] == command_read) {
                if (stall_hits(radio_stall_point::reply)) {
                    state_ = state::dead;
                    return;
                }
                // The reply starts after the CTS pulse has ended, 100,000 ns after the
                // acknowledgement; send_reply() adds its own reaction, so DSR rises at 150,000 ns.
                send_reply(at + radio_reaction_ns + radio_pulse_ns);
                state_ = state::replying;
                return;
            }
            const std::uint16_t address = static_cast<std::uint16_t>(frame_[3] << 8 | frame_[4]);
            // The fault is spent on a matching address alone; writes to other addresses are stored
            // normally in the meantime.
            if (armed() && fault_.kind == radio_fault_kind::write_not_stick &&
                (fault_.any_address || fault_.address == address)) {
                spend();
            } else {
                // The byte is stored at the acknowledgement, not when the frame arrives, so an
                // exchange broken off before this point leaves the EEPROM unchanged.
                store(address, frame_[5]);
            }
            state_ = state::idle;
            return;
        }
        case state::wait_ack2:
            if (b != ack_byte) {
                violate("expected the acknowledgement");
                return;
            }
            if (stall_hits(radio_stall_point::second_ack)) {
                state_ = state::dead;
                return;
            }
            pulse_cts(at);
            state_ = state::idle;
            return;
    }
}

void emulated_radio::set_rts(bool on) {
    // Events due before this edge must be processed first, or the edge would be judged against an
    // outdated state. Setting the level RTS already has is no edge and has no effect.
    advance();
    if (rts_ == on) return;
    rts_ = on;
    rts_changed(now_ns());
}

int emulated_radio::line(int which) {
    advance();
    return which == serial_dsr ? dsr_ : cts_;
}

long emulated_radio::line_changes(int which) {
    advance();
    return which == serial_dsr ? dsr_changes_ : cts_changes_;
}

int emulated_radio::chars_waiting() {
    advance();
    return static_cast<int>(received_.size());
}

bool emulated_radio::transmit_empty() {
    advance();
    // True once the last character has begun to go out, not once it has arrived. Of two characters
    // written at 0, the second starts at 1,145,833 ns, and from then on this returns true although
    // it ends at 2,291,666 ns.
    return now_ns() >= tx_last_start_ns_;
}

int emulated_radio::read_char() {
    advance();
    if (received_.empty()) return -1;
    const int b = received_.front();
    received_.pop_front();
    return b;
}

void emulated_radio::write_char(std::uint8_t b) {
    advance();
    // Characters queue behind one another: each starts when the line is free and arrives one
    // character time later. The call itself does not block.
    const std::int64_t start = std::max(now_ns(), tx_free_ns_);
    tx_last_start_ns_ = start;
    tx_free_ns_ = start + radio_char_ns;
    schedule(tx_free_ns_, event_kind::arrive, b);
    ++counts_.host_chars;
}

void emulated_radio::clear(int which) {
    advance();
    // Bytes still scheduled for delivery are not cancelled and appear in the buffer later.
    if (which & serial_clear_receive) received_.clear();
}

void emulated_radio::wait(std::int64_t timeout_us) {
    // Whatever happened since the last wait may be what the caller waits for, even when it
    // read the lines just before the change: it looks again before anything sleeps.
    advance();
    if (events_processed_ != events_seen_by_wait_) {
        events_seen_by_wait_ = events_processed_;
        return;
    }
    const std::int64_t now = now_ns();
    const std::int64_t until = now + timeout_us * 1000;
    const std::int64_t next =
        events_.empty() ? std::numeric_limits<std::int64_t>::max() : events_.top().at;
    if (fast_) {
        if (next <= until) {
            // The clock jumps straight to the event: with one due in 50,000 ns and a timeout of
            // 1000 us, just 50 us pass.
            virtual_ns_ = std::max(virtual_ns_, next);
        } else if (events_.empty() || until == now) {
            // Nothing will happen: let the time pass at once, but sleep a little so that a
            // caller polling another clock does not spin.
            sleep_until_ns(steady_ns() + 1'000'000);
            virtual_ns_ = until;
        } else {
            // Something will, later: the time passes at once, and the next wait comes nearer
            // to it.
            virtual_ns_ = until;
        }
    } else {
        // Wakes at the next event or at the timeout, whichever comes first.
        sleep_until_ns(std::min(next, until));
    }
    // Events processed here are not marked as seen, so the next wait() returns at once and gives
    // the caller another look at the lines.
    advance();
}

}  // namespace trvpg::platform
