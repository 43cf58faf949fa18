// Any bytes: every framed line ends in a line feed, is NUL-terminated and
// never longer than 511 units.
#include "LineFramer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fixscope::LineFramer framer;
    for (std::size_t i = 0; i < size; ++i) {
        if (framer.Push(data[i]) != fixscope::LineFramer::Result::Line) continue;
        const std::size_t n = framer.Size();
        if (n == 0 || n > 511 || framer.Line()[n - 1] != u'\n' || framer.Line()[n] != 0)
            std::abort();
    }
    return 0;
}
