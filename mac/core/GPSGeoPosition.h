#pragma once
// A receiver's coordinate at the precision it was sent with: the position
// fields, the copy and `--decode --position-format` show it to the digits the
// receiver gave, not to the single precision of the fields' numbers.
#include "GPSPositionText.h"

#include <optional>
#include <string_view>

struct GPSCoordinate {
    double degrees = 0.0; // negative for "S" and "W"
    int minuteDecimals = 0;
};

// "4807.0381","N" 48.117301666 with 4 decimals; "01131.5","W" -11.525 with 1.
// Read as NMEA::position reads it (leading digits of the degrees, two minute
// digits before the point, the fraction after it), but in double precision;
// nothing when there is no point or fewer than two digits before it.
std::optional<GPSCoordinate> GPSCoordinateOf(std::string_view field, std::string_view hemisphere);

// Both coordinates as one point, shown to the fewer decimals of the two (never
// finer than the receiver sent); nothing when either cannot be read.
std::optional<GPSGeoPoint> GPSGeoPointOf(std::string_view latitude, std::string_view northSouth,
                                         std::string_view longitude, std::string_view eastWest);
