#include "GpsSimulator.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gpssim {
namespace {

// A control line longer than this is cut; "send" texts stay well below it.
constexpr std::size_t kMaxControlLine = 4096;
// While nobody has the device open, the master reports a hang-up at once and
// for ever; it is then left out of the wait and looked at again this often.
constexpr std::chrono::milliseconds kListenerRecheck(25);
// After a scheduler stall of more than this many bursts, skip ahead instead
// of sending the missed bursts back to back.
constexpr int kMaxCatchUpBursts = 2;
// The start-up text comes this long after a program opens the device.
constexpr int kStartupDelayMs = 250;

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

std::optional<Fault> faultNamed(std::string_view name) {
    if (name == "noise") return Fault::Noise;
    if (name == "checksum") return Fault::BadChecksum;
    if (name == "pause") return Fault::Pause;
    if (name == "longline") return Fault::LongLine;
    return std::nullopt;
}

std::string_view word(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const auto space = rest.find(' ');
    const auto w = rest.substr(0, space);
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    return w;
}

} // namespace

GpsSimulator::GpsSimulator(Options options, ReceiverModel model)
    : options_(std::move(options)), model_(std::move(model)), faults_(options_.seed) {
    faults_.continuous = options_.faults;
    silent_ = options_.startSilent;
    controlOpen_ = options_.control;
}

GpsSimulator::~GpsSimulator() {
    removeLink();
    if (recordFd_ >= 0) ::close(recordFd_);
    if (outputRecordFd_ >= 0) ::close(outputRecordFd_);
}

