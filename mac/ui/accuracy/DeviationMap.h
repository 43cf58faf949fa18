#pragma once
// The accuracy drawer's deviation map as a draw list: the fixes of the last
// hour as dots in metres east (right) and north (up) of the reference at the
// centre, rings with their radii, the mean of the fixes, and the receiver's
// own error ellipse (GST, 1 sigma and 95 %) around the centre, labelled as the
// receiver's estimate. Pure: state and size in, primitives out.
#include "DeviationRings.h"
#include "DrawList.h"
#include "ErrorEllipse.h"
#include "LocalEastNorth.h"

#include <optional>
#include <vector>

// The texts the map shows, in the language in use.
struct DeviationMapTexts {
    QString north;    // "N"
    QString east;     // "E"
    QString estimate; // "Receiver's estimate (GST): 1 σ, 95 %"
    QString fixes;    // "Fixes: %1"
    QString noFix;    // shown while there is none
};

struct DeviationMapState {
    // Metres east and north of the reference, oldest first.
    std::vector<EastNorth> points;
    // The mean of the fixes, relative to the reference.
    std::optional<EastNorth> mean;
    std::optional<ErrorEllipse> ellipse;
    DeviationMapTexts texts;
};

class DeviationMap {
  public:
    DeviationMap() = delete;

    static constexpr float kMargin = 6.0f;
    static constexpr float kDotSize = 2.0f;
    static constexpr float kLegendFont = 10.0f;
    static constexpr int kEllipseSegments = 72;

    // Where the map's centre is and how many points a metre takes, for a view
    // of `size` (legend lines above the plot) and rings of `outerRadius` metres.
    struct Frame {
        PointF centre;
        float pointsPerMetre = 1.0f;
    };
    static Frame frameFor(SizeF size, float legendHeight, double outerRadius);
    // The ring radii for the state: they cover every fix and the 95 % ellipse.
    static std::vector<double> ringsFor(const DeviationMapState& state);

    static DrawList draw(const DeviationMapState& state, SizeF size, const TextMeasure& measure);

    // Colours: the fixes, the receiver's ellipse, the rings and axes.
    static constexpr Colour kFixColour{30, 110, 220, 255};
    static constexpr Colour kLatestColour{220, 30, 30, 255};
    static constexpr Colour kEllipseColour{230, 120, 0, 255};
};
