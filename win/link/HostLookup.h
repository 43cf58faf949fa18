#pragma once
// Twin of fixwatch's mac/core/GPSHostLookup.h. Host-name look-ups that never
// hold their caller longer than it wants. The system's resolver (getaddrinfo)
// waits for a DNS server that does not answer for many seconds and cannot be
// interrupted, so a name is looked up on a helper thread of its own, which the
// caller leaves behind when its time is up or it is told to stop.
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <sys/socket.h>
#endif

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixscope {

// One address a host name stands for, ready for socket() and connect().
struct HostAddress {
    int family = 0;
    int socktype = 0;
    int protocol = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};

// What a look-up answered: the addresses, or getaddrinfo's EAI_* code.
struct HostAddresses {
    int error = 0;
    std::vector<HostAddress> addresses;
};

// Looks `host` up for a TCP connection to `port`, for as long as it takes. It
// runs on a helper thread that may outlive the caller: it must own whatever
// it uses (capture by value or by shared pointer, never a reference).
using HostResolver = std::function<HostAddresses(const std::string& host, std::uint16_t port)>;

// The system's resolver: getaddrinfo.
HostAddresses SystemResolver(const std::string& host, std::uint16_t port);

enum class LookupEnd { Answered, TimedOut, Stopped };

// How many helpers may be left waiting for a resolver at once; a look-up
// beyond them is not started and ends as TimedOut at once (the resolver has
// not answered the earlier ones either).
inline constexpr int kMaxPendingLookups = 8;

// Looks `host` up with `resolver` and waits for its answer until `deadline`,
// asking `keepGoing` (when given) every 50 ms: false ends the wait at once
// (Stopped). A numeric address is read at once, without a helper. Whatever
// ends the wait, the caller never waits for the resolver; a helper left
// behind ends by itself when the resolver returns and touches nothing of the
// caller's. `answer` is set when Answered.
LookupEnd LookUpHost(const HostResolver& resolver, const std::string& host, std::uint16_t port,
                     std::chrono::steady_clock::time_point deadline,
                     const std::function<bool()>& keepGoing, HostAddresses& answer);

// "3 s", or "250 ms" for a wait of no whole number of seconds: how messages
// name a time-out.
std::string WaitText(std::chrono::milliseconds wait);

} // namespace fixscope
