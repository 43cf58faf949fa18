#include "GPSFixAccuracy.h"

#include "GPSValueRanges.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// GGA's fields.
constexpr int kGgaLatitude = 2;
constexpr int kGgaQuality = 6;
constexpr int kGgaAltitude = 9;
constexpr int kGgaGeoidSeparation = 11;
constexpr int kGgaDiffAge = 13;
constexpr int kGgaDiffStation = 14;
// RMC's status and mode indicator.
constexpr int kRmcStatus = 2;
constexpr int kRmcLatitude = 3;
constexpr int kRmcMode = 12;
// GNS's mode field: one letter per satellite system, GPS first.
constexpr int kGnsLatitude = 2;
constexpr int kGnsMode = 6;
// GST's fields, from the RMS of the residuals to the sigma of altitude.
constexpr int kGstRms = 2;

// The geoid lies within about 110 m of the ellipsoid everywhere; a separation
// beyond this is a garbled field.
constexpr double kMaxGeoidSeparation = 200.0;
// Station ids: 0 to 1023 for DGPS (RTCM 2), 0 to 4095 for RTK (RTCM 3).
constexpr long kMaxStationId = 4095;
// A station id has at most four digits.
constexpr std::size_t kMaxStationDigits = 4;
// Orientation of the error ellipse, degrees from true north.
constexpr double kMaxOrientation = 360.0;
constexpr double kMinutesPerDegree = 60.0;
constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<double> decimalValue(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    double value = 0.0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), value);
    if (r.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The field as a decimal when its value passes `inRange`.
template <typename InRange>
std::optional<std::string> checkedDecimal(std::string_view field, InRange inRange) {
    std::optional<std::string> text = GPSDecimalText(field);
    const std::optional<double> value = decimalValue(text);
    if (!value || !inRange(*value)) return std::nullopt;
    return text;
}

std::optional<std::string> magnitude(std::string_view field) {
    return checkedDecimal(field, [](double v) { return v >= 0.0; });
}

// ddmm.mmmm (dddmm.mmmm) and its hemisphere to signed degrees.
std::optional<double> coordinate(std::string_view field, std::string_view hemisphere,
                                 double limit) {
    const std::optional<double> value = decimalValue(GPSDecimalText(field));
    if (!value || *value < 0.0 || hemisphere.size() != 1) return std::nullopt;
    const double degrees = std::floor(*value / 100.0);
    const double minutes = *value - degrees * 100.0;
    if (minutes >= kMinutesPerDegree) return std::nullopt;
    const double signedDegrees = degrees + minutes / kMinutesPerDegree;
    if (signedDegrees > limit) return std::nullopt;
    const char h = hemisphere[0];
    if (h == 'S' || h == 'W') return -signedDegrees;
    if (h == 'N' || h == 'E') return signedDegrees;
    return std::nullopt;
}

std::size_t decimals(std::string_view text) {
    const auto dot = text.find('.');
    return dot == std::string_view::npos ? 0 : text.size() - dot - 1;
}

} // namespace

std::optional<GPSFixQuality> GPSFixQualityOfNumber(std::int32_t quality) {
    if (quality < 0 || quality > static_cast<std::int32_t>(GPSFixQuality::kSimulated))
        return std::nullopt;
    return static_cast<GPSFixQuality>(quality);
}

std::optional<GPSFixQuality> GPSFixQualityOfMode(char mode) {
    switch (mode) {
    case 'N':
        return GPSFixQuality::kNoFix;
    case 'A':
        return GPSFixQuality::kGps;
    case 'D':
        return GPSFixQuality::kDgps;
    case 'P':
        return GPSFixQuality::kPps;
    case 'R':
        return GPSFixQuality::kRtkFixed;
    case 'F':
        return GPSFixQuality::kRtkFloat;
    case 'E':
        return GPSFixQuality::kEstimated;
    case 'M':
        return GPSFixQuality::kManual;
    case 'S':
        return GPSFixQuality::kSimulated;
    default:
        return std::nullopt;
    }
}

const char* GPSFixQualityName(GPSFixQuality quality) {
    constexpr const char* names[] = {"no fix",    "GPS",       "DGPS",   "PPS",      "RTK fixed",
                                     "RTK float", "estimated", "manual", "simulated"};
    return names[static_cast<std::size_t>(quality)];
}

const char* GPSFixQualityTextKey(GPSFixQuality quality) {
    constexpr const char* keys[] = {"NSInvalid",   "NSGPS",       "NSDGPS",
                                    "NSPPS",       "NSRTKFixed",  "NSRTKFloat",
                                    "NSEstimated", "NSManualFix", "NSSimulated"};
    return keys[static_cast<std::size_t>(quality)];
}

