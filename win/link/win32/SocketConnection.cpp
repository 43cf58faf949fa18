// A network receiver's TCP connection on Windows, through Winsock: a
// non-blocking connect waited for in slices, as on Linux. The connected
// socket is handed on as a C runtime descriptor (the link's one kind of
// handle); win32/LinkChannel.cpp knows it for a socket and reads it with
// WSAPoll and recv.
#include "SocketConnection.h"

#include <cerrno>
#include <cstring>
#include <io.h>
#include <mutex>

namespace fixscope {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitSliceMs = 100;

// Winsock is started once for the life of the program.
bool WinsockReady() {
    static const bool ready = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

std::string Reason(int error) {
    switch (error) {
    case WSAECONNREFUSED:
        return "connection refused";
    case WSAETIMEDOUT:
        return "no answer";
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
        return "host unreachable";
    case WSAECONNABORTED:
        return "cancelled";
    default:
        return "network error " + std::to_string(error);
    }
}

// One address: a non-blocking connect, waited for in slices. 0 when
// connected, else the Winsock error (WSAETIMEDOUT after `deadline`,
// WSAECONNABORTED when `keepGoing` said stop).
int ConnectOne(SOCKET s, const HostAddress& a, Clock::time_point deadline,
               const std::function<bool()>& keepGoing) {
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a.address), static_cast<int>(a.length)) ==
        0)
        return 0;
    if (const int e = ::WSAGetLastError(); e != WSAEWOULDBLOCK) return e;
    for (;;) {
        if (keepGoing && !keepGoing()) return WSAECONNABORTED;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return WSAETIMEDOUT;
        WSAPOLLFD p{s, POLLWRNORM, 0};
        const int r = ::WSAPoll(&p, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
        if (r < 0) return ::WSAGetLastError();
        if (r == 0) continue;
        int error = 0;
        int len = sizeof error;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) != 0)
            return ::WSAGetLastError();
        return error;
    }
}

} // namespace

int SocketConnection::Connect(const std::string& host, std::uint16_t port,
                              std::chrono::milliseconds timeout,
                              const std::function<bool()>& keepGoing, std::string& error,
                              const HostResolver& resolver) {
    if (!WinsockReady()) {
        error = "Winsock cannot be started";
        return -1;
    }
    // One deadline for the look-up and the connection together.
    const auto deadline = Clock::now() + timeout;
    const std::string noAnswer = "no answer within " + WaitText(timeout);
    HostAddresses found;
    switch (LookUpHost(resolver, host, port, deadline, keepGoing, found)) {
    case LookupEnd::TimedOut:
        error = noAnswer;
        return -1;
    case LookupEnd::Stopped:
        error = Reason(WSAECONNABORTED);
        return -1;
    case LookupEnd::Answered:
        break;
    }
    if (found.error != 0) {
        error = found.error == EAI_NONAME || found.error == EAI_NODATA
                    ? "unknown host"
                    : "host look-up failed (" + std::to_string(found.error) + ")";
        return -1;
    }
    int last = WSAECONNREFUSED;
    SOCKET s = INVALID_SOCKET;
    for (const HostAddress& a : found.addresses) {
        // Not inherited by child processes; non-blocking for the connect.
        s = ::WSASocketW(a.family, a.socktype, a.protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
        if (s == INVALID_SOCKET) {
            last = ::WSAGetLastError();
            continue;
        }
        u_long nonBlocking = 1;
        ::ioctlsocket(s, FIONBIO, &nonBlocking);
        last = ConnectOne(s, a, deadline, keepGoing);
        if (last == 0) break;
        ::closesocket(s);
        s = INVALID_SOCKET;
        if (last == WSAECONNABORTED || last == WSAETIMEDOUT) break;
    }
    if (s == INVALID_SOCKET) {
        error = last == WSAETIMEDOUT ? noAnswer : Reason(last);
        return -1;
    }
    // Sentences are short and commands shorter: send each at once.
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    const int fd = ::_open_osfhandle(static_cast<intptr_t>(s), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::closesocket(s);
        error = "no descriptor for the connection";
        return -1;
    }
    error.clear();
    return fd;
}

bool SocketConnection::AnswersAsGpsd(const NetworkSource& source, std::chrono::milliseconds timeout,
                                     const HostResolver& resolver) {
    const auto deadline = Clock::now() + timeout;
    std::string error;
    const int fd = Connect(source.host, source.port, timeout, {}, error, resolver);
    if (fd < 0) return false;
    const SOCKET s = static_cast<SOCKET>(::_get_osfhandle(fd));
    // gpsd greets every client with {"class":"VERSION",...} at once.
    std::string got;
    bool answered = false;
    while (!answered) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        WSAPOLLFD p{s, POLLRDNORM, 0};
        if (::WSAPoll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[256];
        const int n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        answered = got.find("\"class\":\"VERSION\"") != std::string::npos;
        if (got.size() > 4096) break;
    }
    ::shutdown(s, SD_BOTH);
    ::_close(fd);
    return answered;
}

} // namespace fixscope
