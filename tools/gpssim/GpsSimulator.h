#pragma once
// gpssim's event loop: one thread that waits in ppoll for the line, the
// control input, the next burst or the next delayed chunk, whichever comes
// first, and never spins.
#include "FaultInjector.h"
#include "InputFramer.h"
#include "Options.h"
#include "PtyDevice.h"
#include "ReceiverModel.h"

#include <chrono>
#include <csignal>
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
    void readControl();
    void handleControl(std::string_view line);
    void reply(std::string_view text);
    void makeLink();
    void removeLink();

    Options options_;
    ReceiverModel model_;
    FaultInjector faults_;
    InputFramer framer_;
    PtyDevice pty_;
    std::deque<Pending> queue_;
    std::string record_;
    std::string controlBuffer_;
    int recordFd_ = -1;
    bool silent_ = false;
    bool hungUp_ = false;
    bool quit_ = false;
    bool controlOpen_ = false;
};

} // namespace gpssim
