#include "PacedReceiver.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace fixbench {

namespace {

constexpr int kBitsPerByte = 10; // start bit, eight data bits, stop bit

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

PacedReceiver::PacedReceiver(int masterFd, std::vector<std::string> bursts, int bitsPerSecond)
    : fd_(masterFd), bursts_(std::move(bursts)),
      byteTime_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(double(kBitsPerByte) / bitsPerSecond))) {}

PacedReceiver::~PacedReceiver() {
    Stop();
}

void PacedReceiver::Start() {
    if (thread_.joinable() || bursts_.empty()) return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void PacedReceiver::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void PacedReceiver::Run() {
    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    for (std::size_t second = 0; !stop_; ++second) {
        const Clock::time_point burstStart = start + std::chrono::seconds(second);
        const std::string& burst = bursts_[second % bursts_.size()];
        Clock::time_point due = burstStart;
        for (std::size_t i = 0; i < burst.size() && !stop_; ++i) {
            due += byteTime_;
            std::this_thread::sleep_until(due);
            if (::write(fd_, &burst[i], 1) != 1) {
                stop_ = true;
                break;
            }
            if (burst[i] == '\n') lineEnds_.push_back(Clock::now());
        }
        std::this_thread::sleep_until(burstStart + std::chrono::seconds(1));
    }
    senderCpuSeconds_ = ThreadCpuSeconds() - cpuStart;
}

std::vector<std::string> CaptureBursts(const std::string& path, const std::string& firstOfBurst) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> bursts;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (bursts.empty() || line.compare(0, firstOfBurst.size(), firstOfBurst) == 0)
            bursts.emplace_back();
        bursts.back() += line + "\r\n";
    }
    return bursts;
}

Latency MatchLatency(const std::vector<Clock::time_point>& lineEnds,
                     const std::vector<Clock::time_point>& handled) {
    Latency result;
    std::vector<double> ms;
    for (std::size_t k = 0; k < lineEnds.size(); ++k) {
        const auto it = std::lower_bound(handled.begin(), handled.end(), lineEnds[k]);
        const bool inTime =
            it != handled.end() && (k + 1 == lineEnds.size() || *it < lineEnds[k + 1]);
        if (!inTime) {
            ++result.missed;
            continue;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(*it - lineEnds[k]).count());
    }
    result.matched = ms.size();
    if (ms.empty()) return result;
    std::sort(ms.begin(), ms.end());
    result.medianMs = ms[ms.size() / 2];
    result.p95Ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    result.maxMs = ms.back();
    return result;
}

} // namespace fixbench
