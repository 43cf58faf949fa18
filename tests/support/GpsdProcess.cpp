#include "GpsdProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fixtest {
namespace {

constexpr const char* kGpsd = "/usr/sbin/gpsd";

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

} // namespace

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool GpsdAnswers(int port, std::chrono::milliseconds timeout) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in addr = Loopback(port);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        pollfd p{fd, POLLIN, 0};
        char buf[256];
        if (::poll(&p, 1, static_cast<int>(timeout.count())) > 0) {
            const ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
            answered = n > 0 && std::string(buf, static_cast<std::size_t>(n)).find("VERSION") !=
                                    std::string::npos;
        }
    }
    ::close(fd);
    return answered;
}

GpsdProcess::GpsdProcess(int port, const std::string& device) : port_(port) {
    if (::access(kGpsd, X_OK) != 0) {
        error_ = std::string(kGpsd) + " is not installed (scripts/deps installs it)";
        return;
    }
    const std::string portText = std::to_string(port);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(kGpsd, kGpsd, "-N", "-n", "-b", "-S", portText.c_str(), device.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) {
        error_ = "fork failed";
        return;
    }
    for (int i = 0; i < 50 && !answering_; ++i) {
        answering_ = GpsdAnswers(port, std::chrono::milliseconds(100));
        if (!answering_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!answering_) error_ = "gpsd did not answer on port " + portText;
}

void GpsdProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

GpsdProcess::~GpsdProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill();
}

} // namespace fixtest
