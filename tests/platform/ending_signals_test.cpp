#include "platform/ending_signals.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace trvpg::platform {
namespace {

// Whether the default action of sig ends a process, found by sending it to a child that
// leaves every disposition at its default.
bool default_action_ends(int sig) {
    return testing::run_in_child(
               [sig] {
                   struct sigaction dfl {};
                   dfl.sa_handler = SIG_DFL;
                   sigaction(sig, &dfl, nullptr);
                   sigset_t one;
                   sigemptyset(&one);
                   sigaddset(&one, sig);
                   sigprocmask(SIG_UNBLOCK, &one, nullptr);
                   raise(sig);
                   return 0;
               },
               10) == -sig;
}

TEST(ending_signals_test, list_holds_every_signal_whose_default_action_ends_the_process) {
    std::vector<int> listed(static_cast<std::size_t>(SIGRTMAX + 1));
    for_each_ending_signal(
        [&listed](int sig, signal_handling) { ++listed[static_cast<std::size_t>(sig)]; });
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
        EXPECT_LE(listed[static_cast<std::size_t>(sig)], 1);
        if (sig == SIGKILL || sig == SIGSTOP) {
            EXPECT_EQ(listed[static_cast<std::size_t>(sig)], 0);  // cannot be caught
            continue;
        }
        // Their default action stops the process, which then goes on.
        if (sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU) {
            EXPECT_EQ(listed[static_cast<std::size_t>(sig)], 0);
            continue;
        }
        // Internal signals of the C library below SIGRTMIN are not the program's to take.
        if (sig > SIGSYS && sig < SIGRTMIN) continue;
        EXPECT_EQ(listed[static_cast<std::size_t>(sig)] == 1, default_action_ends(sig));
    }
}

volatile sig_atomic_t handled = 0;

// An ending signal raised while held takes effect when the hold ends, and not before: through
// a handler, and through the default action with no handler at all.
TEST(ending_signals_test, held_signal_takes_effect_when_the_hold_ends) {
    const int with_handler = testing::run_in_child([] {
        struct sigaction sa {};
        sa.sa_handler = [](int) { handled = 1; };
        sigaction(SIGPROF, &sa, nullptr);
        {
            const ending_signals_held outer;
            {
                const ending_signals_held inner;
                raise(SIGPROF);
            }
            if (handled) return 1;  // the inner hold ended the outer one too
        }
        return handled ? 0 : 2;
    });
    EXPECT_EQ(with_handler, 0);

    const int by_default = testing::run_in_child([] {
        signal(SIGTERM, SIG_DFL);
        {
            const ending_signals_held hold;
            raise(SIGTERM);
            if (write(STDERR_FILENO, "", 0) != 0) return 3;  // still running here
        }
        return 4;  // the signal did not end it
    });
    EXPECT_EQ(by_default, -SIGTERM);
}

}  // namespace
}  // namespace trvpg::platform
