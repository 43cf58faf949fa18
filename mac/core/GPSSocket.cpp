// Twin of fixscope's win/link/SocketConnection.cpp.
#include "GPSSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitSliceMs = 100;

std::string reason(int error) {
    switch (error) {
    case ECONNREFUSED:
        return "connection refused";
    case ETIMEDOUT:
        return "no answer";
    case EHOSTUNREACH:
    case ENETUNREACH:
        return "host unreachable";
    default:
        return std::strerror(error);
    }
}

// One address: a non-blocking connect, waited for in slices. 0 when
// connected, else the error (ETIMEDOUT after `deadline`, ECANCELED when
// `keepGoing` said stop).
int connectOne(int fd, const GPSHostAddress& a, Clock::time_point deadline,
               const std::function<bool()>& keepGoing) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    for (;;) {
        if (keepGoing && !keepGoing()) return ECANCELED;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
        if (r < 0 && errno != EINTR) return errno;
        if (r <= 0) continue;
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return errno;
        return error;
    }
}

} // namespace

int GPSSocket::connect(const std::string& host, std::uint16_t port,
                       std::chrono::milliseconds timeout, const std::function<bool()>& keepGoing,
                       std::string& error, const GPSHostResolver& resolver) {
    // One deadline for the look-up and the connection together.
    const auto deadline = Clock::now() + timeout;
    const std::string noAnswer = "no answer within " + waitText(timeout);
    GPSHostAddresses found;
    switch (lookUpHost(resolver, host, port, deadline, keepGoing, found)) {
    case GPSLookupEnd::TimedOut:
        error = noAnswer;
        return -1;
    case GPSLookupEnd::Stopped:
        error = reason(ECANCELED);
        return -1;
    case GPSLookupEnd::Answered:
        break;
    }
    if (found.error != 0) {
        error = found.error == EAI_NONAME || found.error == EAI_NODATA
                    ? "unknown host"
                    : std::string("host look-up failed (") + ::gai_strerror(found.error) + ")";
        return -1;
    }
    int last = ECONNREFUSED;
    int fd = -1;
    for (const GPSHostAddress& a : found.addresses) {
        fd = ::socket(a.family, a.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
        if (fd < 0) {
            last = errno;
            continue;
        }
        last = connectOne(fd, a, deadline, keepGoing);
        if (last == 0) break;
        ::close(fd);
        fd = -1;
        if (last == ECANCELED || last == ETIMEDOUT) break;
    }
    if (fd < 0) {
        error = last == ETIMEDOUT ? noAnswer : reason(last);
        return -1;
    }
    // Sentences are short and commands shorter: send each at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    error.clear();
    return fd;
}

bool GPSSocket::answersAsGpsd(const GPSNetworkSource& source, std::chrono::milliseconds timeout,
                              const GPSHostResolver& resolver) {
    const auto deadline = Clock::now() + timeout;
    std::string error;
    const int fd = connect(source.host, source.port, timeout, {}, error, resolver);
    if (fd < 0) return false;
    // gpsd greets every client with {"class":"VERSION",...} at once.
    std::string got;
    bool answered = false;
    while (!answered) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[256];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        answered = got.find("\"class\":\"VERSION\"") != std::string::npos;
        if (got.size() > 4096) break;
    }
    ::close(fd);
    return answered;
}
