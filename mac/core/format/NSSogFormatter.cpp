#include "NSSogFormatter.h"

std::optional<QString> NSSogFormatter::stringForObjectValue(const QVariant& value) const {
    const std::optional<float> knots = floatValue(value);
    if (!knots) return QString();
    // Products in single precision, in this order, so the shown tenths match
    // what users of the program have always seen.
    const float speed = *knots;
    if (units_ == SpeedUnits::kMiles) {
        const float mph = speed * kMilesPerKnot;
        return QString::asprintf("%.1f MPH", static_cast<double>(mph));
    }
    if (units_ == SpeedUnits::kKilometers) {
        const float mph = speed * kMilesPerKnot;
        const float kmh = mph * kKilometersPerMile;
        return QString::asprintf("%.1f KM/H", static_cast<double>(kmh));
    }
    return QString::asprintf("%.1f KNOTS", static_cast<double>(speed));
}
