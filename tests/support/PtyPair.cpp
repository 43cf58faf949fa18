#include "PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace fixtest {

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = name;
    termios tio{};
    if (tcgetattr(slave_, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave_, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair() {
    releaseSlave();
    hangUp();
}

bool PtyPair::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string PtyPair::receiveFor(std::chrono::milliseconds wait) {
    return receiveUntil({}, wait);
}

std::string PtyPair::receiveUntil(std::string_view needle, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    std::string got;
    const auto deadline = Clock::now() + timeout;
    while (master_ >= 0) {
        if (!needle.empty() && got.find(needle) != std::string::npos) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        if (!(p.revents & POLLIN)) {
            // POLLHUP with nothing to read: nobody holds the slave. Wait out the
            // time instead of spinning, the program may open it again.
            ::usleep(10'000);
            continue;
        }
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ::usleep(10'000);
    }
    return got;
}

void PtyPair::drain() {
    receiveFor(std::chrono::milliseconds(0));
}

termios PtyPair::slaveSettings() const {
    termios tio{};
    if (slave_ >= 0) {
        tcgetattr(slave_, &tio);
        return tio;
    }
    int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        tcgetattr(fd, &tio);
        ::close(fd);
    }
    return tio;
}

void PtyPair::releaseSlave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void PtyPair::hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

} // namespace fixtest
