#include "SerialLink.h"

#include "CommandSet.h"
#include "DeviceName.h"
#include "FrameNotice.h"
#include "LineFramer.h"
#include "LinkChannel.h"
#include "PortSettings.h"
#include "ReceiverIdentity.h"
#include "SerialDevice.h"
#include "SocketConnection.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fixscope {

namespace {

constexpr int kBaudRateCount = sizeof kBaudRates / sizeof kBaudRates[0];

// How often a receiver that went away is looked for: a look for its name
// twice a second finds it back well within two seconds and costs nothing.
constexpr auto kReturnCheck = std::chrono::milliseconds(500);

// Waits, without spinning, until the receiver is back under its name and
// reopens it at `baud`. False when the link was closed meanwhile.
bool AwaitReturn(LinkChannel& channel, const SerialTarget& target) {
    while (channel.Pause(kReturnCheck)) {
        if (!SerialDeviceExists(target.identity)) continue;
        const int fd = OpenSerialDevice(target.identity);
        if (fd < 0) continue; // not ready yet (permissions still being set), or held
        ConfigurePort(fd, target.baud);
        return channel.Attach(fd);
    }
    return false;
}

// Connects the channel to its network receiver; true when connected. A gpsd
// is asked for NMEA at once; `coldStart` sends the cold-start line to a
// tcp:// receiver, as a serial one gets it when opened.
bool ConnectNetwork(LinkChannel& channel, const NetworkSource& source, const NetworkAccess& network,
                    bool coldStart, std::string& error) {
    const int fd = SocketConnection::Connect(
        source.host, source.port, network.connectTimeout, [&channel] { return channel.Running(); },
        error, network.resolver);
    if (fd < 0) return false;
    if (!channel.Attach(fd)) return false;
    if (source.kind == NetworkSource::Kind::Gpsd) {
        if (!channel.Write(kGpsdWatchRequest.data(), kGpsdWatchRequest.size())) {
            error = "gpsd did not take the watch request";
            channel.Detach();
            return false;
        }
    } else if (coldStart) {
        const std::string line = std::string(kColdStartLine.begin(), kColdStartLine.end()) + "\r\n";
        channel.Write(line.data(), line.size());
    }
    return true;
}

// Tells the window why the network receiver is out of reach, then tries again
// every network.retry, without spinning, until it answers (the window is told
// it is back) or the link is closed (false).
bool AwaitNetworkReturn(LinkChannel& channel, const SerialTarget& target,
                        const NetworkAccess& network, LineHandOff& mainWindow,
                        const std::string& why, bool coldStart) {
    mainWindow.LinkLost(target.port + ": " + why);
    std::string error;
    while (channel.Pause(network.retry)) {
        if (!ConnectNetwork(channel, *target.network, network, coldStart, error)) continue;
        mainWindow.LinkRestored(target.port);
        return true;
    }
    return false;
}

// The reader: line attempts until the link is closed. An attempt ends with a
// completed line, a gap of 100 ms inside a line, an overflow or a failure; a
// partial line is never delivered. Lines completed by one read of the device
// go to the window together, before the reader next waits: a burst of
// sentences is one hand-over, and no line waits for bytes that come later.
// A serial device that fails has gone away: the window is told, and the
// reader waits for the receiver to come back.
// A serial receiver that gives no good sentence at the chosen rate within
// huntTimes.silence has its rate hunted (BaudHunt); the rate found is kept
// for the rest of the link (a receiver that comes back is reopened at it).
void ReaderThreadProc(std::shared_ptr<LinkChannel> channel, LineHandOff& mainWindow,
                      std::optional<SerialTarget> target, NetworkAccess access,
                      BaudHuntTimes huntTimes) {
    bool endReported = false;
    const bool network = target && target->network;
    const bool gpsd = network && target->network->kind == NetworkSource::Kind::Gpsd;
    // gpsd's own JSON reports are not the receiver's: only its relayed
    // sentences reach the window.
    LineFramer framer(gpsd);
    std::vector<std::u16string> completed;
    const std::function<bool()> linkOpen = [&channel] { return channel->Running(); };
    // Outside every lock: the close may run while the lines are handled.
    auto handOver = [&] {
        if (completed.empty()) return;
        mainWindow.HandOverLines(completed, linkOpen);
        completed.clear();
    };
    if (network) {
        std::string error;
        if (!ConnectNetwork(*channel, *target->network, access, true, error) &&
            !AwaitNetworkReturn(*channel, *target, access, mainWindow, error, true)) {
            channel->readerFinished.store(true);
            return;
        }
    }
    std::optional<BaudHunt> hunt;
    if (target && !network) hunt.emplace(target->baud, huntTimes, BaudHunt::Clock::now());
    while (channel->Running()) {
        framer.Reset();
        LinkChannel::ReadResult result;
        std::uint8_t byte = 0;
        // Between lines the wait has no end; inside one, a gap ends it. While
        // the rate is hunted, the reader wakes to keep its dwell.
        const bool hunting = hunt && hunt->Active();
        auto wait = hunting ? LinkChannel::Wait::Gap : LinkChannel::Wait::Idle;
        for (;;) {
            if (hunting) {
                if (const auto rate = hunt->Due(BaudHunt::Clock::now())) {
                    channel->SetRate(*rate);
                    framer.Reset();
                }
            }
            if (!channel->HasReadAhead()) handOver();
            result = channel->ReadByte(byte, wait);
            if (result != LinkChannel::ReadResult::Byte) break;
            if (!hunting) wait = LinkChannel::Wait::Gap;
            const auto pushed = framer.Push(byte);
            if (pushed == LineFramer::Result::Line) {
                completed.emplace_back(framer.Line());
                if (hunting) {
                    if (const auto found =
                            hunt->NoteLine(completed.back(), BaudHunt::Clock::now())) {
                        target->baud = *found;
                        handOver(); // the lines before it, then the news
                        mainWindow.RateFound(*found);
                    }
                }
                break;
            }
            if (pushed == LineFramer::Result::Frame) {
                // A receiver's UBX frames name its family and carry its
                // acknowledgements: the window gets them as notices. A
                // replay's lines are counted, and get none.
                if (target && framer.Frame().kind == LineFramer::BinaryFrame::Kind::Ubx &&
                    framer.Frame().checksumGood)
                    completed.push_back(FrameNoticeLine(framer.Frame()));
                break;
            }
            if (pushed == LineFramer::Result::Overflow || pushed == LineFramer::Result::Skipped)
                break;
        }
        if (result == LinkChannel::ReadResult::Byte) continue;
        if (result == LinkChannel::ReadResult::Restart) {
            // Lines read before the seek are old: the window starts again
            // from nothing (a line that begins with NUL, which no framed
            // line can), then gets the file from its start or restores the
            // checkpoint the line names and gets the file from there.
            completed.clear();
            completed.push_back(ReplayRestartLine(channel->RestartLine()));
            handOver();
            endReported = false;
            continue;
        }
        // Closed: lines read but not yet handed over are not shown after it.
        if (result == LinkChannel::ReadResult::Stopped) break;
        handOver();
        if (result == LinkChannel::ReadResult::Failed && target) {
            channel->Detach();
            if (!channel->Running()) break;
            if (network) {
                const char* why = gpsd ? "gpsd closed the connection" : "connection closed";
                if (!AwaitNetworkReturn(*channel, *target, access, mainWindow, why, false)) break;
                framer.Restart(); // a new connection starts between lines
                continue;
            }
            mainWindow.LinkLost(target->port);
            if (!AwaitReturn(*channel, *target)) break;
            mainWindow.LinkRestored(target->port);
            continue;
        }
        const bool ended = result == LinkChannel::ReadResult::EndOfFile ||
                           (result == LinkChannel::ReadResult::Failed && channel->IsReplay());
        if (ended && !endReported) {
            endReported = true;
            if (channel->ReadError() != 0) mainWindow.ReplayReadFailed(channel->ReadError());
            mainWindow.ReplayEnded();
        }
        if (ended || result == LinkChannel::ReadResult::Failed) channel->PauseAfterFailure();
    }
    channel->readerFinished.store(true);
}

} // namespace

