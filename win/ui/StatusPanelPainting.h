#pragma once
// The status panel's picture as a list of drawing primitives, computed from the
// decoded receiver state alone: the labels and texts, the sky-plot background,
// and per satellite slot its signal bar, its ring in the sky plot and its
// numbers. Pure: no window system; the panel widget replays the list.
#include "PositionText.h"
#include "ReceiverState.h"
#include "WinTypes.h"

#include <string>
#include <vector>

namespace fixui {

struct DrawPrimitive {
    enum class Kind { FillRect, Text, Ellipse, Blit, FilledEllipse };
    Kind kind = Kind::FillRect;
    RECT rect;
    COLORREF colour =
        0; // FillRect, FilledEllipse: the brush; Ellipse: the pen (dashed, 2 wide); Text: the ink
    std::u16string text; // Text only
    unsigned flags = 0;  // Text only: DrawText flags
    friend bool operator==(const DrawPrimitive&, const DrawPrimitive&) = default;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRedColour = RGB(255, 0, 0);
inline constexpr COLORREF kBlueColour = RGB(0, 0, 255);
inline constexpr COLORREF kGreenColour = RGB(0, 255, 0);
// The ink of values that are no longer current (the receiver fell silent).
inline constexpr COLORREF kStaleColour = RGB(170, 170, 170);

// The background picture's place and size.
inline constexpr RECT kSkyPlotRect{0, 0, 155, 155};

// Each satellite system's colour, for a receiver of several systems.
COLORREF SystemColour(fixscope::SatelliteSystem system);
// "GPS", "GLONASS", ... as the legend names them.
const char16_t* SystemName(fixscope::SatelliteSystem system);

// The fix as the panel shows it: GSA's "2D", "3D" or "No Fix" followed by the
// receiver's fix quality where it is more than (or other than) plain GPS:
// "3D RTK fixed", "2D DGPS". Quality 1 (GPS) and 0 (no fix) add nothing, so a
// plain GPS receiver's panel stays as it was; without a GSA the quality's
// name stands alone, and "No Fix" is never given a quality.
std::u16string FixWithQuality(const fixscope::DisplayState& state);
// Where that text is drawn when it carries a quality: the status value's
// rectangle, widened to the legend, so that the longest ("3D RTK float",
// "3D estimated") is drawn whole.
inline constexpr RECT kFixWithQualityRect{250, 85, 345, 105};

// `recording`: the recording file is open, so `signalOffset` is added to the bars.
// `stale`: the receiver fell silent, so every value text is drawn in kStaleColour;
// without a fix (state.noFix) position, course and speed are.
// `positionFormat`: degrees and decimal minutes are the receiver's texts in
// the Lat: and Lon: fields, as they always were; any other format is the
// position's text in that format on one line across both fields (a grid
// reference after its name), the text the clipboard gets.
std::vector<DrawPrimitive>
PaintStatusPanel(const fixscope::DisplayState& state, bool recording, int signalOffset,
                 const RECT& client, bool stale = false,
                 fixscope::PositionFormat positionFormat = fixscope::PositionFormat::Ddm);

// Where the position line is drawn, labels included: the place of its
// context menu.
inline constexpr RECT kPositionRect{0, 157, 345, 180};

} // namespace fixui
