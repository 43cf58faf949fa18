#include "Serial.h"

#include "GPSNetworkSource.h"
#include "GPSSocket.h"
#include "SerialDevice.h"
#include "SerialPortList.h"
#include "SerialWake.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A read gives up after VTIME tenths of a second without a byte.
constexpr cc_t kReadTimeoutTenths = 5;
constexpr auto kReadTimeout = std::chrono::milliseconds(kReadTimeoutTenths * 100);
constexpr speed_t kDefaultSpeed = B4800;

speed_t speedForRate(const std::optional<std::string>& rate) {
    struct RateSpeed {
        const char* rate;
        speed_t speed;
    };
    static constexpr RateSpeed kRates[] = {
        {"1200", B1200},     {"4800", B4800},     {"9600", B9600},
        {"19200", B19200},   {"38400", B38400},   {"57600", B57600},
        {"115200", B115200}, {"230400", B230400}, {"460800", B460800},
    };
    if (!rate) return kDefaultSpeed;
    for (const auto& r : kRates)
        if (*rate == r.rate) return r.speed;
    return kDefaultSpeed;
}

} // namespace

bool Serial::setRate(const std::string& rate) {
    const int fd = fd_.load();
    if (fd < 0 || isNetwork()) return false;
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return false;
    const speed_t speed = speedForRate(rate);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    // What came at the old rate is garbage at the new one.
    if (::tcsetattr(fd, TCSAFLUSH, &tio) != 0) return false;
    flushPort();
    return true;
}

Serial::~Serial() {
    closePort();
}

bool Serial::openPort(const std::string& path, const std::optional<std::string>& rate) {
    closePort(); // never leak a descriptor held from an earlier open
    // O_NOCTTY: the receiver must never become the program's controlling
    // terminal, or pulling it out would send the program a hang-up signal.
    openFailure_.clear();
    gone_.store(false);
    network_.store(Network::none);
    if (parseNetworkSource(path)) return openNetwork(path);
    // A mistyped network port ("gpsd:/host", "tcp://host") is no device path.
    if (looksLikeNetworkSource(path)) {
        openFailure_ = networkSourceFault(path);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    fd_.store(fd);
    // A second reader of the line would get part of every sentence.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
        openFailure_ = SerialDevice::describeHolders(SerialDevice::holders(st.st_rdev));
        if (!openFailure_.empty()) {
            closePort();
            return false;
        }
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        closePort();
        return false;
    }
    // Reads block from here on, within VMIN and VTIME.
    (void)::fcntl(fd, F_SETFL, 0);

    // Built from zero rather than from the device's current settings, so nothing
    // a previous user left (echo, flow control, translations) survives.
    termios tio;
    std::memset(&tio, 0, sizeof tio);
    tio.c_cflag = CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = kReadTimeoutTenths;
    const speed_t speed = speedForRate(rate);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSAFLUSH, &tio) != 0) {
        closePort();
        return false;
    }
    flushPort();
    return true;
}

