#include "NSCogFormatter.h"

#include <cmath>
#include <cstdint>

namespace {
// A variation smaller than this is taken as none, and the course as true.
constexpr double kMagneticThreshold = 0.01;
// Whole degrees are held in a signed 32-bit integer; outside this range the
// conversion would be undefined.
constexpr double kIntLimit = 2147483648.0;
} // namespace

void NSCogFormatter::setMagnetic(bool magnetic) {
    magnetic_ = magnetic;
    if (!magnetic) setVariation(0.0f);
}

std::optional<QString> NSCogFormatter::stringForObjectValue(const QVariant& value) const {
    const std::optional<float> course = floatValue(value);
    if (!course) return QString();
    double degrees = static_cast<double>(*course) - static_cast<double>(variation_);
    // One correction each way, as received courses lie within a turn of 0..360.
    if (degrees > 359.0) degrees -= 360.0;
    if (degrees < 0.0) degrees += 360.0;
    if (!(std::fabs(degrees) < kIntLimit)) return QString();

    QString text = QString::number(static_cast<int32_t>(degrees));
    text += kDegreeMark;
    const bool shownMagnetic =
        std::fabs(static_cast<double>(variation_)) >= kMagneticThreshold || magnetic_;
    text += shownMagnetic ? QStringLiteral(" MAG") : QStringLiteral(" TRUE");
    return text;
}
