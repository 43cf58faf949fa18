#include "NSPositionFormatter.h"

#include <cmath>

namespace {
// Degrees are held in an unsigned 32-bit integer; beyond this the conversion
// would be undefined, so such values are not shown at all.
constexpr float kDegreesLimit = 4294967296.0f;
} // namespace

NSPositionFormatter::NSPositionFormatter(int32_t orientation, int32_t format)
    : orientation_(orientation) {
    setFormat(format);
    setAlign(false);
}

std::optional<QString> NSPositionFormatter::formatPosition(const QVariant& value) const {
    if (format_ != kDegreesMinutes) return std::nullopt;
    const std::optional<float> degrees = floatValue(value);
    if (!degrees || !std::isfinite(*degrees)) return std::nullopt;
    const float magnitude = std::fabs(*degrees);
    if (magnitude >= kDegreesLimit) return std::nullopt;

    const auto wholeDegrees = static_cast<uint32_t>(magnitude);
    // The subtraction of the whole degrees is exact in single precision; the
    // minutes are formed in double. Rounding is left to the two-decimal
    // conversion alone, so 10.99999 shows as 10º60.00' (no carry into degrees).
    const double minutes = static_cast<double>(magnitude - static_cast<float>(wholeDegrees)) * 60.0;

    const bool latitude = orientation_ == kLatitude;
    QString text;
    if (latitude && align_) text = QStringLiteral("  ");
    text += QString::asprintf(latitude ? "%02u" : "%03u", wholeDegrees);
    text += kDegreeMark;
    text += QString::asprintf("%05.2f", minutes);
    text += kMinutesMark;
    // Zero (and minus zero) counts as north and east.
    if (latitude)
        text += *degrees >= 0.0f ? u'N' : u'S';
    else
        text += *degrees >= 0.0f ? u'E' : u'W';
    return text;
}

std::optional<QString> NSPositionFormatter::stringForObjectValue(const QVariant& value) const {
    if (!value.isValid()) return QString();
    return formatPosition(value);
}
