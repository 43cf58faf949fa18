#include "LineChecksum.h"

#include <cstdint>

namespace fixscope {

namespace {
// The receiver's digit rule, which also accepts lower-case hex; other codes
// give values outside 0-15 and so a mismatch.
unsigned DigitValue(char16_t unit) {
    const unsigned code = unit & 0xFF;
    if (code >= 0x61) return code - 0x57;
    if (code >= 0x41) return code - 0x37;
    if (code >= 0x30) return code - 0x30;
    return code;
}
} // namespace

Colour ChecksumColour(const char16_t* line, std::size_t n) {
    if (n < 5 || line[n - 5] != u'*') return kRed;
    std::uint8_t computed = 0;
    for (std::size_t i = 1; i + 6 <= n; ++i)
        computed ^= static_cast<std::uint8_t>(line[i] & 0xFF);
    const auto received =
        static_cast<std::uint8_t>((16 * DigitValue(line[n - 4]) + DigitValue(line[n - 3])) & 0xFF);
    return computed == received ? kBlack : kRed;
}

} // namespace fixscope
