#include "GpsSimProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef GPSSIM_BINARY
#error "GPSSIM_BINARY must name the gpssim program"
#endif

namespace fixtest {
namespace {

using Clock = std::chrono::steady_clock;

std::string fromHex(std::string_view hex) {
    const auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
    return out;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

GpsSimProcess::GpsSimProcess(const GpsSimOptions& o) {
    // A write to a gpssim that died must fail with EPIPE, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gpssim-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        error_ = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    tempDir_ = pattern;
    linkPath_ = tempDir_ + "/gps";

    std::vector<std::string> args{GPSSIM_BINARY, "--control",     "--link", linkPath_,
                                  "--speed",     number(o.speed), "--seed", std::to_string(o.seed)};
    if (o.baud > 0) args.insert(args.end(), {"--rate", std::to_string(o.baud)});
    if (o.ttffSeconds >= 0) args.insert(args.end(), {"--ttff", std::to_string(o.ttffSeconds)});
    if (!o.replayFile.empty()) args.insert(args.end(), {"--replay", o.replayFile});
    if (o.replayOnce) args.push_back("--once");
    if (!o.utc.empty()) args.insert(args.end(), {"--utc", o.utc});
    if (o.noise) args.push_back("--noise");
    if (o.badChecksum) args.push_back("--bad-checksum");
    if (o.pause) args.push_back("--pause");
    if (o.longLine) args.push_back("--long-line");
    if (o.startSilent) args.push_back("--silent");
    if (!o.recordInputFile.empty()) args.insert(args.end(), {"--record-input", o.recordInputFile});
    if (!o.recordOutputFile.empty())
        args.insert(args.end(), {"--record-output", o.recordOutputFile});
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        ::close(in[1]);
        ::close(out[0]);
        return;
    }
    pid_ = pid;
    toChild_ = in[1];
    fromChild_ = out[0];
    const auto first = readLine(ms(5000));
    if (!first || first->empty() || first->front() != '/') {
        error_ = "gpssim printed no slave path" + (first ? ": " + *first : std::string());
        stop(ms(500));
        return;
    }
    slavePath_ = *first;
    // The link is made right after the path is printed; wait until it is there.
    const auto deadline = Clock::now() + ms(2000);
    while (::access(linkPath_.c_str(), F_OK) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(ms(5));
}

GpsSimProcess::~GpsSimProcess() {
    stop();
    cleanUp();
}

std::optional<std::string> GpsSimProcess::readLine(ms timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto lf = buffer_.find('\n');
        if (lf != std::string::npos) {
            std::string line = buffer_.substr(0, lf);
            buffer_.erase(0, lf + 1);
            return line;
        }
        if (fromChild_ < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<ms>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fromChild_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        char buf[65536];
        const ssize_t n = ::read(fromChild_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fromChild_);
            fromChild_ = -1;
            continue;
        }
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> GpsSimProcess::command(std::string_view line, ms timeout) {
    if (toChild_ < 0) return std::nullopt;
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(toChild_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return readLine(timeout);
}

bool GpsSimProcess::okCommand(std::string_view line) {
    const auto answer = command(line);
    return answer && answer->rfind("ok", 0) == 0;
}

bool GpsSimProcess::silent() {
    return okCommand("silent");
}
bool GpsSimProcess::talk() {
    return okCommand("talk");
}
bool GpsSimProcess::hangUp() {
    return okCommand("hangup");
}

bool GpsSimProcess::comeBack() {
    const auto answer = command("return");
    if (!answer || answer->rfind("ok /", 0) != 0) return false;
    slavePath_ = answer->substr(3);
    return true;
}

bool GpsSimProcess::inject(std::string_view name) {
    return okCommand("inject " + std::string(name));
}
bool GpsSimProcess::setFault(std::string_view name, bool on) {
    return okCommand("fault " + std::string(name) + (on ? " on" : " off"));
}
bool GpsSimProcess::sendLine(std::string_view text) {
    return okCommand("send " + std::string(text));
}

std::string GpsSimProcess::state() {
    const auto answer = command("state");
    if (!answer || answer->rfind("ok ", 0) != 0) return {};
    return answer->substr(3);
}

std::string GpsSimProcess::stateValue(std::string_view key) {
    const std::string s = " " + state();
    const std::string k = " " + std::string(key) + "=";
    const auto at = s.find(k);
    if (at == std::string::npos) return {};
    const auto from = at + k.size();
    return s.substr(from, s.find(' ', from) - from);
}

std::string GpsSimProcess::inputRecord() {
    const auto answer = command("record");
    if (!answer || answer->rfind("ok", 0) != 0) return {};
    return answer->size() > 3 ? fromHex(std::string_view(*answer).substr(3)) : std::string();
}

bool GpsSimProcess::clearInputRecord() {
    return okCommand("clear");
}

bool GpsSimProcess::waitForInput(std::string_view needle, ms timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        if (inputRecord().find(needle) != std::string::npos) return true;
        if (Clock::now() >= deadline || pid_ <= 0) return false;
        std::this_thread::sleep_for(ms(20));
    }
}

bool GpsSimProcess::reap(ms timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
            return true;
        }
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return false;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(ms(5));
    }
}

bool GpsSimProcess::stop(ms timeout) {
    if (pid_ <= 0) return exitStatus_ == 0;
    bool clean = false;
    if (toChild_ >= 0) {
        okCommand("quit");
        // The end of its control input ends gpssim too.
        ::close(toChild_);
        toChild_ = -1;
        clean = reap(timeout);
    }
    if (!clean) {
        ::kill(pid_, SIGTERM);
        if (!reap(ms(1000))) {
            ::kill(pid_, SIGKILL);
            reap(ms(5000));
        }
        clean = false;
    }
    return clean && exitStatus_ == 0;
}

void GpsSimProcess::cleanUp() {
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
    toChild_ = fromChild_ = -1;
    if (!tempDir_.empty()) {
        ::unlink(linkPath_.c_str());
        ::rmdir(tempDir_.c_str());
        tempDir_.clear();
    }
}

} // namespace fixtest
