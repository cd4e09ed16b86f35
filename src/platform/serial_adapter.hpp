// A USB serial adapter between the program and a line, as the driver of such an adapter
// passes the line on: what the port reports (received characters, the levels of DSR and CTS,
// the counts of their changes) reaches the program only at the adapter's next report, once
// every interval. A lossy adapter reports the modem lines only as their state at each report,
// so that a pulse that begins and ends between two reports is lost altogether. What the
// program sends goes out at once.
#pragma once

#include <cstdint>

#include "platform/serial.hpp"

namespace trvpg::platform {

class usb_adapter_model : public serial_device {
  public:
    // line (not owned) must outlive the adapter; interval_us > 0.
    usb_adapter_model(serial_device& line, std::int64_t interval_us, bool lossy);

    std::int16_t open() override;
    void close() override { line_.close(); }
    void set_rts(bool on) override { line_.set_rts(on); }
    int line(int which) override;
    long line_changes(int which) override;
    int chars_waiting() override;
    bool transmit_empty() override { return line_.transmit_empty(); }
    int read_char() override;
    void write_char(std::uint8_t b) override { line_.write_char(b); }
    void clear(int which) override;
    void wait(std::int64_t timeout_us) override;
    std::int64_t now_us() override { return line_.now_us(); }
    std::string name() override { return line_.name(); }
    bool pulses_may_be_lost() override { return lossy_; }

  private:
    struct modem_line {
        int level = 0;
        long changes = 0;
    };
    // Takes a report when one is due.
    void update();
    void report();
    modem_line& reported(int which) { return which == serial_dsr ? dsr_ : cts_; }

    serial_device& line_;
    std::int64_t interval_us_;
    bool lossy_;
    std::int64_t next_report_us_ = 0;
    modem_line dsr_;
    modem_line cts_;
    int chars_ = 0;  // received characters passed on and not yet read
};

}  // namespace trvpg::platform
