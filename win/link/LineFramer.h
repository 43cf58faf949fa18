#pragma once
// Cutting received bytes into lines. Each byte becomes one UTF-16 unit by
// sign extension (0xB0 -> 0xFFB0); the line feed ends a line, which is then
// NUL-terminated; a CR stays in the line. 510 units and a line feed make the
// longest line (511 units); a 512th unit drops the partial line with it.
#include <cstddef>
#include <cstdint>

namespace fixscope {

inline constexpr std::size_t kLineUnits = 512;

class LineFramer {
  public:
    enum class Result { More, Line, Overflow };

    // Starts a new line attempt: whatever was gathered is dropped.
    void Reset() {
        count_ = 0;
        complete_ = false;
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
};

} // namespace fixscope
