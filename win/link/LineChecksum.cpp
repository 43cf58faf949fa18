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

// A hex digit of either case, or -1.
int HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}
} // namespace

Colour ChecksumColour(const char16_t* line, std::size_t n) {
    // The line's end (CR LF, a bare LF or CR, or none) is no part of the
    // sentence: "*hh" is looked for before it.
    std::size_t end = n;
    if (end > 0 && line[end - 1] == u'\n') --end;
    if (end > 0 && line[end - 1] == u'\r') --end;
    if (end < 3 || line[end - 3] != u'*') return kRed;
    std::uint8_t computed = 0;
    for (std::size_t i = 1; i + 3 < end; ++i)
        computed ^= static_cast<std::uint8_t>(line[i] & 0xFF);
    const auto received = static_cast<std::uint8_t>(
        (16 * DigitValue(line[end - 2]) + DigitValue(line[end - 1])) & 0xFF);
    return computed == received ? kBlack : kRed;
}

SentenceChecksum CheckSentence(std::u16string_view sentence) {
    std::uint8_t computed = 0;
    std::size_t i = 1;
    for (; i < sentence.size(); ++i) {
        const char16_t c = sentence[i];
        if (c == u'*' || c == u'$' || c == u'\r' || c == u'\n') break;
        computed ^= static_cast<std::uint8_t>(c & 0xFF);
    }
    if (i >= sentence.size() || sentence[i] != u'*') return SentenceChecksum::Absent;
    if (i + 2 >= sentence.size()) return SentenceChecksum::Wrong;
    const int high = HexDigit(sentence[i + 1]), low = HexDigit(sentence[i + 2]);
    if (high < 0 || low < 0) return SentenceChecksum::Wrong;
    return computed == 16 * high + low ? SentenceChecksum::Right : SentenceChecksum::Wrong;
}

} // namespace fixscope
