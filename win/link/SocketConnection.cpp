#include "SocketConnection.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fixscope {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitSliceMs = 100;

std::string Reason(int error) {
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
int ConnectOne(int fd, const addrinfo& a, Clock::time_point deadline,
               const std::function<bool()>& keepGoing) {
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return 0;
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

int SocketConnection::Connect(const std::string& host, std::uint16_t port,
                              std::chrono::milliseconds timeout,
                              const std::function<bool()>& keepGoing, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int looked = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (looked != 0) {
        error = looked == EAI_NONAME || looked == EAI_NODATA
                    ? "unknown host"
                    : std::string("host look-up failed (") + ::gai_strerror(looked) + ")";
        return -1;
    }
    const auto deadline = Clock::now() + timeout;
    int last = ECONNREFUSED;
    int fd = -1;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            last = errno;
            continue;
        }
        last = ConnectOne(fd, *a, deadline, keepGoing);
        if (last == 0) break;
        ::close(fd);
        fd = -1;
        if (last == ECANCELED || last == ETIMEDOUT) break;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = last == ETIMEDOUT
                    ? "no answer within " + std::to_string(timeout.count() / 1000) + " s"
                    : Reason(last);
        return -1;
    }
    // Sentences are short and commands shorter: send each at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    error.clear();
    return fd;
}

bool SocketConnection::AnswersAsGpsd(const NetworkSource& source,
                                     std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string error;
    const int fd = Connect(source.host, source.port, timeout, {}, error);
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

} // namespace fixscope
