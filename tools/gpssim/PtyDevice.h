#pragma once
// The receiver's end of the line: the master of a pseudo-terminal pair. gpssim
// keeps a descriptor of the slave open too, so that the master never reports a
// hang-up when the program on the slave closes the device to reopen it (at
// another rate, say), and so that the line rate can be set on the slave where
// the program reads it back.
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
    // speed, but the program can read the setting back).
    bool setBaud(int baud);

    // Writes what the line takes now; returns the bytes written, -1 when the
    // write failed for another reason than a full buffer.
    ssize_t write(std::string_view bytes);
    // Everything waiting on the master, without blocking.
    std::string readAvailable();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace gpssim
