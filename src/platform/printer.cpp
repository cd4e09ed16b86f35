#include "platform/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace trvpg::platform {

namespace {

host_printer host;
printer_backend* selected = nullptr;

// Output is handed to the printer in pieces of this size.
constexpr std::size_t write_chunk = 4096;
// A device that reports itself ready but still takes nothing is asked again after this.
constexpr int busy_retry_ms = 10;
// Without a pidfd, the command's end is looked for this often while waiting.
constexpr int child_check_ms = 50;

using steady = std::chrono::steady_clock;

int ms_until(steady::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        if (ca != *b) return false;
    }
    return *a == *b;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

}  // namespace

void set_printer(printer_backend* p) {
    selected = p;
}

void reset_printer() {
    selected = nullptr;
}

printer_backend& current_printer() {
    return selected ? *selected : host;
}

int printer_port_index(const char* device) {
    if (same_ignoring_case(device, "PRN") || same_ignoring_case(device, "LPT1")) return 0;
    if (same_ignoring_case(device, "LPT2")) return 1;
    if (same_ignoring_case(device, "LPT3")) return 2;
    return -1;
}

host_printer::~host_printer() {
    if (out_fd >= 0 || child > 0) {
        pending.clear();
        stop_command();
        if (out_fd >= 0) ::close(out_fd);
    }
}

bool host_printer::open(const char* device, const std::string& command) {
    pending.clear();
    // A command that stops reading must not end the program: its write fails instead.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigpipe_saved = sigaction(SIGPIPE, &ignore, &saved_sigpipe) == 0;

    bool opened = false;
    if (!command.empty()) {
        opened = start_command(command);
    } else {
        const int port = printer_port_index(device);
        if (port >= 0) {
            out_fd = ::open(device_paths[static_cast<std::size_t>(port)].c_str(),
                            O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            opened = out_fd >= 0;
        }
    }
    if (!opened && sigpipe_saved) {
        sigaction(SIGPIPE, &saved_sigpipe, nullptr);
        sigpipe_saved = false;
    }
    return opened;
}

bool host_printer::start_command(const std::string& command) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The listing is the command's input; what it says would write over the screen.
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Its own process group, so that a command that hangs can be stopped with its children;
    // and the signals the program ignores back to their defaults.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    const int err =
        posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    child = pid;
    child_reaped = false;
    child_status = 0;
    child_fd = open_pidfd(pid);
    kept_read_fd = fds[0];
    out_fd = fds[1];
    fcntl(out_fd, F_SETFL, fcntl(out_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

bool host_printer::put(char c) {
    if (out_fd < 0) return false;
    pending += c;
    if (pending.size() >= write_chunk) return write_pending();
    return true;
}

bool host_printer::flush() {
    if (out_fd < 0) return false;
    return write_pending();
}

// Writes what is pending; waits for a printer that is busy, but never longer than the stall
// limit without progress, and not at all for a command that has ended.
bool host_printer::write_pending() {
    std::size_t done = 0;
    steady::time_point deadline = steady::now() + std::chrono::milliseconds(stall_limit_ms);
    bool still_busy = false;
    while (done < pending.size()) {
        const ssize_t n = ::write(out_fd, pending.data() + done, pending.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            deadline = steady::now() + std::chrono::milliseconds(stall_limit_ms);
            still_busy = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (child > 0 && command_ended()) break;
        const int left = ms_until(deadline);
        if (left == 0) break;
        if (still_busy) {
            // Ready by poll, yet busy: a device whose driver cannot tell; ask again shortly.
            poll(nullptr, 0, left < busy_retry_ms ? left : busy_retry_ms);
            still_busy = false;
            continue;
        }
        pollfd fds[2] = {{out_fd, POLLOUT, 0}, {child_fd, POLLIN, 0}};
        const nfds_t count = child_fd >= 0 ? 2 : 1;
        const int wait =
            (child > 0 && child_fd < 0 && left > child_check_ms) ? child_check_ms : left;
        const int r = poll(fds, count, wait);
        if (r < 0 && errno != EINTR) break;
        if (r > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) break;
        if (r > 0 && (fds[0].revents & POLLOUT)) still_busy = true;
    }
    const bool all = done == pending.size();
    pending.clear();
    return all;
}

// True once the command has ended; reaps it and keeps its status.
bool host_printer::command_ended() {
    if (child_reaped) return true;
    int status = 0;
    const pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child) {
        child_status = status;
        child_reaped = true;
    }
    return child_reaped;
}

// Waits up to limit_ms for the command to end, stopping it after that. True when it ended by
// itself with status 0 and read all of its input.
bool host_printer::end_command(int limit_ms) {
    const steady::time_point deadline = steady::now() + std::chrono::milliseconds(limit_ms);
    while (!command_ended()) {
        const int left = ms_until(deadline);
        if (left == 0) {
            stop_command();
            return false;
        }
        if (child_fd >= 0) {
            pollfd fd{child_fd, POLLIN, 0};
            poll(&fd, 1, left);
        } else {
            poll(nullptr, 0, left < child_check_ms ? left : child_check_ms);
        }
    }
    int unread = 0;
    if (ioctl(kept_read_fd, FIONREAD, &unread) != 0) unread = 0;
    const bool ok = WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0 && unread == 0;
    stop_command();
    return ok;
}

// Ends the command at once if it still runs, and lets go of it.
void host_printer::stop_command() {
    if (child > 0) {
        if (!command_ended()) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        child = -1;
    }
    if (child_fd >= 0) ::close(child_fd);
    if (kept_read_fd >= 0) ::close(kept_read_fd);
    child_fd = -1;
    kept_read_fd = -1;
    child_reaped = false;
}

bool host_printer::close() {
    bool ok = out_fd >= 0 && write_pending();
    if (out_fd >= 0) {
        // Closing a pipe says nothing; a device may report what it could not print.
        if (::close(out_fd) != 0 && child < 0) ok = false;
        out_fd = -1;
    }
    if (child > 0) ok = end_command(ok ? stall_limit_ms : 0) && ok;
    if (sigpipe_saved) {
        sigaction(SIGPIPE, &saved_sigpipe, nullptr);
        sigpipe_saved = false;
    }
    return ok;
}

bool memory_printer::open(const char* name, const std::string& cmd) {
    ++opens;
    device = name;
    command = cmd;
    is_open = !open_fails;
    return is_open;
}

bool memory_printer::put(char c) {
    if (!is_open) return false;
    if (puts_before_failure == 0) return false;
    if (puts_before_failure > 0) --puts_before_failure;
    printed += c;
    return true;
}

bool memory_printer::flush() {
    return is_open && !flush_fails;
}

bool memory_printer::close() {
    ++closes;
    const bool ok = is_open && !close_fails;
    is_open = false;
    return ok;
}

}  // namespace trvpg::platform
