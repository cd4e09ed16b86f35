// The link operations of the programmer and the eraser, one place that counts them, reports
// progress and stops everything at the first failure.
#pragma once

#include <cstdint>

namespace trvpg {

class codeplug_writer {
  public:
    // counting: make no line traffic, only count the operations. The progress bar shows
    // `before` steps done ahead of these, of `total` in all; a total of 0 shows none.
    explicit codeplug_writer(bool counting, int total = 0, int before = 0)
        : counting_(counting), total_(total), before_(before) {}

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

  private:
    void done(std::int16_t r);

    bool counting_;
    int total_;
    int before_;
    bool failed_ = false;
    int operations_ = 0;
};

}  // namespace trvpg
