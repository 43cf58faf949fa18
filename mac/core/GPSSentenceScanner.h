#pragma once
// Cuts a receiver's byte stream into lines, the way the reader thread and the
// decoder both take it. A line ends at the line feed and is at most
// maxLength - 1 bytes; a longer one is dropped and framing goes on after it.
// A sentence starts at "$" (or "!"): the bytes before it on its line are not
// part of it, so a receiver that mixes a binary protocol with NMEA (u-blox UBX
// frames, SiRF binary packets, RTCM 3 messages) loses no sentence to them. A
// binary frame that checks out (sync, length and checksum) between sentences
// is skipped whole, whatever bytes it holds (line feeds, "$", NUL). Bytes of
// a line without a sentence are passed on as a line too, as read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class GPSSentenceScanner {
  public:
    // A finished line (`line` set) or an over-long one that was dropped.
    // `lineFeeds` counts the line feeds of the stream so far, skipped frames
    // and dropped lines included: the line's number in the file.
    using Sink = std::function<void(std::string* line, std::uint64_t lineFeeds)>;

    // A binary frame skipped, whole (for telling the receiver's family).
    using FrameSink = std::function<void(std::string_view frame)>;

    GPSSentenceScanner(char terminator, std::uint32_t maxLength);
    void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }

    void feed(std::string_view bytes, const Sink& sink);
    // The stream paused or ended: a binary frame still waiting for its bytes
    // is not one, and its bytes are taken as text. A line without its end stays.
    void flush(const Sink& sink);
    // Drops a line begun and any bytes held back.
    void reset();

    // Binary frames at `bytes`, for tests and the scanner: the frame's length
    // when it is whole and checks out, 0 when it cannot be one, kNeedMore when
    // more bytes must come to tell.
    static constexpr std::size_t kNeedMore = static_cast<std::size_t>(-1);
    static std::size_t binaryFrameLength(std::string_view bytes);

  private:
    void take(char c, const Sink& sink);
    void scan(bool final, const Sink& sink);

    char terminator_;
    std::uint32_t maxLength_;
    std::string line_;
    bool inSentence_ = false;
    std::string held_; // bytes from a binary sync on, until the frame is whole
    std::uint64_t lineFeeds_ = 0;
    FrameSink frameSink_;
};
