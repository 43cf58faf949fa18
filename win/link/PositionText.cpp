// Twin: mac/core/format/GPSPositionText.cpp.
#include "PositionText.h"

// The Windows build has no GeographicLib yet (FIX_NO_GRID_POSITIONS): UTM and
// MGRS give no text there, and its command line refuses them.
#ifndef FIX_NO_GRID_POSITIONS
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>

namespace fixscope {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"ddm", "dd",   "dms",
                                                    "utm", "mgrs", "maidenhead"};

// A receiver sends 0 to 8 decimals of a minute; anything else is read as 4.
int MinuteDecimals(const GeoPoint& p) {
    return p.minuteDecimals >= 0 && p.minuteDecimals <= 8 ? p.minuteDecimals : 4;
}

// The decimals of each form whose last digit is no coarser than the
// receiver's last digit of a minute (1e-4 minute is 18.5 cm on the ground):
// a degree is 60 minutes (two digits more), a second a sixtieth of a minute
// (one digit fewer), a metre about a 1852th of a minute of latitude (three fewer).
int DegreeDecimals(int minuteDecimals) {
    return minuteDecimals + 2;
}
int SecondDecimals(int minuteDecimals) {
    return std::max(0, minuteDecimals - 1);
}
[[maybe_unused]] int MetreDecimals(int minuteDecimals) {
    return std::max(0, minuteDecimals - 3);
}

bool IsPosition(const GeoPoint& p) {
    return std::isfinite(p.latitude) && std::isfinite(p.longitude) &&
           std::fabs(p.latitude) <= 90.0 && std::fabs(p.longitude) <= 180.0;
}

