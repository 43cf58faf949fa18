#pragma once
// A receiver on the master side of a pseudo-terminal that keeps a real line's
// pace: one burst of sentences at the start of every second, each byte sent at
// the moment its last bit would arrive at the given rate (ten bits a byte, 8N1).
// It notes when the last byte (the line feed) of every sentence went out, so
// that a benchmark can set the program's "decoded" moments against them.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace fixbench {

using Clock = std::chrono::steady_clock;

class PacedReceiver {
  public:
    // `bursts` are sent in turn, one a second, round and round.
    PacedReceiver(int masterFd, std::vector<std::string> bursts, int bitsPerSecond);
    ~PacedReceiver();
    PacedReceiver(const PacedReceiver&) = delete;
    PacedReceiver& operator=(const PacedReceiver&) = delete;

    void Start();
    // Stops and joins the sender; afterwards the figures below are complete.
    void Stop();

    const std::vector<Clock::time_point>& LineEnds() const { return lineEnds_; }
    // CPU time the sender thread itself used: to be taken out of the
    // process's own figure when the program runs in the same process.
    double SenderCpuSeconds() const { return senderCpuSeconds_; }

  private:
    void Run();

    int fd_;
    std::vector<std::string> bursts_;
    Clock::duration byteTime_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<Clock::time_point> lineEnds_;
    double senderCpuSeconds_ = 0;
};

// Bursts of a capture: its lines, each ended by CR LF, grouped so that each
// burst starts at a line that begins with `firstOfBurst` ("$GPGGA").
std::vector<std::string> CaptureBursts(const std::string& path, const std::string& firstOfBurst);

struct Latency {
    std::size_t matched = 0; // sentences followed by a "decoded" moment in time
    std::size_t missed = 0;  // sentences with none before the next one ended
    double medianMs = 0, p95Ms = 0, maxMs = 0;
};
// For every line end, the first handled moment at or after it and before the
// next line end. Both lists in time order.
Latency MatchLatency(const std::vector<Clock::time_point>& lineEnds,
                     const std::vector<Clock::time_point>& handled);

} // namespace fixbench
