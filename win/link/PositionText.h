#pragma once
// Twin: mac/core/format/GPSPositionText.h (fixwatch's copy; the programs share
// no code at run time, so a fix to one belongs in the other too).
//
// A receiver's position as text in the forms people paste into maps, messages
// and logs: degrees and decimal minutes, decimal degrees, degrees minutes and
// seconds, UTM (UPS near the poles), MGRS and a six-character Maidenhead
// locator; and as a geo: URI. Pure: no I/O, no window system.
#include <optional>
#include <string>
#include <string_view>

namespace fixscope {

enum class PositionFormat { Ddm, Dd, Dms, Utm, Mgrs, Maidenhead };

// The format of a setting or option value ("ddm", "dd", "dms", "utm", "mgrs",
// "maidenhead"); nothing for any other text.
std::optional<PositionFormat> ParsePositionFormat(std::string_view name);
std::string_view PositionFormatName(PositionFormat format);

struct GeoPoint {
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0; // degrees, east positive
    // Decimals of a minute the receiver sent (4 in "4807.0381"): every format
    // is shown to about the same step on the ground, never finer.
    int minuteDecimals = 4;
};

// The position in `format`, or an empty text when it is no position (not a
// number, latitude beyond 90 or longitude beyond 180 degrees).
std::string PositionText(const GeoPoint& point, PositionFormat format);

// "geo:48.1173017,11.5166667" (RFC 5870), with ",545.4" after it when the
// altitude above the ellipsoid or sea level is known; empty for no position.
std::string GeoUri(const GeoPoint& point, std::optional<double> altitudeMetres);

} // namespace fixscope