std::string Printf(const char* format, auto... values) {
    char text[128];
    const int n = std::snprintf(text, sizeof text, format, values...);
    if (n < 0) return {};
    return std::string(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
}

// |degrees| rounded to `decimals` of its last unit (60 parts a degree for
// minutes, 3600 for seconds), split so that rounding carries into the larger
// units: 10.99999999 degrees is 11°00.0000', never 10°60.0000'.
struct Split {
    std::int64_t degrees;
    std::int64_t minutes;
    std::int64_t seconds; // 0 for degrees and minutes
    std::int64_t fraction;
};
Split SplitAngle(double degrees, int partsPerDegree, int decimals) {
    const auto scale = static_cast<std::int64_t>(std::pow(10.0, decimals));
    const auto total = static_cast<std::int64_t>(
        std::llround(std::fabs(degrees) * partsPerDegree * static_cast<double>(scale)));
    Split s{};
    s.fraction = total % scale;
    const std::int64_t parts = total / scale;
    if (partsPerDegree == 60) {
        s.degrees = parts / 60;
        s.minutes = parts % 60;
    } else {
        s.degrees = parts / 3600;
        s.minutes = parts / 60 % 60;
        s.seconds = parts % 60;
    }
    return s;
}

std::string DdmText(const GeoPoint& p) {
    const int d = MinuteDecimals(p);
    auto one = [d](double value, char positive, char negative, int degreeDigits) {
        const Split s = SplitAngle(value, 60, d);
        std::string text =
            Printf("%0*lld\u00B0%02lld", degreeDigits, static_cast<long long>(s.degrees),
                   static_cast<long long>(s.minutes));
        if (d > 0) text += Printf(".%0*lld", d, static_cast<long long>(s.fraction));
        return text + "'" + (value < 0 ? negative : positive);
    };
    return one(p.latitude, 'N', 'S', 2) + " " + one(p.longitude, 'E', 'W', 3);
}

std::string DmsText(const GeoPoint& p) {
    const int d = SecondDecimals(MinuteDecimals(p));
    auto one = [d](double value, char positive, char negative, int degreeDigits) {
        const Split s = SplitAngle(value, 3600, d);
        std::string text =
            Printf("%0*lld\u00B0%02lld'%02lld", degreeDigits, static_cast<long long>(s.degrees),
                   static_cast<long long>(s.minutes), static_cast<long long>(s.seconds));
        if (d > 0) text += Printf(".%0*lld", d, static_cast<long long>(s.fraction));
        return text + "\"" + (value < 0 ? negative : positive);
    };
    return one(p.latitude, 'N', 'S', 2) + " " + one(p.longitude, 'E', 'W', 3);
}

std::string DdText(const GeoPoint& p) {
    const int d = DegreeDecimals(MinuteDecimals(p));
    // Signed and comma-separated: the form map services and geo: URIs take.
    return Printf("%.*f, %.*f", d, p.latitude, d, p.longitude);
}

#ifndef FIX_NO_GRID_POSITIONS
// "32n 691607.55 5332905.89" for UTM, "n 2000000.00 2000000.00" for UPS.
std::string UtmText(const GeoPoint& p) {
    int zone = 0;
    bool north = false;
    double x = 0, y = 0;
    GeographicLib::UTMUPS::Forward(p.latitude, p.longitude, zone, north, x, y);
    const int d = MetreDecimals(MinuteDecimals(p));
    return GeographicLib::UTMUPS::EncodeZone(zone, north) + Printf(" %.*f %.*f", d, x, d, y);
}

// "32U PU 91607 32905": grid zone, 100 km square, easting and northing, with
// spaces so that a reader can take it in; without them it is GeographicLib's.
std::string MgrsText(const GeoPoint& p) {
    int zone = 0;
    bool north = false;
    double x = 0, y = 0;
    GeographicLib::UTMUPS::Forward(p.latitude, p.longitude, zone, north, x, y);
    std::string mgrs;
    GeographicLib::MGRS::Forward(zone, north, x, y, p.latitude,
                                 5 + MetreDecimals(MinuteDecimals(p)), mgrs);
    // The grid zone ends at the first letter (a UPS zone is that letter alone).
    const std::size_t band = mgrs.find_first_not_of("0123456789");
    if (band == std::string::npos || mgrs.size() < band + 3) return mgrs;
    const std::string digits = mgrs.substr(band + 3);
    const std::size_t half = digits.size() / 2;
    std::string text = mgrs.substr(0, band + 1) + " " + mgrs.substr(band + 1, 2);
    if (!digits.empty()) text += " " + digits.substr(0, half) + " " + digits.substr(half);
    return text;
}

#endif

// Six characters: field (20 x 10 degrees), square (2 x 1), subsquare
// (5 x 2.5 minutes). The 180th meridian is the antimeridian's west edge and
// the north pole the top row, so both stay inside the grid.
std::string MaidenheadText(const GeoPoint& p) {
    double lon = p.longitude + 180.0;
    if (lon >= 360.0) lon -= 360.0;
    const double lat = std::min(p.latitude + 90.0, std::nextafter(180.0, 0.0));
    const auto lonSub = static_cast<int>(std::floor(lon * 12.0)); // 5-minute steps
    const auto latSub = static_cast<int>(std::floor(lat * 24.0)); // 2.5-minute steps
    std::string text(6, ' ');
    text[0] = static_cast<char>('A' + lonSub / 240);
    text[1] = static_cast<char>('A' + latSub / 240);
    text[2] = static_cast<char>('0' + lonSub % 240 / 24);
    text[3] = static_cast<char>('0' + latSub % 240 / 24);
    text[4] = static_cast<char>('a' + lonSub % 24);
    text[5] = static_cast<char>('a' + latSub % 24);
    return text;
}

} // namespace

std::optional<PositionFormat> ParsePositionFormat(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PositionFormat>(i);
    return std::nullopt;
}

std::string_view PositionFormatName(PositionFormat format) {
    return kNames[static_cast<std::size_t>(format)];
}

std::string PositionText(const GeoPoint& point, PositionFormat format) {
    if (!IsPosition(point)) return {};
    try {
        switch (format) {
        case PositionFormat::Ddm:
            return DdmText(point);
        case PositionFormat::Dd:
            return DdText(point);
        case PositionFormat::Dms:
            return DmsText(point);
#ifndef FIX_NO_GRID_POSITIONS
        case PositionFormat::Utm:
            return UtmText(point);
        case PositionFormat::Mgrs:
            return MgrsText(point);
#else
        case PositionFormat::Utm:
        case PositionFormat::Mgrs:
            return {};
#endif
        case PositionFormat::Maidenhead:
            return MaidenheadText(point);
        }
    } catch (const std::exception&) {
        // GeographicLib refuses what it cannot place: no text, never a wrong one.
    }
    return {};
}

std::string GeoUri(const GeoPoint& point, std::optional<double> altitudeMetres) {
    if (!IsPosition(point)) return {};
    const int d = DegreeDecimals(MinuteDecimals(point));
    std::string uri = Printf("geo:%.*f,%.*f", d, point.latitude, d, point.longitude);
    if (altitudeMetres && std::isfinite(*altitudeMetres)) uri += Printf(",%.1f", *altitudeMetres);
    return uri;
}

} // namespace fixscope
