#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/serial.hpp"
#include "platform/serial_emulator.hpp"
#include "platform/serial_port.hpp"
#include "support/radio_fixture.hpp"

namespace trvpg::platform {
namespace {

struct pty_pair {
    int master = -1;
    int slave = -1;
    char name[64]{};
    pty_pair() { EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); }
    ~pty_pair() {
        ::close(slave);
        ::close(master);
    }
};

// The kernel keeps a pseudo-terminal at 8 bits without parity: it bridges to a line whose
// format is set elsewhere, so it is taken as it is, with the rest of the settings held.
TEST(serial_port_test, pseudo_terminal_opens_without_a_format_of_its_own) {
    pty_pair pty;
    serial_port_device port(pty.name);
    ASSERT_EQ(port.open(), 0);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(t.c_lflag & ICANON, 0u);
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
    port.close();
}

// A port is taken whatever an earlier program left it at: cooked at 38400 as a fresh line
// comes, or at 9600 raw as a previous run leaves it, with or without parity asked. Each is
// opened twice in a row, the second time from the settings the first open left behind.
TEST(serial_port_test, port_opens_again_from_the_settings_it_was_left_at) {
    struct start {
        const char* name;
        bool raw;
        speed_t speed;
        bool parity;
    };
    constexpr start starts[] = {
        {"38400 cooked", false, B38400, false},
        {"9600 raw without parity", true, B9600, false},
        {"9600 raw with parity", true, B9600, true},
    };
    for (const start& from : starts) {
        SCOPED_TRACE(from.name);
        pty_pair pty;
        termios t{};
        ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
        if (from.raw) cfmakeraw(&t);
        if (from.parity) t.c_cflag |= PARENB;
        cfsetispeed(&t, from.speed);
        cfsetospeed(&t, from.speed);
        tcsetattr(pty.slave, TCSANOW, &t);  // a pseudo-terminal refuses the parity bit
        ::close(pty.slave);
        pty.slave = -1;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            serial_port_device port(pty.name);
            ASSERT_EQ(port.open(), 0);
            port.close();
            const int fd = ::open(pty.name, O_RDWR | O_NOCTTY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            termios left{};
            ASSERT_EQ(tcgetattr(fd, &left), 0);
            ::close(fd);
            EXPECT_EQ(cfgetospeed(&left), static_cast<speed_t>(B9600));
            EXPECT_EQ(left.c_lflag & ICANON, 0u);
        }
    }
}

// The adapter's driver from a sysfs tree as the kernel lays it out: a tty on a USB bus, a
// tty of the board's own UART, and a device sysfs does not know.
TEST(serial_port_test, usb_driver_is_named_only_for_a_port_on_usb) {
    namespace fs = std::filesystem;
    const testing::temp_dir dir;
    const fs::path root = dir.path;
    auto add_tty = [&root](const std::string& numbers, const std::string& device,
                           const std::string& driver) {
        fs::create_directories(root / device);
        fs::create_directories(root / "bus" / driver);
        fs::create_directories(root / "class/tty" / numbers);
        fs::create_directory_symlink(root / "bus" / driver, root / device / "driver");
        fs::create_directory_symlink(root / device, root / "class/tty" / numbers / "device");
        fs::create_directories(root / "dev/char");
        fs::create_directory_symlink(root / "class/tty" / numbers, root / "dev/char" / numbers);
    };
    add_tty("188:0", "devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0", "ftdi_sio");
    add_tty("4:64", "devices/pnp0/00:05", "serial");
    EXPECT_EQ(serial_usb_driver(root.string(), 188, 0), "ftdi_sio");
    EXPECT_EQ(serial_usb_driver(root.string(), 4, 64), "");
    EXPECT_EQ(serial_usb_driver(root.string(), 166, 0), "");
}

TEST(serial_port_test, line_held_by_another_program_is_busy) {
    pty_pair pty;
    const int other = ::open(pty.name, O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    serial_port_device port(pty.name);
    EXPECT_EQ(port.open(), serial_busy);
    ::close(other);
}

TEST(serial_port_test, missing_device) {
    serial_port_device port("/dev/trvpg-no-such-device");
    EXPECT_EQ(port.open(), serial_no_device);
    serial_port_device in_missing_dir("/no/such/dir/ttyS0");
    EXPECT_EQ(in_missing_dir.open(), serial_no_device);
}

TEST(serial_port_test, device_without_permission) {
    testing::temp_dir dir;
    const std::string path = dir.file("ttyLOCKED");
    std::ofstream(path).put('x');
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    // Root opens anything, so the open runs as an unprivileged user in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        serial_port_device port(path);
        _exit(port.open() == serial_permission ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(serial_port_test, com_ports_map_to_the_first_two_devices) {
    EXPECT_EQ(serial_default_device(0), "/dev/ttyS0");
    EXPECT_EQ(serial_default_device(1), "/dev/ttyS1");
}

TEST(serial_emulator_test, missing_image_becomes_an_erased_radio) {
    testing::temp_dir dir;
    const std::string path = dir.file("NEW.IMG");
    emulated_radio radio(path, true);
    ASSERT_EQ(radio.open(), 0);
    radio.close();
    radio_eeprom image{};
    ASSERT_TRUE(read_radio_image(path, image));
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[10], 0);
    EXPECT_EQ(std::memcmp(&image[0x0513], "TR8400123456", 12), 0);
    EXPECT_EQ(image, radio_erased_image());
}

TEST(serial_emulator_test, image_of_another_size_is_refused_and_kept) {
    testing::temp_dir dir;
    const std::string path = dir.file("NOTES.TXT");
    std::ofstream(path) << "not a radio";
    emulated_radio radio(path, true);
    EXPECT_EQ(radio.open(), serial_bad_image);
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a radio");
}

TEST(serial_emulator_test, image_in_a_missing_directory) {
    emulated_radio radio("/no/such/dir/RADIO.IMG", true);
    EXPECT_EQ(radio.open(), serial_no_directory);
    EXPECT_STREQ(serial_open_error_text(serial_no_directory), "no such directory");
}

TEST(serial_emulator_test, one_image_one_program) {
    testing::temp_dir dir;
    emulated_radio first(dir.file("R.IMG"), true);
    emulated_radio second(dir.file("R.IMG"), true);
    ASSERT_EQ(first.open(), 0);
    EXPECT_EQ(second.open(), serial_busy);
}

TEST(serial_emulator_test, ready_signal_on_each_change_of_rts) {
    testing::temp_dir dir;
    emulated_radio radio(dir.file("R.IMG"), true);
    ASSERT_EQ(radio.open(), 0);
    EXPECT_EQ(radio.line(serial_dsr), 0);
    radio.set_rts(true);
    radio.wait(1'000'000);
    EXPECT_EQ(radio.line(serial_dsr), 1);
    while (radio.line(serial_dsr))
        radio.wait(1'000'000);
    ASSERT_EQ(radio.chars_waiting(), 2);
    EXPECT_EQ(radio.read_char(), 0xE1);
    radio.read_char();
    // The wire time of two characters and the radio's reaction went by.
    EXPECT_GE(radio.now_us(), (2 * radio_char_ns + 2 * radio_reaction_ns) / 1000);
    EXPECT_EQ(radio.line_changes(serial_dsr), 2);
}

// A change the caller saw through one operation (here the change counter) just after it read
// the level through another must not leave its next wait asleep until the timeout.
TEST(serial_emulator_test, wait_returns_at_once_after_a_change_the_caller_has_not_waited_for) {
    testing::temp_dir dir;
    emulated_radio radio(dir.file("R.IMG"), false);
    ASSERT_EQ(radio.open(), 0);
    radio.set_rts(true);
    // The ready signal is two changes of DSR; on a busy machine it may take a while.
    for (int i = 0; i < 400 && radio.line_changes(serial_dsr) < 2; ++i)
        usleep(5'000);
    ASSERT_EQ(radio.line_changes(serial_dsr), 2);
    const std::int64_t before = radio.now_us();
    radio.wait(2'000'000);
    EXPECT_LT(radio.now_us() - before, 1'000'000);
}

TEST(serial_kit_test, operations_on_a_closed_port_do_nothing) {
    EXPECT_FALSE(serial_is_open(1));
    EXPECT_EQ(serial_open(2, nullptr), serial_bad_port);
    EXPECT_EQ(serial_receive_empty(1), 1);
    EXPECT_EQ(serial_chars_waiting(1), 0);
    EXPECT_EQ(serial_modem_status(1, serial_dsr), 0);
    serial_write_char(1, 0x61);
    serial_close(1);
}

}  // namespace
}  // namespace trvpg::platform
