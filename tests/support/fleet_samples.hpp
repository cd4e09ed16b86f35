// Fleet manifests for tests and benchmarks: radios of the sample van on the sample network,
// each with its own serial number, Individual Address and Initial Text.
#pragma once

#include <cstdio>
#include <string>

namespace trvpg::testing {

// The serial number of the radio numbered k of a sample fleet.
inline std::string fleet_serial(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "TR84%08d", k);
    return text;
}

// One [[radio]] table of a sample fleet.
inline std::string fleet_radio_table(int k) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "\n[[radio]]\nserial = \"%s\"\n"
                  "\"Individual Address\" = { PFIX = \"042\", IDENT = \"%04d\" }\n"
                  "\"Initial Text\".value = \"VAN %d\"\n",
                  fleet_serial(k).c_str(), 1000 + k, k);
    return text;
}

// The [fleet] table naming the sample data files in samples, and radios 1 to count.
inline std::string fleet_manifest_text(const std::string& samples, int count) {
    std::string text = "[fleet]\ndata = \"" + samples + "/VAN01.BMR\"\nnetwork = \"" + samples +
                       "/NATIONAL.BMN\"\n";
    for (int k = 1; k <= count; ++k)
        text += fleet_radio_table(k);
    return text;
}

}  // namespace trvpg::testing
