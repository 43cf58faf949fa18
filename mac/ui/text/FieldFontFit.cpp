#include "FieldFontFit.h"

#include <algorithm>
#include <cmath>

int FieldFontFit::pixelSize(int height, int room, const WidthAt& widthAt) {
    const int tallest = height - kHeightMargin;
    if (tallest <= 0) return 0;
    if (!widthAt) return tallest;
    const int atTallest = widthAt(tallest);
    if (atTallest <= room) return tallest;
    if (tallest <= kSmallestSize) return tallest;
    // Text width is close to proportional to the size: start from that guess
    // and correct it by single steps, since hinting rounds each size's widths.
    int size = room > 0 && atTallest > 0
                   ? static_cast<int>(std::floor(double(tallest) * room / atTallest))
                   : kSmallestSize;
    size = std::clamp(size, kSmallestSize, tallest);
    while (size > kSmallestSize && widthAt(size) > room)
        --size;
    while (size < tallest && widthAt(size + 1) <= room)
        ++size;
    return size;
}

FieldFontFit::Stretch FieldFontFit::columnStretch(int widestCaption, int widestValue) {
    const int caption = std::max(0, widestCaption);
    const int value = std::max(0, widestValue);
    if (caption + value == 0) return {kStretchTotal / 2, kStretchTotal / 2};
    // Each column keeps at least one part, so that neither collapses to nothing.
    const int share =
        static_cast<int>(std::lround(double(kStretchTotal) * caption / (caption + value)));
    const int captionShare = std::clamp(share, 1, kStretchTotal - 1);
    return {captionShare, kStretchTotal - captionShare};
}
