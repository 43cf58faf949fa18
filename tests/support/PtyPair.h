#pragma once
// A pseudo-terminal pair for serial tests: the test plays the receiver on the
// master side, the code under test opens slavePath() as if it were a serial
// device. The slave starts in raw mode (no echo, no line editing), so bytes
// written to the master arrive unchanged.
#include <chrono>
#include <string>
#include <string_view>
#include <termios.h>

namespace fixtest {

class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Bytes the "receiver" sends to the program. Returns false on a failed write.
    bool send(std::string_view bytes);

    // Everything the program wrote that arrives within `wait`.
    std::string receiveFor(std::chrono::milliseconds wait);
    // Reads until `needle` has been seen or `timeout` passes; returns all bytes read.
    std::string receiveUntil(std::string_view needle, std::chrono::milliseconds timeout);
    // Discards whatever is waiting to be read on the master.
    void drain();

    // The slave's current terminal settings, as the program left them.
    termios slaveSettings() const;

    // The helper keeps its own slave descriptor open so that the master never
    // sees a hang-up between two opens by the program. Dropping it makes the
    // pty behave like a device that only the program holds.
    void releaseSlave();
    // Closes the master: the program's side now behaves like a receiver that
    // was pulled out (reads return nothing at once, or fail).
    void hangUp();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace fixtest
