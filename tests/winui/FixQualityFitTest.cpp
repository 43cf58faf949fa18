// The fix with its quality is drawn whole: in the panel's own font, the
// longest of them fits the rectangle it is drawn in (the painter clips there).
#include "GdiPainter.h"
#include "QtTestApp.h"
#include "StatusPanelPainting.h"

#include "FixedText.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(FixQualityFit, EveryFixWithItsQualityFitsItsRectangle) {
    fixtest::TestApp();
    const QFontMetrics metrics(fixui::GdiPainter::PanelFont());
    const fixui::RECT r = fixui::kFixWithQualityRect;
    int widest = 0;
    for (const char16_t* fix : {u"2D", u"3D"}) {
        for (int quality = 2; quality <= 8; ++quality) {
            fixscope::DisplayState s;
            fixscope::CopyText(s.fixText, fix);
            s.fixQuality.quality = static_cast<std::int8_t>(quality);
            const std::u16string text = fixui::FixWithQuality(s);
            SCOPED_TRACE(fixscope::ToUtf8(text));
            const int width = metrics.horizontalAdvance(
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
            widest = std::max(widest, width);
            EXPECT_LE(width, r.right - r.left);
        }
    }
    // The plain rectangle (80 pixels) would have cut the longest ones.
    EXPECT_GT(widest, 80);
}

} // namespace
