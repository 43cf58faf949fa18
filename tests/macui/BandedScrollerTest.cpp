// The monitor's scrollers paint in bands short enough that the raster engine
// keeps each fill on the user-interface thread, and the bands give exactly the
// pixels of a scroller painted whole. The monitor drawer uses them.
#include "BandedScroller.h"
#include "MonitorPanel.h"
#include "ScrollBarPaintProbe.h"
#include "ViewsTestApp.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(BandedScroller, PaintsThePictureOfAPlainScrollerOneShortBandAtATime) {
    ViewsTestApp app;
    struct Row {
        const char* legend;
        Qt::Orientation orientation;
        QSize size;
        int value;
        std::vector<int> bands; // device pixels along the scroller
    };
    const Row rows[] = {
        {"vertical, following the end", Qt::Vertical, {16, 200}, 100, {64, 64, 64, 8}},
        {"vertical, at the start", Qt::Vertical, {16, 200}, 0, {64, 64, 64, 8}},
        {"horizontal, part way", Qt::Horizontal, {300, 16}, 40, {64, 64, 64, 64, 44}},
        {"shorter than a band: painted whole", Qt::Vertical, {16, 50}, 10, {50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        BandedScroller banded(row.orientation, nullptr);
        const auto painted = fixtest::PaintAlike(banded, row.size, row.value);
        const int length = row.orientation == Qt::Vertical ? row.size.height() : row.size.width();
        EXPECT_EQ(painted.whole, std::vector<int>{length});
        EXPECT_EQ(painted.bands, row.bands);
        // The same picture, but for the antialiasing of a few corner pixels.
        EXPECT_LE(painted.difference.pixels, 6)
            << "pixels that differ from the scroller painted whole";
        EXPECT_LE(painted.difference.largest, 32) << "the largest difference of a colour channel";
    }
}

TEST(BandedScroller, TheMonitorScrollsWithThem) {
    ViewsTestApp app;
    MonitorPanel panel;
    QPlainTextEdit* view = panel.monitorTextView();
    EXPECT_NE(qobject_cast<BandedScroller*>(view->verticalScrollBar()), nullptr);
    EXPECT_NE(qobject_cast<BandedScroller*>(view->horizontalScrollBar()), nullptr);
}

} // namespace
