#pragma once
// Twin of fixwatch's mac/core/GPSSocket.h. The platform side of a network
// receiver: a TCP connection made with POSIX sockets, with a time-out, from the
// reader thread (never the window's).
#include "HostLookup.h"
#include "NetworkSource.h"

#include <chrono>
#include <functional>
#include <string>

namespace fixscope {

class SocketConnection {
  public:
    // How long a connection may take before it counts as failed.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};

    // Connects to `host`:`port` (every address the name gives, in turn) and
    // answers the connected, non-blocking descriptor, or -1 with `error` set
    // to a short reason: "unknown host", "connection refused", "no answer
    // within 3 s", ... The name look-up (by `resolver`, see LookUpHost) and the
    // connection together take at most `timeout`. `keepGoing` is asked every
    // 50 ms during the look-up and every 100 ms while connecting: false gives
    // up at once, also on a look-up that has not answered.
    static int Connect(const std::string& host, std::uint16_t port,
                       std::chrono::milliseconds timeout, const std::function<bool()>& keepGoing,
                       std::string& error, const HostResolver& resolver = SystemResolver);

    // Whether a gpsd answers at `source` within `timeout` (name look-up
    // included): a connection is taken and gpsd's greeting (its VERSION
    // report) arrives. Short, for filling a port list; never on a window thread.
    static bool AnswersAsGpsd(const NetworkSource& source, std::chrono::milliseconds timeout,
                              const HostResolver& resolver = SystemResolver);
};

} // namespace fixscope
