// The real port's sleeps while the radio's CTS pulses come at the pace of a whole read (1,602
// characters at 9600 baud), against a fake driver with and without a wait for modem-line
// changes: how often the port wakes per second, how many of those wakes a line change caused,
// and how long after the end of a pulse the link saw it, on average.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/serial.hpp"
#include "platform/serial_emulator.hpp"
#include "platform/serial_port.hpp"
#include "support/fake_modem.hpp"

namespace {

using namespace trvpg;

constexpr int read_characters = 1602;

void pulses_of_a_read(benchmark::State& state, bool driver_waits) {
    int master = -1;
    int slave = -1;
    char name[64];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    testing::fake_modem_driver driver;
    driver.can_wait = driver_waits;
    platform::serial_port_device port(name, driver);
    if (port.open() != 0) {
        state.SkipWithError("the pseudo-terminal does not open");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const platform::port_wait_counts before = port.wait_counts();
        const long first = port.line_changes(platform::serial_cts);
        using clock = std::chrono::steady_clock;
        std::vector<clock::time_point> ended(read_characters);
        std::vector<clock::time_point> seen(read_characters);
        // The radio: one CTS pulse per character, each a character's wire time apart.
        std::thread radio([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < read_characters; ++i) {
                std::this_thread::sleep_until(
                    start + std::chrono::nanoseconds(platform::radio_char_ns * (i + 1)));
                driver.set_line(TIOCM_CTS, true);
                std::this_thread::sleep_for(std::chrono::nanoseconds(platform::radio_pulse_ns));
                ended[static_cast<std::size_t>(i)] = clock::now();
                driver.set_line(TIOCM_CTS, false);
            }
        });
        const auto start = std::chrono::steady_clock::now();
        // The link: each pulse awaited as link_send_byte awaits it.
        for (long pulse = 1; pulse <= read_characters; ++pulse) {
            while (port.line_changes(platform::serial_cts) - first < 2 * pulse)
                port.wait(1'000'000);
            seen[static_cast<std::size_t>(pulse - 1)] = clock::now();
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        radio.join();
        double delay_us = 0;
        for (int i = 0; i < read_characters; ++i) {
            const auto k = static_cast<std::size_t>(i);
            delay_us += std::chrono::duration<double, std::micro>(seen[k] - ended[k]).count();
        }
        state.counters["mean_delay_us"] = delay_us / read_characters;
        const platform::port_wait_counts after = port.wait_counts();
        state.counters["wakes_per_s"] = static_cast<double>(after.sleeps - before.sleeps) / seconds;
        state.counters["line_wakes_per_s"] =
            static_cast<double>(after.line_wakes - before.line_wakes) / seconds;
        state.counters["seconds"] = seconds;
        state.counters["wire_s"] =
            static_cast<double>(platform::radio_char_ns) * read_characters / 1e9;
    }
    port.close();
    ::close(slave);
    ::close(master);
}

void read_pace_driver_waits(benchmark::State& state) {
    pulses_of_a_read(state, true);
}
void read_pace_driver_polled(benchmark::State& state) {
    pulses_of_a_read(state, false);
}

BENCHMARK(read_pace_driver_waits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(read_pace_driver_polled)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
