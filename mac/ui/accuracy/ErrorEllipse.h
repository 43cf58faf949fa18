#pragma once
// The receiver's error ellipse (GST) in metres east and north: its 1 sigma
// axes and orientation, and the outline scaled to another probability. For a
// two-dimensional normal error, the ellipse that holds 95 % of the fixes is the
// 1 sigma ellipse times sqrt(-2 ln 0.05) = 2.4477.
#include "LocalEastNorth.h"

#include <optional>
#include <string>
#include <vector>

struct GPSErrorEstimate;

inline constexpr double kEllipse95Scale = 2.4477;

struct ErrorEllipse {
    double semiMajor = 0.0;   // metres, 1 sigma
    double semiMinor = 0.0;   // metres, 1 sigma
    double orientation = 0.0; // degrees clockwise from north of the semi-major axis

    // From a GST: its ellipse when it sent the axes and the orientation,
    // else the one its sigmas of latitude and longitude span (axes north and
    // east); no value when it sent neither.
    static std::optional<ErrorEllipse> fromEstimate(const GPSErrorEstimate& estimate);

    // `segments` points of the outline scaled by `scale`, around `centre`,
    // counterclockwise from the end of the semi-major axis.
    std::vector<EastNorth> outline(EastNorth centre, double scale, int segments) const;
};
