#pragma once
// A UBX frame the reader left out of the lines, handed to the window as a
// notice line of its own: it names the receiver's family and carries its
// acknowledgements and version. The line begins with U+0001, which no framed
// line holds (the framer drops NULs only; control bytes are rare and never
// first in a sentence); each payload byte is a unit 0x100 + byte, so that its
// NULs do not end the line.
#include "LineFramer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixscope {

inline constexpr char16_t kFrameNoticeMark = u'\u0001';

struct UbxNotice {
    std::uint8_t ubxClass = 0, ubxId = 0;
    std::vector<std::uint8_t> payload; // its first bytes (LineFramer::kKeptPayload)
};

std::u16string FrameNoticeLine(const LineFramer::BinaryFrame& frame);
// The notice a line holds; nothing for any other line.
std::optional<UbxNotice> ReadFrameNotice(const char16_t* line);

} // namespace fixscope
