#include "ReplayPlayer.h"

#include <algorithm>

namespace fixscope {

void ReplayPlayer::SetPace(int pace, std::int64_t nowMs) {
    pace_ = std::max(pace, 0);
    Anchor(nowMs);
}

void ReplayPlayer::Play(std::int64_t nowMs) {
    playing_ = true;
    Anchor(nowMs);
}

void ReplayPlayer::Anchor(std::int64_t nowMs) {
    anchorWall_ = nowMs;
    // The rhythm goes on from the last line handed out: the next epoch is due
    // its distance in receiver time from now. At the start, the first time of
    // the file is due at once (and the lines before it).
    anchorTime_ = position_ > 0 ? index_.LineTime(position_ - 1) : std::nullopt;
    if (!anchorTime_) anchorTime_ = index_.LineTime(position_);
    if (!anchorTime_ && position_ < index_.LineCount()) {
        const std::size_t next = index_.NextEpochStart(position_);
        anchorTime_ = index_.LineTime(next);
    }
}

std::optional<std::int64_t> ReplayPlayer::ReceiverTime() const {
    if (position_ == 0) return std::nullopt;
    return index_.LineTime(position_ - 1);
}

std::optional<std::int64_t> ReplayPlayer::DueAt(std::size_t line) const {
    const auto t = index_.LineTime(line);
    if (pace_ == 0 || !t || !anchorTime_) return std::nullopt; // at once
    // A time that steps back is due at once, never before the anchor.
    const std::int64_t ahead = std::max<std::int64_t>(*t - *anchorTime_, 0);
    return anchorWall_ + ahead / pace_;
}

ReplayMove ReplayPlayer::Due(std::int64_t nowMs) {
    ReplayMove move{false, position_, position_};
    if (!playing_) return move;
    // Played before any time was indexed (the index is built while the
    // replay plays): the rhythm starts at the first time there is.
    if (pace_ != 0 && !anchorTime_) Anchor(nowMs);
    const std::size_t count = index_.LineCount();
    if (pace_ == 0) {
        move.until = position_ = count;
        return move;
    }
    // One epoch at a time: its lines share their due time.
    while (position_ < count) {
        const auto due = DueAt(position_);
        if (due && *due > nowMs) break;
        position_ = index_.NextEpochStart(position_);
    }
    move.until = position_;
    return move;
}

std::optional<std::int64_t> ReplayPlayer::NextDueIn(std::int64_t nowMs) const {
    if (!playing_ || AtEnd() || pace_ == 0) return std::nullopt;
    const auto due = DueAt(position_);
    if (!due) return 0;
    return std::max<std::int64_t>(*due - nowMs, 0);
}

ReplayMove ReplayPlayer::MoveTo(std::size_t line, std::int64_t nowMs) {
    line = std::min(line, index_.LineCount());
    ReplayMove move;
    if (line < position_) {
        // The decoder holds what came before: it starts again from the top.
        move = {true, 0, line};
    } else {
        move = {false, position_, line};
    }
    position_ = line;
    Anchor(nowMs);
    return move;
}

ReplayMove ReplayPlayer::Seek(std::size_t line, std::int64_t nowMs) {
    return MoveTo(line, nowMs);
}

ReplayMove ReplayPlayer::Step(std::int64_t nowMs) {
    playing_ = false;
    if (AtEnd()) return {false, position_, position_};
    auto start = index_.LineTime(position_);
    if (!start) start = index_.LineTime(index_.NextEpochStart(position_));
    if (!start) return MoveTo(index_.LineCount(), nowMs); // no times at all
    // Every epoch that begins less than a second after the next line's.
    const std::size_t until = index_.FirstLineAtTime(*start + kStepMs, position_ + 1);
    return MoveTo(std::max(until, position_ + 1), nowMs);
}

ReplayMove ReplayPlayer::NextEvent(std::int64_t nowMs, std::optional<ReplayEvent>* found) {
    playing_ = false;
    const auto event = index_.NextEvent(position_);
    if (found) *found = event;
    if (!event) return {false, position_, position_};
    return MoveTo(static_cast<std::size_t>(event->line) + 1, nowMs);
}

} // namespace fixscope
