// The terminal is given back on every way out, and an idle program sleeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"

namespace trvpg::e2e {
namespace {

TEST(Restore, TerminationAndHangUpRestoreThenEnd) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        terminal_session s;
        ASSERT_TRUE(reach_main_menu(s));
        ASSERT_TRUE(s.alt_screen());
        kill(s.pid(), sig);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 128 + sig)) << *status;
        expect_terminal_restored(s);
    }
}

TEST(Restore, CrashRestoresTheTerminalAndEndsByTheSameSignal) {
    for (const int sig : {SIGSEGV, SIGABRT, SIGBUS}) {
        SCOPED_TRACE(strsignal(sig));
        terminal_session s;
        ASSERT_TRUE(reach_main_menu(s));
        kill(s.pid(), sig);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
        expect_terminal_restored(s);
    }
}

TEST(Restore, InterruptAndQuitSignalsDoNotStopIt) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    kill(s.pid(), SIGINT);
    kill(s.pid(), SIGQUIT);
    EXPECT_FALSE(s.wait_exit(300));
    s.send_key("kf2");
    EXPECT_TRUE(s.wait_for_text(2, 42, "Invalid key"));
}

TEST(Restore, IdleAtTheMainMenuUsesAlmostNoCpu) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    const double before = cpu_seconds(s.pid());
    const std::size_t written = s.output().size();
    s.pump(10000);
    const double used = cpu_seconds(s.pid()) - before;
    std::cout << "[ figure   ] CPU time idle at the main menu for 10 s: " << used << " s\n";
    EXPECT_GE(before, 0);
    EXPECT_LT(used, 0.5);
    EXPECT_EQ(s.output().size(), written) << "the screen was sent again while nothing changed";
}

}  // namespace
}  // namespace trvpg::e2e
