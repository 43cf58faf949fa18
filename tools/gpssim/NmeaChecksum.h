#pragma once
// NMEA 0183 checksum and sentence framing: the checksum is the exclusive OR of
// every byte between the leading "$" and the "*", written as two hex digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gpssim {

// XOR of all bytes of `body` (the text between "$" and "*").
std::uint8_t nmeaChecksum(std::string_view body);

// "$" + body + "*HH" + CR LF, upper-case hex. Without a checksum (a receiver
// can be told to leave it off) the sentence is "$" + body + CR LF.
std::string frameSentence(std::string_view body, bool withChecksum = true);

// The body of a framed line "$body*HH" with an optional CR and/or LF after the
// digits, when the digits (either case) match; nothing otherwise.
std::optional<std::string_view> checkedBody(std::string_view line);

// Whether `line` is "$body*HH" (optionally followed by CR LF) with matching digits.
inline bool sentenceChecksumValid(std::string_view line) {
    return checkedBody(line).has_value();
}

} // namespace gpssim
