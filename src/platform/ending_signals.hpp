// The signals that would end the program, and how the program takes each: one list for the
// handlers the full-screen program installs and for the stretches of radio work that an
// ending signal must not cut in two.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>

namespace trvpg::platform {

enum class signal_handling : std::uint8_t {
    ignored,  // harmless: a key (Ctrl-C, Ctrl-\) or a failed write reported where it happens
    ends,     // the terminal is restored and the program ends with 128 + the signal
    crash,    // a fault of the program: the terminal is restored, then the signal ends it
};

struct signal_rule {
    int sig;
    signal_handling handling;
};

// Every signal whose default action ends the process and that a handler can catch, except
// the real-time signals, which are numbered at run time and all end the program.
inline constexpr std::array<signal_rule, 22> fixed_signal_rules = {{
    {SIGINT, signal_handling::ignored},  {SIGQUIT, signal_handling::ignored},
    {SIGPIPE, signal_handling::ignored}, {SIGXFSZ, signal_handling::ignored},
    {SIGTERM, signal_handling::ends},    {SIGHUP, signal_handling::ends},
    {SIGUSR1, signal_handling::ends},    {SIGUSR2, signal_handling::ends},
    {SIGALRM, signal_handling::ends},    {SIGXCPU, signal_handling::ends},
    {SIGVTALRM, signal_handling::ends},  {SIGPROF, signal_handling::ends},
    {SIGSTKFLT, signal_handling::ends},  {SIGPWR, signal_handling::ends},
    {SIGIO, signal_handling::ends},      {SIGSEGV, signal_handling::crash},
    {SIGBUS, signal_handling::crash},    {SIGFPE, signal_handling::crash},
    {SIGILL, signal_handling::crash},    {SIGABRT, signal_handling::crash},
    {SIGTRAP, signal_handling::crash},   {SIGSYS, signal_handling::crash},
}};

// Calls f(signal, handling) for every signal of the list, the real-time ones included.
template <class F>
void for_each_ending_signal(F f) {
    for (const signal_rule& rule : fixed_signal_rules)
        f(rule.sig, rule.handling);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        f(sig, signal_handling::ends);
}

// The signals that end the program (handling ends).
sigset_t ending_signal_set();

// While one lives, the signals that end the program wait in the calling thread: one that
// comes meanwhile takes effect when the last hold ends, whether a handler or the default
// action ends the program. Crashes are not held.
class ending_signals_held {
  public:
    ending_signals_held();
    ~ending_signals_held();
    ending_signals_held(const ending_signals_held&) = delete;
    ending_signals_held& operator=(const ending_signals_held&) = delete;

  private:
    sigset_t before_;
};

}  // namespace trvpg::platform
