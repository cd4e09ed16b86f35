// libFuzzer target: any bytes as a fleet manifest over the sample radio and network data.
// Reading and building never crash; a refused manifest says why; an accepted one has every
// radio built with its digest, no serial number and no Individual Address twice.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data_file_fuzz.hpp"
#include "fleet/fleet.hpp"
#include "tool/commands.hpp"

namespace {

namespace fs = std::filesystem;

// The sample files put on the fuzz disk once, as VAN01.BMR and NATIONAL.BMN.
void copy_samples(trvpg::platform::temp_disk& disk) {
    static const bool copied = [&] {
        const fs::path samples =
            fs::path(__FILE__).parent_path().parent_path().parent_path() / "samples";
        for (const char* name : {"VAN01.BMR", "NATIONAL.BMN"}) {
            std::error_code err;
            fs::copy_file(samples / name, disk.host(name), fs::copy_options::overwrite_existing,
                          err);
            if (err) trvpg::fuzz::fail("the sample data files cannot be copied");
        }
        return true;
    }();
    (void)copied;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    platform::temp_disk& disk = fuzz::fuzz_disk();
    copy_samples(disk);
    start_tool_session();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = "C:\\FLEET.TOML";
    problem_list problems;
    fleet_manifest manifest;
    std::vector<built_radio> radios;
    const bool read = read_manifest(text, path, manifest, problems);
    const bool built = build_fleet(manifest, tool_fleet_services(), radios, problems) && read;
    if (!built) {
        if (problems.empty()) fuzz::fail("a manifest was refused without a problem");
        return 0;
    }
    if (!problems.empty()) fuzz::fail("an accepted manifest has problems");
    std::set<std::string> serials;
    std::set<std::string> addresses;
    for (const built_radio& r : radios) {
        if (!r.ok || r.digest.size() != 64) fuzz::fail("an accepted radio was not built");
        if (!serials.insert(r.serial).second) fuzz::fail("a serial number twice");
        if (!addresses.insert(r.address).second) fuzz::fail("an Individual Address twice");
    }
    return 0;
}
