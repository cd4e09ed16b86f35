/*
 * Turns signals into a stop request to the link and words how far the stopped work got. The guard
 * object swaps the handlers for as long as it lives, and the handler only passes the signal number
 * on. That number comes back in the outcome, where stopped_text names it.
 */
#include "tool/stop_signals.hpp"

#include "link/link.hpp"

namespace trvpg {

namespace {

extern "C" void request_stop(int signal) {
    link_request_stop(signal);
}

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace

// The old request is cleared before the handlers go in; the other way round, a signal arriving in
// between would be lost.
radio_stop_signals::radio_stop_signals() {
    link_clear_stop();
    struct sigaction stop {};
    stop.sa_handler = request_stop;
    sigemptyset(&stop.sa_mask);
    for (const int s : signals)
        sigaddset(&stop.sa_mask, s);
    // No SA_RESTART: a wait in the link wakes at once and looks at the line again.
    stop.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(signals); ++i)
        sigaction(signals[i], &stop, &before[i]);
}

// Handlers go back first, so no late signal can set a request after the clearing.
radio_stop_signals::~radio_stop_signals() {
    for (std::size_t i = 0; i < std::size(signals); ++i)
        sigaction(signals[i], &before[i], nullptr);
    link_clear_stop();
}

int stopped_status(int signal) {
    // SIGINT is 2, giving 130; SIGTERM is 15, giving 143.
    return 128 + signal;
}

std::string stopped_text(const char* what, const radio_outcome& outcome) {
    std::string text = std::string(what) + " stopped by " + signal_name(outcome.stop_signal) +
                       " after " + std::to_string(outcome.written);
    // A negative to_write means the total is not known, so only the count done is told.
    if (outcome.to_write >= 0) text += " of " + std::to_string(outcome.to_write);
    text += outcome.written == 1 ? " write" : " writes";
    if (outcome.written > 0) text += ", each one verified";
    if (!outcome.backup_path.empty()) {
        text += "; the radio held before this run what " + outcome.backup_path +
                " holds: trvpg-tool restore " + outcome.backup_path + " puts it back";
    } else if (outcome.written > 0) {
        text += "; no backup was kept (no backup_directory in DURAZ.CFG)";
    }
    return text;
}

}  // namespace trvpg
