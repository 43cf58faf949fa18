#pragma once
#include "WindowEffects.h"

#include <cstddef>
#include <string_view>

namespace fixscope {

// The colour a line is shown in: black when it ends "*hh" (then CR LF, a bare
// LF or CR, or nothing) and hh is the exclusive OR of the low bytes between
// '$' and '*' (hex digits of either case), red otherwise. `n` is the length without the NUL.
// Example: "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*3C\r\n" is black.
Colour ChecksumColour(const char16_t* line, std::size_t n);

// The checksum of one sentence, which starts at its '$' (or '!') and ends at its
// '*', at the next '$', at CR or LF, or at the end of the text.
enum class SentenceChecksum {
    Absent, // no '*' ends the sentence: nothing to check
    Right,  // '*' and two hex digits (either case) that match
    Wrong,  // '*' and anything else: other digits, other characters, nothing
};
// Example: "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33\r\n" is Right, "...*00" Wrong.
SentenceChecksum CheckSentence(std::u16string_view sentence);

} // namespace fixscope
