// Any bytes, framed as the reader frames them, through DecodeLine: no read or
// write outside a buffer, and every display text stays NUL-terminated.
#include "Decoder.h"
#include "FakeWindow.h"
#include "FixedText.h"
#include "LineFramer.h"

#include <cstdint>
#include <cstdlib>

namespace {
template <std::size_t N> void CheckTerminated(const char16_t (&text)[N]) {
    if (fixscope::BoundedLength(text, N) >= N) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fixtest::FakeWindow window;
    std::uint32_t tick = 1;
    fixscope::CDecoder decoder(window, nullptr, [&] { return tick += 700; });
    decoder.MeasurementReset();
    fixscope::LineFramer framer;
    for (std::size_t i = 0; i < size; ++i) {
        if (framer.Push(data[i]) == fixscope::LineFramer::Result::Line) {
            decoder.DecodeLine(framer.Line());
            window.log.clear();
        }
    }
    const fixscope::ReceiverState& st = decoder.State();
    CheckTerminated(st.dateText);
    CheckTerminated(st.speedText);
    CheckTerminated(st.latText);
    CheckTerminated(st.lonText);
    CheckTerminated(st.ttffText);
    for (const auto& sat : st.satellites)
        CheckTerminated(sat.prn);
    return 0;
}
