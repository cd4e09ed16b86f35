/*
 * Checks that a print job counts as printed only when the printer took all of it. A job goes to a
 * shell command's input or, when the command is empty, to the device of the chosen port. The tests
 * open the printer and hand the text to print_job, which puts, flushes and closes; files in a
 * temporary directory show what arrived. The failing jobs cover commands and devices that refuse,
 * stall or go away, and a short stall limit keeps those tests quick.
 */
#include "platform/printer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos_files.hpp"

namespace trvpg::platform {
namespace {

// More than a pipe holds, so that the printer has to wait for the reader.
std::string long_listing() {
    std::string text;
    // A Linux pipe holds 64 KiB by default, so 200000 bytes fill it about three times over.
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i) + " of the listing\n";
    text += '\f';
    return text;
}

// Puts every character, flushes and closes: true when the printer took the whole job.
bool print_job(host_printer& printer, const std::string& text) {
    bool ok = true;
    for (const char c : text) {
        if (!printer.put(c)) {
            ok = false;
            break;
        }
    }
    ok = ok && printer.flush();
    // The close comes first in the condition, so it runs after a failed put too; the other way
    // round the job would stay open and get in the way of the next one.
    return printer.close() && ok;
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class printer_test : public ::testing::Test {
  protected:
    temp_disk dir;
    host_printer printer;

    std::string path(const char* name) { return dir.host_root + "/" + name; }
    // The command runs only if the change of directory worked, so no output lands elsewhere.
    std::string in_dir(const std::string& command) {
        return "cd '" + dir.host_root + "' && " + command;
    }
};

TEST_F(printer_test, dos_printer_names_select_the_parallel_ports) {
    // Case does not matter and ports count from zero, so PRN and LPT1 are both 0. Names outside
    // LPT1 to LPT3 give -1.
    const struct {
        const char* name;
        int port;
    } cases[] = {{"prn", 0},  {"PRN", 0},   {"LPT1", 0},  {"lpt1", 0}, {"LPT2", 1},
                 {"LPT3", 2}, {"LPT4", -1}, {"COM1", -1}, {"LPT", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(printer_port_index(c.name), c.port) << c.name;
}

TEST_F(printer_test, a_command_receives_the_whole_listing_job_after_job) {
    const std::string text = long_listing();
    // Appending lets one file show both jobs. It is read right after the second close, so that
    // close has to wait until cat has finished.
    const std::string command = in_dir("cat >> listing.txt");
    ASSERT_TRUE(printer.open("LPT1", command));
    EXPECT_TRUE(print_job(printer, text));
    ASSERT_TRUE(printer.open("LPT1", command));
    EXPECT_TRUE(print_job(printer, "second job\n"));
    EXPECT_EQ(read_file(path("listing.txt")), text + "second job\n");
}

TEST_F(printer_test, a_command_that_fails_or_does_not_read_everything_is_a_printer_failure) {
    // Writing to a command that has gone raises SIGPIPE, whose default action would end the test
    // program. However the printer avoids that, the disposition must be back as it was after each
    // job.
    struct sigaction before {};
    sigaction(SIGPIPE, nullptr, &before);
    printer.stall_limit_ms = 300;
    const std::string small = "Radio Data\n\f";
    const std::string big = long_listing();
    // A small text fits in the pipe, so a failure may show only at the close, as with the command
    // that reads everything and then exits 1. The big text meets a full pipe while it is still
    // being written. The sleeps of 30 seconds are far beyond the 300 ms limit.
    const struct {
        const char* name;
        std::string command;
        const std::string& text;
    } cases[] = {
        {"command that does not exist", "no_such_print_command_here", small},
        {"command that exits 1", "cat > /dev/null; exit 1", small},
        {"command that closes its input early", "exec 0<&-; sleep 0.1", small},
        {"command that stops reading early", "head -c 1 > /dev/null", big},
        {"command that never reads", "sleep 30; cat > /dev/null", small},
        {"command that never reads a long listing", "sleep 30; cat > /dev/null", big},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(printer.open("LPT1", c.command)) << c.name;
        EXPECT_FALSE(print_job(printer, c.text)) << c.name;
        struct sigaction after {};
        sigaction(SIGPIPE, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << c.name;
    }
    // The printer is fit for the next job.
    ASSERT_TRUE(printer.open("LPT1", in_dir("cat > after.txt")));
    EXPECT_TRUE(print_job(printer, small));
    EXPECT_EQ(read_file(path("after.txt")), small);
}

TEST_F(printer_test, devices_by_port) {
    printer.device_paths = {path("lp0"), path("lp1"), path("lp2")};
    // Only the second device exists, so LPT1 is refused and lpt2 must pick index 1.
    std::ofstream(path("lp1")).close();
    EXPECT_FALSE(printer.open("LPT1", "")) << "no such device";
    EXPECT_FALSE(printer.open("COM1", "")) << "not a printer";
    ASSERT_TRUE(printer.open("lpt2", ""));
    EXPECT_TRUE(print_job(printer, "Radio Data\n\f"));
    EXPECT_EQ(read_file(path("lp1")), "Radio Data\n\f");
}

TEST_F(printer_test, a_device_that_does_not_take_the_listing_fails_within_the_limit) {
    printer.stall_limit_ms = 300;
    printer.device_paths[0] = path("fifo");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // A fifo without a reader makes a blocking open for writing wait, so the printer has to give
    // up by itself.
    EXPECT_FALSE(printer.open("LPT1", "")) << "nobody at the other end";

    // At the other end a printer that takes nothing.
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(printer.open("LPT1", ""));
    // The reader never reads, so the listing fills the fifo and stalls.
    EXPECT_FALSE(print_job(printer, long_listing()));

    // One that goes away during the job: the write fails and the program goes on.
    ASSERT_TRUE(printer.open("LPT1", ""));
    ::close(reader);
    // With the last reader closed, a write fails with EPIPE and raises SIGPIPE, which must not end
    // the program.
    EXPECT_FALSE(print_job(printer, "Radio Data\n\f"));
}

}  // namespace
}  // namespace trvpg::platform
