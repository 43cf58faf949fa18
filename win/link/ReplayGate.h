#pragma once
// A replay's player between the window and the reader: the window plays,
// pauses, seeks and steps; the reader asks, at the start of every line,
// whether that line may go now, and waits (without spinning) until it may.
// Both sides hold it by a shared owner; every member is safe from either
// thread. The index is built before the gate and never changes.
#include "ReplayIndex.h"
#include "ReplayPlayer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace fixscope {

class ReplayGate {
  public:
    // `clock`: a monotonic time in ms; null: the steady clock.
    ReplayGate(std::unique_ptr<ReplayIndex> index, int pace, bool playing,
               std::function<std::int64_t()> clock = {});

    const ReplayIndex& Index() const { return *index_; }

    // The window's side.
    struct View {
        std::size_t position = 0; // lines handed out (or due at once)
        std::optional<std::int64_t> receiverTime;
        bool playing = false;
        int pace = 0;
        bool atEnd = false;
    };
    View Snapshot() const;
    void Play();
    void Pause();
    void TogglePlay();
    void SetPace(int pace);
    void Seek(std::size_t line);
    void Step();
    std::optional<ReplayEvent> NextEvent();
    // Wakes a waiting reader to look at the clock again (a test's own clock
    // moved; the steady clock needs no such call).
    void ClockMoved();

    // The reader's side, at the start of the line at `offset` in the file.
    enum class Turn {
        Go,      // read the line
        Restart, // start again from the first line: the window resets its state
        Stopped, // the gate was stopped
    };
    Turn AwaitLine(std::uint64_t offset);
    // Whether AwaitLine(offset) would wait (or restart) now.
    bool WouldWait(std::uint64_t offset);
    void Stop();

  private:
    void Apply(const ReplayMove& move);
    std::int64_t Now() const;

    std::unique_ptr<ReplayIndex> index_;
    std::function<std::int64_t()> clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    ReplayPlayer player_;
    std::size_t allowed_ = 0; // lines before this one may be read
    bool restart_ = false;    // a seek backwards waits for the reader
    bool stopped_ = false;
};

} // namespace fixscope