CSerialLink::CSerialLink(ReplayFileChooser& chooser, NetworkAccess network)
    : chooser_(chooser), network_(std::move(network)) {}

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
        std::thread thread(ReaderThreadProc, channel, std::ref(mainWindow), std::move(target),
                           network_, huntTimes_);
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
        if (fd >= 0) {
            auto channel = std::make_shared<LinkChannel>(fd, true, chooser_.ReplayGateFor(fd));
            return StartChannel(mainWindow, channel, std::nullopt);
        }
    } else if (const auto source = ParseNetworkSource(std::string(entry.begin(), entry.end()))) {
        // Connected by the reader: a slow host never holds up the window.
        const std::string name = source->Name();
        return StartChannel(mainWindow, std::make_shared<LinkChannel>(-1, false),
                            SerialTarget{name, name, 0, *source});
    } else if (LooksLikeNetworkSource(std::string(entry.begin(), entry.end()))) {
        // A mistyped network port ("gpsd:/host", "tcp://host") is no device
        // name; NetworkSourceFault says what is wrong with it.
        errno = EINVAL;
        return false;
    } else {
        if (baudIndex < 0 || baudIndex >= kBaudRateCount) return false;
        const auto device = DeviceName(entry);
        if (!device) return false;
        // The receiver's lasting name is looked up first: the caller reads
        // the reason of a failed open from errno.
        target =
            SerialTarget{*device, ReceiverIdentity(*device), kBaudRates[baudIndex], std::nullopt};
        fd = OpenSerialDevice(*device);
        if (fd >= 0) ConfigurePort(fd, kBaudRates[baudIndex]);
    }
    if (fd < 0) return false;
    return StartChannel(mainWindow, std::make_shared<LinkChannel>(fd, false), std::move(target));
}

bool CSerialLink::OpenReplayDescriptor(LineHandOff& mainWindow, int fd) {
    CloseLink();
    JoinFinishedReaders();
    if (fd < 0) return false;
    return StartChannel(mainWindow, std::make_shared<LinkChannel>(fd, true), std::nullopt);
}

bool CSerialLink::StartChannel(LineHandOff& mainWindow, std::shared_ptr<LinkChannel> channel,
                               std::optional<SerialTarget> target) {
    const bool replay = !target;
    const bool network = target && target->network;
    {
        std::lock_guard lock(mutex_);
        linkHandle_ = channel;
        throughGpsd_ = network && target->network->kind == NetworkSource::Kind::Gpsd;
    }
    if (!replay && !network) SendLine(kColdStartLine);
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
        if (!throughGpsd_) channel = linkHandle_;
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

bool CSerialLink::SendBytes(std::string_view bytes) {
    std::shared_ptr<LinkChannel> channel;
    {
        std::lock_guard lock(mutex_);
        if (!throughGpsd_) channel = linkHandle_;
    }
    return channel && channel->Write(bytes.data(), bytes.size());
}

bool CSerialLink::CommandsReachReceiver() const {
    std::lock_guard lock(mutex_);
    return !(linkHandle_ && throughGpsd_);
}

std::uint64_t CSerialLink::ReaderWakeUps() const {
    std::lock_guard lock(mutex_);
    return linkHandle_ ? linkHandle_->WakeUps() : 0;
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
