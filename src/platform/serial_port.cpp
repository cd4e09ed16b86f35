#include "platform/serial_port.hpp"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace trvpg::platform {

namespace {

// How long one sleep in the kernel may last while a modem line is watched without the waiter
// thread: a line change does not wake poll(), so the lines are looked at again after this.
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

struct kernel_driver : modem_driver {
    int get_lines(int fd, int& bits) override { return ioctl(fd, TIOCMGET, &bits); }
    int counters(int fd, serial_icounter_struct& counts) override {
        return ioctl(fd, TIOCGICOUNT, &counts);
    }
    int wait_lines(int fd, int mask) override { return ioctl(fd, TIOCMIWAIT, mask); }
    void interrupt(pthread_t thread) override { pthread_kill(thread, interrupt_signal()); }

    // A signal whose handler does nothing, installed without SA_RESTART, so that a wait in
    // the driver returns EINTR when the signal is sent to the waiter thread.
    static int interrupt_signal() {
        static const int sig = [] {
            const int s = SIGRTMIN + 1;
            struct sigaction sa {};
            sa.sa_handler = [](int) {};
            sigemptyset(&sa.sa_mask);
            sigaction(s, &sa, nullptr);
            return s;
        }();
        return sig;
    }
};

}  // namespace

modem_driver& kernel_modem_driver() {
    static kernel_driver driver;
    return driver;
}

// The thread that waits in the driver for changes of CTS and DSR and counts each on an
// eventfd. What it shares with the port outlives the port should the thread not end.
class modem_waiter {
  public:
    modem_waiter(int fd, modem_driver& driver) : shared_(std::make_shared<state>()) {
        shared_->fd = fd;
        shared_->driver = &driver;
        shared_->event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (shared_->event < 0) {
            shared_->refused = true;
            return;
        }
        // The thread takes no signal but the one that interrupts its wait.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before);
        thread_ = std::thread(run, shared_);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    ~modem_waiter() {
        shared_->stop = true;
        if (thread_.joinable()) {
            // Bounded: a thread that has not left the driver after a second is left behind.
            for (int i = 0; i < stop_attempts && !shared_->ended; ++i) {
                shared_->driver->interrupt(thread_.native_handle());
                for (int look = 0; look < looks_per_attempt && !shared_->ended; ++look)
                    std::this_thread::sleep_for(std::chrono::microseconds(look_us));
            }
            if (shared_->ended) {
                thread_.join();
            } else {
                thread_.detach();
            }
        }
    }

    bool refused() const { return shared_->refused; }
    int event() const { return shared_->event; }

    // Takes the count of changes signalled, so that only new ones wake the next poll.
    void take() {
        std::uint64_t n = 0;
        if (::read(shared_->event, &n, sizeof n) < 0) n = 0;
    }

  private:
    static constexpr int stop_attempts = 200;
    static constexpr int looks_per_attempt = 50;
    static constexpr int look_us = 100;

    struct state {
        ~state() {
            if (event >= 0) ::close(event);
        }
        int fd = -1;
        modem_driver* driver = nullptr;
        int event = -1;
        std::atomic<bool> stop{false};
        std::atomic<bool> refused{false};
        std::atomic<bool> ended{false};
    };

    static long changes(state& s) {
        serial_icounter_struct c{};
        return s.driver->counters(s.fd, c) == 0 ? static_cast<long>(c.cts) + c.dsr : -1;
    }

    static void signal(state& s) {
        const std::uint64_t one = 1;
        if (::write(s.event, &one, sizeof one) < 0) {
            // The counter is full: the port has plenty to wake it already.
        }
    }

    static void run(std::shared_ptr<state> s) {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, kernel_driver::interrupt_signal());
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        long last = -1;
        while (!s->stop) {
            const int r = s->driver->wait_lines(s->fd, TIOCM_CTS | TIOCM_DSR);
            if (s->stop) break;
            if (r != 0 && errno == EINTR) continue;
            if (r != 0) {
                s->refused = true;
                signal(*s);
                break;
            }
            // A change after the wake and before the next wait would not end that wait: the
            // driver's counters show it, and it is signalled too.
            for (long now = changes(*s);;) {
                last = now;
                signal(*s);
                now = changes(*s);
                if (now < 0 || now == last) break;
            }
        }
        s->ended = true;
    }

    std::shared_ptr<state> shared_;
    std::thread thread_;
};

