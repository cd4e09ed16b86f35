// The terminal is given back on every way out, and an idle program sleeps.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "e2e/program_screens.hpp"
#include "e2e/terminal_session.hpp"
#include "platform/ending_signals.hpp"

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

TEST(Restore, UserAndAlarmSignalsRestoreThenEnd) {
    for (const int sig : {SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(strsignal(sig));
        terminal_session s;
        ASSERT_TRUE(reach_main_menu(s));
        kill(s.pid(), sig);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 128 + sig)) << *status;
        expect_terminal_restored(s);
    }
}

// Every signal of the program's list that ends it, the real-time ones included: the
// terminal modes afterwards are those of a fresh terminal, as the program found them.
TEST(Restore, EveryEndingSignalRestoresThenEnds) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios fresh{};
    ASSERT_EQ(tcgetattr(slave, &fresh), 0);
    ::close(slave);
    ::close(master);
    platform::for_each_ending_signal([&](int sig, platform::signal_handling handling) {
        if (handling != platform::signal_handling::ends) return;
        SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
        terminal_session s;
        ASSERT_TRUE(reach_main_menu(s));
        kill(s.pid(), sig);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(exited_with(status, 128 + sig)) << *status;
        expect_terminal_restored(s);
        const termios after = s.tty_modes();
        EXPECT_EQ(after.c_iflag, fresh.c_iflag);
        EXPECT_EQ(after.c_oflag, fresh.c_oflag);
        EXPECT_EQ(after.c_lflag, fresh.c_lflag);
        EXPECT_EQ(after.c_cflag, fresh.c_cflag);
    });
    // The signals that used to end the program with the terminal left raw are on the list.
    const sigset_t ending = platform::ending_signal_set();
    for (const int sig : {SIGXCPU, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR, SIGIO}) {
        EXPECT_TRUE(sigismember(&ending, sig)) << strsignal(sig);
    }
}

TEST(Restore, BrokenPipeAndFileSizeSignalsDoNotStopIt) {
    terminal_session s;
    ASSERT_TRUE(reach_main_menu(s));
    kill(s.pid(), SIGPIPE);
    kill(s.pid(), SIGXFSZ);
    EXPECT_FALSE(s.wait_exit(300));
    s.send_key("kf2");
    EXPECT_TRUE(s.wait_for_text(2, 42, "Invalid key"));
}

// The state letter of a process in /proc ('T' when stopped), or 0 when it cannot be read.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// Ctrl-Z under a job-control shell: the terminal is given back while the program is stopped,
// and the screen is drawn again when it goes on. The session runs a small shell that starts
// the program as its foreground job.
TEST(Restore, SuspendGivesTheTerminalBackAndResumeRedraws) {
    terminal_session s({}, [] {
        const pid_t program = fork();
        if (program == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(program, program);
        std::ofstream("program.pid") << program << "\n";
        int status = 0;
        do {
            if (waitpid(program, &status, WUNTRACED) < 0) return 126;
        } while (WIFSTOPPED(status));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    });
    pid_t program = 0;
    ASSERT_TRUE(s.wait_until([&] {
        std::ifstream in(s.directory() + "/program.pid");
        return static_cast<bool>(in >> program);
    }));
    ASSERT_TRUE(reach_main_menu(s));

    kill(program, SIGTSTP);
    ASSERT_TRUE(s.wait_until([&] { return process_state(program) == 'T' && !s.alt_screen(); }))
        << "state " << process_state(program);
    s.settle();
    expect_terminal_restored(s);

    kill(program, SIGCONT);
    EXPECT_TRUE(s.wait_until([&] { return s.alt_screen(); }));
    EXPECT_TRUE(s.wait_for_text(3, 0, "Main menu")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text(2, 8, "TB8400-5512/00")) << s.screen_text();
    s.send_key("kf10");
    ASSERT_TRUE(s.wait_for_text(0, 42, " Exit Programmer")) << s.screen_text();
    s.send("Y");
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(exited_with(status, 0)) << *status;
    expect_terminal_restored(s);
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