std::optional<std::string> GPSDecimalText(std::string_view field) {
    std::string_view rest = field;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (negative) rest.remove_prefix(1);
    const auto dot = rest.find('.');
    std::string_view whole = rest.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return std::nullopt;
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    std::string text;
    text.reserve(field.size() + 1);
    if (negative) text += '-';
    if (whole.empty())
        text += '0';
    else
        text.append(whole);
    if (!fraction.empty()) {
        text += '.';
        text.append(fraction);
    }
    return text;
}

std::string GPSDecimalSum(std::string_view a, std::string_view b) {
    double x = 0.0, y = 0.0;
    std::from_chars(a.data(), a.data() + a.size(), x);
    std::from_chars(b.data(), b.data() + b.size(), y);
    const int places =
        static_cast<int>(std::min<std::size_t>(std::max(decimals(a), decimals(b)), 9));
    // Rounded to the decimals sent, so the sum of 545.4 and 46.9 is 592.3, not
    // 592.3000000000001; a sum that rounds to zero is 0, never -0.
    const double scale = std::pow(10.0, places);
    double sum = std::round((x + y) * scale) / scale;
    if (sum == 0.0) sum = 0.0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", places, sum);
    return digits;
}

void GPSFixAccuracy::readGGA(const NMEAFields& f) {
    ggaSeen_ = true;
    const std::string_view quality = f.view(kGgaQuality);
    ggaQuality_.reset();
    if (!quality.empty() && std::all_of(quality.begin(), quality.end(), isDigit) &&
        quality.size() <= 2)
        ggaQuality_ = GPSFixQualityOfNumber(std::stoi(std::string(quality)));
    altitudeMsl_ = checkedDecimal(f.view(kGgaAltitude),
                                  [](double v) { return GPSAltitudeValid(static_cast<float>(v)); });
    geoidSeparation_ = checkedDecimal(f.view(kGgaGeoidSeparation),
                                      [](double v) { return std::fabs(v) <= kMaxGeoidSeparation; });
    diffAge_ = magnitude(f.view(kGgaDiffAge));
    const std::string_view station = f.view(kGgaDiffStation);
    diffStation_.reset();
    if (!station.empty() && station.size() <= kMaxStationDigits &&
        std::all_of(station.begin(), station.end(), isDigit) &&
        std::stol(std::string(station)) <= kMaxStationId)
        diffStation_ = std::string(station);
    if (ggaQuality_ && *ggaQuality_ != GPSFixQuality::kNoFix)
        notePosition(f, kGgaLatitude, kGgaLatitude + 1, kGgaLatitude + 2, kGgaLatitude + 3);
}

void GPSFixAccuracy::readRMC(const NMEAFields& f) {
    const std::string_view mode = f.view(kRmcMode);
    if (!mode.empty()) modeQuality_ = GPSFixQualityOfMode(mode[0]);
    if (ggaSeen_) return;
    const bool valid = f.view(kRmcStatus) == "A";
    if (valid && (!modeQuality_ || *modeQuality_ != GPSFixQuality::kNoFix))
        notePosition(f, kRmcLatitude, kRmcLatitude + 1, kRmcLatitude + 2, kRmcLatitude + 3);
}

void GPSFixAccuracy::readGNS(const NMEAFields& f) {
    const std::string_view mode = f.view(kGnsMode);
    if (!mode.empty()) modeQuality_ = GPSFixQualityOfMode(mode[0]);
    if (ggaSeen_) return;
    if (modeQuality_ && *modeQuality_ != GPSFixQuality::kNoFix)
        notePosition(f, kGnsLatitude, kGnsLatitude + 1, kGnsLatitude + 2, kGnsLatitude + 3);
}

void GPSFixAccuracy::readGST(const NMEAFields& f) {
    GPSErrorEstimate e;
    e.rms = magnitude(f.view(kGstRms));
    e.semiMajor = magnitude(f.view(kGstRms + 1));
    e.semiMinor = magnitude(f.view(kGstRms + 2));
    e.orientation = checkedDecimal(f.view(kGstRms + 3),
                                   [](double v) { return v >= 0.0 && v <= kMaxOrientation; });
    e.sigmaLat = magnitude(f.view(kGstRms + 4));
    e.sigmaLon = magnitude(f.view(kGstRms + 5));
    e.sigmaAlt = magnitude(f.view(kGstRms + 6));
    gst_ = std::move(e);
}

std::optional<std::string> GPSFixAccuracy::altitudeEllipsoid() const {
    if (!altitudeMsl_ || !geoidSeparation_) return std::nullopt;
    return GPSDecimalSum(*altitudeMsl_, *geoidSeparation_);
}

void GPSFixAccuracy::notePosition(const NMEAFields& f, int latitude, int northSouth, int longitude,
                                  int eastWest) {
    const auto lat = coordinate(f.view(latitude), f.view(northSouth), kMaxLatitude);
    const auto lon = coordinate(f.view(longitude), f.view(eastWest), kMaxLongitude);
    if (!lat || !lon) return;
    position_ = GPSFixPosition{*lat, *lon};
    ++fixCount_;
}