bool GpsSimulator::start(std::string& error) {
    if (!options_.recordInput.empty()) {
        recordFd_ =
            ::open(options_.recordInput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (recordFd_ < 0) {
            error = options_.recordInput + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!options_.recordOutput.empty()) {
        outputRecordFd_ =
            ::open(options_.recordOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outputRecordFd_ < 0) {
            error = options_.recordOutput + ": " + std::strerror(errno);
            return false;
        }
    }
    if (options_.tcpPort && !tcp_.listen(options_.tcpPort, error)) return false;
    if (!pty_.open(options_.baud, error)) return false;
    writeAll(STDOUT_FILENO, pty_.slavePath() + "\n");
    makeLink();
    return true;
}

void GpsSimulator::makeLink() {
    if (options_.link.empty()) return;
    struct stat st {};
    // Replace a stale link from an earlier run, never a real file.
    if (::lstat(options_.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(options_.link.c_str());
    if (::symlink(pty_.slavePath().c_str(), options_.link.c_str()) != 0)
        writeAll(STDERR_FILENO,
                 "gpssim: cannot link " + options_.link + ": " + std::strerror(errno) + "\n");
}

void GpsSimulator::removeLink() {
    if (options_.link.empty()) return;
    char target[256];
    const ssize_t n = ::readlink(options_.link.c_str(), target, sizeof target - 1);
    // Only a link that still points where gpssim made it point is ours to remove.
    if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)) == pty_.slavePath())
        ::unlink(options_.link.c_str());
}

void GpsSimulator::enqueue(std::string bytes, Clock::time_point now, int delayMs) {
    if (bytes.empty() || silent_ || hungUp_) return;
    Clock::time_point due = queue_.empty() ? now : std::max(now, queue_.back().due);
    queue_.push_back({std::move(bytes), due + std::chrono::milliseconds(delayMs)});
}

void GpsSimulator::watchListener(Clock::time_point now) {
    const bool was = listening_;
    const bool ptyListening = pty_.isOpen() && pty_.hasListener();
    if (ptyWasListening_ && !ptyListening) pty_.discardUnread();
    ptyWasListening_ = ptyListening;
    // A program connected over --tcp listens as one that opened the device does.
    listening_ = ptyListening || tcp_.hasClient();
    if (!listening_ || was) return;
    if (!poweredUp_) {
        poweredUp_ = true;
        nextBurst_ = now;
    }
    if (startupPending_) {
        startupPending_ = false;
        queue_.clear();
        // A quarter of a second after the open, as a receiver powered up by
        // it would: a program that sets its line up right after opening
        // flushes what came before, and the start-up text is then lost at
        // random. The first burst follows it.
        enqueue(model_.startupText(), now, kStartupDelayMs);
    }
}

void GpsSimulator::flushDue(Clock::time_point now) {
    while (!queue_.empty() && queue_.front().due <= now) {
        if (listening_) {
            const std::string_view bytes = queue_.front().bytes;
            tcp_.write(bytes);
            // --baud: a device set to another rate than the receiver's gets
            // framing errors, not text.
            const bool wrongRate = options_.strictBaud && pty_.lineRate() != model_.baud();
            const ssize_t n = !ptyWasListening_ ? ssize_t(bytes.size())
                              : wrongRate       ? pty_.write(garbled(bytes))
                                                : pty_.write(bytes);
            if (n < 0)
                writeAll(STDERR_FILENO,
                         std::string("gpssim: write: ") + std::strerror(errno) + "\n");
            else if (outputRecordFd_ >= 0)
                writeAll(outputRecordFd_, bytes.substr(0, static_cast<std::size_t>(n)));
        }
        queue_.pop_front();
    }
}

std::string GpsSimulator::garbled(std::string_view bytes) {
    std::string out(bytes.size(), '\0');
    for (auto& c : out) {
        garbageSeed_ ^= garbageSeed_ << 13;
        garbageSeed_ ^= garbageSeed_ >> 17;
        garbageSeed_ ^= garbageSeed_ << 5;
        c = static_cast<char>(garbageSeed_ >> 24);
        // No sentence starts in it.
        if (c == '$') c = '\x80';
    }
    return out;
}

void GpsSimulator::emitBurst(Clock::time_point now) {
    const Burst burst = model_.nextBurst();
    for (auto& chunk : faults_.apply(burst))
        enqueue(std::move(chunk.bytes), now, chunk.delayMs);
}

void GpsSimulator::readLine() {
    receive(pty_.readAvailable());
}

void GpsSimulator::receive(const std::string& got) {
    if (got.empty()) return;
    record_ += got;
    if (recordFd_ >= 0) writeAll(recordFd_, got);
    std::vector<InputEvent> events;
    framer_.feed(got, events);
    const auto now = Clock::now();
    for (const auto& e : events) {
        if (e.kind == InputEvent::Kind::Sentence)
            enqueue(model_.handleSentence(e.sentence), now);
        else
            enqueue(model_.handleBinary(e.payload), now);
        // The reply went out at the old rate; the rate changes after it.
        if (const auto baud = model_.takeBaudChange()) pty_.setBaud(*baud);
    }
    if (model_.family() != Family::Ublox) return;
    std::vector<UbxMessage> frames;
    ubxFramer_.feed(got, frames);
    for (const auto& f : frames) {
        enqueue(model_.handleUbx(f.cls, f.id, f.payload), now);
        if (const auto baud = model_.takeBaudChange()) pty_.setBaud(*baud);
    }
}

void GpsSimulator::reply(std::string_view text) {
    writeAll(STDOUT_FILENO, std::string(text) + "\n");
}

void GpsSimulator::readControl() {
    char buf[1024];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        controlOpen_ = false;
        quit_ = true;
        return;
    }
    controlBuffer_.append(buf, static_cast<std::size_t>(n));
    std::size_t lf;
    while (!quit_ && (lf = controlBuffer_.find('\n')) != std::string::npos) {
        std::string line = controlBuffer_.substr(0, lf);
        controlBuffer_.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        handleControl(line);
    }
    if (controlBuffer_.size() > kMaxControlLine) controlBuffer_.clear();
}

