/*
 * Checks how a serial port learns that a modem line changed: the port sleeps in wait() while a
 * waiter thread blocks in a driver, and a change reported there ends the sleep. The port is opened
 * on the slave side of a fresh pseudo-terminal, with a fake driver behind it where the test has to
 * move the lines itself. Counters of wakes and line changes then show what the port noticed. The
 * last test uses no port and checks only the interrupt that gets a thread out of a blocking call.
 */
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/serial.hpp"
#include "platform/serial_port.hpp"
#include "support/fake_modem.hpp"

namespace trvpg::platform {
namespace {

// Owns both ends. The tests declare it before the port, so the port is destroyed first and its
// device still exists then.
struct pty_line {
    int master = -1;
    int slave = -1;
    char name[64]{};
    pty_line() { EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); }
    ~pty_line() {
        ::close(slave);
        ::close(master);
    }
};

constexpr std::int64_t ten_seconds_us = 10'000'000;

// Sleeps until a change of a line ends a sleep; each sleep is bounded, and so is their number.
long sleep_until_a_line_wakes(serial_port_device& port) {
    const long before = port.wait_counts().line_wakes;
    for (int i = 0; i < 200 && port.wait_counts().line_wakes == before; ++i)
        port.wait(ten_seconds_us);
    // Zero means that every sleep ended for some other reason.
    return port.wait_counts().line_wakes - before;
}

TEST(modem_waiter_test, a_change_of_a_line_wakes_the_sleep) {
    pty_line pty;
    testing::fake_modem_driver driver;
    serial_port_device port(pty.name, driver);
    ASSERT_EQ(port.open(), 0);
    EXPECT_TRUE(port.waits_for_lines());
    for (const auto& [line, level, which] :
         {std::tuple{TIOCM_CTS, true, serial_cts}, std::tuple{TIOCM_CTS, false, serial_cts},
          std::tuple{TIOCM_DSR, true, serial_dsr}}) {
        // The line moves only once the waiter is inside the driver, so the blocked call itself has
        // to report the change.
        ASSERT_TRUE(driver.until_waiting());
        driver.set_line(line, level);
        EXPECT_EQ(sleep_until_a_line_wakes(port), 1);
        EXPECT_EQ(port.line(which), level ? 1 : 0);
    }
    // Both edges count: CTS went up and down, DSR only up.
    EXPECT_EQ(port.line_changes(serial_cts), 2);
    EXPECT_EQ(port.line_changes(serial_dsr), 1);
    EXPECT_TRUE(port.waits_for_lines());
    port.close();
    EXPECT_TRUE(driver.until_waiting(false)) << "the waiter thread is still in the driver";
    EXPECT_FALSE(port.waits_for_lines());
}

TEST(modem_waiter_test, a_driver_that_cannot_wait_for_lines_is_polled) {
    pty_line pty;
    testing::fake_modem_driver driver;
    driver.can_wait = false;
    serial_port_device port(pty.name, driver);
    ASSERT_EQ(port.open(), 0);
    // The port may still count on the driver just after opening, so the refusal gets up to 1000
    // waits of 1 ms to show.
    for (int i = 0; i < 1000 && port.waits_for_lines(); ++i)
        port.wait(1000);
    EXPECT_FALSE(port.waits_for_lines());
    // One refusal settles it; the driver is not asked again.
    EXPECT_EQ(driver.wait_calls(), 1);
    EXPECT_EQ(port.wait_counts().line_wakes, 0);
    // The lines are still read through the driver.
    driver.set_line(TIOCM_DSR, true);
    EXPECT_EQ(port.line(serial_dsr), 1);
    EXPECT_EQ(port.line_changes(serial_dsr), 1);
}

TEST(modem_waiter_test, a_pseudo_terminal_has_no_modem_lines_to_wait_for) {
    pty_line pty;
    serial_port_device port(pty.name);
    ASSERT_EQ(port.open(), 0);
    for (int i = 0; i < 1000 && port.waits_for_lines(); ++i)
        port.wait(1000);
    EXPECT_FALSE(port.waits_for_lines());
    // Bytes still end a sleep.
    ASSERT_EQ(::write(pty.master, "x", 1), 1);
    for (int i = 0; i < 1000 && port.chars_waiting() == 0; ++i)
        port.wait(1000);
    EXPECT_EQ(port.read_char(), 'x');
}

TEST(modem_waiter_test, the_kernel_drivers_interrupt_ends_a_blocking_call) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Zero can only mean that the reader is still blocked: the write end stays open, so its read
    // cannot report end of file.
    std::atomic<int> result = 0;
    std::atomic<int> error = 0;
    std::thread reader([&] {
        char c;
        result = static_cast<int>(::read(fds[0], &c, 1));
        error = errno;
    });
    // Sent until the reader has left its read; it cannot have read a byte, none was written.
    const pthread_t handle = reader.native_handle();
    // An interrupt that arrives before the thread has entered its read is lost, so one alone would
    // not do.
    for (int i = 0; i < 1000 && result == 0; ++i) {
        kernel_modem_driver().interrupt(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (result == 0) {
        ASSERT_EQ(::write(fds[1], "x", 1), 1);  // lets the thread end before the failure
    }
    // The error is stored after the result, so it is compared only after the join.
    reader.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EINTR);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace trvpg::platform
