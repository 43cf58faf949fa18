#pragma once
// One pass over a replayed file that keeps where each line starts and the
// receiver's own time of each epoch, so that a player can seek anywhere and
// pace the lines without reading the file again. Pure: bytes in (from any
// source, in any chunks), a compact table out. A 100 MB capture of about
// 1.5 million lines costs 4 bytes a line and 8 bytes a receiver epoch.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixscope {

// Moments a player can jump to with "next event".
enum class ReplayEventKind : std::uint8_t {
    FirstFix,       // the first line that reports a fix
    FixLost,        // a fix was held and a line reports none
    FixRegained,    // the fix is back after it was lost
    FixTypeChanged, // GSA's mode went between none, 2D and 3D
    Gap,            // the receiver's time jumped by more than the gap limit
};

struct ReplayEvent {
    std::uint32_t line = 0;
    ReplayEventKind kind = ReplayEventKind::FirstFix;
};

class ReplayIndex {
  public:
    // A receiver time that jumps by more than this is a gap worth stopping at.
    static constexpr std::int64_t kDefaultGapMs = 5000;
    static constexpr std::int64_t kDayMs = 86'400'000;

    // `unitBytes` is 1 for a capture and 2 for fixscope's UTF-16LE recordings
    // (each received byte is the low byte of a unit); `firstOffset` is where
    // the lines begin (2 after a recording's byte-order mark).
    explicit ReplayIndex(int unitBytes = 1, std::uint64_t firstOffset = 0,
                         std::int64_t gapMs = kDefaultGapMs);

    // The next bytes of the file, in order.
    void Add(const unsigned char* data, std::size_t n);
    // The end of the file: a last line without its line end counts.
    void Finish();

    int UnitBytes() const { return unitBytes_; }
    std::size_t LineCount() const { return low_.size(); }
    // Where a line starts in the file; LineOffset(LineCount()) is the end.
    std::uint64_t LineOffset(std::size_t line) const;
    std::uint64_t EndOffset() const { return end_; }
    // The line that holds the byte at `offset` (LineCount() at or past the end).
    std::size_t LineAtOffset(std::uint64_t offset) const;

    // The receiver time of a line, in ms from the midnight before the first
    // time seen (a later day adds kDayMs): the line's own time, or for a line
    // without one (GSA, GSV, anything) the time of the last line before it
    // that had one. Nothing before the first time of the file.
    std::optional<std::int64_t> LineTime(std::size_t line) const;
    // The first line at or after `line` that starts a later epoch (a new
    // receiver time); LineCount() when none does.
    std::size_t NextEpochStart(std::size_t line) const;
    // The first line at or after `from` whose receiver time is at least `ms`.
    std::size_t FirstLineAtTime(std::int64_t ms, std::size_t from = 0) const;
    bool HasTimes() const { return !epochs_.empty(); }

    const std::vector<ReplayEvent>& Events() const { return events_; }
    // The first event on a line at or after `line`.
    std::optional<ReplayEvent> NextEvent(std::size_t line) const;

    // What the tables hold, in bytes (their capacity).
    std::size_t MemoryBytes() const;

  private:
    struct Epoch {
        std::uint32_t line; // its first line
        std::int32_t ms;    // receiver time, see LineTime
    };
    void StartLine();
    void EndLine();
    void ReadSentence(const std::string& line, std::uint32_t lineNumber);
    void NoteTime(std::int64_t timeOfDayMs, std::uint32_t lineNumber);
    void NoteFix(bool fix, std::uint32_t lineNumber);

    int unitBytes_;
    std::int64_t gapMs_;
    std::uint64_t end_;
    // A line's offset is its low 32 bits plus, for files past 4 GiB, the
    // number of entries of highStarts_ (first lines of each further 4 GiB) at
    // or before it.
    std::vector<std::uint32_t> low_;
    std::vector<std::uint32_t> highStarts_;
    std::vector<Epoch> epochs_;
    std::vector<ReplayEvent> events_;

    // The line being read.
    bool inLine_ = false;
    std::string text_;
    int unitByte_ = 0; // 0 or 1 within a UTF-16 unit
    unsigned char lowByte_ = 0;

    // What the lines said so far.
    std::optional<std::int64_t> lastTime_;
    std::int64_t dayOffset_ = 0;
    std::optional<bool> fix_;
    bool everFixed_ = false;
    int fixMode_ = 0;
};

} // namespace fixscope
