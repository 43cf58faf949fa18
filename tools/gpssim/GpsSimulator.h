#pragma once
// gpssim's event loop: one thread that waits in ppoll for the line, the
// control input, the next burst or the next delayed chunk, whichever comes
// first, and never spins.
//
// The receiver powers up when a program first opens the device: its start-up
// text and first second then reach that program whenever it opens. From then
// on it keeps its pace whether or not anybody listens; what it sends while
// nobody has the device open is lost, as on a real line. After a hang-up and
// return it prints its start-up text again to the next program that opens.
#include "FaultInjector.h"
#include "InputFramer.h"
#include "Options.h"
#include "PtyDevice.h"
#include "ReceiverModel.h"
#include "TcpLine.h"
#include "UbxFrame.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <deque>
#include <string>

namespace gpssim {

class GpsSimulator {
  public:
    GpsSimulator(Options options, ReceiverModel model);
    ~GpsSimulator();

    // Opens the line and prints the slave's path. False with a message on failure.
    bool start(std::string& error);
    // Runs until SIGINT/SIGTERM (`stopFlag` set by the handler), "quit", or the
    // end of the control input. Returns the exit status.
    int run(const volatile std::sig_atomic_t& stopFlag);

  private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string bytes;
        Clock::time_point due;
    };

    void emitBurst(Clock::time_point now);
    void enqueue(std::string bytes, Clock::time_point now, int delayMs = 0);
    void flushDue(Clock::time_point now);
    void readLine();
    void receive(const std::string& got);
    void readControl();
    void handleControl(std::string_view line);
    void reply(std::string_view text);
    void watchListener(Clock::time_point now);
    void makeLink();
    void removeLink();
    // What a port at another rate than the receiver's reads instead of `bytes`.
    std::string garbled(std::string_view bytes);

    Options options_;
    ReceiverModel model_;
    FaultInjector faults_;
    InputFramer framer_;
    UbxFramer ubxFramer_; // u-blox only
    std::uint32_t garbageSeed_ = 0x2545F491;
    PtyDevice pty_;
    TcpLine tcp_;
    bool ptyWasListening_ = false;
    std::deque<Pending> queue_;
    std::string record_;
    std::string controlBuffer_;
    int recordFd_ = -1;
    int outputRecordFd_ = -1;
    bool silent_ = false;
    bool poweredUp_ = false;
    bool listening_ = false;
    bool startupPending_ = true;
    Clock::time_point nextBurst_;
    bool hungUp_ = false;
    bool quit_ = false;
    // Passes of the main loop, for "state": a test's measure of spinning.
    std::uint64_t wakeUps_ = 0;
    bool controlOpen_ = false;
};

} // namespace gpssim
