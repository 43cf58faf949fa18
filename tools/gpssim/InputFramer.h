#pragma once
// Cuts the bytes a receiver receives into NMEA lines and SiRF binary packets.
// A line runs from "$" to its line feed; a binary packet from A0 A2 to B0 B3
// with a matching checksum. Bytes between them are skipped, as a receiver's
// input parser skips them. Feeding may stop anywhere: the state carries over.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gpssim {

struct InputEvent {
    enum class Kind { Sentence, Binary } kind = Kind::Sentence;
    std::string sentence;              // with its line end
    std::vector<std::uint8_t> payload; // a checked binary payload
};

class InputFramer {
  public:
    // An NMEA line longer than this (with its line end) is dropped whole; SiRF
    // receivers take input sentences of a few dozen bytes.
    static constexpr std::size_t kMaxLine = 255;

    void feed(std::string_view bytes, std::vector<InputEvent>& out);

  private:
    enum class State { Hunt, Line, SkipLine, Sync2, Len1, Len2, Payload, Sum1, Sum2, End1, End2 };
    void hunt(std::uint8_t b);

    State state_ = State::Hunt;
    std::string line_;
    std::vector<std::uint8_t> payload_;
    std::size_t length_ = 0;
    std::uint16_t sum_ = 0;
};

} // namespace gpssim
