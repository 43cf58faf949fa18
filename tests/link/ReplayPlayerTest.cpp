#include "ReplayPlayer.h"
#include "NmeaSentence.h"
#include "ReplayFile.h"
#include "ReplayGate.h"
#include "ReplayIndex.h"
#include "SerialLink.h"

#include "FakeWindow.h"
#include "LineCollector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace fixscope;

namespace {

// A short capture of one receiver second per epoch, each epoch a GGA (with the
// time) and a GSV (without): a line of text before the first time, a fix from
// 10:00:01, lost at 10:00:03, a gap from 10:00:04 to 10:00:20.
//   line 0      "hello"
//   lines 1-2   10:00:00  no fix
//   lines 3-4   10:00:01  fix            (first fix, line 3)
//   lines 5-6   10:00:02  fix
//   lines 7-8   10:00:03  no fix         (fix lost, line 7)
//   lines 9-10  10:00:04  no fix
//   lines 11-12 10:00:20  fix            (gap and regained, line 11)
std::string Capture() {
    std::string text = "hello\r\n";
    const std::pair<const char*, int> epochs[] = {{"100000", 0}, {"100001", 1}, {"100002", 1},
                                                  {"100003", 0}, {"100004", 0}, {"100020", 1}};
    for (const auto& [time, quality] : epochs) {
        text += fixtest::NmeaSentence(std::string("GPGGA,") + time + ",4807.038,N,01131.000,E," +
                                      std::to_string(quality) + ",08,0.9,545.4,M,46.9,M,,");
        text += fixtest::NmeaSentence("GPGSV,1,1,01,04,40,083,46");
    }
    return text;
}

struct Fixture {
    Fixture() : index(1, 0, /*gapMs=*/5000), player(index) {
        const std::string text = Capture();
        index.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        index.Finish();
    }
    ReplayIndex index;
    ReplayPlayer player;
};

const std::int64_t kTen = 10 * 3600 * 1000;

} // namespace

