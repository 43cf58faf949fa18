// The line rate found by itself: the hunt's steps, and a receiver at 115200
// found from 4800 on a pty.
#include "BaudHunt.h"
#include "SerialLink.h"

#include "FakeWindow.h"
#include "LineCollector.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <termios.h>
#include <thread>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::LineCollector;
using fixtest::PtyPair;
using fixtest::U16;

namespace {

const std::u16string kGood =
    u"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::u16string kDamaged =
    u"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00\r\n";

TEST(BaudHunt, StepsOfTheHunt) {
    const BaudHunt::Clock::time_point t0{};
    const BaudHuntTimes times{2000ms, 500ms};
    struct Step {
        int atMs;
        const std::u16string* line; // nullptr: only the clock is looked at
        std::optional<std::uint32_t> due, found;
    };
    struct Row {
        const char* legend;
        std::uint32_t chosen;
        std::vector<Step> steps;
        bool activeAtEnd;
    };
    const Row rows[] = {
        {"the chosen rate gives a good sentence: no hunt",
         4800,
         {{100, &kGood, {}, {}}, {5000, nullptr, {}, {}}},
         false},
        {"silent for 2 s, then 9600 (4800 was the chosen one)",
         4800,
         {{1999, nullptr, {}, {}},
          {2000, nullptr, 9600, {}},
          {2100, &kGood, {}, {}},
          {2200, &kGood, {}, 9600}},
         false},
        {"damaged sentences are no sign; rates go round",
         115200,
         {{2000, &kDamaged, 4800, {}},
          {2500, nullptr, 9600, {}},
          {3000, nullptr, 19200, {}},
          {3500, nullptr, 38400, {}},
          {4000, nullptr, 57600, {}},
          {4500, nullptr, 230400, {}},
          {5000, nullptr, 460800, {}},
          {5500, nullptr, 4800, {}}},
         true},
        {"one good sentence keeps the rate for the second",
         4800,
         {{2000, nullptr, 9600, {}},
          {2400, &kGood, {}, {}},
          {2500, nullptr, {}, {}},
          {2600, &kGood, {}, 9600}},
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        BaudHunt hunt(r.chosen, times, t0);
        for (const auto& s : r.steps) {
            SCOPED_TRACE(s.atMs);
            const auto now = t0 + std::chrono::milliseconds(s.atMs);
            EXPECT_EQ(hunt.Due(now), s.due);
            if (s.line) {
                EXPECT_EQ(hunt.NoteLine(*s.line, now), s.found);
            }
        }
        EXPECT_EQ(hunt.Active(), r.activeAtEnd);
    }
}

// A receiver at 115200 on a pty. A pty passes bytes whatever its rate, so
// this one sends garbage while the rate the program set differs from its own,
// as a real line would give.
class FixedRateReceiver {
  public:
    FixedRateReceiver(PtyPair& pty, speed_t rate) : pty_(pty), rate_(rate) {
        thread_ = std::thread([this] { Run(); });
    }
    ~FixedRateReceiver() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, 20ms, [this] { return stop_; })) {
            const termios t = pty_.slaveSettings();
            if (::cfgetispeed(&t) == rate_)
                pty_.send(
                    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
            else
                pty_.send("\xf8\x80\x7e\xe0\x1c$G\x98\x86\xfe*\r\x80\xf0\n");
        }
    }
    PtyPair& pty_;
    const speed_t rate_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

class RateCollector : public LineCollector {
  public:
    void RateFound(std::uint32_t baud) override {
        std::lock_guard lock(mutex_);
        found_ = baud;
        wake_.notify_all();
    }
    std::uint32_t WaitForRate(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, timeout, [this] { return found_ != 0; });
        return found_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint32_t found_ = 0;
};

class NoChooser : public ReplayFileChooser {
  public:
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }
};

TEST(BaudHuntOnAPty, ReceiverAt115200FoundFrom4800) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    NoChooser chooser;
    RateCollector lines;
    CSerialLink link(chooser);
    link.SetBaudHuntTimes({300ms, 300ms});
    ASSERT_TRUE(link.OpenLink(lines, U16(pty.slavePath()), 2)); // 4800
    EXPECT_EQ(pty.receiveUntil("\n", 2s), "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n");
    const auto start = std::chrono::steady_clock::now();
    {
        FixedRateReceiver receiver(pty, B115200);
        EXPECT_EQ(lines.WaitForRate(5s), 115200u);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        const termios t = pty.slaveSettings();
        EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B115200));
    }
    EXPECT_EQ(pty.receiveFor(100ms), "") << "nothing sent while hunting";
    link.CloseLink();
}

} // namespace
