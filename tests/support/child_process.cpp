/*
 * Forks, runs the body in the child under an alarm, and turns the way the child ended into one
 * number for the waiting parent.
 */
#include "support/child_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace trvpg::testing {

int run_in_child(const std::function<int()>& body, unsigned limit_seconds, bool unprivileged) {
    // Output still buffered at the fork would exist in both processes and be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1000;
    if (child == 0) {
        signal(SIGALRM, SIG_DFL);
        alarm(limit_seconds);
        if (unprivileged && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(125);
        }
        const int status = body();
        std::fflush(nullptr);
        // _exit() skips the exit handlers and static destructors inherited from the test process.
        _exit(status);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1001;
    }
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace trvpg::testing
