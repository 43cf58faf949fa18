#pragma once
// Runs the system's gpsd daemon as a child for tests: in the foreground (-N),
// reading its device at once (-n), never configuring the receiver (-b), on a
// loopback port of the test's own (-S), so it neither needs systemd nor
// disturbs a gpsd the machine runs on port 2947.
#include <chrono>
#include <string>
#include <sys/types.h>

namespace fixtest {

// A TCP port on 127.0.0.1 that nothing listens on at the time of the call.
int FreeLoopbackPort();

class GpsdProcess {
  public:
    // Starts gpsd on `port` reading `device`, and waits until it greets a client.
    GpsdProcess(int port, const std::string& device);
    ~GpsdProcess(); // stops it
    GpsdProcess(const GpsdProcess&) = delete;
    GpsdProcess& operator=(const GpsdProcess&) = delete;

    bool ok() const { return pid_ > 0 && answering_; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // SIGKILL, as a daemon that crashes: its clients see the socket closed.
    void kill();

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool answering_ = false;
    std::string error_;
};

// Whether a gpsd greets a client on 127.0.0.1:`port` within `timeout`.
bool GpsdAnswers(int port, std::chrono::milliseconds timeout);

} // namespace fixtest
