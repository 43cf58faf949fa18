// The arithmetic of the main window's field fonts, with made-up text widths.
#include "FieldFontFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A text `perPixel` wide per pixel of font size, rounded up as hinting may do,
// optionally with a fixed overhead (a cursor pixel, glyph overhang).
FieldFontFit::WidthAt proportional(double perPixel, int overhead = 0, int* calls = nullptr) {
    return [=](int size) {
        if (calls) ++*calls;
        return static_cast<int>(std::ceil(perPixel * size)) + overhead;
    };
}

TEST(FieldFontFit, FontFollowsTheHeightUntilTheTextNoLongerFits) {
    struct Row {
        const char* legend;
        int height;
        int room;
        double perPixel;
        int overhead;
        int expected;
    };
    const Row rows[] = {
        {"design rule: 24 high gives 16", 24, 500, 5.0, 0, 16},
        {"text exactly as wide as the room", 24, 80, 5.0, 0, 16},
        {"one pixel too narrow: one size down", 24, 79, 5.0, 0, 15},
        {"wide field, tall rows", 108, 1000, 6.5, 1, 100},
        {"narrow field, tall rows: width decides", 108, 300, 6.5, 1, 46},
        {"overhead counts", 40, 131, 4.0, 3, 32},
        {"overhead pushes one size down", 40, 130, 4.0, 3, 31},
        {"far too narrow: smallest legible size", 40, 10, 6.0, 0, FieldFontFit::kSmallestSize},
        {"no room at all", 40, 0, 6.0, 0, FieldFontFit::kSmallestSize},
        {"negative room (a collapsed field)", 40, -12, 6.0, 0, FieldFontFit::kSmallestSize},
        {"low field keeps its height's size", 12, 2, 6.0, 0, 4},
        {"too low for any text", 8, 500, 5.0, 0, 0},
        {"lower still", 3, 500, 5.0, 0, 0},
        {"empty text", 30, 0, 0.0, 0, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const auto widthAt = proportional(row.perPixel, row.overhead);
        const int size = FieldFontFit::pixelSize(row.height, row.room, widthAt);
        EXPECT_EQ(size, row.expected);
        if (size > FieldFontFit::kSmallestSize) {
            EXPECT_LE(widthAt(size), row.room) << "the text fits at the size chosen";
            if (size < row.height - FieldFontFit::kHeightMargin) {
                EXPECT_GT(widthAt(size + 1), row.room) << "and it is the largest that fits";
            }
        }
    }
}

// Hinting can make a size a pixel wider than proportion says; the guess from
// the tallest size must be corrected in both directions, and what comes out
// always fits, with the next size up too wide.
TEST(FieldFontFit, UnevenWidthsAreCorrectedBothWays) {
    // Widths of the sizes 0..30: about 5 per pixel, with bumps.
    std::vector<int> widths;
    for (int size = 0; size <= 30; ++size)
        widths.push_back(5 * size + (size == 20 ? 9 : 0) + (size % 3 == 0 ? 2 : 0));
    const auto widthAt = [&](int size) { return widths.at(static_cast<std::size_t>(size)); };
    for (int room = 30; room <= 160; ++room) {
        SCOPED_TRACE(room);
        const int size = FieldFontFit::pixelSize(38, room, widthAt);
        ASSERT_GE(size, FieldFontFit::kSmallestSize);
        ASSERT_LE(size, 30);
        if (size > FieldFontFit::kSmallestSize) {
            EXPECT_LE(widthAt(size), room);
        }
        if (size < 30) {
            EXPECT_GT(widthAt(size + 1), room);
        }
    }
}

TEST(FieldFontFit, MeasuresOnlyAFewSizes) {
    int calls = 0;
    EXPECT_EQ(FieldFontFit::pixelSize(208, 377, proportional(7.3, 1, &calls)), 51);
    EXPECT_LE(calls, 6);
}

TEST(FieldFontFit, ColumnsShareTheWidthAsTheirWidestTextsDo) {
    struct Row {
        const char* legend;
        int caption;
        int value;
        FieldFontFit::Stretch expected;
    };
    const Row rows[] = {
        {"equal", 400, 400, {500, 500}},
        {"English captions, fix descriptions", 554, 1080, {339, 661}},
        {"German captions are longer", 1000, 1080, {481, 519}},
        {"no captions", 0, 900, {1, 999}},
        {"no values", 900, 0, {999, 1}},
        {"nothing measured", 0, 0, {500, 500}},
        {"negative widths count as none", -5, 300, {1, 999}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const FieldFontFit::Stretch stretch = FieldFontFit::columnStretch(row.caption, row.value);
        EXPECT_EQ(stretch.caption, row.expected.caption);
        EXPECT_EQ(stretch.value, row.expected.value);
        EXPECT_EQ(stretch.caption + stretch.value, FieldFontFit::kStretchTotal);
    }
}

} // namespace
