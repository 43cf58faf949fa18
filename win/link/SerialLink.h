#pragma once
// The link to the receiver: a serial tty or a replayed capture file, and the
// reader thread that cuts its bytes into lines and hands each one over.
#include "BaudHunt.h"
#include "LineHandOff.h"
#include "NetworkSource.h"
#include "ReplayFileChooser.h"
#include "SocketConnection.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace fixscope {

// Indexed by the selection of the baud-rate list (default index 2, 4800).
inline constexpr std::uint32_t kBaudRates[9] = {1200,  2400,  4800,  9600,  14400,
                                                19200, 38400, 57600, 115200};

// The port-list entry of a replay; the caller has cut "Log File:" at its colon.
inline constexpr std::u16string_view kReplayEntry = u"Log File";

// A command line holds 256 bytes with CR, LF and NUL, so 253 units of text.
inline constexpr std::size_t kMaxCommandUnits = 253;

class LinkChannel;

// A serial link's device: the path it was opened by (named in messages), the
// name it is looked for under when it comes back, and its rate. A network
// receiver has its source instead (port and identity are then its name).
struct SerialTarget {
    std::string port;
    std::string identity;
    std::uint32_t baud = 0;
    std::optional<NetworkSource> network;
};

// How network receivers are reached. Tests shorten the waits and give a
// resolver of their own (one that never answers, say).
struct NetworkAccess {
    // Name look-up and connection together.
    std::chrono::milliseconds connectTimeout = SocketConnection::kConnectTimeout;
    // After a failed attempt, before the next.
    std::chrono::milliseconds retry = kNetworkRetry;
    HostResolver resolver = SystemResolver;
};

class CSerialLink {
  public:
    explicit CSerialLink(ReplayFileChooser& chooser, NetworkAccess network = {});
    // Closes the link and joins every reader. A reader blocked in a hand-off
    // must be released by the hand-off (see LineHandOff::HandOverLine).
    virtual ~CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Opens the port of the entry (or, for "Log File", the chosen replay file)
    // at kBaudRates[baudIndex] and starts a reader that hands lines to
    // `mainWindow`. A serial port gets the cold-start line at once. False when
    // the device cannot be opened, the replay choice is cancelled or the reader
    // cannot be started (the link is then closed), and when another process
    // has the device open. A device that is not a terminal (a regular file,
    // /dev/null, a FIFO) is refused untouched, with errno set to ENOTTY. A
    // serial device that goes away later is waited for while the link stays
    // open, and reopened at the same rate (no cold start) when the same
    // receiver comes back (see LineHandOff::LinkLost).
    // An entry that names a network receiver (see ParseNetworkSource) is
    // connected by the reader, never here, and the rate is not used: the link
    // is open at once, and a connection that fails or is lost later is
    // reported with its reason through LinkLost and tried again every
    // NetworkAccess::retry (kNetworkRetry). A host name that the resolver
    // does not answer in time fails as "no answer within 3 s"; a close or the
    // destructor never waits for the resolver. A tcp:// receiver gets the cold-start line once
    // connected; gpsd is asked for its receivers' NMEA. A text that starts like a network
    // receiver's name but names none is refused with errno EINVAL (NetworkSourceFault says why),
    // never opened as a device.
    bool OpenLink(LineHandOff& mainWindow, std::u16string_view entry, int baudIndex);
    // Replays from a descriptor opened by the caller (a file, a FIFO, standard
    // input), which is owned from now on: the input is opened only once, so
    // nothing a writer puts into a pipe is lost between two opens.
    bool OpenReplayDescriptor(LineHandOff& mainWindow, int fd);
    // Never waits for a line being handed over; that line is still handled
    // after the close, and no later read touches the closed descriptor.
    bool CloseLink();
    // Writes the text (low byte of each unit, at most kMaxCommandUnits; a
    // longer text is cut) followed by CR LF. Always true. Nothing is written
    // over gpsd: its socket does not reach the receiver's input.
    bool SendLine(std::u16string_view text);
    // Writes the bytes as they are (binary frames: NULs included). Nothing is
    // written over gpsd. False when no link takes them.
    bool SendBytes(std::string_view bytes);
    // The times of the line-rate hunt of the serial links opened from now on
    // (tests shorten them).
    void SetBaudHuntTimes(BaudHuntTimes times) { huntTimes_ = times; }
    bool IsOpen() const;
    // False while the open link is a gpsd one: commands cannot reach its receiver.
    bool CommandsReachReceiver() const;
    // Wake-ups of the open link's reader so far (see LinkChannel::WakeUps);
    // 0 while the link is closed.
    std::uint64_t ReaderWakeUps() const;

  protected:
    // Starts the reader of a freshly opened channel (`target`: none for a
    // replay); false when no thread could be started. Tests override it to see
    // that failure handled.
    virtual bool StartReader(const std::shared_ptr<LinkChannel>& channel, LineHandOff& mainWindow,
                             std::optional<SerialTarget> target);

  private:
    // Starts the reader of an opened descriptor: a serial device when there is
    // a `target` (the cold-start line goes out first), otherwise a replay.
    bool StartChannel(LineHandOff& mainWindow, std::shared_ptr<LinkChannel> channel,
                      std::optional<SerialTarget> target);
    void JoinFinishedReaders();

    ReplayFileChooser& chooser_;
    const NetworkAccess network_;
    BaudHuntTimes huntTimes_;
    mutable std::mutex mutex_;                // guards linkHandle_ and readers_
    std::shared_ptr<LinkChannel> linkHandle_; // null: the link is closed
    bool throughGpsd_ = false;                // the open link is a gpsd watch
    struct Reader {
        std::shared_ptr<LinkChannel> channel;
        std::thread thread;
    };
    std::list<Reader> readers_;
};

} // namespace fixscope
