#pragma once
// The receiver's serial line: one terminal device opened raw 8N1 at one of five
// fixed rates, read one byte at a time with a bounded wait.
//
// One thread uses an object at a time (the controller's reader thread); another
// thread may ask isOpen() at any moment, so the descriptor is an atomic word.
// No other thread closes the object under a read: it signals the SerialWake
// given to setWake() instead, which ends the reader's waits.
#include "GPSSocket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PortListSink;
class SerialWake;

class Serial {
  public:
    // Attempts of readPortChar(); each waits up to half a second for a byte.
    static constexpr int kReadAttempts = 10;

    Serial() = default; // init: closed
    ~Serial();          // closes the device if open
    Serial(const Serial&) = delete;
    Serial& operator=(const Serial&) = delete;

    // openPort:: - opens `path` raw 8N1 at `rate` ("1200", "4800", "9600", "19200",
    // "38400", "57600", "115200", "230400" or "460800"; any other or no rate gives
    // 4800). False when the device cannot be
    // opened, claimed for exclusive use or configured, and when another process
    // has it open (see openFailure()); the object is then closed.
    // A `path` that names a network receiver (gpsd://HOST[:PORT], tcp://HOST:PORT,
    // "gpsd (localhost)"; see GPSNetworkSource) is connected instead, with a
    // time-out for the name look-up and the connection together that the wake
    // also ends at once (a look-up not answered is left behind), and `rate` is
    // not used; a gpsd is asked
    // for its receivers' NMEA at once. openFailure() then says why a
    // connection failed ("connection refused", "unknown host", ...). A `path`
    // that starts like a network receiver's name but names none ("gpsd:/host",
    // "tcp://host") is refused untouched, openFailure() saying what is wrong.
    bool openPort(const std::string& path, const std::optional<std::string>& rate);
    // Why the last openPort() refused a device it could open: "in use by gpsd
    // (process 812)"; empty when it did not, or failed for another reason.
    const std::string& openFailure() const { return openFailure_; }
    // The device went away under the open descriptor (hang-up, I/O error,
    // node removed): every read fails at once from then on. Cleared by openPort().
    bool gone() const { return gone_.load(); }
    // How a read tells a device that went away: poll's `revents` for the
    // descriptor, then read()'s result and errno. A live device that merely
    // had nothing gives false.
    static bool deviceGone(short revents, long readResult, int readErrno);
    // The open link is a network receiver / a gpsd (whose socket does not
    // reach the receiver's input: writePort() then writes nothing).
    bool isNetwork() const { return network_ != Network::none; }
    bool throughGpsd() const { return network_ == Network::gpsd; }
    // True while a descriptor is held (any descriptor not negative, 0 included).
    bool isOpen() const { return fd_.load() >= 0; }
    // The open descriptor, -1 when closed.
    int fd() const { return fd_.load(); }
    void closePort();
    // A serial device goes on at another rate (decimal text, as openPort()
    // takes it); what waited unread is dropped. False for a network link.
    bool setRate(const std::string& rate);
    // Drops unread input and unsent output.
    void flushPort();

    // Every later wait of readPortChar() also ends when `wake` is signalled.
    void setWake(std::shared_ptr<const SerialWake> wake) { wake_ = std::move(wake); }
    // How a network receiver is reached by later opens: the time-out (name
    // look-up included) and the resolver.
    void setNetworkAccess(GPSNetworkAccess access) { networkAccess_ = std::move(access); }
    // The attempts of each later readPortChar() (kReadAttempts; at least one).
    // Tests lower it so that a silent line is given up in a second, not five.
    void setReadAttempts(int attempts) { readAttempts_ = attempts > 0 ? attempts : 1; }

    // readPortChar: - at most kReadAttempts (see setReadAttempts) waits of half
    // a second for one byte.
    // False when the object is closed, no byte came, the wake was signalled or
    // the device went away (gone(), answered at once).
    bool readPortChar(char& byte);
    // Bytes of the last read not yet handed out (and not dropped by a flush or
    // a reopen since): the next readPortChar() answers without waiting.
    // Reader thread only, as readPortChar().
    bool hasReadAhead() const {
        return readAheadPos_ < readAheadEnd_ && readAheadEpoch_ == readEpoch_.load();
    }
    // readPortUntilChar:: - a line ending in `terminator`, at most maxLength - 1
    // bytes. No value on a time-out or when maxLength bytes came without the
    // terminator (those bytes are consumed). An empty string, without reading,
    // when the object is closed or the terminator is 0.
    std::optional<std::string> readPortUntilChar(char terminator, std::uint32_t maxLength);
    // readPortLength: - up to `count` bytes; shorter on a time-out, empty when closed.
    std::string readPortLength(std::uint32_t count);
    // writePort: - writes one byte per call, stops at the first refused byte and
    // answers how many were written (0 when closed or no bytes are given, and
    // over gpsd, where nothing reaches the receiver).
    std::int32_t writePort(std::optional<std::string_view> bytes);

    // listPorts - the device paths of the machine's serial ports (see
    // SerialPortList), or no value when the list cannot be made at all.
    static std::optional<std::vector<std::string>> listPorts();
    // listPorts: - appends every port's device path to `sink` (when given) and
    // answers how many there are.
    static std::int32_t listPorts(PortListSink* sink);

  private:
    int readAttempts_ = kReadAttempts;
    enum class Wait { readable, timedOut, failed, woken };
    enum class Network { none, tcp, gpsd };
    bool openNetwork(const std::string& path);
    // Waits up to `timeout` for `fd` to have a byte (or to fail) or for the wake.
    Wait waitForByte(int fd, int timeoutMs, short& revents) const;
    // Sleeps `timeoutMs` unless the wake comes first; false when it came.
    bool sleepUnlessWoken(int timeoutMs) const;

    std::atomic<int> fd_{-1};
    std::atomic<bool> gone_{false};
    std::atomic<Network> network_{Network::none};
    std::string openFailure_;
    std::shared_ptr<const SerialWake> wake_;
    GPSNetworkAccess networkAccess_;

    // Bytes read ahead of readPortChar(), which takes all that waits in one
    // read. Only the reading thread touches them; a close or a flush from
    // another thread moves the epoch on, and bytes of an older epoch are dropped.
    std::atomic<unsigned> readEpoch_{0};
    unsigned readAheadEpoch_ = 0;
    std::size_t readAheadPos_ = 0;
    std::size_t readAheadEnd_ = 0;
    char readAhead_[4096];
};
