/*
 * Checks the exact bytes of the progress line and when it appears at all. One test writes the line
 * to a temporary file, reports steps through its sink and compares everything written. The other
 * chooses the line by stream and quiet flag and reads what arrives at the far end of a
 * pseudo-terminal. Both flush the stream before they look, because the text may still be in its
 * buffer.
 */
#include "tool/progress_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace trvpg {
namespace {

// Everything written to the file so far.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::string text;
    // Reading to the end leaves the position there, so a later report is added after the earlier
    // text.
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(progress_line_test, each_step_rewrites_the_line_and_finish_wipes_it) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const progress_line line(f);
    const progress_sink sink = line.sink();
    sink.report(0, 0, progress_phase::reading);  // an operation without steps shows nothing
    line.finish();
    EXPECT_EQ(contents(f), "");
    // 175 of 352 is 49.7 percent, shown as 49, and 14.9 of 30 cells, shown as 14, so both are
    // rounded down.
    sink.report(175, 352, progress_phase::backing_up);
    sink.report(2, 352, progress_phase::writing);
    sink.report(3, 352, progress_phase::writing);  // still 0 %: nothing new to show
    sink.report(352, 352, progress_phase::writing);
    line.finish();
    // The second call must write nothing: the expected text has one wipe, of 48 blanks, the full
    // width of the line.
    line.finish();
    EXPECT_EQ(contents(f),
              "\rbacking up [##############................]  49%"
              "\rwriting    [..............................]   0%"
              "\rwriting    [##############################] 100%"
              "\r" +
                  std::string(48, ' ') + "\r");
    std::fclose(f);
}

TEST(progress_line_test, only_a_terminal_without_quiet_gets_the_line) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::FILE* terminal = std::fopen(ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);

    const struct {
        std::FILE* out;
        bool quiet;
        bool shown;
    } cases[] = {{file, false, false},
                 {file, true, false},
                 {terminal, true, false},
                 {terminal, false, true}};
    for (const auto& c : cases) {
        const progress_line line = terminal_progress_line(c.out, c.quiet);
        line.sink().report(1, 2, progress_phase::erasing);
        std::fflush(c.out);
        if (c.out == file) {
            EXPECT_EQ(contents(file), "") << c.quiet;
            continue;
        }
        char got[128] = {};
        // Without this the read would wait forever in the quiet case, where nothing is written.
        fcntl(master, F_SETFL, O_NONBLOCK);
        const ssize_t n = read(master, got, sizeof got - 1);
        EXPECT_EQ(n > 0 ? std::string(got, static_cast<std::size_t>(n)) : "",
                  c.shown ? "\rerasing    [###############...............]  50%" : "")
            << c.quiet;
    }
    std::fclose(terminal);
    close(master);
    std::fclose(file);
}

}  // namespace
}  // namespace trvpg
