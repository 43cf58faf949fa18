#pragma once
// The values a receiver can mean. A sentence that passed its checksum can
// still carry a garbled or absurd number (a receiver's fault, a line spliced
// by a lost byte): such a value is not shown, as if its field were empty. It
// is never clamped, which would show a wrong value that looks right.
#include "GPSSatelliteSystem.h"

#include <cstdint>
#include <string_view>

// Degrees above the horizon, 0 to 90.
inline constexpr std::int32_t kMaxElevation = 90;
// Degrees clockwise from north, 0 to 359.
inline constexpr std::int32_t kMaxAzimuth = 359;
// Signal to noise ratio in dB-Hz, 0 to 99 (two digits in the sentence).
inline constexpr std::int32_t kMaxSignal = 99;
// A course over ground lies in [0, 360).
inline constexpr float kFullCircle = 360.0f;
// Altitudes a receiver may report, in metres: from below the deepest dry land
// and an aircraft's static error, to the 100 km where a receiver's own
// altitude limits (and the atmosphere) end.
inline constexpr float kMinAltitudeMetres = -1000.0f;
inline constexpr float kMaxAltitudeMetres = 100000.0f;

bool GPSElevationValid(std::int32_t degrees);
bool GPSAzimuthValid(std::int32_t degrees);
bool GPSSignalValid(std::int32_t dbHz);
// Finite, at least 0 and below 360.
bool GPSCourseValid(float degrees);
// Finite and not negative: speeds, dilutions of precision.
bool GPSMagnitudeValid(float value);
bool GPSAltitudeValid(float metres);
// "hhmmss[.sss]" of a time that exists: hours 0-23, minutes 0-59, seconds
// 0-60 (60 is a leap second); six digits first.
bool GPSUtcValid(std::string_view hhmmss);
// Satellite `number` of a sentence of a talker of system `talker` (the
// system the number then belongs to numbers it so).
bool GPSSatelliteInSentenceValid(GPSSatelliteSystem talker, std::int32_t number);
