// The link's channel on Windows. A replayed file is read as on every system,
// through its C runtime descriptor. A COM port (opened for overlapped I/O by
// win32/SerialDevice.cpp) is read by ReadFile, waited for together with the
// stop event, so that Stop() ends a wait at once; its time-outs
// (win32/PortSettings.cpp) end a read after 100 ms without a byte. A
// network receiver's socket is waited for with WSAPoll. A read that fails (a
// USB adapter pulled out) is a failed read, as on Linux.
#include "LinkChannel.h"
#include "PortSettings.h"

#include "ReplayGate.h"

#include <cerrno>
#include <chrono>
#include <io.h>
#include <sys/stat.h>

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

enum DeviceKind { kOther = 0, kCommPort = 1, kSocket = 2 };

HANDLE HandleOf(int fd) {
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int KindOf(int fd) {
    const HANDLE h = HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return kOther;
    int type = 0;
    int length = sizeof type;
    if (::getsockopt(reinterpret_cast<SOCKET>(h), SOL_SOCKET, SO_TYPE,
                     reinterpret_cast<char*>(&type), &length) == 0)
        return kSocket;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetFileType(h) == FILE_TYPE_CHAR && ::GetCommState(h, &dcb)) return kCommPort;
    return kOther;
}

// Closes a descriptor; a socket is shut down first, so that its peer sees the end.
void CloseDescriptor(int fd, int kind) {
    if (kind == kSocket) ::shutdown(reinterpret_cast<SOCKET>(HandleOf(fd)), SD_BOTH);
    ::_close(fd);
}

// One overlapped transfer on a COM port, waited for together with `stop`.
// Answers the bytes moved, 0 on its time-out, -1 on a failure, -2 when stopped.
long Overlapped(HANDLE h, HANDLE stop, bool write, void* buffer, DWORD n) {
    OVERLAPPED io{};
    io.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (io.hEvent == nullptr) return -1;
    DWORD moved = 0;
    BOOL done =
        write ? ::WriteFile(h, buffer, n, &moved, &io) : ::ReadFile(h, buffer, n, &moved, &io);
    long result = -1;
    if (done) {
        result = static_cast<long>(moved);
    } else if (::GetLastError() == ERROR_IO_PENDING) {
        const HANDLE waits[2] = {io.hEvent, stop};
        const DWORD w = ::WaitForMultipleObjects(stop != nullptr ? 2 : 1, waits, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0) ::CancelIoEx(h, &io);
        // Always collect the transfer: `io` and `buffer` belong to it until then.
        if (::GetOverlappedResult(h, &io, &moved, TRUE))
            result = static_cast<long>(moved);
        else if (w == WAIT_OBJECT_0 + 1)
            result = -2;
        if (w == WAIT_OBJECT_0 + 1 && result == 0) result = -2;
    }
    ::CloseHandle(io.hEvent);
    return result;
}

} // namespace

LinkChannel::LinkChannel(int fd, bool replay, std::shared_ptr<ReplayGate> gate)
    : fd_(fd), stopBell_(-1), replay_(replay), gate_(std::move(gate)) {
    stopEvent_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct _stat64 st {};
    buffered_ = fd >= 0 && ::_fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
    deviceKind_ = buffered_ ? kOther : KindOf(fd);
    if (buffered_ && replay_) {
        unsigned char mark[sizeof kRecordingMark];
        recording_ = ::pread(fd, mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark) &&
                     mark[0] == kRecordingMark[0] && mark[1] == kRecordingMark[1];
        // The units follow the mark; a plain capture is read from its start.
        ::_lseeki64(fd, recording_ ? sizeof mark : 0, SEEK_SET);
        firstOffset_ = fileOffset_ = recording_ ? sizeof mark : 0;
    }
    if (!buffered_ || !replay_) gate_.reset(); // only a file can be paced and sought
}

LinkChannel::~LinkChannel() {
    Stop();
    if (stopEvent_ != nullptr) ::CloseHandle(static_cast<HANDLE>(stopEvent_));
}

