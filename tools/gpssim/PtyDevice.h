#pragma once
// The receiver's end of the line: the master of a pseudo-terminal pair. gpssim
// holds no descriptor of the slave, so the master tells whether a program has
// the device open (POLLHUP while nobody does): like a real receiver, gpssim
// then talks into the void instead of piling up seconds of old sentences that
// the next program to open the device would read as news. The slave's
// terminal settings live as long as the master, so a program can close the
// device and open it again (at another rate, say) while gpssim keeps running.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace gpssim {

class PtyDevice {
  public:
    PtyDevice() = default;
    ~PtyDevice() { close(); }
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    // A new pair, slave raw 8N1 at `baud`, master non-blocking.
    bool open(int baud, std::string& error);
    void close();
    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Sets the slave's input and output speed (a pty carries bytes at any
    // speed, but the program can read the setting back). Terminal settings
    // asked of a pty's master are those of its slave.
    bool setBaud(int baud);
    // The line rate the pseudo-terminal stands at now, as the program's side
    // set it last or setBaud() did; 0 when closed or at a rate not offered.
    int lineRate() const;

    // Whether some program has the slave open now.
    bool hasListener() const;
    // Drops what the last program left unread when it closed the device. A
    // serial driver discards unread input on the last close; a pty keeps it
    // for the next program, which would read old sentences as new.
    void discardUnread();

    // Writes what the line takes now; returns the bytes written, -1 when the
    // write failed for another reason than a full buffer.
    ssize_t write(std::string_view bytes);
    // Everything waiting on the master, without blocking.
    std::string readAvailable();

  private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace gpssim
