// Reading a whole codeplug, 176 blocks of 8 bytes, from the emulated radio at its 9600-baud
// pace. The figure that matters is the ratio of the time taken to the wire-time floor: the
// characters that crossed the line at 11 bits each, plus the radio's own turnaround.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "support/scratch.hpp"

namespace {

using namespace trvpg;

void read_whole_codeplug(benchmark::State& state) {
    const std::string dir = testing::make_scratch_directory("trvpg-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string image = dir + "/RADIO.IMG";
    platform::emulated_radio radio(image, false);
    link_use_device(&radio);
    if (link_open() != link_ok || link_connect() != link_ok) {
        state.SkipWithError("the emulated radio does not answer");
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        radio.reset_counts();
        const auto start = std::chrono::steady_clock::now();
        for (int address = 0; address < codeplug_size; address += block_length) {
            if (link_read_block(static_cast<std::uint16_t>(address), &codeplug_image[address]) !=
                link_ok) {
                state.SkipWithError("block read failed");
                break;
            }
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        ratio = static_cast<double>(std::chrono::nanoseconds(spent).count()) /
                static_cast<double>(radio.counts().floor_ns());
    }
    state.counters["floor_ms"] = static_cast<double>(radio.counts().floor_ns()) / 1e6;
    state.counters["ratio"] = ratio;
    state.counters["chars"] =
        static_cast<double>(radio.counts().host_chars + radio.counts().radio_chars);
    link_close();
    link_use_device(nullptr);
    unlink(image.c_str());
    rmdir(dir.c_str());
}

BENCHMARK(read_whole_codeplug)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
