// libFuzzer target: any bytes as the TOML text of trvpg-tool import. The reader never
// crashes, writes nothing it refused, and every file it writes passes check and loads as
// the program loads it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data_file_fuzz.hpp"
#include "tool/commands.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    platform::temp_disk& disk = fuzz::fuzz_disk();
    // The first byte picks the kind of file to make.
    const bool radio = size == 0 || (data[0] & 1) == 0;
    const char* out = radio ? "C:\\OUT.BMR" : "C:\\OUT.BMN";
    std::remove(disk.host(radio ? "OUT.BMR" : "OUT.BMN").c_str());
    std::FILE* f = std::fopen(disk.host("IN.TOML").c_str(), "wb");
    if (f == nullptr) fuzz::fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fuzz::fail("cannot write the input");
    std::fclose(f);

    problem_list problems;
    const int status = import_file("C:\\IN.TOML", out, problems);
    std::FILE* written = std::fopen(disk.host(radio ? "OUT.BMR" : "OUT.BMN").c_str(), "rb");
    if (status != exit_ok) {
        if (written != nullptr) fuzz::fail("a refused text was written");
        if (problems.empty()) fuzz::fail("a text was refused without a problem");
        return 0;
    }
    if (written == nullptr) fuzz::fail("an accepted text was not written");
    std::fclose(written);
    problems.clear();
    if (check_files({out}, problems) != exit_ok) {
        report_problems(problems);
        fuzz::fail("an accepted text does not pass check");
    }
    const int length = radio ? radio_file_length() : network_file_length();
    std::vector<char> image(static_cast<std::size_t>(length));
    if (load_named_file(out, image.data(), length) != file_ok ||
        (radio ? check_radio_file(image.data()) : check_network_file(image.data())) != 1)
        fuzz::fail("an accepted text does not load in the program");
    return 0;
}
