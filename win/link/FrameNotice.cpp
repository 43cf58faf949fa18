#include "FrameNotice.h"

#include <algorithm>

namespace fixscope {

namespace {
constexpr char16_t kByteBase = 0x100;
}

std::u16string FrameNoticeLine(const LineFramer::BinaryFrame& frame) {
    std::u16string line;
    line += kFrameNoticeMark;
    line += static_cast<char16_t>(kByteBase + frame.ubxClass);
    line += static_cast<char16_t>(kByteBase + frame.ubxId);
    const std::size_t kept = std::min(frame.length, LineFramer::kKeptPayload);
    for (std::size_t i = 0; i < kept; ++i)
        line += static_cast<char16_t>(kByteBase + frame.payload[i]);
    line += u'\n';
    return line;
}

std::optional<UbxNotice> ReadFrameNotice(const char16_t* line) {
    if (line == nullptr || line[0] != kFrameNoticeMark) return std::nullopt;
    UbxNotice notice;
    std::size_t i = 1;
    for (; line[i] >= kByteBase && line[i] <= kByteBase + 0xFF; ++i) {
        const auto byte = static_cast<std::uint8_t>(line[i] - kByteBase);
        if (i == 1)
            notice.ubxClass = byte;
        else if (i == 2)
            notice.ubxId = byte;
        else
            notice.payload.push_back(byte);
    }
    if (i < 3) return std::nullopt;
    return notice;
}

} // namespace fixscope
