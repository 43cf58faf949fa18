#include "ErrorEllipse.h"

#include "GPSFixAccuracy.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

std::optional<double> number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    double value = 0.0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), value);
    if (r.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

constexpr double kRightAngle = 90.0;

} // namespace

std::optional<ErrorEllipse> ErrorEllipse::fromEstimate(const GPSErrorEstimate& estimate) {
    const auto major = number(estimate.semiMajor);
    const auto minor = number(estimate.semiMinor);
    const auto orientation = number(estimate.orientation);
    if (major && minor && orientation) return ErrorEllipse{*major, *minor, *orientation};
    const auto north = number(estimate.sigmaLat);
    const auto east = number(estimate.sigmaLon);
    if (!north || !east) return std::nullopt;
    if (*north >= *east) return ErrorEllipse{*north, *east, 0.0};
    return ErrorEllipse{*east, *north, kRightAngle};
}

std::vector<EastNorth> ErrorEllipse::outline(EastNorth centre, double scale, int segments) const {
    std::vector<EastNorth> points;
    if (segments <= 0) return points;
    points.reserve(static_cast<std::size_t>(segments));
    const double theta = orientation * std::numbers::pi / 180.0;
    // The semi-major axis points along (sin, cos) of the orientation (east,
    // north); the semi-minor axis a right angle counterclockwise of it.
    const double majorEast = std::sin(theta), majorNorth = std::cos(theta);
    const double minorEast = -majorNorth, minorNorth = majorEast;
    const double a = semiMajor * scale, b = semiMinor * scale;
    for (int i = 0; i < segments; ++i) {
        const double t = 2.0 * std::numbers::pi * i / segments;
        const double u = a * std::cos(t), v = b * std::sin(t);
        points.push_back({centre.east + u * majorEast + v * minorEast,
                          centre.north + u * majorNorth + v * minorNorth});
    }
    return points;
}
