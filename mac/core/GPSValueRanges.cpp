#include "GPSValueRanges.h"

#include <cmath>

namespace {

constexpr std::size_t kUtcDigits = 6;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kLeapSecond = 60;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

bool GPSElevationValid(std::int32_t degrees) {
    return degrees >= 0 && degrees <= kMaxElevation;
}

bool GPSAzimuthValid(std::int32_t degrees) {
    return degrees >= 0 && degrees <= kMaxAzimuth;
}

bool GPSSignalValid(std::int32_t dbHz) {
    return dbHz >= 0 && dbHz <= kMaxSignal;
}

bool GPSCourseValid(float degrees) {
    return std::isfinite(degrees) && degrees >= 0.0f && degrees < kFullCircle;
}

bool GPSMagnitudeValid(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

bool GPSAltitudeValid(float metres) {
    return std::isfinite(metres) && metres >= kMinAltitudeMetres && metres <= kMaxAltitudeMetres;
}

bool GPSUtcValid(std::string_view hhmmss) {
    if (hhmmss.size() < kUtcDigits) return false;
    for (std::size_t i = 0; i < kUtcDigits; ++i)
        if (!isDigit(hhmmss[i])) return false;
    return twoDigits(hhmmss, 0) < kHours && twoDigits(hhmmss, 2) < kMinutes &&
           twoDigits(hhmmss, 4) <= kLeapSecond;
}

bool GPSSatelliteInSentenceValid(GPSSatelliteSystem talker, std::int32_t number) {
    return GPSSatelliteNumberValid(GPSSystemOfSatellite(talker, number), number);
}
