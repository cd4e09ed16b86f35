// The help texts shipped in help/: one for every topic that a screen sets or a help menu
// leads to, each one that the viewer shows whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace trvpg {
namespace {

// The sub-topics of the four help menus, the nine tables, the three file dialogs and the
// serial-number and personality forms, and the two listings on the screen. Menus 1-4 show help
// menus of their own.
const std::set<int> text_topics = {11, 13, 14, 15, 22, 23, 25, 26, 27, 28, 32, 33, 42, 43, 44, 45,
                                   70, 71, 72, 73, 74, 75, 76, 77, 78, 80, 81, 83, 84, 85, 87, 88};

const std::string help_dir = std::string(TRVPG_SOURCE_DIR) + "/help";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(help_texts, every_topic_has_a_text_that_fits_the_screen) {
    for (const int topic : text_topics) {
        char name[32];
        std::snprintf(name, sizeof name, "TRVPG%03d.HLP", topic);
        SCOPED_TRACE(name);
        const std::string text = read_all(help_dir + "/" + name);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the last line would not be shown";
        int line_number = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             start = end + 1, end = text.find('\n', start)) {
            ++line_number;
            const std::string line = text.substr(start, end - start);
            EXPECT_LE(line.size(), 80u) << "line " << line_number;
            for (const char c : line)
                EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << line_number << ": " << line;
        }
        EXPECT_GE(line_number, 1);
    }
}

TEST(help_texts, every_file_belongs_to_a_topic) {
    for (const auto& entry : std::filesystem::directory_iterator(help_dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        int topic = -1;
        char tail = 0;
        ASSERT_EQ(std::sscanf(name.c_str(), "TRVPG%3d.HL%c", &topic, &tail), 2);
        EXPECT_EQ(tail, 'P');
        EXPECT_EQ(name.size(), 12u);
        EXPECT_TRUE(text_topics.count(topic)) << "no screen shows topic " << topic;
    }
}

}  // namespace
}  // namespace trvpg