serial_port_device::serial_port_device(std::string path, modem_driver& driver)
    : path_(std::move(path)), driver_(driver) {}

serial_port_device::~serial_port_device() {
    close();
}

bool serial_port_device::waits_for_lines() const {
    return waiter_ && !waiter_->refused();
}

std::string serial_usb_driver(const std::string& sysfs_root, unsigned major, unsigned minor) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tty =
        sysfs_root + "/dev/char/" + std::to_string(major) + ":" + std::to_string(minor);
    const fs::path device = fs::canonical(tty / "device", ec);
    if (ec) return "";
    bool on_usb = false;
    for (const fs::path& part : device) {
        if (part.string().rfind("usb", 0) == 0) on_usb = true;
    }
    if (!on_usb) return "";
    const fs::path driver = fs::read_symlink(tty / "device" / "driver", ec);
    return ec ? "" : driver.filename().string();
}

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
    // The C library reads the settings back after setting them and reports EINVAL when the
    // kernel kept another character format, as a pseudo-terminal does with its 8 bits without
    // parity. What the port holds is judged below from the settings read back, so that a port
    // a previous run left at 9600 raw is taken as well as one found cooked.
    if (tcsetattr(fd, TCSANOW, &want) != 0 && errno != EINVAL) {
        return refuse(serial_settings_refused);
    }
    termios got{};
    if (tcgetattr(fd, &got) != 0 || !settings_hold(want, got, is_pseudo_terminal(fd))) {
        return refuse(serial_settings_refused);
    }
    struct stat st {};
    usb_driver_ =
        fstat(fd, &st) == 0 ? serial_usb_driver("/sys", major(st.st_rdev), minor(st.st_rdev)) : "";
    // A driver that holds received characters and line changes for a latency interval
    // stretches every acknowledged byte: ask it for low latency where it offers it. A driver
    // that refuses keeps the port as it was.
    low_latency_set_ = false;
    if (ioctl(fd, TIOCGSERIAL, &serial_before_) == 0 &&
        (serial_before_.flags & ASYNC_LOW_LATENCY) == 0) {
        serial_struct low = serial_before_;
        low.flags |= ASYNC_LOW_LATENCY;
        low_latency_set_ = ioctl(fd, TIOCSSERIAL, &low) == 0;
    }
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &dtr);
    ioctl(fd, TIOCMBIC, &rts);
    tcflush(fd, TCIOFLUSH);
    serial_icounter_struct counts{};
    counters_ = driver_.counters(fd, counts) == 0;
    fd_ = fd;
    in_.clear();
    out_.clear();
    counts_ = {};
    waiter_ = std::make_unique<modem_waiter>(fd, driver_);
    return 0;
}

void serial_port_device::close() {
    if (fd_ < 0) return;
    waiter_.reset();
    int rts = TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &rts);
    ioctl(fd_, TIOCNXCL);
    if (low_latency_set_) ioctl(fd_, TIOCSSERIAL, &serial_before_);
    low_latency_set_ = false;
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
    if (fd_ < 0 || driver_.get_lines(fd_, bits) != 0) return 0;
    return (bits & (which == serial_dsr ? TIOCM_DSR : TIOCM_CTS)) ? 1 : 0;
}

long serial_port_device::line_changes(int which) {
    serial_icounter_struct counts{};
    if (fd_ < 0 || !counters_ || driver_.counters(fd_, counts) != 0) return -1;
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
    ++counts_.sleeps;
    const auto events = static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT));
    const std::int64_t ms = timeout_us / 1000;
    if (!waits_for_lines()) {
        pollfd p{fd_, events, 0};
        poll(&p, 1, static_cast<int>(ms < line_poll_ms ? (timeout_us > 0 ? 1 : 0) : line_poll_ms));
        return;
    }
    // The sleep ends with new traffic, a change of a modem line, or the time.
    pollfd p[2] = {{fd_, events, 0}, {waiter_->event(), POLLIN, 0}};
    const std::int64_t rounded_up = (timeout_us + 999) / 1000;
    const int limit =
        static_cast<int>(rounded_up < line_watch_limit_ms ? rounded_up : line_watch_limit_ms);
    if (poll(p, 2, limit) > 0 && (p[1].revents & POLLIN)) {
        waiter_->take();
        if (!waiter_->refused()) ++counts_.line_wakes;
    }
}

std::int64_t serial_port_device::now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace trvpg::platform
