/*
 * Keeps a snapshot of the wrapped line's levels, change counts and waiting characters, and answers
 * queries from it. Each query first runs update(), which calls report() to refresh the snapshot
 * once the line's own clock reaches next_report_us_. open() takes the first snapshot and sets the
 * first report time.
 */
#include "platform/serial_adapter.hpp"

#include <algorithm>

namespace trvpg::platform {

usb_adapter_model::usb_adapter_model(serial_device& line, std::int64_t interval_us, bool lossy)
    : line_(line), interval_us_(std::max<std::int64_t>(interval_us, 1)), lossy_(lossy) {}

std::int16_t usb_adapter_model::open() {
    const std::int16_t r = line_.open();
    if (r != 0) return r;
    // A lossy adapter counts from 0 because report() then adds up the level differences itself.
    dsr_ = {line_.line(serial_dsr), lossy_ ? 0 : line_.line_changes(serial_dsr)};
    cts_ = {line_.line(serial_cts), lossy_ ? 0 : line_.line_changes(serial_cts)};
    chars_ = line_.chars_waiting();
    // Reports fall on whole multiples of the interval: at 2500 with an interval of 1000 the next
    // is 3000, and at exactly 3000 it is 4000.
    next_report_us_ = (line_.now_us() / interval_us_ + 1) * interval_us_;
    return 0;
}

void usb_adapter_model::report() {
    for (const int which : {serial_dsr, serial_cts}) {
        modem_line& r = reported(which);
        const int level = line_.line(which);
        if (lossy_) {
            // Only the state at the report: a change and its return in between are not seen.
            if (level != r.level) ++r.changes;
        } else {
            r.changes = line_.line_changes(which);
        }
        r.level = level;
    }
    chars_ = line_.chars_waiting();
}

void usb_adapter_model::update() {
    const std::int64_t now = line_.now_us();
    if (now < next_report_us_) return;
    report();
    next_report_us_ = (now / interval_us_ + 1) * interval_us_;
}

int usb_adapter_model::line(int which) {
    update();
    return reported(which).level;
}

long usb_adapter_model::line_changes(int which) {
    update();
    return reported(which).changes;
}

int usb_adapter_model::chars_waiting() {
    update();
    return chars_;
}

int usb_adapter_model::read_char() {
    update();
    // Characters that reached the line since the last report stay hidden, though the line could
    // already deliver them.
    if (chars_ <= 0) return -1;
    --chars_;
    return line_.read_char();
}

void usb_adapter_model::clear(int which) {
    line_.clear(which);
    if (which & serial_clear_receive) chars_ = 0;
}

void usb_adapter_model::wait(std::int64_t timeout_us) {
    update();
    // Nothing the program can see changes before the next report: the sleep ends there.
    const std::int64_t to_report = next_report_us_ - line_.now_us();
    line_.wait(std::max<std::int64_t>(0, std::min(timeout_us, to_report)));
    update();
}

}  // namespace trvpg::platform
