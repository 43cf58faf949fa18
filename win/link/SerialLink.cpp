#include "SerialLink.h"

#include "CommandSet.h"
#include "DeviceName.h"
#include "LineFramer.h"
#include "LinkChannel.h"
#include "PortSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace fixscope {

namespace {

constexpr int kBaudRateCount = sizeof kBaudRates / sizeof kBaudRates[0];

// The reader: line attempts until the link is closed. An attempt ends with a
// delivered line, a gap of 100 ms, an overflow or a failure; a partial line
// is never delivered.
void ReaderThreadProc(std::shared_ptr<LinkChannel> channel, LineHandOff& mainWindow) {
    LineFramer framer;
    bool endReported = false;
    while (channel->Running()) {
        framer.Reset();
        LinkChannel::ReadResult result;
        std::uint8_t byte = 0;
        while ((result = channel->ReadByte(byte)) == LinkChannel::ReadResult::Byte) {
            const auto pushed = framer.Push(byte);
            if (pushed == LineFramer::Result::Line) {
                // Outside every lock: the close may run while the line is handled.
                mainWindow.HandOverLine(framer.Line());
                break;
            }
            if (pushed == LineFramer::Result::Overflow) break;
        }
        const bool ended = result == LinkChannel::ReadResult::EndOfFile ||
                           (result == LinkChannel::ReadResult::Failed && channel->IsReplay());
        if (ended && !endReported) {
            endReported = true;
            mainWindow.ReplayEnded();
        }
        if (ended || result == LinkChannel::ReadResult::Failed) channel->PauseAfterFailure();
    }
    channel->readerFinished.store(true);
}

int OpenDevice(const std::string& path) {
    // O_NONBLOCK also keeps a FIFO given as the port from blocking the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // Only a terminal is a receiver. A regular file, /dev/null or a FIFO would
    // take the cold-start line and the commands as writes into it; it is closed
    // before anything is sent or set, and the caller finds ENOTTY in errno.
    if (!::isatty(fd)) {
        ::close(fd);
        errno = ENOTTY;
        return -1;
    }
    // Exclusive use while we hold it; refused (ignored) where not supported.
    ::ioctl(fd, TIOCEXCL);
    return fd;
}

} // namespace

CSerialLink::CSerialLink(ReplayFileChooser& chooser) : chooser_(chooser) {}

CSerialLink::~CSerialLink() {
    CloseLink();
    std::list<Reader> readers;
    {
        std::lock_guard lock(mutex_);
        readers.swap(readers_);
    }
    for (auto& r : readers) r.thread.join();
}

bool CSerialLink::StartReader(const std::shared_ptr<LinkChannel>& channel, LineHandOff& mainWindow) {
    try {
        std::thread thread(ReaderThreadProc, channel, std::ref(mainWindow));
        std::lock_guard lock(mutex_);
        readers_.push_back({channel, std::move(thread)});
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool CSerialLink::OpenLink(LineHandOff& mainWindow, std::u16string_view entry, int baudIndex) {
    CloseLink();
    JoinFinishedReaders();

    const bool replay = entry == kReplayEntry;
    int fd = -1;
    if (replay) {
        const auto path = chooser_.ChooseReplayFile();
        if (!path) return false;
        // Read-only: a replay never changes the capture, and commands sent
        // meanwhile fail harmlessly.
        fd = ::open(path->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        if (baudIndex < 0 || baudIndex >= kBaudRateCount) return false;
        const auto device = DeviceName(entry);
        if (!device) return false;
        fd = OpenDevice(*device);
        if (fd >= 0) ConfigurePort(fd, kBaudRates[baudIndex]);
    }
    if (fd < 0) return false;
    return StartChannel(mainWindow, fd, replay);
}

bool CSerialLink::OpenReplayDescriptor(LineHandOff& mainWindow, int fd) {
    CloseLink();
    JoinFinishedReaders();
    if (fd < 0) return false;
    return StartChannel(mainWindow, fd, true);
}

bool CSerialLink::StartChannel(LineHandOff& mainWindow, int fd, bool replay) {
    auto channel = std::make_shared<LinkChannel>(fd, replay);
    {
        std::lock_guard lock(mutex_);
        linkHandle_ = channel;
    }
    if (!replay) SendLine(kColdStartLine);
    if (!StartReader(channel, mainWindow)) {
        CloseLink();
        return false;
    }
    return true;
}

bool CSerialLink::CloseLink() {
    std::shared_ptr<LinkChannel> channel;
    {
        std::lock_guard lock(mutex_);
        channel.swap(linkHandle_);
    }
    if (channel) channel->Stop();
    return true;
}

bool CSerialLink::SendLine(std::u16string_view text) {
    std::shared_ptr<LinkChannel> channel;
    {
        std::lock_guard lock(mutex_);
        channel = linkHandle_;
    }
    // Low byte of each unit, up to a NUL and at most 253 of them, then CR LF:
    // never more than the 256-byte line.
    char line[kMaxCommandUnits + 3];
    std::size_t n = 0;
    while (n < text.size() && n < kMaxCommandUnits && text[n] != 0) {
        line[n] = static_cast<char>(text[n] & 0xFF);
        ++n;
    }
    line[n++] = '\r';
    line[n++] = '\n';
    if (channel) channel->Write(line, n); // the outcome is not reported
    return true;
}

bool CSerialLink::IsOpen() const {
    std::lock_guard lock(mutex_);
    return linkHandle_ != nullptr;
}

void CSerialLink::JoinFinishedReaders() {
    std::list<Reader> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = readers_.begin(); it != readers_.end();) {
            if (it->channel->readerFinished.load()) {
                finished.splice(finished.end(), readers_, it++);
            } else {
                ++it;
            }
        }
    }
    for (auto& r : finished) r.thread.join();
}

} // namespace fixscope
