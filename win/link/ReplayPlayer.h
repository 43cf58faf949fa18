#pragma once
// What a replay hands to the decoder and when: play and pause, a pace over
// the receiver's own times, seeking, a step of one receiver second and a jump
// to the next event. Pure: the caller passes the time (a monotonic clock in
// ms) and reads the lines [from, until) the answers name, so a test drives it
// with a clock of its own and never waits.
#include "ReplayIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fixscope {

// Lines to decode at once: from `until`'s point of view, the decoder starts
// again from nothing first when `restart` is set (a seek backwards).
struct ReplayMove {
    bool restart = false;
    std::size_t from = 0;
    std::size_t until = 0;
};

class ReplayPlayer {
  public:
    // The paces offered; 0 is "at once".
    static constexpr int kPaces[] = {0, 1, 2, 5, 10, 60};
    // A receiver second, as "step" moves.
    static constexpr std::int64_t kStepMs = 1000;

    explicit ReplayPlayer(const ReplayIndex& index) : index_(index) {}

    int Pace() const { return pace_; }
    void SetPace(int pace, std::int64_t nowMs);
    bool Playing() const { return playing_; }
    void Play(std::int64_t nowMs);
    void Pause() { playing_ = false; }
    bool AtEnd() const { return position_ >= index_.LineCount(); }
    // The next line to hand out.
    std::size_t Position() const { return position_; }
    // The receiver time of the last line handed out, if any had one.
    std::optional<std::int64_t> ReceiverTime() const;

    // The lines due by `nowMs` while playing: the first at or before now
    // (lines without a time go with the line before them).
    ReplayMove Due(std::int64_t nowMs);
    // How long after `nowMs` the next line is due; nothing when paused, at
    // the end, or at once.
    std::optional<std::int64_t> NextDueIn(std::int64_t nowMs) const;

    // To `line` (the replay keeps playing or stays paused).
    ReplayMove Seek(std::size_t line, std::int64_t nowMs);
    // Pauses, and hands out one receiver second from the next line on.
    ReplayMove Step(std::int64_t nowMs);
    // Pauses, and hands out the lines up to and with the next event's line.
    // Nothing moves when no event is left.
    ReplayMove NextEvent(std::int64_t nowMs, std::optional<ReplayEvent>* found = nullptr);

  private:
    void Anchor(std::int64_t nowMs);
    std::optional<std::int64_t> DueAt(std::size_t line) const;
    ReplayMove MoveTo(std::size_t line, std::int64_t nowMs);

    const ReplayIndex& index_;
    int pace_ = 0;
    bool playing_ = false;
    std::size_t position_ = 0;
    // While playing, the line at `anchorTime_` (receiver) is due at `anchorWall_`.
    std::int64_t anchorWall_ = 0;
    std::optional<std::int64_t> anchorTime_;
};

} // namespace fixscope
