#pragma once
// The arithmetic behind the main window's field fonts, apart from any widget so
// that it can be checked with made-up text widths.
//
// A field's font follows its height (height - 8: four units above and below the
// text), but never grows past the size at which the field's widest text still
// fits its width: a value cut at the left reads as a different value.
#include <functional>

class FieldFontFit {
  public:
    FieldFontFit() = delete;

    // What the field's height gives to the frame above and below the text.
    static constexpr int kHeightMargin = 8;
    // Below this size a bold text cannot be read; a field narrower than that
    // much text is left at this size.
    static constexpr int kSmallestSize = 6;

    // The width, in pixels, that the field's text takes at a font pixel size.
    // It grows with the size.
    using WidthAt = std::function<int(int pixelSize)>;

    // The font pixel size for a field `height` high with `room` pixels of width
    // for its text: height - 8 when the text fits at that size, otherwise the
    // largest size at which it does (not below kSmallestSize). 0 when the field
    // is too low for any text: its font is then left as it is.
    static int pixelSize(int height, int room, const WidthAt& widthAt);

    // Stretch factors (summing to kStretchTotal) for a caption column and a
    // value column, in proportion to the widest caption and the widest value
    // measured at one font size. Text widths grow in proportion to the font,
    // so at any height both columns run out of width at the same font size and
    // neither takes room the other needs.
    static constexpr int kStretchTotal = 1000;
    struct Stretch {
        int caption = 1;
        int value = 1;
        bool operator==(const Stretch&) const = default;
    };
    static Stretch columnStretch(int widestCaption, int widestValue);
};