void GpsSimulator::handleControl(std::string_view line) {
    std::string_view rest = line;
    const auto verb = word(rest);
    const auto now = Clock::now();
    if (verb == "path") {
        reply(hungUp_ ? "error hung up" : "ok " + pty_.slavePath());
    } else if (verb == "state") {
        reply("ok " + model_.stateText() + " silent=" + (silent_ ? "1" : "0") +
              " hungup=" + (hungUp_ ? "1" : "0") + " line=" + std::to_string(pty_.lineRate()) +
              " wakeups=" + std::to_string(wakeUps_));
    } else if (verb == "silent") {
        silent_ = true;
        queue_.clear();
        reply("ok");
    } else if (verb == "talk") {
        silent_ = false;
        reply("ok");
    } else if (verb == "hangup") {
        if (!hungUp_) {
            removeLink();
            pty_.close();
            queue_.clear();
            hungUp_ = true;
        }
        reply("ok");
    } else if (verb == "return") {
        if (hungUp_) {
            std::string error;
            if (!pty_.open(model_.baud(), error)) {
                reply("error " + error);
                return;
            }
            hungUp_ = false;
            listening_ = ptyWasListening_ = false;
            framer_ = InputFramer{};
            ubxFramer_ = UbxFramer{};
            makeLink();
            // A receiver plugged back in powers up and says so.
            startupPending_ = true;
        }
        reply("ok " + pty_.slavePath());
    } else if (verb == "inject" || verb == "fault") {
        const auto fault = faultNamed(word(rest));
        const auto onOff = verb == "fault" ? word(rest) : std::string_view("on");
        if (!fault || (onOff != "on" && onOff != "off")) {
            reply("error usage: inject noise|checksum|pause|longline, fault NAME on|off");
            return;
        }
        if (verb == "inject")
            faults_.injectOnce(*fault);
        else
            faults_.continuous.set(*fault, onOff == "on");
        reply("ok");
    } else if (verb == "send") {
        watchListener(now);
        enqueue(std::string(rest) + "\r\n", now);
        flushDue(now);
        reply("ok");
    } else if (verb == "record") {
        readLine(); // bytes already on the line belong in the answer
        reply("ok " + hex(record_));
    } else if (verb == "clear") {
        readLine();
        record_.clear();
        reply("ok");
    } else if (verb == "quit") {
        quit_ = true;
        reply("ok");
    } else if (verb == "help") {
        reply("ok path state silent talk hangup return inject fault send record clear quit");
    } else {
        reply("error unknown command: " + std::string(verb.substr(0, 40)));
    }
}

int GpsSimulator::run(const volatile std::sig_atomic_t& stopFlag) {
    sigset_t unblocked;
    sigprocmask(SIG_SETMASK, nullptr, &unblocked);
    sigdelset(&unblocked, SIGINT);
    sigdelset(&unblocked, SIGTERM);
    sigdelset(&unblocked, SIGHUP);

    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / options_.speed));
    while (!quit_ && !stopFlag) {
        ++wakeUps_;
        auto now = Clock::now();
        watchListener(now);
        if (poweredUp_ && now >= nextBurst_) {
            emitBurst(now);
            nextBurst_ += period;
            if (now - nextBurst_ > kMaxCatchUpBursts * period) nextBurst_ = now + period;
        }
        flushDue(now);

        now = Clock::now();
        auto wake = poweredUp_ ? nextBurst_ : now + kListenerRecheck;
        if (!queue_.empty()) wake = std::min(wake, queue_.front().due);
        if (!listening_) wake = std::min(wake, now + kListenerRecheck);
        const auto waitNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now).count();
        timespec timeout{};
        if (waitNs > 0) {
            timeout.tv_sec = waitNs / 1'000'000'000;
            timeout.tv_nsec = waitNs % 1'000'000'000;
        }
        pollfd fds[4];
        nfds_t count = 0;
        int lineIndex = -1, controlIndex = -1, acceptIndex = -1, clientIndex = -1;
        if (tcp_.listenFd() >= 0) {
            acceptIndex = static_cast<int>(count);
            fds[count++] = {tcp_.listenFd(), POLLIN, 0};
        }
        if (tcp_.hasClient()) {
            clientIndex = static_cast<int>(count);
            fds[count++] = {tcp_.clientFd(), POLLIN, 0};
        }
        if (ptyWasListening_) {
            lineIndex = static_cast<int>(count);
            fds[count++] = {pty_.masterFd(), POLLIN, 0};
        }
        if (controlOpen_) {
            controlIndex = static_cast<int>(count);
            fds[count++] = {STDIN_FILENO, POLLIN, 0};
        }
        // Signals are blocked except inside ppoll, so a SIGTERM between the
        // flag test above and the wait cannot be missed.
        const int r = ::ppoll(fds, count, &timeout, &unblocked);
        if (r <= 0) continue;
        if (acceptIndex >= 0 && (fds[acceptIndex].revents & POLLIN)) tcp_.accept();
        if (clientIndex >= 0 && (fds[clientIndex].revents & (POLLIN | POLLHUP | POLLERR)))
            receive(tcp_.readAvailable());
        if (lineIndex >= 0 && (fds[lineIndex].revents & POLLIN)) readLine();
        // The program closed the device: leave the master out of the wait
        // until one opens it again, or it would wake the loop at once.
        if (lineIndex >= 0 && (fds[lineIndex].revents & (POLLHUP | POLLERR)))
            watchListener(Clock::now());
        if (controlIndex >= 0 && (fds[controlIndex].revents & (POLLIN | POLLHUP | POLLERR)))
            readControl();
    }
    return 0;
}

} // namespace gpssim
