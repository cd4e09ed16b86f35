/*
 * Collects the signals whose rule is "ends" into a mask that a scoped hold blocks.
 */
#include "platform/ending_signals.hpp"

namespace trvpg::platform {

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for_each_ending_signal([&set](int sig, signal_handling handling) {
        if (handling == signal_handling::ends) sigaddset(&set, sig);
    });
    return set;
}

ending_signals_held::ending_signals_held() {
    const sigset_t ending = ending_signal_set();
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

// Puts back the saved mask instead of unblocking the set, so an inner hold's end leaves the outer
// hold's signals blocked.
ending_signals_held::~ending_signals_held() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace trvpg::platform
