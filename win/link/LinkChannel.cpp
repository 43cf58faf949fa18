#include "LinkChannel.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {
// How long one read waits for a byte, and how long the reader rests after a
// failed attempt (a vanished device fails every read at once, for ever).
constexpr int kReadTimeoutMs = 100;
constexpr auto kFailurePause = std::chrono::milliseconds(100);
} // namespace

LinkChannel::LinkChannel(int fd, bool replay) : fd_(fd), replay_(replay) {
    struct stat st {};
    buffered_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

LinkChannel::~LinkChannel() { Stop(); }

void LinkChannel::Stop() {
    {
        std::scoped_lock lock(readMutex_, writeMutex_);
        readerRun_.store(0);
        if (fd_ >= 0) {
            // The exclusive mark outlives our descriptor while anyone else
            // holds the device open; drop it so the next open succeeds.
            if (!buffered_) ::ioctl(fd_, TIOCNXCL);
            ::close(fd_);
        }
        fd_ = -1;
    }
    std::lock_guard lock(pauseMutex_);
    pauseWake_.notify_all();
}

void LinkChannel::PauseAfterFailure() {
    std::unique_lock lock(pauseMutex_);
    pauseWake_.wait_for(lock, kFailurePause, [this] { return readerRun_.load() == 0; });
}

LinkChannel::ReadResult LinkChannel::ReadByte(std::uint8_t& byte) {
    std::lock_guard lock(readMutex_);
    if (readerRun_.load() == 0 || fd_ < 0) return ReadResult::Stopped;
    return buffered_ ? ReadBuffered(byte) : ReadDevice(byte);
}

LinkChannel::ReadResult LinkChannel::ReadBuffered(std::uint8_t& byte) {
    if (bufferPos_ == bufferEnd_) {
        ssize_t n;
        do n = ::read(fd_, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n == 0) return ReadResult::EndOfFile;
        if (n < 0) return ReadResult::Failed;
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
    }
    byte = buffer_[bufferPos_++];
    return ReadResult::Byte;
}

LinkChannel::ReadResult LinkChannel::ReadDevice(std::uint8_t& byte) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, kReadTimeoutMs);
    if (r == 0) return ReadResult::Timeout;
    if (r < 0) return errno == EINTR ? ReadResult::Timeout : ReadResult::Failed;
    if (!(p.revents & POLLIN)) return ReadResult::Failed; // POLLHUP, POLLERR, POLLNVAL
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return ReadResult::Byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::Timeout;
    // Readable, yet nothing (sooner than the time-out) or an error: the other
    // end is gone, and every further read would do the same at once. A replay of
    // a pipe or a character device ends here too.
    if (n == 0 && replay_) return ReadResult::EndOfFile;
    return ReadResult::Failed;
}

bool LinkChannel::Write(const char* bytes, std::size_t n) {
    std::lock_guard lock(writeMutex_);
    if (fd_ < 0) return false;
    while (n > 0) {
        const ssize_t w = ::write(fd_, bytes, n);
        if (w > 0) {
            bytes += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, kReadTimeoutMs) > 0 && (p.revents & POLLOUT)) continue;
        }
        return false;
    }
    return true;
}

} // namespace fixscope
