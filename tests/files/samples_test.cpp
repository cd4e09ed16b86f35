/*
 * Checks the sample data files in two ways: the generator program must reproduce the committed
 * files exactly, and each data file must load and pass the check for its kind. The first test runs
 * the built generator into a scratch directory, the second copies the samples to the scratch disk
 * and reads them by their DOS paths. The generator therefore has to be built before the tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "screen/areas.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

const fs::path samples_dir = fs::path(TRVPG_SOURCE_DIR) / "samples";
const fs::path generator = fs::path(TRVPG_BUILD_DIR) / "make_samples";

// Binary mode keeps every byte as it is on the disk, which the byte for byte comparison needs.
std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
}

class samples_test : public testing::disk_test {
  protected:
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
    }
};

TEST_F(samples_test, the_generator_writes_the_committed_files_byte_for_byte) {
    ASSERT_TRUE(fs::exists(generator)) << generator << " is built with the project";
    const std::string out = disk.host("generated");
    fs::create_directories(out);
    const std::string command = generator.string() + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<std::string> expected = {"NATIONAL.BMN", "REGIONAL.BMN", "VAN01.BMR"};
    // The exact list also catches a file that the generator writes too many.
    EXPECT_EQ(names_in(out), expected);
    // RADIO.IMG beside them comes from the radio image generator.
    std::vector<std::string> data_files = names_in(samples_dir);
    std::erase(data_files, "RADIO.IMG");
    EXPECT_EQ(data_files, expected);
    for (const std::string& name : expected) {
        EXPECT_EQ(file_bytes(fs::path(out) / name), file_bytes(samples_dir / name)) << name;
    }
}

TEST_F(samples_test, the_samples_load_without_complaint) {
    for (const auto& e : fs::directory_iterator(samples_dir)) {
        // Working on copies keeps the committed samples out of reach of the code under test.
        fs::copy_file(e.path(), disk.host(e.path().filename()));
    }
    struct {
        const char* path;
        const char* extension;
        int length;
        file_check_fn check;
        int kind_position;  // the network identity kind within the image
        char kind;
    } const cases[] = {
        {"C:\\NATIONAL", "BMN", 120, check_network_file, network_field_table[2].offset, 'N'},
        {"C:\\REGIONAL", "BMN", 120, check_network_file, network_field_table[2].offset, 'R'},
        {"C:\\VAN01", "BMR", 856, check_radio_file,
         serial_data_length() + personality_field_table[0].offset, 'N'},
    };
    for (const auto& c : cases) {
        std::strcpy(file_spec, c.path);
        std::vector<char> image(static_cast<std::size_t>(c.length));
        ASSERT_EQ(load_file_contents(c.extension, image.data(), c.length), file_ok) << c.path;
        EXPECT_EQ(c.check(image.data()), 1) << c.path;
        EXPECT_EQ(image[static_cast<std::size_t>(c.kind_position)], c.kind) << c.path;
    }
    // The screen checks nothing here, but a complaint during loading would have rung the bell.
    EXPECT_EQ(display.bells, 0);
}

}  // namespace
}  // namespace trvpg
