#pragma once
// The platform side of a network receiver: a TCP connection made with POSIX
// sockets, with a time-out, from the reader thread (never the window's), so
// that the wait can end on the controller's SerialWake like a serial read.
#include "GPSNetworkSource.h"

#include <chrono>
#include <functional>
#include <string>

class GPSSocket {
  public:
    // How long a connection may take before it counts as failed.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};

    // Connects to `host`:`port` (every address the name gives, in turn) and
    // answers the connected, non-blocking descriptor, or -1 with `error` set
    // to a short reason: "unknown host", "connection refused", "no answer
    // within 3 s", ... `keepGoing` is asked every 100 ms while waiting: false
    // gives up at once. The name look-up itself may take the resolver's time.
    static int connect(const std::string& host, std::uint16_t port,
                       std::chrono::milliseconds timeout, const std::function<bool()>& keepGoing,
                       std::string& error);

    // Whether a gpsd answers at `source` within `timeout`: a connection is
    // taken and gpsd's greeting (its VERSION report) arrives. Short, for
    // filling a port list.
    static bool answersAsGpsd(const GPSNetworkSource& source, std::chrono::milliseconds timeout);
};
