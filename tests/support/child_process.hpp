// Running a piece of a test in a child process: for what must not touch the test process
// (resource limits, signal dispositions, a lost privilege), and for code that might hang.
#pragma once

#include <functional>

namespace trvpg::testing {

// Runs body in a forked child and gives its exit status; -N when signal N ended it. A child
// still running after limit_seconds is ended by SIGALRM (-14). With unprivileged set, a child
// of root runs as user and group 65534 first, since root may write to any file.
int run_in_child(const std::function<int()>& body, unsigned limit_seconds = 60,
                 bool unprivileged = false);

}  // namespace trvpg::testing
