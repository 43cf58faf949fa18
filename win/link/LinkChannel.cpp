#include "LinkChannel.h"

#include "PortSettings.h"

#include "ReplayGate.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {
// How long a read inside a line waits for a byte, and how long the reader
// rests after a failed attempt (a vanished device fails every read at once,
// for ever).
constexpr int kReadTimeoutMs = 100;
constexpr auto kFailurePause = std::chrono::milliseconds(100);
// fixscope's own recordings begin with the UTF-16 little-endian byte-order mark.
constexpr unsigned char kRecordingMark[] = {0xFF, 0xFE};
// What a unit above 255 becomes: a byte no receiver line holds, so the line
// shows as damaged rather than as another character.
constexpr std::uint8_t kForeignUnit = '?';
} // namespace

LinkChannel::LinkChannel(int fd, bool replay, std::shared_ptr<ReplayGate> gate)
    : fd_(fd), stopBell_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), replay_(replay),
      gate_(std::move(gate)) {
    struct stat st {};
    buffered_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (buffered_ && replay_) {
        unsigned char mark[sizeof kRecordingMark];
        recording_ = ::pread(fd, mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark) &&
                     mark[0] == kRecordingMark[0] && mark[1] == kRecordingMark[1];
        // The units follow the mark; a plain capture is read from its start.
        if (recording_) ::lseek(fd, sizeof mark, SEEK_SET);
        firstOffset_ = fileOffset_ = recording_ ? sizeof mark : 0;
    }
    if (!buffered_ || !replay_) gate_.reset(); // only a file can be paced and sought
}

LinkChannel::~LinkChannel() {
    Stop();
    if (stopBell_ >= 0) ::close(stopBell_);
}

void LinkChannel::Stop() {
    readerRun_.store(0);
    // A reader waiting at the gate holds readMutex_: let it go first.
    if (gate_) gate_->Stop();
    // A read waiting without a time-out holds readMutex_: wake it first.
    if (stopBell_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(stopBell_, &one, sizeof one);
    }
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

void LinkChannel::SetRate(std::uint32_t baud) {
    std::lock_guard lock(readMutex_);
    if (fd_ < 0 || replay_) return;
    ConfigurePort(fd_, baud);
    bufferPos_ = bufferEnd_ = 0;
}

void LinkChannel::PauseAfterFailure() {
    Pause(kFailurePause);
}

bool LinkChannel::Pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(pauseMutex_);
    const bool stopped = pauseWake_.wait_for(lock, wait, [this] { return readerRun_.load() == 0; });
    wakeUps_.fetch_add(1);
    return !stopped;
}

void LinkChannel::Detach() {
    std::scoped_lock lock(readMutex_, writeMutex_);
    if (fd_ >= 0) {
        if (!buffered_) ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
}

bool LinkChannel::Attach(int fd) {
    std::scoped_lock lock(readMutex_, writeMutex_);
    if (readerRun_.load() == 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

LinkChannel::ReadResult LinkChannel::ReadByte(std::uint8_t& byte, Wait wait) {
    std::lock_guard lock(readMutex_);
    if (readerRun_.load() == 0) return ReadResult::Stopped;
    // Bytes a device gave in one read are handed out first, one at a time,
    // even when the device has gone since: they were received.
    if (!buffered_ && bufferPos_ < bufferEnd_) {
        byte = buffer_[bufferPos_++];
        return ReadResult::Byte;
    }
    wakeUps_.fetch_add(1);
    if (fd_ < 0) return ReadResult::Failed; // detached: the device is away
    return buffered_ ? ReadBuffered(byte) : ReadDevice(byte, wait);
}

bool LinkChannel::HasReadAhead() const {
    if (bufferPos_ >= bufferEnd_) return false;
    return !(gate_ && atLineStart_ && gate_->WouldWait(fileOffset_));
}

LinkChannel::ReadResult LinkChannel::ReadBuffered(std::uint8_t& byte) {
    // Each line waits for its turn; a seek backwards starts the file again.
    if (gate_ && atLineStart_) {
        ReplayGate::Resume resume;
        switch (gate_->AwaitLine(fileOffset_, &resume)) {
        case ReplayGate::Turn::Go:
            break;
        case ReplayGate::Turn::Stopped:
            return ReadResult::Stopped;
        case ReplayGate::Turn::Restart:
            // From the start of the file, or from a checkpoint's line.
            ::lseek(fd_, static_cast<off_t>(resume.offset), SEEK_SET);
            fileOffset_ = resume.offset;
            restartLine_ = resume.line;
            bufferPos_ = bufferEnd_ = 0;
            return ReadResult::Restart;
        }
    }
    const ReadResult r = ReadUnit(byte);
    if (r == ReadResult::Byte) atLineStart_ = byte == '\n';
    return r;
}

LinkChannel::ReadResult LinkChannel::ReadUnit(std::uint8_t& byte) {
    if (!recording_) return ReadFileByte(byte);
    // A recording holds each received byte as one little-endian unit: the low
    // byte is the received one. A last lone byte is a cut unit and is dropped.
    std::uint8_t high = 0;
    ReadResult r = ReadFileByte(byte);
    if (r != ReadResult::Byte) return r;
    r = ReadFileByte(high);
    if (r != ReadResult::Byte) return r;
    if (high != 0) byte = kForeignUnit;
    return ReadResult::Byte;
}

LinkChannel::ReadResult LinkChannel::ReadFileByte(std::uint8_t& byte) {
    if (bufferPos_ == bufferEnd_) {
        ssize_t n;
        do
            n = ::read(fd_, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n == 0) return ReadResult::EndOfFile;
        if (n < 0) {
            readError_ = errno;
            return ReadResult::Failed;
        }
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
    }
    byte = buffer_[bufferPos_++];
    ++fileOffset_;
    return ReadResult::Byte;
}

LinkChannel::ReadResult LinkChannel::ReadDevice(std::uint8_t& byte, Wait wait) {
    // Without a bell (no event descriptor to be had) every wait is bounded, so
    // that Stop() is still seen within 100 ms.
    const bool idle = wait == Wait::Idle && stopBell_ >= 0;
    pollfd p[2] = {{fd_, POLLIN, 0}, {stopBell_, POLLIN, 0}};
    const int r = ::poll(p, stopBell_ >= 0 ? 2 : 1, idle ? -1 : kReadTimeoutMs);
    if (r == 0) return ReadResult::Timeout;
    if (r < 0) return errno == EINTR ? ReadResult::Timeout : ReadResult::Failed;
    if (stopBell_ >= 0 && p[1].revents != 0) return ReadResult::Stopped;
    if (!(p[0].revents & POLLIN)) return ReadResult::Failed; // POLLHUP, POLLERR, POLLNVAL
    // All that waits, in one read: a burst of sentences costs a few system
    // calls instead of a poll and a read per byte.
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
        byte = buffer_[bufferPos_++];
        return ReadResult::Byte;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::Timeout;
    if (n < 0) readError_ = errno;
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
