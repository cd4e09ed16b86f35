// Start-up with a long DURAZ.CFG: 10 MB of help_file_path and data_file_path lines, every
// one naming an existing directory. Measured twice: read_configuration alone in this process,
// and the real program on a pseudo-terminal from its start until the title screen shows.
// Both must stay under 0.2 s; the program exits with status 1 when one does not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "config/config.hpp"
#include "e2e/terminal_session.hpp"
#include "help/help.hpp"
#include "platform/dos_files.hpp"
#include "support/scratch.hpp"

namespace {

using namespace trvpg;
using clock_type = std::chrono::steady_clock;

constexpr std::size_t file_bytes = 10u << 20;
constexpr double limit_seconds = 0.2;
bool any_failed = false;

// The DOS name of a host directory on the host disk, where C:\ is "/".
std::string dos_name(const std::string& host) {
    std::string name = "C:" + host;
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

// A directory holding a 10 MB DURAZ.CFG whose path keys all name the directory itself.
std::string make_long_configuration() {
    const std::string dir = testing::make_scratch_directory("trvpg-bench-cfg");
    if (dir.empty()) return "";
    const std::string here = dos_name(dir);
    const std::string pair = "help_file_path " + here + "\r\ndata_file_path " + here + "\r\n";
    std::ofstream out(dir + "/DURAZ.CFG", std::ios::binary);
    for (std::size_t written = 0; written < file_bytes; written += pair.size())
        out << pair;
    return dir;
}

void read_long_configuration(benchmark::State& state, const std::string& dir) {
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the directory");
        return;
    }
    platform::set_dos_disk(nullptr);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = clock_type::now();
        read_configuration();
        seconds = std::chrono::duration<double>(clock_type::now() - start).count();
        state.SetIterationTime(seconds);
    }
    // The configuration takes its paths in capitals.
    std::string wanted = dos_name(dir);
    for (char& c : wanted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (help_directory != wanted) state.SkipWithError("the help directory was not taken");
    state.counters["seconds"] = seconds;
    if (seconds > limit_seconds) any_failed = true;
}

// From the start of the program until its title screen shows; negative when it never does.
double seconds_to_title(const std::string& dir) {
    e2e::session_options o;
    o.term = "xterm-256color";
    const auto start = clock_type::now();
    e2e::terminal_session s(o, [dir] {
        if (chdir(dir.c_str()) != 0) return 126;
        execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
        return 127;
    });
    if (!s.wait_for_text(22, 27, "Press Any Key To Continue", 60'000)) return -1;
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string dir = make_long_configuration();
    if (dir.empty()) {
        std::cerr << "no temporary directory\n";
        return 1;
    }
    benchmark::RegisterBenchmark("read_configuration_10MB", read_long_configuration, dir)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double title = seconds_to_title(dir);
    std::cout << "start-up to the title screen with a 10 MB DURAZ.CFG: " << title << " s (limit "
              << limit_seconds << " s)\n";
    if (title < 0 || title > limit_seconds) any_failed = true;

    std::remove((dir + "/DURAZ.CFG").c_str());
    rmdir(dir.c_str());
    return any_failed ? 1 : 0;
}
