#pragma once
// A replay's player between the window and the reader: the window plays,
// pauses, seeks and steps; the reader asks, at the start of every line,
// whether that line may go now, and waits (without spinning) until it may.
// Both sides hold it by a shared owner; every member is safe from any thread.
//
// The index is either given whole, or built by the gate on a thread of its
// own (IndexInBackground) while the replay already plays: lines not indexed
// yet wait, and a seek reaches as far as the index does. Building it, the
// gate also keeps checkpoints of the decoder (ReplayCheckpoint), so that a
// seek, backwards or far forwards, starts again from the nearest one before
// its target instead of from the start of the file.
#include "ReplayCheckpoint.h"
#include "ReplayIndex.h"
#include "ReplayPlayer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fixscope {

class ReplayGate {
  public:
    // `clock`: a monotonic time in ms; null: the steady clock.
    ReplayGate(std::unique_ptr<ReplayIndex> index, int pace, bool playing,
               std::function<std::int64_t()> clock = {});
    // Stops the indexing thread and waits for it (a chunk at most).
    ~ReplayGate();
    ReplayGate(const ReplayGate&) = delete;
    ReplayGate& operator=(const ReplayGate&) = delete;

    // A gate over the regular file under `fd` (not taken: the gate reads a
    // duplicate), whose index and checkpoints a thread of the gate builds
    // from now on. Nothing for anything but a regular file.
    static std::shared_ptr<ReplayGate>
    IndexInBackground(int fd, int pace, bool playing,
                      std::size_t checkpointInterval = CheckpointBuilder::kDefaultInterval,
                      std::function<std::int64_t()> clock = {});

    // The window's side.
    struct View {
        std::size_t position = 0; // lines handed out (or due at once)
        std::optional<std::int64_t> receiverTime;
        bool playing = false;
        int pace = 0;
        bool atEnd = false;
        std::size_t lines = 0;            // indexed so far
        std::uint64_t positionOffset = 0; // where the line at `position` starts
        std::uint64_t indexedBytes = 0;   // of the file, from its start
        std::uint64_t fileBytes = 0;
        bool indexing = false; // the index is still being built
        std::size_t checkpoints = 0;
    };
    View Snapshot() const;
    void Play();
    void Pause();
    void TogglePlay();
    void SetPace(int pace);
    void Seek(std::size_t line);
    // To the line that holds the byte at `share` (0..1) of the file; past the
    // part indexed so far, to its end.
    void SeekToShare(double share);
    void Step();
    std::optional<ReplayEvent> NextEvent();
    // Wakes a waiting reader to look at the clock again (a test's own clock
    // moved; the steady clock needs no such call).
    void ClockMoved();
    // The checkpoint the reader's restart at `line` starts from (none at 0).
    std::optional<ReplayCheckpoint> CheckpointAt(std::size_t line) const;
    // Waits until the index is complete, or `deadline` passes.
    bool AwaitIndexed(std::chrono::steady_clock::time_point deadline) const;
    // The index, for a gate whose index was given whole or is complete; it
    // must not be read while the gate still builds it.
    const ReplayIndex& Index() const { return *index_; }
    std::size_t IndexMemoryBytes() const;

    // The reader's side, at the start of the line at `offset` in the file.
    enum class Turn {
        Go,      // read the line
        Restart, // start again from `Resume`: the window restores its state
        Stopped, // the gate was stopped
    };
    struct Resume {
        std::size_t line = 0; // 0: the start of the file, else a checkpoint's
        std::uint64_t offset = 0;
    };
    Turn AwaitLine(std::uint64_t offset, Resume* resume = nullptr);
    // Whether AwaitLine(offset) would wait (or restart) now.
    bool WouldWait(std::uint64_t offset);
    // Ends the gate: a waiting reader goes, and the indexing stops.
    void Stop();

  private:
    void Apply(const ReplayMove& move, std::size_t before);
    bool MayGo(std::uint64_t offset);
    std::int64_t Now() const;
    void IndexFile(int fd, std::uint64_t start, int unitBytes, std::size_t checkpointInterval);

    std::unique_ptr<ReplayIndex> index_;
    std::function<std::int64_t()> clock_;
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    ReplayPlayer player_;
    std::size_t allowed_ = 0; // lines before this one may be read
    bool restart_ = false;    // a seek waits for the reader to start again
    std::size_t restartLine_ = 0;
    bool stopped_ = false;
    // Built by the indexing thread; ordered by line. A deque: adding one
    // never moves the others (some 10 kB each) while the lock is held.
    std::deque<ReplayCheckpoint> checkpoints_;
    bool indexing_ = false;
    std::uint64_t indexedBytes_ = 0;
    std::uint64_t fileBytes_ = 0;
    std::atomic<bool> stopIndexing_{false};
    std::thread indexer_;
};

} // namespace fixscope
