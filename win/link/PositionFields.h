#pragma once
// An RMC's latitude and longitude fields read as numbers for the position
// formats, keeping how many decimals of a minute the receiver wrote, so that
// every format shows the position to the receiver's own step.
#include "PositionText.h"

#include <optional>

namespace fixscope {

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
// "4807.038" and "N", "01131.000" and "E": the point 48°07.038'N 11°31.000'E
// with 3 decimals of a minute. Nothing when a field is no such number
// (a sign, a letter, minutes of 60 or more, degrees beyond 90 or 180) or a
// hemisphere is not N, S, E or W: an unreadable position is no position.
// More than 8 decimals are read, and shown as 8.
std::optional<GeoPoint> PositionOfFields(const char16_t* latitude, const char16_t* latHemisphere,
                                         const char16_t* longitude, const char16_t* lonHemisphere);

} // namespace fixscope
