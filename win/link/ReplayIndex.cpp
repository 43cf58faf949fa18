#include "ReplayIndex.h"

#include "SentenceText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace fixscope {

namespace {

// A receiver sentence is at most 82 characters; what lies past this in a line
// is never a field the index reads.
constexpr std::size_t kLineTextLimit = 128;
// What a unit above 255 becomes, as LinkChannel reads it: no sentence holds it.
constexpr char kForeignUnit = '?';

bool Digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "hhmmss" or "hhmmss.s...": ms of the day; nothing when it is not a time.
std::optional<std::int64_t> TimeOfDay(std::string_view field) {
    if (field.size() < 6 || !Digits(field.substr(0, 6))) return std::nullopt;
    const int h = (field[0] - '0') * 10 + (field[1] - '0');
    const int m = (field[2] - '0') * 10 + (field[3] - '0');
    const int s = (field[4] - '0') * 10 + (field[5] - '0');
    if (h > 23 || m > 59 || s > 60) return std::nullopt;
    int ms = 0;
    if (field.size() > 6) {
        if (field[6] != '.') return std::nullopt;
        const std::string_view fraction = field.substr(7);
        if (!fraction.empty() && !Digits(fraction)) return std::nullopt;
        int scale = 100;
        for (std::size_t i = 0; i < fraction.size() && scale > 0; ++i, scale /= 10)
            ms += (fraction[i] - '0') * scale;
    }
    return ((h * 60 + m) * 60 + s) * 1000LL + ms;
}

} // namespace

ReplayIndex::ReplayIndex(int unitBytes, std::uint64_t firstOffset, std::int64_t gapMs)
    : unitBytes_(unitBytes == 2 ? 2 : 1), gapMs_(gapMs), end_(firstOffset) {}

void ReplayIndex::StartLine() {
    const auto line = static_cast<std::uint32_t>(low_.size());
    while ((end_ >> 32) > highStarts_.size())
        highStarts_.push_back(line);
    low_.push_back(static_cast<std::uint32_t>(end_));
    inLine_ = true;
    text_.clear();
}

void ReplayIndex::EndLine() {
    if (!inLine_) return;
    inLine_ = false;
    ReadSentence(text_, static_cast<std::uint32_t>(low_.size() - 1));
}

void ReplayIndex::Add(const unsigned char* data, std::size_t n) {
    if (unitBytes_ == 1) {
        std::size_t i = 0;
        while (i < n) {
            if (!inLine_) StartLine();
            const void* lf = std::memchr(data + i, '\n', n - i);
            const std::size_t stop =
                lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - data) + 1 : n;
            if (text_.size() < kLineTextLimit)
                text_.append(reinterpret_cast<const char*>(data + i),
                             std::min(stop - i, kLineTextLimit - text_.size()));
            end_ += stop - i;
            i = stop;
            if (lf) EndLine();
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (unitByte_ == 0) {
            if (!inLine_) StartLine();
            lowByte_ = data[i];
            unitByte_ = 1;
            ++end_;
            continue;
        }
        unitByte_ = 0;
        ++end_;
        const char c = data[i] == 0 ? static_cast<char>(lowByte_) : kForeignUnit;
        if (text_.size() < kLineTextLimit) text_.push_back(c);
        if (c == '\n') EndLine();
    }
}

void ReplayIndex::Finish() {
    EndLine();
    // The tables grew by doubling: what is left over would be up to half of
    // a large file's index.
    low_.shrink_to_fit();
    highStarts_.shrink_to_fit();
    epochs_.shrink_to_fit();
}

void ReplayIndex::ReadSentence(const std::string& line, std::uint32_t lineNumber) {
    const auto sentence = CheckedSentence(line);
    if (!sentence) return;
    const std::string_view address = SentenceField(*sentence, 0);
    if (address.size() < 5) return;
    const std::string_view type = address.substr(address.size() - 3);
    if (type == "RMC" || type == "GGA" || type == "ZDA") {
        if (const auto time = TimeOfDay(SentenceField(*sentence, 1))) NoteTime(*time, lineNumber);
    }
    if (type == "RMC") {
        const std::string_view status = SentenceField(*sentence, 2);
        if (status == "A" || status == "V") NoteFix(status == "A", lineNumber);
    } else if (type == "GGA") {
        const std::string_view quality = SentenceField(*sentence, 6);
        if (Digits(quality)) NoteFix(quality != "0", lineNumber);
    } else if (type == "GSA") {
        const std::string_view mode = SentenceField(*sentence, 2);
        if (mode == "1" || mode == "2" || mode == "3") {
            const int m = mode[0] - '0';
            if (fixMode_ != 0 && m != fixMode_)
                events_.push_back({lineNumber, ReplayEventKind::FixTypeChanged});
            fixMode_ = m;
        }
    }
}

