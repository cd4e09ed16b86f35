// Radio work on the command line that an interrupt, a termination or a hang-up ends between
// two link operations, never in the middle of a byte's verified write.
#pragma once

#include <csignal>
#include <iterator>
#include <string>

#include "radio/operations.hpp"

namespace trvpg {

// While one lives, SIGINT, SIGTERM and SIGHUP request a stop of the link (link_request_stop)
// instead of ending the program: the radio operation under way ends with operation_stopped
// after the byte being written, and the command words how far it got and exits with
// stopped_status. The handlers that were in place before, and the link's stop request, are
// put back when it ends.
struct radio_stop_signals {
    radio_stop_signals();
    ~radio_stop_signals();
    radio_stop_signals(const radio_stop_signals&) = delete;
    radio_stop_signals& operator=(const radio_stop_signals&) = delete;

    static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[std::size(signals)];
};

// The exit status of a command that a signal stopped: 128 + the signal.
int stopped_status(int signal);

// "stopped by SIGINT after 12 of 40 writes, each one verified; the radio held before this run
// what backups/TR8400123456-20261225-022900.IMG holds: trvpg-tool restore
// backups/TR8400123456-20261225-022900.IMG puts it back" (what programming and erasing say),
// for an outcome of operation_stopped. what names the work ("programming").
std::string stopped_text(const char* what, const radio_outcome& outcome);

}  // namespace trvpg
