// The link operations of the programmer and the eraser, one place that counts them, reports
// progress and stops everything at the first failure.
#pragma once

#include <cstdint>

#include "radio/progress.hpp"

namespace trvpg {

class codeplug_writer {
  public:
    // counting: make no line traffic, only count the operations. Each operation is reported
    // to sink as a step of phase, `before` steps done ahead of these, of `total` in all.
    explicit codeplug_writer(bool counting, int total = 0, int before = 0,
                             const progress_sink& sink = no_progress,
                             progress_phase phase = progress_phase::writing)
        : counting_(counting), total_(total), before_(before), sink_(sink), phase_(phase) {}

    // Each is one link operation; after a failure none of them touches the line again.
    void byte(std::uint16_t address, int value);
    void word(std::uint16_t address, int value);
    void bit(std::uint16_t address, int bit, int flag);
    // The radio's byte, or 0 when counting or after a failure.
    std::uint8_t read(std::uint16_t address);

    bool failed() const { return failed_; }
    int operations() const { return operations_; }
    // 0, or 1 when an operation failed.
    std::int16_t result() const { return failed_ ? 1 : 0; }
    // link_ok, or the result of the operation that failed.
    std::int16_t link_result() const { return link_result_; }

  private:
    void done(std::int16_t r);

    bool counting_;
    int total_;
    int before_;
    const progress_sink& sink_;
    progress_phase phase_;
    bool failed_ = false;
    std::int16_t link_result_ = 0;
    int operations_ = 0;
};

}  // namespace trvpg
