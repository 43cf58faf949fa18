#pragma once
// Cutting received bytes into lines. Each byte becomes one UTF-16 unit by
// sign extension (0xB0 -> 0xFFB0); the line feed ends a line, which is then
// NUL-terminated; a CR stays in the line. 510 units and a line feed make the
// longest line (511 units); a 512th unit drops the partial line with it.
// NUL bytes are dropped: a line is handed on as a NUL-terminated text, so a
// NUL kept in it would end it there, taking its line feed and everything
// after it (receivers pad with NULs when they power up or switch rates).
#include <cstddef>
#include <cstdint>

namespace fixscope {

inline constexpr std::size_t kLineUnits = 512;

class LineFramer {
  public:
    enum class Result {
        More,
        Line,
        Overflow,
        Skipped, // the line feed of a line that is left out (a gpsd report)
    };

    // `skipReports`: the bytes come from gpsd, whose own reports are JSON
    // objects, one a line ('{"class":...}'), between the receiver's sentences.
    // A line that begins with '{' is left out up to its line feed, however
    // long it is: a report longer than a line must not leave its tail to be
    // read as a line of its own.
    explicit LineFramer(bool skipReports = false) : skipReports_(skipReports) {}

    // Starts a new line attempt: whatever was gathered is dropped. A report
    // being left out stays left out until its line feed.
    void Reset() {
        count_ = 0;
        complete_ = false;
    }
    // A new stream (a new connection): nothing of the last one is remembered.
    void Restart() {
        Reset();
        inReport_ = false;
    }
    Result Push(std::uint8_t byte);
    // The complete line after Push returned Line; valid until the next Push/Reset.
    const char16_t* Line() const { return buffer_; }
    std::size_t Size() const { return count_; }

    static char16_t Widen(std::uint8_t byte) {
        return static_cast<char16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
    }

  private:
    char16_t buffer_[kLineUnits] = {};
    std::size_t count_ = 0;
    bool complete_ = false; // the last Push ended a line: the next one starts afresh
    bool skipReports_ = false;
    bool inReport_ = false; // inside a gpsd report: nothing is kept until its line feed
};

} // namespace fixscope
