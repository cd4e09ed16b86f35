/*
 * Every public call ends in done, which counts the operation before it looks at the result, so the
 * one that fails is still included in operations(). Calls made after that return early and are not
 * counted.
 */
#include "radio/codeplug_writer.hpp"

#include "link/link.hpp"

namespace trvpg {

void codeplug_writer::done(std::int16_t r) {
    ++operations_;
    if (r != link_ok) {
        failed_ = true;
        link_result_ = r;
        return;
    }
    // With before_ at 100, the third operation reports step 103; a counting pass reports nothing.
    if (!counting_) sink_.report(before_ + operations_, total_, phase_);
}

void codeplug_writer::byte(std::uint16_t address, int value) {
    if (failed_) return;
    done(counting_ ? link_ok : link_write_byte(address, static_cast<std::uint8_t>(value & 0xFF)));
}

void codeplug_writer::word(std::uint16_t address, int value) {
    if (failed_) return;
    done(counting_ ? link_ok
                   : link_write_word(address, static_cast<std::uint16_t>(value & 0xFFFF)));
}

void codeplug_writer::bit(std::uint16_t address, int bit, int flag) {
    if (failed_) return;
    done(counting_ ? link_ok : link_write_bit(address, bit, flag));
}

std::uint8_t codeplug_writer::read(std::uint16_t address) {
    if (failed_) return 0;
    std::uint8_t value = 0;
    done(counting_ ? link_ok : link_read_byte(address, value));
    return failed_ ? 0 : value;
}

}  // namespace trvpg
