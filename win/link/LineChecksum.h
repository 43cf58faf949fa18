#pragma once
#include "WindowEffects.h"

#include <cstddef>

namespace fixscope {

// The colour a line is shown in: black when it ends "*hh" CR LF and hh is the
// exclusive OR of the low bytes between '$' and '*' (hex digits of either
// case), red otherwise. `n` is the length without the NUL.
// Example: "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*3C\r\n" is black.
Colour ChecksumColour(const char16_t* line, std::size_t n);

} // namespace fixscope
