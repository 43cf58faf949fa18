#pragma once
// Cutting received bytes into lines. Each byte becomes one UTF-16 unit by
// sign extension (0xB0 -> 0xFFB0); the line feed ends a line, which is then
// NUL-terminated; a CR stays in the line. 510 units and a line feed make the
// longest line (511 units); a 512th unit drops the partial line with it.
// NUL bytes are dropped: a line is handed on as a NUL-terminated text, so a
// NUL kept in it would end it there, taking its line feed and everything
// after it (receivers pad with NULs when they power up or switch rates).
// Binary frames between the sentences are left out, never gathered into a
// line: u-blox UBX (B5 62, class, id, little-endian length, payload, two
// checksum bytes), SiRF binary (A0 A2, big-endian length, payload, checksum,
// B0 B3) and RTCM 3 (D3, 10-bit length, payload, CRC-24). Their payloads hold
// NULs, line feeds and '$' bytes that would otherwise end or cut the line, or
// push the sentence after them out of the part of the line that is read. A
// frame is looked for only before a line's '$': a sentence is never cut.
// Whatever was gathered before a frame goes with it.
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
        Frame,   // the last byte of a binary frame; Frame() tells which
    };

    // The binary frame that Push just ended.
    struct BinaryFrame {
        enum class Kind { Ubx, Sirf, Rtcm3 } kind = Kind::Ubx;
        std::uint8_t ubxClass = 0, ubxId = 0; // UBX only
        bool checksumGood = false;            // UBX only (the others are not checked)
        std::size_t length = 0;               // of the payload
        // The first bytes of the payload (up to kKeptPayload).
        std::uint8_t payload[64] = {};
    };
    static constexpr std::size_t kKeptPayload = 64;
    // The longest payload taken for a frame: a longer "length" is no frame
    // (two bytes of noise that looked like its start), and the line goes on.
    static constexpr std::size_t kMaxFramePayload = 4096;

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
        sawDollar_ = false;
        frameState_ = FrameState::None;
    }
    // A new stream (a new connection): nothing of the last one is remembered.
    void Restart() {
        Reset();
        inReport_ = false;
    }
    Result Push(std::uint8_t byte);
    // The complete line after Push returned Line; valid until the next Push/Reset.
    const char16_t* Line() const { return buffer_; }
    // The frame after Push returned Frame; valid until the next Push/Reset.
    const BinaryFrame& Frame() const { return frame_; }
    std::size_t Size() const { return count_; }

    static char16_t Widen(std::uint8_t byte) {
        return static_cast<char16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
    }

  private:
    enum class FrameState { None, Header, Body };
    Result PushFrameByte(std::uint8_t byte);
    bool StartsFrame(std::uint8_t byte);

    char16_t buffer_[kLineUnits] = {};
    std::size_t count_ = 0;
    bool complete_ = false; // the last Push ended a line: the next one starts afresh
    bool skipReports_ = false;
    bool inReport_ = false;  // inside a gpsd report: nothing is kept until its line feed
    bool sawDollar_ = false; // the line holds a '$': no frame is looked for
    FrameState frameState_ = FrameState::None;
    BinaryFrame frame_;
    std::uint8_t header_[4] = {}; // the header bytes after the sync pair
    std::size_t headerCount_ = 0, headerNeeded_ = 0;
    std::size_t bodyCount_ = 0, bodyNeeded_ = 0; // payload and trailer
    std::uint8_t ckA_ = 0, ckB_ = 0;             // UBX checksum so far
    std::uint8_t trailer_[2] = {};
};

} // namespace fixscope
