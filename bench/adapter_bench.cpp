// The paced emulated radio behind a modelled USB serial adapter that reports every 0 (no
// adapter), 1 or 16 ms, passing every pulse on late or losing those between two reports: a
// whole read (176 blocks of 8 bytes) and a programming run of 64 verified bytes. The counters
// give the time of each, against the wire-time floor of the characters that crossed the line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "link/link.hpp"
#include "platform/serial_adapter.hpp"
#include "platform/serial_emulator.hpp"
#include "support/scratch.hpp"

namespace {

using namespace trvpg;

constexpr int programmed_bytes = 64;

// The counts come from the radio even when an adapter stands in front of it, so the floor leaves
// out the adapter's delay and the gap between time and floor shows its cost.
void read_and_program_through_adapter(benchmark::State& state) {
    const int ms = static_cast<int>(state.range(0));
    const bool lossy = state.range(1) != 0;
    const std::string dir = testing::make_scratch_directory("trvpg-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string image = dir + "/RADIO.IMG";
    platform::emulated_radio radio(image, false);
    // Declared after the radio so that it is destroyed first, since it is built on the radio.
    std::unique_ptr<platform::usb_adapter_model> adapter;
    // The interval is passed in microseconds: 16 ms becomes 16000. At 0 the pointer stays null and
    // the lossy flag has no effect.
    if (ms > 0) adapter = std::make_unique<platform::usb_adapter_model>(radio, ms * 1000, lossy);
    // The cast gives both branches one pointer type; the two device classes do not convert to each
    // other.
    link_use_device(adapter ? static_cast<platform::serial_device*>(adapter.get()) : &radio);
    if (link_open() != link_ok || link_connect() != link_ok) {
        state.SkipWithError("the emulated radio does not answer");
        return;
    }
    using clock = std::chrono::steady_clock;
    double read_ms = 0;
    double program_ms = 0;
    double read_floor_ms = 0;
    double program_floor_ms = 0;
    for (auto _ : state) {
        // Clears what opening and connecting put on the line, so that the floor covers the reads
        // alone.
        radio.reset_counts();
        auto start = clock::now();
        for (int address = 0; address < codeplug_size; address += block_length) {
            if (link_read_block(static_cast<std::uint16_t>(address), &codeplug_image[address]) !=
                link_ok) {
                state.SkipWithError("block read failed");
                break;
            }
        }
        read_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        read_floor_ms = static_cast<double>(radio.counts().floor_ns()) / 1e6;
        // The read floor must be taken before this, as the same counters now start again for
        // programming.
        radio.reset_counts();
        start = clock::now();
        for (int i = 0; i < programmed_bytes; ++i) {
            // Steps of 11 spread the writes over different blocks: the last, i = 63, goes to 256 +
            // 693 = 949, inside the 1408 bytes just read.
            const auto address = static_cast<std::uint16_t>(0x0100 + i * 11);
            // The cast keeps the low eight bits, so 7 * 37 = 259 contributes 3.
            if (link_write_byte(address, static_cast<std::uint8_t>(i * 37 + state.iterations())) !=
                link_ok) {
                state.SkipWithError("write failed");
                break;
            }
        }
        program_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        program_floor_ms = static_cast<double>(radio.counts().floor_ns()) / 1e6;
    }
    state.counters["read_ms"] = read_ms;
    state.counters["read_floor_ms"] = read_floor_ms;
    state.counters["program_ms"] = program_ms;
    state.counters["program_floor_ms"] = program_floor_ms;
    link_close();
    // Detaches the link before the radio and adapter go out of scope, or it would keep a dangling
    // pointer.
    link_use_device(nullptr);
    unlink(image.c_str());
    // rmdir takes only an empty directory, so the image is unlinked first.
    rmdir(dir.c_str());
}

BENCHMARK(read_and_program_through_adapter)
    ->ArgNames({"ms", "lossy"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
