// Any bytes, framed as the reader frames them, through DecodeLine, and after
// every line the status panel's draw list, recording with a signal offset
// taken from the input: no signed overflow (the sanitizer build stops on one),
// every bar inside the panel and every ring centred in it.
#include "Decoder.h"
#include "FakeWindow.h"
#include "LineFramer.h"
#include "StatusPanelPainting.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr fixui::RECT kClient{0, 0, 544, 588};

bool Inside(int x, int y) {
    return x >= kClient.left && x <= kClient.right && y >= kClient.top && y <= kClient.bottom;
}

void CheckPicture(const std::vector<fixui::DrawPrimitive>& picture) {
    for (const fixui::DrawPrimitive& p : picture) {
        const fixui::RECT& r = p.rect;
        if (p.kind == fixui::DrawPrimitive::Kind::Ellipse) {
            if (!Inside((r.left + r.right) / 2, (r.top + r.bottom) / 2)) std::abort();
        } else if (p.kind == fixui::DrawPrimitive::Kind::FillRect) {
            if (!Inside(r.left, r.top) || !Inside(r.right, r.bottom)) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes choose the "Mod:" offset (any int); recording is on
    // when it is not zero.
    std::int32_t offset = 0;
    if (size >= sizeof offset) {
        std::memcpy(&offset, data, sizeof offset);
        data += sizeof offset;
        size -= sizeof offset;
    }
    fixtest::FakeWindow window;
    std::uint32_t tick = 1;
    fixscope::CDecoder decoder(window, nullptr, [&] { return tick += 700; });
    decoder.MeasurementReset();
    fixscope::LineFramer framer;
    for (std::size_t i = 0; i < size; ++i) {
        if (framer.Push(data[i]) == fixscope::LineFramer::Result::Line) {
            decoder.DecodeLine(framer.Line());
            window.log.clear();
            CheckPicture(fixui::PaintStatusPanel(decoder.State(), offset != 0, offset, kClient));
        }
    }
    return 0;
}
