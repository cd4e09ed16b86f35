#include "platform/serial_port.hpp"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace trvpg::platform {

namespace {

// How long one sleep in the kernel may last while a modem line is watched: a line change
// does not wake poll(), so the lines are looked at again after this.
constexpr int line_poll_ms = 1;

std::int16_t open_error(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR:
            return serial_no_device;
        case EACCES:
        case EPERM:
        case EROFS:
            return serial_permission;
        case EBUSY:
        case EWOULDBLOCK:
            return serial_busy;
        default:
            return serial_open_failed;
    }
}

// Raw 9600 8E1, receiver on, modem lines watched, no flow control, hang-up on close.
void make_settings(termios& t) {
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | PARMRK | ISTRIP);
    t.c_iflag |= INPCK;
    t.c_cflag &= ~(CSIZE | PARODD | CSTOPB | CRTSCTS | CLOCAL);
    t.c_cflag |= CS8 | PARENB | CREAD | HUPCL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
}

// Device numbers of the pseudo-terminal slaves (/dev/pts/N).
constexpr unsigned first_pty_slave_major = 136;
constexpr unsigned last_pty_slave_major = 143;

// A pseudo-terminal is a bridge to a line elsewhere (a network serial server, socat): it has
// no character format of its own, and the kernel keeps it at 8 bits without parity whatever
// is asked.
bool is_pseudo_terminal(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    return major(st.st_rdev) >= first_pty_slave_major && major(st.st_rdev) <= last_pty_slave_major;
}

bool settings_hold(const termios& want, const termios& got, bool pseudo_terminal) {
    constexpr tcflag_t format = CSIZE | PARENB | PARODD;
    const tcflag_t cflags = (pseudo_terminal ? 0 : format) | CSTOPB | CRTSCTS | CLOCAL | CREAD;
    constexpr tcflag_t iflags = IXON | IXOFF | INPCK | ICRNL | INLCR | IGNCR;
    return cfgetispeed(&got) == B9600 && cfgetospeed(&got) == B9600 &&
           (got.c_cflag & cflags) == (want.c_cflag & cflags) &&
           (got.c_iflag & iflags) == (want.c_iflag & iflags) && (got.c_lflag & ICANON) == 0;
}

}  // namespace

std::string serial_default_device(int port) {
    return port == 1 ? "/dev/ttyS1" : "/dev/ttyS0";
}

std::int16_t serial_port_device::open() {
    close();
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return open_error(errno);
    auto refuse = [fd](std::int16_t code) {
        ::close(fd);
        return code;
    };
    if (!isatty(fd)) return refuse(serial_settings_refused);
    // Another program holding the line (an advisory lock, or the tty made exclusive) is busy.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(open_error(errno));
    if (ioctl(fd, TIOCEXCL) != 0) return refuse(serial_busy);
    termios want{};
    if (tcgetattr(fd, &want) != 0) return refuse(serial_settings_refused);
    make_settings(want);
    if (tcsetattr(fd, TCSANOW, &want) != 0) return refuse(serial_settings_refused);
    termios got{};
    if (tcgetattr(fd, &got) != 0 || !settings_hold(want, got, is_pseudo_terminal(fd))) {
        return refuse(serial_settings_refused);
    }
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &dtr);
    ioctl(fd, TIOCMBIC, &rts);
    tcflush(fd, TCIOFLUSH);
    serial_icounter_struct counts{};
    counters_ = ioctl(fd, TIOCGICOUNT, &counts) == 0;
    fd_ = fd;
    in_.clear();
    out_.clear();
    return 0;
}

void serial_port_device::close() {
    if (fd_ < 0) return;
    int rts = TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &rts);
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // HUPCL drops DTR
    fd_ = -1;
}

void serial_port_device::set_rts(bool on) {
    if (fd_ < 0) return;
    int bits = TIOCM_RTS;
    ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

int serial_port_device::line(int which) {
    int bits = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCMGET, &bits) != 0) return 0;
    return (bits & (which == serial_dsr ? TIOCM_DSR : TIOCM_CTS)) ? 1 : 0;
}

long serial_port_device::line_changes(int which) {
    serial_icounter_struct counts{};
    if (fd_ < 0 || !counters_ || ioctl(fd_, TIOCGICOUNT, &counts) != 0) return -1;
    return which == serial_dsr ? counts.dsr : counts.cts;
}

void serial_port_device::fill() {
    if (fd_ < 0) return;
    std::uint8_t buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return;
        in_.insert(in_.end(), buffer, buffer + n);
    }
}

void serial_port_device::drain() {
    while (fd_ >= 0 && !out_.empty()) {
        const std::uint8_t b = out_.front();
        if (::write(fd_, &b, 1) != 1) return;
        out_.pop_front();
    }
}

int serial_port_device::chars_waiting() {
    fill();
    return static_cast<int>(in_.size());
}

bool serial_port_device::transmit_empty() {
    drain();
    int queued = 0;
    if (fd_ < 0) return true;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = 0;
    return out_.empty() && queued == 0;
}

int serial_port_device::read_char() {
    fill();
    if (in_.empty()) return -1;
    const int b = in_.front();
    in_.pop_front();
    return b;
}

void serial_port_device::write_char(std::uint8_t b) {
    out_.push_back(b);
    drain();
}

void serial_port_device::clear(int which) {
    if (fd_ < 0) return;
    if (which & serial_clear_receive) {
        tcflush(fd_, TCIFLUSH);
        in_.clear();
    }
    if (which & serial_clear_transmit) {
        tcflush(fd_, TCOFLUSH);
        out_.clear();
    }
}

void serial_port_device::wait(std::int64_t timeout_us) {
    if (fd_ < 0) return;
    // Bytes left in the driver would make poll() return at once, over and over, while the link
    // watches a modem line: take them first, so that only new traffic wakes the sleep.
    fill();
    drain();
    pollfd p{fd_, static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
    const std::int64_t ms = timeout_us / 1000;
    poll(&p, 1, static_cast<int>(ms < line_poll_ms ? (timeout_us > 0 ? 1 : 0) : line_poll_ms));
}

std::int64_t serial_port_device::now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace trvpg::platform