void LinkChannel::Stop() {
    readerRun_.store(0);
    // A reader waiting at the gate holds readMutex_: let it go first.
    if (gate_) gate_->Stop();
    // A read waiting on the port holds readMutex_: wake it first.
    if (stopEvent_ != nullptr) ::SetEvent(static_cast<HANDLE>(stopEvent_));
    {
        std::scoped_lock lock(readMutex_, writeMutex_);
        readerRun_.store(0);
        if (fd_ >= 0) CloseDescriptor(fd_, deviceKind_);
        fd_ = -1;
    }
    std::lock_guard lock(pauseMutex_);
    pauseWake_.notify_all();
}

void LinkChannel::SetRate(std::uint32_t baud) {
    // The line rate search: the port takes the next rate, and what was read
    // at the old one goes.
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
    if (fd_ >= 0) CloseDescriptor(fd_, deviceKind_);
    fd_ = -1;
}

bool LinkChannel::Attach(int fd) {
    std::scoped_lock lock(readMutex_, writeMutex_);
    const int kind = KindOf(fd);
    if (readerRun_.load() == 0) {
        CloseDescriptor(fd, kind);
        return false;
    }
    if (fd_ >= 0) CloseDescriptor(fd_, deviceKind_);
    fd_ = fd;
    deviceKind_ = kind;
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
            ::_lseeki64(fd_, static_cast<__int64>(resume.offset), SEEK_SET);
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
    const bool idle = wait == Wait::Idle;
    long n = -1;
    if (deviceKind_ == kCommPort) {
        // The port's time-outs end each read after 100 ms without a byte;
        // between lines the reader reads again until a byte, a failure or
        // Stop(), each read a wait in the driver, never a spin.
        const HANDLE h = HandleOf(fd_);
        do {
            n = Overlapped(h, static_cast<HANDLE>(stopEvent_), false, buffer_, sizeof buffer_);
            if (n == -2) return ReadResult::Stopped;
        } while (n == 0 && idle && readerRun_.load() != 0);
        if (n == 0) return ReadResult::Timeout;
    } else if (deviceKind_ == kSocket) {
        const SOCKET s = reinterpret_cast<SOCKET>(HandleOf(fd_));
        // WSAPoll cannot wait on the stop event: every wait is bounded, so
        // that Stop() is seen within 100 ms.
        for (;;) {
            WSAPOLLFD p{s, POLLRDNORM, 0};
            const int r = ::WSAPoll(&p, 1, kReadTimeoutMs);
            if (readerRun_.load() == 0) return ReadResult::Stopped;
            if (r == 0 && idle) continue;
            if (r == 0) return ReadResult::Timeout;
            if (r < 0) return ReadResult::Failed;
            break;
        }
        n = ::recv(s, reinterpret_cast<char*>(buffer_), sizeof buffer_, 0);
        if (n < 0) readError_ = EIO;
    } else {
        // A pipe (standard input replayed): read until its writer is gone.
        n = ::_read(fd_, buffer_, sizeof buffer_);
        if (n < 0) readError_ = errno;
    }
    if (n > 0) {
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
        byte = buffer_[bufferPos_++];
        return ReadResult::Byte;
    }
    if (n < 0 && deviceKind_ == kCommPort) readError_ = EIO;
    // Nothing, or an error: the other end is gone (a pulled USB adapter, a
    // closed connection), and every further read would do the same at once. A
    // replay of a pipe ends here too.
    if (n == 0 && replay_) return ReadResult::EndOfFile;
    return ReadResult::Failed;
}

bool LinkChannel::Write(const char* bytes, std::size_t n) {
    std::lock_guard lock(writeMutex_);
    if (fd_ < 0) return false;
    while (n > 0) {
        long w = -1;
        if (deviceKind_ == kCommPort)
            // The port's write time-out (100 ms) bounds the wait.
            w = Overlapped(HandleOf(fd_), nullptr, true, const_cast<char*>(bytes),
                           static_cast<DWORD>(n));
        else if (deviceKind_ == kSocket)
            w = ::send(reinterpret_cast<SOCKET>(HandleOf(fd_)), bytes, static_cast<int>(n), 0);
        else
            w = ::_write(fd_, bytes, static_cast<unsigned>(n));
        if (w <= 0) return false;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace fixscope
