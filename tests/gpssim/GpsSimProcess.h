#pragma once
// Runs the real gpssim program as a child process for tests: a simulated SiRF
// receiver on a pseudo-terminal that the code under test opens by path.
//
//   fixtest::GpsSimProcess sim({.speed = 10, .ttffSeconds = 3});
//   ASSERT_TRUE(sim.ok()) << sim.error();
//   open sim.devicePath() (a symlink that survives hang-up and return) ...
//   EXPECT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 2s));
//
// The harness talks to gpssim over its standard input and output (gpssim
// --control): one command line in, one answer line out. The child gets
// SIGTERM if the test process dies, and the destructor always ends and reaps
// it, also when a test fails half-way.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace fixtest {

struct GpsSimOptions {
    double speed = 1.0;      // receiver seconds per real second (--speed)
    int baud = 0;            // initial line rate; 0 keeps gpssim's 4800 (--rate)
    int ttffSeconds = -1;    // cold start to 3D fix; -1 keeps gpssim's 30 (--ttff)
    std::string replayFile;  // raw capture to stream instead of the route (--replay)
    bool replayOnce = false; // with replayFile: stop at its end (--once)
    std::string utc;         // "2011-03-23T12:35:19": time of the first burst (--utc)
    bool noise = false, badChecksum = false, pause = false, longLine = false; // continuous faults
    unsigned seed = 1;            // of the random faults (--seed)
    bool startSilent = false;     // --silent
    std::string recordInputFile;  // --record-input FILE, beside the in-memory record
    std::string recordOutputFile; // --record-output FILE: every byte put on the line
    std::vector<std::string> extraArgs;
};

class GpsSimProcess {
  public:
    using ms = std::chrono::milliseconds;

    explicit GpsSimProcess(const GpsSimOptions& options = {});
    ~GpsSimProcess();
    GpsSimProcess(const GpsSimProcess&) = delete;
    GpsSimProcess& operator=(const GpsSimProcess&) = delete;

    // Started and its slave path read. error() says why not.
    bool ok() const { return pid_ > 0 && !slavePath_.empty(); }
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }

    // The pseudo-terminal's slave as gpssim printed it (/dev/pts/N); it changes
    // after hangUp() and comeBack().
    const std::string& slavePath() const { return slavePath_; }
    // A symlink to the current slave in the harness's own temporary folder:
    // the stable name to give the code under test. It is missing while hung up.
    const std::string& devicePath() const { return linkPath_; }

    // Sends one control line and returns gpssim's answer line ("ok ...",
    // "error ..."), or nothing when none came within `timeout`.
    std::optional<std::string> command(std::string_view line, ms timeout = ms(3000));

    bool silent();   // stop sending (bursts and replies)
    bool talk();     // resume
    bool hangUp();   // master closed: the receiver was pulled out
    bool comeBack(); // a new pty, link updated, start-up text sent
    // name: "noise", "checksum", "pause" or "longline".
    bool inject(std::string_view name);            // once, in the next burst
    bool setFault(std::string_view name, bool on); // now and then, or no more
    bool sendLine(std::string_view text);          // text + CR LF on the line now
    // "protocol=nmea baud=4800 fix=1 waas=0 powersave=0 devdata=0
    //  rates=1,1,1,1,1,1 second=12 silent=0 hungup=0 line=4800", or empty on failure.
    std::string state();
    // The value of one key of state(), e.g. stateValue("baud") == "9600".
    std::string stateValue(std::string_view key);

    // Every byte gpssim received from the code under test since the start or
    // the last clearInputRecord(), exactly as it came.
    std::string inputRecord();
    bool clearInputRecord();
    // Polls inputRecord() until it contains `needle`; true when it did in time.
    bool waitForInput(std::string_view needle, ms timeout);

    // Asks gpssim to quit and reaps it; true when it ended by itself with
    // status 0 (a kill after a time-out gives false). Safe to call twice.
    bool stop(ms timeout = ms(3000));
    // The exit status after stop(), or -1 (killed by a signal, or still running).
    int exitStatus() const { return exitStatus_; }

  private:
    bool okCommand(std::string_view line);
    std::optional<std::string> readLine(ms timeout);
    bool reap(ms timeout);
    void cleanUp();

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int exitStatus_ = -1;
    std::string buffer_;
    std::string slavePath_;
    std::string tempDir_;
    std::string linkPath_;
    std::string error_;
};

} // namespace fixtest
