// The printer: a text stream to an LPT device or to a print command, with a detectable failure
// of open, write, flush and close. The host backend writes to /dev/lp0 or /dev/lp1, or pipes
// the listing into a command run with /bin/sh -c; the memory backend keeps it for tests.
#pragma once

#include <sys/types.h>

#include <array>
#include <csignal>
#include <string>

namespace trvpg::platform {

struct printer_backend {
    virtual ~printer_backend() = default;
    // Starts a job on the DOS printer device ("prn", "LPT1", "LPT2"), or on the command when
    // it is not empty. false when the printer cannot be opened.
    virtual bool open(const char* device, const std::string& command) = 0;
    // One character; false when the printer does not take it.
    virtual bool put(char c) = 0;
    // Hands everything taken so far to the printer; false when it does not take it.
    virtual bool flush() = 0;
    // Ends the job opened last; false when the printer did not take all of it.
    virtual bool close() = 0;
};

// nullptr selects the host printer.
void set_printer(printer_backend* p);
printer_backend& current_printer();
// The host printer again.
void reset_printer();

// The parallel port a DOS printer name stands for: 0 for PRN and LPT1, 1 for LPT2, 2 for
// LPT3 (any case); -1 for any other name.
int printer_port_index(const char* device);

// The real backend.
struct host_printer : printer_backend {
    // Host devices of LPT1 (and PRN), LPT2 and LPT3.
    std::array<std::string, 3> device_paths{"/dev/lp0", "/dev/lp1", "/dev/lp2"};
    // How long the printer may take neither more of the listing nor, for a command, its
    // ending; a printer that stays silent longer has failed.
    int stall_limit_ms = 20000;

    host_printer() = default;
    host_printer(const host_printer&) = delete;
    host_printer& operator=(const host_printer&) = delete;
    ~host_printer() override;

    bool open(const char* device, const std::string& command) override;
    bool put(char c) override;
    bool flush() override;
    bool close() override;

  private:
    bool start_command(const std::string& command);
    bool write_pending();
    bool command_ended();
    bool end_command(int limit_ms);
    void stop_command();

    std::string pending;
    int out_fd = -1;
    // The pipe's read end, kept open so that input the command left unread can be seen.
    int kept_read_fd = -1;
    pid_t child = -1;
    int child_fd = -1;  // a pidfd of the command, -1 when the kernel has none
    int child_status = 0;
    bool child_reaped = false;
    struct sigaction saved_sigpipe {};
    bool sigpipe_saved = false;
};

// The test backend: every character taken, and failures on request.
struct memory_printer : printer_backend {
    std::string printed;  // all jobs, one after the other
    int opens = 0;        // calls of open, failed ones included
    int closes = 0;
    bool is_open = false;
    std::string device;   // of the last open
    std::string command;  // of the last open
    bool open_fails = false;
    long puts_before_failure = -1;  // characters taken before put fails; -1 never fails
    bool flush_fails = false;
    bool close_fails = false;

    bool open(const char* device, const std::string& command) override;
    bool put(char c) override;
    bool flush() override;
    bool close() override;
};

}  // namespace trvpg::platform
