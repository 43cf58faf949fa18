#pragma once
// Finding a serial receiver's line rate by itself. The chosen rate gets its
// time (2 s); when no sentence with a good checksum came in it, the usual
// rates are tried in turn, each for a dwell, until one gives good sentences.
// Nothing is sent while hunting. Pure: the reader feeds it lines and the time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fixscope {

inline constexpr std::uint32_t kHuntRates[] = {4800,  9600,   19200,  38400,
                                               57600, 115200, 230400, 460800};

struct BaudHuntTimes {
    std::chrono::milliseconds silence{2000}; // at the chosen rate, before hunting
    std::chrono::milliseconds dwell{1000};   // at each rate tried
};

class BaudHunt {
  public:
    using Clock = std::chrono::steady_clock;
    // Good sentences that make a tried rate the receiver's.
    static constexpr int kGoodSentences = 2;

    BaudHunt(std::uint32_t chosen, BaudHuntTimes times, Clock::time_point now);

    // A line framed at the current rate. Returns the rate when this line's
    // good sentence ends a hunt (the chosen rate, found right at once,
    // returns nothing: nothing to tell).
    std::optional<std::uint32_t> NoteLine(std::u16string_view line, Clock::time_point now);
    // The rate to set now, when the current one has had its time; the rates
    // go round until the receiver is found.
    std::optional<std::uint32_t> Due(Clock::time_point now);
    // Still watching or hunting: no rate was found good yet.
    bool Active() const { return state_ != State::Done; }
    std::uint32_t Rate() const { return rate_; }
    // The receiver came back (or the link was reopened): watch again.
    void Restart(Clock::time_point now);

  private:
    enum class State { Watching, Hunting, Done };
    BaudHuntTimes times_;
    std::uint32_t chosen_;
    std::uint32_t rate_;
    State state_ = State::Watching;
    std::size_t next_ = 0; // index into kHuntRates of the next rate to try
    bool firstRound_ = true;
    int good_ = 0;
    Clock::time_point deadline_;
};

} // namespace fixscope
