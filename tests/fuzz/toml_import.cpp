// libFuzzer target: any bytes as the TOML text of trvpg-tool import. The reader never
// crashes, writes nothing it refused, and every file it writes passes check, loads as the
// program loads it and comes back unchanged through export and import. Every problem it
// tells is one short line of printable ASCII, whatever bytes the text held.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data_file_fuzz.hpp"
#include "tool/commands.hpp"

namespace {

// The most a problem's text may hold: a label, a row and column, a value quoted short, why.
constexpr std::size_t problem_text_limit = 400;

void write_input(const std::string& host, const void* bytes, std::size_t size) {
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (f == nullptr) trvpg::fuzz::fail("cannot write the input file");
    if (size > 0 && std::fwrite(bytes, 1, size, f) != size)
        trvpg::fuzz::fail("cannot write the input");
    std::fclose(f);
}

std::string whole_file(const std::string& host) {
    std::string bytes;
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (f == nullptr) return bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, got);
    std::fclose(f);
    return bytes;
}

void check_problem_texts(const trvpg::problem_list& problems) {
    for (const trvpg::problem& p : problems) {
        if (p.text.size() > problem_text_limit) trvpg::fuzz::fail("a problem is too long");
        for (const char c : p.text) {
            if (c < 0x20 || c > 0x7E) trvpg::fuzz::fail("a problem holds a byte raw");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    platform::temp_disk& disk = fuzz::fuzz_disk();
    // The first byte picks the kind of file to make.
    const bool radio = size == 0 || (data[0] & 1) == 0;
    const char* out = radio ? "C:\\OUT.BMR" : "C:\\OUT.BMN";
    std::remove(disk.host(radio ? "OUT.BMR" : "OUT.BMN").c_str());
    write_input(disk.host("IN.TOML"), data, size);

    problem_list problems;
    const int status = import_file("C:\\IN.TOML", out, problems);
    check_problem_texts(problems);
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

    std::string text;
    if (export_file(out, text, problems) != exit_ok) fuzz::fail("an accepted text does not export");
    const char* again = radio ? "C:\\AGAIN.BMR" : "C:\\AGAIN.BMN";
    write_input(disk.host("AGAIN.TOML"), text.data(), text.size());
    if (import_file("C:\\AGAIN.TOML", again, problems) != exit_ok) {
        report_problems(problems);
        fuzz::fail("the export of an accepted text is refused");
    }
    if (whole_file(disk.host(radio ? "AGAIN.BMR" : "AGAIN.BMN")) !=
        whole_file(disk.host(radio ? "OUT.BMR" : "OUT.BMN")))
        fuzz::fail("the export of an accepted text imports to another file");
    return 0;
}
