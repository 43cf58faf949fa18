#include "GPSGeoPosition.h"

#include <algorithm>
#include <charconv>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading digits of `text`.
std::string_view leadingDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return text.substr(0, n);
}

// Whole digits, or 0 when there are none; from_chars reads the same in every locale.
double digitsValue(std::string_view digits) {
    double value = 0.0;
    if (digits.empty()) return value;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

} // namespace

std::optional<GPSCoordinate> GPSCoordinateOf(std::string_view field, std::string_view hemisphere) {
    constexpr std::size_t kMinuteDigits = 2;
    const auto point = field.find('.');
    if (field.size() <= kMinuteDigits || point == std::string_view::npos || point < kMinuteDigits)
        return std::nullopt;
    const std::string_view fraction = leadingDigits(field.substr(point + 1));
    // "0." and the fraction's digits, read as one number: 0.0381 exactly as
    // a reader of "0.0381" rounds it.
    double fractionValue = 0.0;
    if (!fraction.empty()) {
        char text[40] = "0.";
        const std::size_t n = std::min(fraction.size(), sizeof text - 3);
        std::copy_n(fraction.data(), n, text + 2);
        std::from_chars(text, text + 2 + n, fractionValue);
    }
    const double minutes =
        digitsValue(leadingDigits(field.substr(point - kMinuteDigits, kMinuteDigits))) +
        fractionValue;
    const double degrees = digitsValue(leadingDigits(field.substr(0, point - kMinuteDigits)));
    GPSCoordinate c;
    c.degrees = degrees + minutes / 60.0;
    if (!hemisphere.empty() && (hemisphere[0] == 'S' || hemisphere[0] == 'W'))
        c.degrees = -c.degrees;
    c.minuteDecimals = static_cast<int>(fraction.size());
    return c;
}

std::optional<GPSGeoPoint> GPSGeoPointOf(std::string_view latitude, std::string_view northSouth,
                                         std::string_view longitude, std::string_view eastWest) {
    const auto lat = GPSCoordinateOf(latitude, northSouth);
    const auto lon = GPSCoordinateOf(longitude, eastWest);
    if (!lat || !lon) return std::nullopt;
    // A receiver sends at most 8 decimals of a minute (about 0.02 mm).
    constexpr int kMostDecimals = 8;
    GPSGeoPoint p;
    p.latitude = lat->degrees;
    p.longitude = lon->degrees;
    p.minuteDecimals = std::min({lat->minuteDecimals, lon->minuteDecimals, kMostDecimals});
    return p;
}