void ReplayIndex::NoteTime(std::int64_t timeOfDayMs, std::uint32_t lineNumber) {
    std::int64_t t = timeOfDayMs + dayOffset_;
    // Past midnight the time of day starts again: a fall of more than half a
    // day is the next day, a smaller one a receiver's own hiccup.
    if (lastTime_ && t < *lastTime_ - kDayMs / 2) {
        dayOffset_ += kDayMs;
        t += kDayMs;
    }
    t = std::min<std::int64_t>(t, INT32_MAX);
    if (lastTime_ && t - *lastTime_ > gapMs_) events_.push_back({lineNumber, ReplayEventKind::Gap});
    lastTime_ = t;
    if (epochs_.empty() || epochs_.back().ms != t)
        epochs_.push_back({lineNumber, static_cast<std::int32_t>(t)});
}

void ReplayIndex::NoteFix(bool fix, std::uint32_t lineNumber) {
    if (fix_ && *fix_ == fix) return;
    if (fix)
        events_.push_back(
            {lineNumber, everFixed_ ? ReplayEventKind::FixRegained : ReplayEventKind::FirstFix});
    else if (fix_)
        events_.push_back({lineNumber, ReplayEventKind::FixLost});
    everFixed_ = everFixed_ || fix;
    fix_ = fix;
}

std::uint64_t ReplayIndex::LineOffset(std::size_t line) const {
    if (line >= low_.size()) return end_;
    const auto high = static_cast<std::uint64_t>(
        std::upper_bound(highStarts_.begin(), highStarts_.end(), line) - highStarts_.begin());
    return (high << 32) | low_[line];
}

std::size_t ReplayIndex::LineAtOffset(std::uint64_t offset) const {
    if (offset >= end_) return LineCount();
    // The first line that starts after `offset`, less one.
    std::size_t lo = 0, hi = LineCount();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (LineOffset(mid) <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : lo - 1;
}

std::optional<std::int64_t> ReplayIndex::LineTime(std::size_t line) const {
    const auto after = std::upper_bound(epochs_.begin(), epochs_.end(), line,
                                        [](std::size_t l, const Epoch& e) { return l < e.line; });
    if (after == epochs_.begin()) return std::nullopt;
    return std::prev(after)->ms;
}

std::size_t ReplayIndex::NextEpochStart(std::size_t line) const {
    const auto after = std::upper_bound(epochs_.begin(), epochs_.end(), line,
                                        [](std::size_t l, const Epoch& e) { return l < e.line; });
    return after == epochs_.end() ? LineCount() : after->line;
}

std::size_t ReplayIndex::FirstLineAtTime(std::int64_t ms, std::size_t from) const {
    if (from >= LineCount()) return LineCount();
    if (const auto t = LineTime(from); t && *t >= ms) return from;
    // Receiver times may step back a little: look forward epoch by epoch
    // rather than bisect.
    auto e = std::upper_bound(epochs_.begin(), epochs_.end(), from,
                              [](std::size_t l, const Epoch& x) { return l < x.line; });
    for (; e != epochs_.end(); ++e)
        if (e->ms >= ms) return e->line;
    return LineCount();
}

std::optional<ReplayEvent> ReplayIndex::NextEvent(std::size_t line) const {
    const auto e = std::lower_bound(events_.begin(), events_.end(), line,
                                    [](const ReplayEvent& x, std::size_t l) { return x.line < l; });
    if (e == events_.end()) return std::nullopt;
    return *e;
}

std::size_t ReplayIndex::MemoryBytes() const {
    return low_.capacity() * sizeof(std::uint32_t) +
           highStarts_.capacity() * sizeof(std::uint32_t) + epochs_.capacity() * sizeof(Epoch) +
           events_.capacity() * sizeof(ReplayEvent) + text_.capacity();
}

} // namespace fixscope
