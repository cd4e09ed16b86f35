// trvpg-tool program against the full-screen program's program driver, each programming the
// sample van into an erased radio on the emulated radio at its 9600-baud pace, in one run:
// the ratio of the tool's time (the whole binary, from start to exit) to the driver's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/defaults.hpp"
#include "data/radio_data.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/radio.hpp"
#include "sample_van.hpp"
#include "support/scratch.hpp"

namespace {

using namespace trvpg;
namespace fs = std::filesystem;

using bench::load_sample_van;
using bench::samples;

// The steady clock never goes back, so a change of the system time during a run cannot distort the
// result.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both runs start from the same erased image file: the driver runs inside this process on a device
// given to the link, the tool as a child process that finds the image through its configuration
// file.
void tool_program_against_driver(benchmark::State& state) {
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
    // Without "fast" as the last word the emulated line stays paced; the relative path holds
    // because the command changes to this directory first.
    std::ofstream(fs::path(dir) / "DURAZ.CFG") << "radio_emulator RADIO.IMG\r\n";
    const std::string command = "cd '" + dir + "' && " + TRVPG_TOOL_BINARY + " program '" +
                                (samples / "VAN01.BMR").string() + "' '" +
                                (samples / "NATIONAL.BMN").string() + "' --full --quiet " +
                                "--serial " + platform::radio_default_serial + " >/dev/null";
    double driver_s = 0, tool_s = 0;
    platform::radio_eeprom by_driver{}, by_tool{};
    for (auto _ : state) {
        platform::write_radio_image(image, platform::radio_erased_image());
        {
            platform::emulated_radio radio(image, false);
            link_use_device(&radio);
            const auto start = std::chrono::steady_clock::now();
            program_radio();
            driver_s = seconds_since(start);
            // The link must let go of the radio before the block ends and destroys it.
            link_use_device(nullptr);
            by_driver = radio.eeprom();
        }
        // Erased again, so that the tool does not start from what the driver's run left.
        platform::write_radio_image(image, platform::radio_erased_image());
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        tool_s = seconds_since(start);
        // The status is a wait status, so the exit code counts only after a normal exit; the image
        // is read only once the tool has succeeded.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !platform::read_radio_image(image, by_tool)) {
            state.SkipWithError("trvpg-tool program failed");
            break;
        }
    }
    // Both must have programmed the radio, and alike.
    if (by_driver != by_tool || by_driver == platform::radio_erased_image())
        state.SkipWithError("the tool and the driver leave different radios");
    state.counters["driver_s"] = driver_s;
    state.counters["tool_s"] = tool_s;
    // For example, 12 s for the tool and 10 s for the driver give 1.2.
    state.counters["tool_over_driver"] = tool_s / driver_s;
    fs::remove_all(dir);
}

// Each pass overwrites both times instead of adding to them, so the counters describe the single
// pass; the benchmark's own time spans both runs.
BENCHMARK(tool_program_against_driver)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