bool Serial::openNetwork(const std::string& path) {
    const GPSNetworkSource source = *parseNetworkSource(path);
    const auto wake = wake_;
    const int fd = GPSSocket::connect(
        source.host, source.port, networkAccess_.connectTimeout,
        [wake] { return !wake || !wake->signalled(); }, openFailure_, networkAccess_.resolver);
    if (fd < 0) return false;
    // Reads wait in poll(), as for a serial device; the descriptor stays
    // non-blocking so that a read never outlasts that wait.
    fd_.store(fd);
    if (source.kind == GPSNetworkSource::Kind::Gpsd) {
        network_.store(Network::gpsd);
        const std::string_view watch = kGpsdWatchRequest;
        if (::send(fd, watch.data(), watch.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(watch.size())) {
            openFailure_ = "gpsd did not take the watch request";
            closePort();
            return false;
        }
    } else {
        network_.store(Network::tcp);
    }
    return true;
}

void Serial::closePort() {
    readEpoch_.fetch_add(1);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

void Serial::flushPort() {
    const int fd = fd_.load();
    readEpoch_.fetch_add(1);
    if (fd >= 0) ::tcflush(fd, TCIOFLUSH);
}

// Waiting in poll() rather than in read() lets a wake end the wait; a byte
// that is there is then read at once (VMIN 0 returns what is waiting), so the
// attempts keep the timing that VTIME gives a plain read.
Serial::Wait Serial::waitForByte(int fd, int timeoutMs, short& revents) const {
    const int wakeFd = wake_ ? wake_->fd() : -1;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    revents = fds[0].revents;
    if (n < 0) return Wait::failed;
    if (n == 0) return Wait::timedOut;
    if (wakeFd >= 0 && fds[1].revents != 0) return Wait::woken;
    // POLLHUP or POLLERR too: the read then tells what happened.
    return Wait::readable;
}

bool Serial::sleepUnlessWoken(int timeoutMs) const {
    const int wakeFd = wake_ ? wake_->fd() : -1;
    if (wakeFd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return true;
    }
    pollfd p{wakeFd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) <= 0;
}

bool Serial::readPortChar(char& byte) {
    using Clock = std::chrono::steady_clock;
    constexpr int kReadTimeoutMs = static_cast<int>(kReadTimeout.count());
    if (readAheadPos_ < readAheadEnd_) {
        if (readAheadEpoch_ == readEpoch_.load()) {
            byte = readAhead_[readAheadPos_++];
            return true;
        }
        readAheadPos_ = readAheadEnd_ = 0; // closed, reopened or flushed since
    }
    if (gone_.load()) return false; // every read would fail at once
    for (int attempt = 0; attempt < readAttempts_; ++attempt) {
        const int fd = fd_.load();
        if (fd < 0) return false;
        const auto started = Clock::now();
        short revents = 0;
        const Wait wait = waitForByte(fd, kReadTimeoutMs, revents);
        if (wait == Wait::woken) return false;
        if (wait == Wait::timedOut) continue; // the attempt took its full wait
        if (wait == Wait::readable) {
            // All that waits, in one read: a burst of sentences costs a few
            // system calls instead of a poll and a read per byte.
            const unsigned epoch = readEpoch_.load();
            const ssize_t n = ::read(fd, readAhead_, sizeof readAhead_);
            if (n > 0) {
                readAheadEpoch_ = epoch;
                readAheadPos_ = 1;
                readAheadEnd_ = static_cast<std::size_t>(n);
                byte = readAhead_[0];
                return true;
            }
            // A socket whose other end closed reads nothing, at once, for ever.
            if (n == 0 && isNetwork()) {
                gone_.store(true);
                return false;
            }
            if (n < 0 && isNetwork() && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (deviceGone(revents, static_cast<long>(n), errno)) {
                gone_.store(true);
                return false;
            }
        }
        // A device that is gone answers at once, for ever (a pty whose other end
        // closed) or fails (a pulled USB adapter). Take the time an empty read
        // would have taken, so the attempts still add up to the intended wait
        // instead of spinning.
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        if (spent < kReadTimeout &&
            !sleepUnlessWoken(static_cast<int>((kReadTimeout - spent).count())))
            return false;
    }
    return false;
}

// A pty whose other end closed polls POLLHUP and reads nothing, for ever; a
// pulled USB adapter polls POLLHUP or POLLERR and fails reads with EIO or
// ENODEV. A device that is there never hangs up, and a read that found
// nothing within VTIME (another reader took the byte) is not a failure.
bool Serial::deviceGone(short revents, long readResult, int readErrno) {
    if (readResult > 0) return false;
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    if (readResult < 0)
        return readErrno == EIO || readErrno == ENODEV || readErrno == ENXIO || readErrno == EBADF;
    return false;
}

std::optional<std::string> Serial::readPortUntilChar(char terminator, std::uint32_t maxLength) {
    std::string line;
    line.reserve(maxLength);
    if (!isOpen() || terminator == 0) return line;
    for (;;) {
        char c = 0;
        if (!readPortChar(c)) return std::nullopt;
        line.push_back(c);
        if (line.size() >= maxLength) return std::nullopt; // over-long: dropped
        if (c == terminator) return line;
    }
}

std::string Serial::readPortLength(std::uint32_t count) {
    std::string bytes;
    bytes.reserve(count);
    if (!isOpen()) return bytes;
    while (bytes.size() < count) {
        char c = 0;
        if (!readPortChar(c)) break;
        bytes.push_back(c);
    }
    return bytes;
}

std::int32_t Serial::writePort(std::optional<std::string_view> bytes) {
    const int fd = fd_.load();
    if (fd < 0 || !bytes || throughGpsd()) return 0;
    std::int32_t written = 0;
    for (const char c : *bytes) {
        ssize_t n = 0;
        do {
            // send() on a socket: a receiver that went away must not end the
            // program with SIGPIPE.
            n = isNetwork() ? ::send(fd, &c, 1, MSG_NOSIGNAL) : ::write(fd, &c, 1);
        } while (n < 0 && errno == EINTR); // a signal wrote nothing; not a refusal
        if (n != 1) break;
        ++written;
    }
    return written;
}

std::optional<std::vector<std::string>> Serial::listPorts() {
    return SerialPortList::machinePorts();
}

std::int32_t Serial::listPorts(PortListSink* sink) {
    const auto ports = SerialPortList::machinePorts();
    if (!ports) return 0;
    if (sink)
        for (const auto& port : *ports)
            sink->addItem(port);
    return static_cast<std::int32_t>(ports->size());
}
