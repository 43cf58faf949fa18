// The log view's scroll bars paint in bands short enough that the raster
// engine keeps each fill on the painting thread, and the bands give exactly
// the pixels of a bar painted whole.
#include "BandedScrollBar.h"
#include "QtTestApp.h"
#include "ScrollBarPaintProbe.h"

#include <gtest/gtest.h>

namespace {

using fixui::BandedScrollBar;

TEST(BandedScrollBar, BandsTileTheBarAlongItsLength) {
    struct Row {
        const char* legend;
        QSize size;
        Qt::Orientation orientation;
        qreal ratio;
        int bands;
    };
    const Row rows[] = {
        {"the log's vertical bar", {16, 140}, Qt::Vertical, 1, 3},
        {"the log's horizontal bar", {344, 16}, Qt::Horizontal, 1, 6},
        {"at twice the pixels, half the widget pixels per band", {16, 140}, Qt::Vertical, 2, 5},
        {"at one and a half", {16, 140}, Qt::Vertical, 1.5, 4},
        {"shorter than a band", {16, 40}, Qt::Vertical, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const auto bands = BandedScrollBar::Bands(row.size, row.orientation, row.ratio);
        ASSERT_EQ(static_cast<int>(bands.size()), row.bands);
        const bool vertical = row.orientation == Qt::Vertical;
        int next = 0;
        for (const QRect& band : bands) {
            EXPECT_EQ(vertical ? band.top() : band.left(), next) << "gap or overlap";
            EXPECT_EQ(vertical ? band.width() : band.height(),
                      vertical ? row.size.width() : row.size.height());
            const int length = vertical ? band.height() : band.width();
            EXPECT_LE(length * row.ratio, BandedScrollBar::kBandPixels);
            next += length;
        }
        EXPECT_EQ(next, vertical ? row.size.height() : row.size.width());
    }
}

TEST(BandedScrollBar, PaintsThePictureOfAPlainBarOneShortBandAtATime) {
    fixtest::TestApp();
    struct Row {
        const char* legend;
        Qt::Orientation orientation;
        QSize size;
        int value;
    };
    const Row rows[] = {
        {"vertical, following the end", Qt::Vertical, {16, 200}, 100},
        {"vertical, at the start", Qt::Vertical, {16, 200}, 0},
        {"horizontal, part way", Qt::Horizontal, {300, 16}, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        BandedScrollBar banded(row.orientation, nullptr);
        const auto painted = fixtest::PaintAlike(banded, row.size, row.value);
        const int length = row.orientation == Qt::Vertical ? row.size.height() : row.size.width();
        EXPECT_EQ(painted.whole, std::vector<int>{length});
        EXPECT_EQ(painted.bands.size(),
                  BandedScrollBar::Bands(row.size, row.orientation, 1).size());
        for (int extent : painted.bands)
            EXPECT_LE(extent, BandedScrollBar::kBandPixels);
        // The same picture, but for the antialiasing of a few corner pixels.
        EXPECT_LE(painted.difference.pixels, 6) << "pixels that differ from the bar painted whole";
        EXPECT_LE(painted.difference.largest, 32) << "the largest difference of a colour channel";
    }
}

} // namespace
