#include "SerialWake.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

SerialWake::SerialWake() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SerialWake::~SerialWake() {
    if (fd_ >= 0) ::close(fd_);
}

// The counter is never read back, so the descriptor stays readable: a wait
// that starts after the signal ends at once as well.
void SerialWake::signal() {
    if (fd_ < 0) return;
    const std::uint64_t one = 1;
    ssize_t n = 0;
    do {
        n = ::write(fd_, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
}

bool SerialWake::signalled() const {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}
