// Reading and programming a whole radio through the read and program drivers, on the emulated
// radio at its 9600-baud pace. Each reports its time as a ratio to the wire-time floor of the
// characters it put on the line (11 bits each, plus the radio's own turnaround), and the
// programming run the number of link operations it makes. Quick programming is timed against
// the whole run and a whole read in the same run: after a change of one channel, and on an
// erased radio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "sample_van.hpp"
#include "support/scratch.hpp"

namespace {

using namespace trvpg;
namespace fs = std::filesystem;

using bench::load_sample_van;
using bench::samples;

void run_driver(benchmark::State& state, void (*driver)(), bool program) {
    if (!load_sample_van()) {
        state.SkipWithError("samples not found");
        return;
    }
    const std::string dir = testing::make_scratch_directory("trvpg-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path image = fs::path(dir) / "RADIO.IMG";
    fs::copy_file(samples / "RADIO.IMG", image);
    platform::emulated_radio radio(image, false);
    link_use_device(&radio);
    double ratio = 0;
    for (auto _ : state) {
        radio.reset_counts();
        const auto start = std::chrono::steady_clock::now();
        driver();
        const auto spent = std::chrono::steady_clock::now() - start;
        ratio = static_cast<double>(std::chrono::nanoseconds(spent).count()) /
                static_cast<double>(radio.counts().floor_ns());
    }
    if (program) state.counters["link_operations"] = program_operation_count();
    state.counters["exchanges"] = static_cast<double>(radio.counts().exchanges);
    state.counters["chars"] =
        static_cast<double>(radio.counts().host_chars + radio.counts().radio_chars);
    state.counters["floor_s"] = static_cast<double>(radio.counts().floor_ns()) / 1e9;
    state.counters["ratio"] = ratio;
    link_use_device(nullptr);
    fs::remove_all(dir);
}

void read_whole_radio(benchmark::State& state) {
    run_driver(state, read_radio, false);
}
void program_whole_radio(benchmark::State& state) {
    run_driver(state, program_radio, true);
}

double seconds_of(void (*driver)()) {
    const auto start = std::chrono::steady_clock::now();
    driver();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the radio, then programs it from the same image whole and quick.
void quick_against_full(benchmark::State& state, bool erased, bool change_channel) {
    if (!load_sample_van()) {
        state.SkipWithError("samples not found");
        return;
    }
    const std::string dir = testing::make_scratch_directory("trvpg-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path image = fs::path(dir) / "RADIO.IMG";
    platform::radio_eeprom start{};
    if (erased) {
        start = platform::radio_erased_image();
    } else if (!platform::read_radio_image(samples / "RADIO.IMG", start)) {
        state.SkipWithError("no sample radio");
        return;
    }
    double read_s = 0, full_s = 0, quick_s = 0;
    platform::radio_eeprom after[2]{};
    for (auto _ : state) {
        if (!erased) {
            // The radio read as a technician would before changing it.
            platform::write_radio_image(image, start);
            platform::emulated_radio radio(image, false);
            link_use_device(&radio);
            read_s = seconds_of(read_radio);
            link_use_device(nullptr);
        }
        if (change_channel) put_radio_field(6, personality_set, "0299NN");
        for (const bool quick : {false, true}) {
            platform::write_radio_image(image, start);
            platform::emulated_radio radio(image, false);
            link_use_device(&radio);
            radio_settings.quick_program = quick;
            (quick ? quick_s : full_s) = seconds_of(program_radio);
            radio_settings.quick_program = false;
            link_use_device(nullptr);
            after[quick] = radio.eeprom();
        }
    }
    // Both runs must have programmed the radio, and alike.
    if (after[0] != after[1] || after[0] == start) state.SkipWithError("the runs differ or failed");
    state.counters["full_s"] = full_s;
    state.counters["quick_s"] = quick_s;
    state.counters["quick_over_full"] = quick_s / full_s;
    if (!erased) {
        state.counters["read_s"] = read_s;
        state.counters["quick_over_read"] = quick_s / read_s;
    }
    fs::remove_all(dir);
}

void reprogram_after_one_channel(benchmark::State& state) {
    quick_against_full(state, false, true);
}
void program_erased_radio(benchmark::State& state) {
    quick_against_full(state, true, false);
}

BENCHMARK(reprogram_after_one_channel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(program_erased_radio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(read_whole_radio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(program_whole_radio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
