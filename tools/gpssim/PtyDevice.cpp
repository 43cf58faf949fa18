#include "PtyDevice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace gpssim {
namespace {

// The line rates a SiRF receiver offers, with their termios speeds.
constexpr struct {
    int baud;
    speed_t speed;
} kRates[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
              {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

speed_t speedOf(int baud) {
    for (const auto& r : kRates)
        if (r.baud == baud) return r.speed;
    return B0;
}

} // namespace

bool PtyDevice::open(int baud, std::string& error) {
    close();
    char name[128] = {};
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        master_ = -1;
        return false;
    }
    name[sizeof name - 1] = '\0';
    slavePath_ = name;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Raw 8N1 as a receiver's line, so that a program which takes the
    // settings as it finds them still gets the bytes unchanged.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);
    setBaud(baud);
    return true;
}

void PtyDevice::close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

bool PtyDevice::hasListener() const {
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    return ::poll(&p, 1, 0) >= 0 && !(p.revents & (POLLHUP | POLLERR));
}

void PtyDevice::discardUnread() {
    if (slavePath_.empty()) return;
    const int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::tcflush(fd, TCIFLUSH);
    ::close(fd);
}

bool PtyDevice::setBaud(int baud) {
    termios tio{};
    const speed_t speed = speedOf(baud);
    if (master_ < 0 || speed == B0 || ::tcgetattr(master_, &tio) != 0) return false;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return ::tcsetattr(master_, TCSANOW, &tio) == 0;
}

int PtyDevice::lineRate() const {
    termios tio{};
    if (master_ < 0 || ::tcgetattr(master_, &tio) != 0) return 0;
    for (const auto& r : kRates)
        if (::cfgetospeed(&tio) == r.speed) return r.baud;
    return 0;
}

ssize_t PtyDevice::write(std::string_view bytes) {
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno != EAGAIN) {
            return -1;
        } else {
            break; // the slave's buffer is full: nobody reads, the rest is lost as on a real line
        }
    }
    return static_cast<ssize_t>(done);
}

std::string PtyDevice::readAvailable() {
    std::string got;
    char buf[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return got;
}

} // namespace gpssim
