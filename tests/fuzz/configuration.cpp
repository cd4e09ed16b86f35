// libFuzzer target: any bytes as DURAZ.CFG, read at start-up on a disk with a help directory,
// a data directory and a file that stands for a directory. Whatever the file holds, the
// settings stay within their kinds, and the report of the lines not used, the settings as
// shown and the no-answer message hold no control byte and keep to their lengths.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/config.hpp"
#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/link.hpp"
#include "link/settings.hpp"
#include "platform/dos_files.hpp"
#include "print/settings.hpp"

namespace {

trvpg::platform::temp_disk& disk() {
    static trvpg::platform::temp_disk d;
    static const bool ready = [] {
        std::filesystem::create_directories(d.host("help"));
        std::filesystem::create_directories(d.host("RADIO/DATA"));
        std::FILE* f = std::fopen(d.host("RADIO/FLEET.I80").c_str(), "wb");
        if (f) std::fclose(f);
        d.change_directory("home/tech");
        trvpg::platform::set_dos_disk(&d);
        return true;
    }();
    (void)ready;
    return d;
}

void fail(const char* what) {
    std::fprintf(stderr, "configuration fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trvpg;
    const std::string file = disk().host("home/tech/DURAZ.CFG");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write the input file");
    std::fclose(f);

    const configuration_report report = read_configuration();

    if (std::strcmp(printer_device, "LPT1") != 0 && std::strcmp(printer_device, "LPT2") != 0) {
        fail("printer device is neither LPT1 nor LPT2");
    }
    if (serial_port_number > 1) fail("serial port beyond COM2");
    if (std::strlen(help_directory) > static_cast<std::size_t>(checked_path_max)) {
        fail("help directory longer than a checked path");
    }
    if (data_path[0] != 'C' || data_path[1] != ':' || data_path[2] != '\\') {
        fail("data path is not on drive C:");
    }
    if (!link_settings.serial_device.empty() && !link_settings.radio_emulator.empty()) {
        fail("both a serial device and the emulated radio");
    }

    const auto printable = [](const std::string& text) {
        for (const char c : text) {
            if (c < 0x20 || c > 0x7E) return false;
        }
        return true;
    };
    // A key, a value of at most quoted_value_max characters and why, in a few words.
    constexpr std::size_t reason_max = quoted_value_max + 80;
    int last_line = 1;
    for (const unused_line& u : report.unused) {
        if (u.line < last_line) fail("unused lines out of order");
        last_line = u.line;
        if (!printable(u.reason)) fail("a reason holds a control byte");
        if (u.reason.empty() || u.reason.size() > reason_max) fail("a reason too long or empty");
        if (u.setting < no_setting || u.setting >= setting_count) fail("a reason's setting");
    }
    for (int setting = 0; setting < setting_count; ++setting) {
        const std::string value = setting_in_force(setting);
        if (!printable(value) || value.size() > quoted_value_max) fail("a setting as shown");
        if (report.origin[setting] < 0 || report.origin[setting] > static_cast<int>(size) + 1)
            fail("a setting's line beyond the file");
    }
    if (link_settings.unused_configuration_line.empty() != report.unused.empty())
        fail("the link told of no unused line, or of one that is not there");
    if (!printable(link_settings.unused_configuration_reason))
        fail("the link's note holds a control byte");
    for (const std::size_t width : {std::size_t{38}, std::size_t{200}}) {
        if (link_problem(link_no_answer, width).size() > width)
            fail("the no-answer message beyond its width");
    }
    return 0;
}
