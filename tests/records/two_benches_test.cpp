// Two benches at once: two trvpg-tool processes, each in its own directory with its own DURAZ.CFG
// and emulated radio, program the two radios of one fleet manifest and go on working on them
// side by side, both recording into one store (an SQLite file, then the private PostgreSQL
// server). Every operation is recorded exactly once, under the bench that did it, and the
// fleet's status shows both radios programmed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/serial_emulator.hpp"
#include "records/records.hpp"
#include "records/servers.hpp"
#include "support/fleet_samples.hpp"
#include "support/scratch.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

const std::string samples = std::string(TRVPG_SOURCE_DIR) + "/samples";
const std::string tool = TRVPG_TOOL_BINARY;
constexpr int bench_count = 2;
constexpr int reads_per_bench = 3;
constexpr auto bench_limit = std::chrono::seconds(120);

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct bench {
    std::string dir;
    std::string serial;
    std::string port;  // the emulated radio's image, as DURAZ.CFG names it
    pid_t child = -1;
    int status = -1;
};

// What each bench does, in its own directory: the fleet's radio on its line programmed, then the
// same radio quick-programmed and verified with the sample data and read a few times.
std::string bench_script(const bench& b, const std::string& manifest) {
    const std::string data = " '" + samples + "/VAN01.BMR' '" + samples + "/NATIONAL.BMN'";
    std::string script = "set -e\n";
    script += "'" + tool + "' fleet program --quiet '" + manifest + "'\n";
    script += "'" + tool + "' program --quiet --quick" + data + " --serial " + b.serial + "\n";
    script += "'" + tool + "' verify --quiet" + data + " --serial " + b.serial + "\n";
    for (int i = 0; i < reads_per_bench; ++i)
        script += "'" + tool + "' read --quiet --image READ.IMG\n";
    return script;
}

