// The time a fleet run spends outside the radio link, per radio, as a share of the radio work:
// the manifest read and every radio's data built and checked, the record of each programming
// run written and the fleet's latest records read back, against the wire-time floor of one
// radio's backup, programming run and read-back (the least the radio itself takes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/radio_data.hpp"
#include "fleet/fleet.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/operations.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"
#include "records/record_operation.hpp"
#include "support/fleet_samples.hpp"
#include "support/scratch.hpp"
#include "tool/commands.hpp"

namespace {

using namespace trvpg;
namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

const std::string samples = (fs::path(__FILE__).parent_path().parent_path() / "samples").string();

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The wire-time floor of programming one radio of the fleet as fleet program does: backed
// up, programmed whole and read back.
double radio_floor_seconds(const std::string& dir, const built_radio& radio) {
    const fs::path image = fs::path(dir) / "RADIO.IMG";
    platform::radio_eeprom erased = platform::radio_erased_image();
    std::memcpy(erased.data() + platform::radio_serial_address, radio.serial.data(),
                radio.serial.size());
    platform::write_radio_image(image.string(), erased);
    platform::emulated_radio device(image.string(), true);
    link_use_device(&device);
    std::memcpy(radio_data, radio.data.data(), radio.data.size());
    radio_settings.backup_directory = dir;
    double floor = 0;
    if (link_open() == link_ok && link_connect() == link_ok) {
        device.reset_counts();
        const radio_outcome outcome = program_operation(no_progress);
        codeplug_bytes now{};
        if (outcome.done() && read_whole_codeplug(now, 0, codeplug_blocks, no_progress,
                                                  progress_phase::verifying) == link_ok)
            floor = static_cast<double>(device.counts().floor_ns()) / 1e9;
    }
    link_close();
    link_use_device(nullptr);
    radio_settings.backup_directory.clear();
    return floor;
}

void fleet_overhead(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string dir = testing::make_scratch_directory("trvpg-fleet-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string text = testing::fleet_manifest_text(samples, count);
    const records_host_settings store{dir + "/fleet.db", 5000};
    double build_s = 0;
    double record_s = 0;
    std::vector<built_radio> radios;
    fleet_manifest manifest;
    for (auto _ : state) {
        start_tool_session();
        problem_list problems;
        auto start = clock_type::now();
        if (!read_manifest(text, dir + "/FLEET.toml", manifest, problems) ||
            !build_fleet(manifest, tool_fleet_services(), radios, problems)) {
            state.SkipWithError("the sample fleet does not build");
            break;
        }
        build_s = seconds_since(start);
        start = clock_type::now();
        for (const built_radio& r : radios) {
            // Whole strings moved in: the Release build's -O3 sees a false overlap in the
            // assignment of a short literal here.
            operation_facts facts;
            facts.operation = std::string("program");
            facts.result = std::string("ok");
            facts.port = std::string("RADIO.IMG");
            facts.serial = r.serial;
            facts.image_before.assign(codeplug_size, 0);
            facts.image_after.assign(codeplug_size, 0xFF);
            facts.data_files = fleet_data_files(manifest, r);
            facts.manifest = manifest.path;
            facts.manifest_entry = r.text;
            if (!record_operation(facts, store).empty()) state.SkipWithError("not recorded");
        }
        std::string problem;
        std::vector<operation_record> latest;
        const auto opened = open_records(store.location, problem);
        if (!opened || latest_per_radio(*opened, manifest.path, latest, problem) != records_ok)
            state.SkipWithError("records not read");
        record_s = seconds_since(start);
    }
    if (radios.empty()) {
        fs::remove_all(dir);
        return;
    }
    const double floor = radio_floor_seconds(dir, radios.front());
    const double per_radio = (build_s + record_s) / count;
    state.counters["build_ms_per_radio"] = 1e3 * build_s / count;
    state.counters["record_ms_per_radio"] = 1e3 * record_s / count;
    state.counters["radio_floor_s"] = floor;
    // A loop builds the fleet once; a run per radio builds it again each time.
    state.counters["share_loop_pct"] = floor > 0 ? 100 * per_radio / floor : 0;
    state.counters["share_run_each_pct"] =
        floor > 0 ? 100 * (build_s + record_s / count) / floor : 0;
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(fleet_overhead)->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
