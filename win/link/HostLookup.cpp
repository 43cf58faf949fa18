// Twin of fixwatch's mac/core/GPSHostLookup.cpp.
#include "HostLookup.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace fixscope {
namespace {

using Clock = std::chrono::steady_clock;
// How often a waiting caller asks whether to go on: a stop is seen this soon.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

// Helpers still waiting for their resolver. A plain atomic word: it outlives
// every helper, also one still running while the program exits.
std::atomic<int> pendingLookups{0};

// What a helper and its caller share. The helper holds its own reference, so
// the state lives on after a caller that stopped waiting.
struct Shared {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    HostAddresses answer;
};

HostAddresses Resolve(const std::string& host, std::uint16_t port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    HostAddresses out;
    out.error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (out.error != 0) return out;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        HostAddress address;
        address.family = a->ai_family;
        address.socktype = a->ai_socktype;
        address.protocol = a->ai_protocol;
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        out.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return out;
}

} // namespace

HostAddresses SystemResolver(const std::string& host, std::uint16_t port) {
    return Resolve(host, port, 0);
}

LookupEnd LookUpHost(const HostResolver& resolver, const std::string& host, std::uint16_t port,
                     Clock::time_point deadline, const std::function<bool()>& keepGoing,
                     HostAddresses& answer) {
    // "127.0.0.1" or "::1" needs no resolver, and no thread.
    if (HostAddresses numeric = Resolve(host, port, AI_NUMERICHOST); numeric.error == 0) {
        answer = std::move(numeric);
        return LookupEnd::Answered;
    }
    if (pendingLookups.fetch_add(1) >= kMaxPendingLookups) {
        pendingLookups.fetch_sub(1);
        return LookupEnd::TimedOut;
    }
    auto shared = std::make_shared<Shared>();
    try {
        // Everything the helper uses is its own copy: the caller may be gone
        // (its link closed, the program quitting) before the resolver returns.
        std::thread([shared, resolver, host, port] {
            HostAddresses found = resolver(host, port);
            {
                std::lock_guard lock(shared->mutex);
                shared->answer = std::move(found);
                shared->done = true;
            }
            shared->answered.notify_all();
            pendingLookups.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        pendingLookups.fetch_sub(1);
        answer = HostAddresses{EAI_AGAIN, {}};
        return LookupEnd::Answered;
    }
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->done) {
            answer = std::move(shared->answer);
            return LookupEnd::Answered;
        }
        if (keepGoing && !keepGoing()) return LookupEnd::Stopped;
        const auto now = Clock::now();
        if (now >= deadline) return LookupEnd::TimedOut;
        shared->answered.wait_for(lock, std::min<Clock::duration>(deadline - now, kStopCheck));
    }
}

std::string WaitText(std::chrono::milliseconds wait) {
    if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
    return std::to_string(wait.count()) + " ms";
}

} // namespace fixscope
