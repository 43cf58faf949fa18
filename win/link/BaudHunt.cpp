#include "BaudHunt.h"

#include "LineChecksum.h"

#include <algorithm>

namespace fixscope {

namespace {
constexpr std::size_t kRateCount = sizeof kHuntRates / sizeof kHuntRates[0];

bool GoodSentence(std::u16string_view line) {
    const std::size_t at = line.find(u'$');
    if (at == std::u16string_view::npos || line.size() < at + 3) return false;
    // A talker or proprietary address: upper-case letters after the '$'.
    const auto upper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    if (!upper(line[at + 1]) || !upper(line[at + 2])) return false;
    return CheckSentence(line.substr(at)) == SentenceChecksum::Right;
}
} // namespace

BaudHunt::BaudHunt(std::uint32_t chosen, BaudHuntTimes times, Clock::time_point now)
    : times_(times), chosen_(chosen), rate_(chosen) {
    Restart(now);
}

void BaudHunt::Restart(Clock::time_point now) {
    state_ = State::Watching;
    good_ = 0;
    next_ = 0;
    firstRound_ = true;
    deadline_ = now + times_.silence;
}

std::optional<std::uint32_t> BaudHunt::NoteLine(std::u16string_view line, Clock::time_point now) {
    if (state_ == State::Done || !GoodSentence(line)) return std::nullopt;
    if (state_ == State::Watching) {
        // The chosen rate is right: its silence starts again with each sentence.
        state_ = State::Done;
        return std::nullopt;
    }
    if (++good_ < kGoodSentences) {
        deadline_ = std::max(deadline_, now + times_.dwell / 2); // let the second come
        return std::nullopt;
    }
    state_ = State::Done;
    chosen_ = rate_;
    return rate_;
}

std::optional<std::uint32_t> BaudHunt::Due(Clock::time_point now) {
    if (state_ == State::Done || now < deadline_) return std::nullopt;
    state_ = State::Hunting;
    good_ = 0;
    // The chosen rate had its time already: it is skipped the first time round.
    if (firstRound_ && kHuntRates[next_] == chosen_) ++next_;
    if (next_ >= kRateCount) {
        next_ = 0;
        firstRound_ = false;
    }
    rate_ = kHuntRates[next_++];
    if (next_ >= kRateCount) {
        next_ = 0;
        firstRound_ = false;
    }
    deadline_ = now + times_.dwell;
    return rate_;
}

} // namespace fixscope