// Forks a shell for the bench that waits until start_gate is closed, so that both benches begin
// together; its output goes to bench.out and bench.err in the bench's directory.
pid_t start_bench(const bench& b, const std::string& script, int start_gate, int gate_writer) {
    const pid_t child = fork();
    if (child != 0) return child;
    setpgid(0, 0);
    close(gate_writer);
    char byte = 0;
    while (::read(start_gate, &byte, 1) < 0 && errno == EINTR) {
    }
    close(start_gate);
    if (chdir(b.dir.c_str()) != 0) _exit(126);
    if (!freopen("bench.out", "w", stdout) || !freopen("bench.err", "w", stderr)) _exit(126);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Waits for every bench's shell within the limit; a bench still running then is ended and
// keeps status -1.
void wait_for_benches(std::vector<bench>& benches) {
    const auto limit = std::chrono::steady_clock::now() + bench_limit;
    std::size_t running = benches.size();
    while (running > 0 && std::chrono::steady_clock::now() < limit) {
        for (bench& b : benches) {
            int status = 0;
            if (b.child > 0 && waitpid(b.child, &status, WNOHANG) == b.child) {
                b.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                b.child = -1;
                --running;
            }
        }
        if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (bench& b : benches) {
        if (b.child <= 0) continue;
        ADD_FAILURE() << b.dir << ": still running after the limit";
        kill(-b.child, SIGKILL);
        waitpid(b.child, nullptr, 0);
        b.child = -1;
    }
}

class two_benches_test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::make_scratch_directory("trvpg-two-benches");
        ASSERT_FALSE(dir.empty());
        manifest = dir + "/FLEET.toml";
        std::ofstream(manifest) << testing::fleet_manifest_text(samples, bench_count);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both benches set up to record into location, run side by side and waited for.
    std::vector<bench> run_benches(const std::string& location) {
        std::vector<bench> benches;
        for (int k = 1; k <= bench_count; ++k) {
            bench b;
            b.dir = dir + "/bench" + std::to_string(k);
            b.serial = testing::fleet_serial(k);
            b.port = "RADIO" + std::to_string(k) + ".IMG";
            fs::create_directories(b.dir + "/backups");
            std::ofstream(b.dir + "/DURAZ.CFG") << "radio_emulator " << b.port
                                                << " fast\r\n"
                                                   "backup_directory backups\r\n"
                                                   "records "
                                                << location << "\r\n";
            platform::radio_eeprom image = platform::radio_erased_image();
            std::memcpy(image.data() + platform::radio_serial_address, b.serial.data(),
                        b.serial.size());
            EXPECT_TRUE(platform::write_radio_image(b.dir + "/" + b.port, image));
            benches.push_back(b);
        }
        int gate[2];
        if (pipe(gate) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return benches;
        }
        for (bench& b : benches) {
            b.child = start_bench(b, bench_script(b, manifest), gate[0], gate[1]);
            EXPECT_GT(b.child, 0) << std::strerror(errno);
        }
        close(gate[0]);
        close(gate[1]);
        wait_for_benches(benches);
        return benches;
    }

    // The tool run in a bench's directory; its exit status, with standard output in out.
    static int tool_in(const bench& b, const std::string& arguments, std::string& out) {
        const std::string command =
            "cd '" + b.dir + "' && '" + tool + "' " + arguments + " >tool.out 2>tool.err";
        const int status = std::system(command.c_str());
        out = file_text(b.dir + "/tool.out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Both benches' work on one store: each operation of each bench kept once, and the fleet
    // done in the eyes of either bench.
    void expect_two_benches_recorded(const std::string& location) {
        std::vector<bench> benches = run_benches(location);
        ASSERT_EQ(benches.size(), static_cast<std::size_t>(bench_count));
        for (const bench& b : benches) {
            ASSERT_EQ(b.status, 0)
                << b.dir << "\n"
                << file_text(b.dir + "/bench.out") << file_text(b.dir + "/bench.err");
            EXPECT_NE(file_text(b.dir + "/bench.out").find("programmed the radio " + b.serial),
                      std::string::npos);
        }

        std::string problem;
        const auto store = open_records(location, problem);
        ASSERT_TRUE(store) << problem;
        std::vector<operation_record> records;
        ASSERT_EQ(list_records(*store, {}, records, problem), records_ok) << problem;

        const std::map<std::string, int> wanted = {
            {"program", 1}, {"quick program", 1}, {"verify", 1}, {"read", reads_per_bench}};
        std::map<std::string, std::map<std::string, int>> kept;  // serial, operation: rows
        std::set<std::string> keys;
        std::size_t rows = 0;
        for (const operation_record& r : records) {
            SCOPED_TRACE(r.serial + " " + r.operation);
            ++kept[r.serial][r.operation];
            ++rows;
            EXPECT_TRUE(keys.insert(r.record_key).second) << "key kept twice: " << r.record_key;
            EXPECT_EQ(r.result, "ok") << r.detail;
            // Recorded under the bench whose radio it was.
            const auto b = std::find_if(benches.begin(), benches.end(),
                                        [&](const bench& x) { return x.serial == r.serial; });
            ASSERT_NE(b, benches.end());
            EXPECT_EQ(r.port, b->port);
            EXPECT_EQ(r.manifest, r.operation == "program" ? manifest : "");
        }
        for (const bench& b : benches)
            EXPECT_EQ(kept[b.serial], wanted) << b.serial;
        EXPECT_EQ(kept.size(), benches.size());

        // The same rows through the binary, from either bench.
        std::string out;
        ASSERT_EQ(tool_in(benches[0], "records --csv", out), 0)
            << file_text(benches[0].dir + "/tool.err");
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<long>(rows) + 1) << out;

        ASSERT_EQ(tool_in(benches[1], "fleet status '" + manifest + "'", out), 0)
            << file_text(benches[1].dir + "/tool.err");
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), bench_count) << out;
        for (const bench& b : benches)
            EXPECT_NE(out.find(b.serial + ": programmed 20"), std::string::npos) << out;
    }

    std::string dir;
    std::string manifest;
};

TEST_F(two_benches_test, both_benches_are_recorded_once_in_one_sqlite_file) {
    expect_two_benches_recorded(dir + "/records.db");
}

TEST_F(two_benches_test, both_benches_are_recorded_once_on_one_postgresql_server) {
    if (const std::string missing = testing::postgresql_missing(); !missing.empty())
        GTEST_SKIP() << "no PostgreSQL server: " << missing;
    const std::string url = testing::new_postgresql_database();
    ASSERT_FALSE(url.empty());
    expect_two_benches_recorded(url);
}

}  // namespace
}  // namespace trvpg