TEST(ReplayPlayer, PaceFollowsTheReceiverTimes) {
    struct Row {
        const char* legend;
        int pace;
        std::vector<std::pair<std::int64_t, std::size_t>> clock; // now, position after Due
    };
    const Row rows[] = {
        // The text before the first time and the first epoch go at once;
        // each further epoch a receiver second later, its GSV with it.
        {"x1", 1, {{0, 3}, {999, 3}, {1000, 5}, {2500, 7}, {4000, 11}, {19999, 11}, {20000, 13}}},
        {"x2", 2, {{0, 3}, {499, 3}, {500, 5}, {2000, 11}, {10000, 13}}},
        {"x10 jumps over several epochs when late", 10, {{0, 3}, {350, 9}, {2000, 13}}},
        {"at once", 0, {{0, 13}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        Fixture f;
        f.player.SetPace(r.pace, 0);
        f.player.Play(0);
        std::size_t last = 0;
        for (const auto& [now, position] : r.clock) {
            SCOPED_TRACE("at " + std::to_string(now) + " ms");
            const ReplayMove move = f.player.Due(now);
            EXPECT_FALSE(move.restart);
            EXPECT_EQ(move.from, last);
            EXPECT_EQ(move.until, position);
            last = position;
        }
    }
}

TEST(ReplayPlayer, NextDueInAndPause) {
    Fixture f;
    f.player.SetPace(1, 0);
    EXPECT_EQ(f.player.NextDueIn(0), std::nullopt) << "paused: nothing is due";
    f.player.Play(0);
    EXPECT_EQ(f.player.NextDueIn(0), 0);
    f.player.Due(0);
    EXPECT_EQ(f.player.NextDueIn(200), 800);
    // Paused for ten seconds: nothing moves; playing again keeps the rhythm,
    // the next epoch a receiver second after the last one handed out.
    f.player.Pause();
    EXPECT_EQ(f.player.Due(5000).until, 3u);
    f.player.Play(10'500);
    EXPECT_EQ(f.player.Due(10'500).until, 3u);
    EXPECT_EQ(f.player.Due(11'499).until, 3u);
    EXPECT_EQ(f.player.Due(11'500).until, 5u);
    EXPECT_EQ(f.player.Due(12'500).until, 7u);
    EXPECT_EQ(f.player.ReceiverTime(), kTen + 2000);
    // A change of pace keeps the position and paces from now on.
    f.player.SetPace(10, 12'500);
    EXPECT_EQ(f.player.Due(12'599).until, 7u);
    EXPECT_EQ(f.player.Due(12'600).until, 9u);
}

TEST(ReplayPlayer, StepSeekAndNextEvent) {
    Fixture f;
    f.player.SetPace(1, 0);
    f.player.Play(0);
    // A step pauses and hands out one receiver second: the text before the
    // first time and the 10:00:00 epoch.
    ReplayMove m = f.player.Step(0);
    EXPECT_FALSE(f.player.Playing());
    EXPECT_EQ(m.from, 0u);
    EXPECT_EQ(m.until, 3u);
    m = f.player.Step(0);
    EXPECT_EQ(m.from, 3u);
    EXPECT_EQ(m.until, 5u);
    EXPECT_EQ(f.player.Due(100'000).until, 5u) << "paused after a step";

    struct EventRow {
        const char* legend;
        ReplayEventKind kind;
        std::size_t until; // the event's line and nothing after it
    };
    // From line 5 on: the fix lost at 7, then the gap at 11 (where the fix
    // comes back too: one stop for the line).
    const EventRow events[] = {{"fix lost", ReplayEventKind::FixLost, 8},
                               {"gap", ReplayEventKind::Gap, 12}};
    std::size_t at = 5;
    for (const auto& r : events) {
        SCOPED_TRACE(r.legend);
        std::optional<ReplayEvent> found;
        m = f.player.NextEvent(0, &found);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->kind, r.kind);
        EXPECT_EQ(m.from, std::min(at, m.until));
        EXPECT_EQ(m.until, r.until);
        at = m.until;
    }
    std::optional<ReplayEvent> none;
    m = f.player.NextEvent(0, &none);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(m.from, m.until);

    // A seek back starts the decoder again and decodes up to the place at once;
    // a seek forward decodes only what lies between.
    m = f.player.Seek(4, 0);
    EXPECT_TRUE(m.restart);
    EXPECT_EQ(m.from, 0u);
    EXPECT_EQ(m.until, 4u);
    m = f.player.Seek(9, 0);
    EXPECT_FALSE(m.restart);
    EXPECT_EQ(m.from, 4u);
    EXPECT_EQ(m.until, 9u);
    // Playing from a seek: the line sought is due a receiver second after the
    // line before it (10:00:03 to 10:00:04), the gap's end 16 s later.
    f.player.Play(50);
    EXPECT_EQ(f.player.Due(1049).until, 9u);
    EXPECT_EQ(f.player.Due(1050).until, 11u);
    EXPECT_EQ(f.player.Due(17'049).until, 11u);
    EXPECT_EQ(f.player.Due(17'050).until, 13u);
    EXPECT_TRUE(f.player.AtEnd());
}

namespace {

// The window's side of a paced replay: the gate runs on the test's clock.
class GatedWindow : public fixtest::FakeWindow {
  public:
    std::shared_ptr<ReplayGate> ReplayGateFor(int fd) override {
        int error = 0;
        auto index = IndexReplayFile(fd, error);
        if (!index) return nullptr;
        gate =
            std::make_shared<ReplayGate>(std::move(index), 1, true, [this] { return now.load(); });
        return gate;
    }
    std::atomic<std::int64_t> now{0};
    std::shared_ptr<ReplayGate> gate;
};

template <typename F> bool WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

// The reader hands each line over only when the gate lets it: at x1 on the
// test's clock, a step, a seek back (the empty line that tells the window to
// start again), and a close while the reader waits at the gate never hangs.
TEST(ReplayGate, TheReaderWaitsForEachLinesTurnAndACloseNeverWaits) {
    const std::string path =
        ::testing::TempDir() + "replay_gate_test_" + std::to_string(::getpid()) + ".pgl";
    std::ofstream(path, std::ios::binary) << Capture();
    GatedWindow window;
    window.replayFile = path;
    fixtest::LineCollector lines;
    auto link = std::make_unique<CSerialLink>(window);
    ASSERT_TRUE(link->OpenLink(lines, kReplayEntry, 0));
    ASSERT_NE(window.gate, nullptr);
    const auto count = [&] { return lines.Lines().size(); };

    // "hello" and the 10:00:00 epoch at once; 10:00:01 a receiver second later.
    ASSERT_TRUE(WaitUntil([&] { return count() == 3; })) << count();
    window.now = 999;
    window.gate->ClockMoved();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(count(), 3u) << "a line went before its time";
    window.now = 1000;
    window.gate->ClockMoved();
    ASSERT_TRUE(WaitUntil([&] { return count() == 5; })) << count();
    EXPECT_EQ(lines.Lines()[3].substr(0, 13), u"$GPGGA,100001");

    // A step: paused, one receiver second more.
    window.gate->Step();
    ASSERT_TRUE(WaitUntil([&] { return count() == 7; })) << count();
    EXPECT_FALSE(window.gate->Snapshot().playing);

    // Back to the start: the empty line, then nothing while paused.
    window.gate->Seek(0);
    ASSERT_TRUE(WaitUntil([&] { return count() == 8; })) << count();
    EXPECT_EQ(lines.Lines()[7], u"");
    window.gate->Seek(3);
    ASSERT_TRUE(WaitUntil([&] { return count() == 11; })) << count();
    EXPECT_EQ(lines.Lines()[8], u"hello\r\n");

    // The reader waits at the gate (paused): closing and destroying the link
    // ends it at once.
    auto closed = std::async(std::launch::async, [&] {
        link->CloseLink();
        link.reset();
    });
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ::unlink(path.c_str());
}
