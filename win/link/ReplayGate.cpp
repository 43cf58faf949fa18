#include "ReplayGate.h"

#include <algorithm>

namespace fixscope {

ReplayGate::ReplayGate(std::unique_ptr<ReplayIndex> index, int pace, bool playing,
                       std::function<std::int64_t()> clock)
    : index_(std::move(index)), clock_(std::move(clock)), player_(*index_) {
    player_.SetPace(pace, Now());
    if (playing) player_.Play(Now());
}

std::int64_t ReplayGate::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ReplayGate::View ReplayGate::Snapshot() const {
    std::lock_guard lock(mutex_);
    return {player_.Position(), player_.ReceiverTime(), player_.Playing(), player_.Pace(),
            player_.AtEnd()};
}

void ReplayGate::Apply(const ReplayMove& move) {
    if (move.restart) restart_ = true;
    allowed_ = move.restart ? move.until : std::max(allowed_, move.until);
    wake_.notify_all();
}

void ReplayGate::Play() {
    std::lock_guard lock(mutex_);
    player_.Play(Now());
    wake_.notify_all();
}

void ReplayGate::Pause() {
    std::lock_guard lock(mutex_);
    player_.Pause();
}

void ReplayGate::TogglePlay() {
    std::lock_guard lock(mutex_);
    if (player_.Playing())
        player_.Pause();
    else
        player_.Play(Now());
    wake_.notify_all();
}

void ReplayGate::SetPace(int pace) {
    std::lock_guard lock(mutex_);
    player_.SetPace(pace, Now());
    wake_.notify_all();
}

void ReplayGate::Seek(std::size_t line) {
    std::lock_guard lock(mutex_);
    Apply(player_.Seek(line, Now()));
}

void ReplayGate::Step() {
    std::lock_guard lock(mutex_);
    Apply(player_.Step(Now()));
}

std::optional<ReplayEvent> ReplayGate::NextEvent() {
    std::lock_guard lock(mutex_);
    std::optional<ReplayEvent> found;
    Apply(player_.NextEvent(Now(), &found));
    return found;
}

ReplayGate::Turn ReplayGate::AwaitLine(std::uint64_t offset) {
    std::unique_lock lock(mutex_);
    const std::size_t line = index_->LineAtOffset(offset);
    for (;;) {
        if (stopped_) return Turn::Stopped;
        if (restart_) {
            restart_ = false;
            return Turn::Restart;
        }
        allowed_ = std::max(allowed_, player_.Due(Now()).until);
        if (line < allowed_ || line >= index_->LineCount()) return Turn::Go;
        const auto wait = player_.NextDueIn(Now());
        if (wait)
            wake_.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(*wait, 1)));
        else
            wake_.wait(lock);
    }
}

void ReplayGate::ClockMoved() {
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

bool ReplayGate::WouldWait(std::uint64_t offset) {
    std::lock_guard lock(mutex_);
    if (stopped_ || restart_) return true;
    const std::size_t line = index_->LineAtOffset(offset);
    allowed_ = std::max(allowed_, player_.Due(Now()).until);
    return line >= allowed_ && line < index_->LineCount();
}

void ReplayGate::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    wake_.notify_all();
}

} // namespace fixscope
