#include "SerialLink.h"

#include "CommandSet.h"
#include "DeviceHolders.h"
#include "DeviceName.h"
#include "LineFramer.h"
#include "LinkChannel.h"
#include "PortSettings.h"
#include "ReceiverIdentity.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fixscope {

namespace {

constexpr int kBaudRateCount = sizeof kBaudRates / sizeof kBaudRates[0];

// How often a receiver that went away is looked for: a stat() of its name
// twice a second finds it back well within two seconds and costs nothing.
constexpr auto kReturnCheck = std::chrono::milliseconds(500);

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
    // Another reader of the same line would take half of every sentence:
    // refuse, and let the caller say who holds it.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && !DeviceHolders(st.st_rdev).empty()) {
        ::close(fd);
        errno = EBUSY;
        return -1;
    }
    // Exclusive use while we hold it; refused (ignored) where not supported.
    ::ioctl(fd, TIOCEXCL);
    return fd;
}

// Waits, without spinning, until the receiver is back under its name and
// reopens it at `baud`. False when the link was closed meanwhile.
bool AwaitReturn(LinkChannel& channel, const SerialTarget& target) {
    while (channel.Pause(kReturnCheck)) {
        struct stat st {};
        if (::stat(target.identity.c_str(), &st) != 0) continue;
        const int fd = OpenDevice(target.identity);
        if (fd < 0) continue; // not ready yet (permissions still being set), or held
        ConfigurePort(fd, target.baud);
        return channel.Attach(fd);
    }
    return false;
}

// The reader: line attempts until the link is closed. An attempt ends with a
// delivered line, a gap of 100 ms, an overflow or a failure; a partial line
// is never delivered. A serial device that fails has gone away: the window
// is told, and the reader waits for the receiver to come back.
void ReaderThreadProc(std::shared_ptr<LinkChannel> channel, LineHandOff& mainWindow,
                      std::optional<SerialTarget> target) {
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
        if (result == LinkChannel::ReadResult::Failed && target) {
            channel->Detach();
            if (!channel->Running()) break;
            mainWindow.LinkLost(target->port);
            if (!AwaitReturn(*channel, *target)) break;
            mainWindow.LinkRestored(target->port);
            continue;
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

} // namespace

CSerialLink::CSerialLink(ReplayFileChooser& chooser) : chooser_(chooser) {}

CSerialLink::~CSerialLink() {
    CloseLink();
    std::list<Reader> readers;
    {
        std::lock_guard lock(mutex_);
        readers.swap(readers_);
    }
    for (auto& r : readers)
        r.thread.join();
}

bool CSerialLink::StartReader(const std::shared_ptr<LinkChannel>& channel, LineHandOff& mainWindow,
                              std::optional<SerialTarget> target) {
    try {
        std::thread thread(ReaderThreadProc, channel, std::ref(mainWindow), std::move(target));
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
    std::optional<SerialTarget> target;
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
        // The receiver's lasting name is looked up first: the caller reads
        // the reason of a failed open from errno.
        target = SerialTarget{*device, ReceiverIdentity(*device), kBaudRates[baudIndex]};
        fd = OpenDevice(*device);
        if (fd >= 0) ConfigurePort(fd, kBaudRates[baudIndex]);
    }
    if (fd < 0) return false;
    return StartChannel(mainWindow, fd, std::move(target));
}

bool CSerialLink::OpenReplayDescriptor(LineHandOff& mainWindow, int fd) {
    CloseLink();
    JoinFinishedReaders();
    if (fd < 0) return false;
    return StartChannel(mainWindow, fd, std::nullopt);
}

bool CSerialLink::StartChannel(LineHandOff& mainWindow, int fd,
                               std::optional<SerialTarget> target) {
    const bool replay = !target;
    auto channel = std::make_shared<LinkChannel>(fd, replay);
    {
        std::lock_guard lock(mutex_);
        linkHandle_ = channel;
    }
    if (!replay) SendLine(kColdStartLine);
    if (!StartReader(channel, mainWindow, std::move(target))) {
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
    for (auto& r : finished)
        r.thread.join();
}

} // namespace fixscope
