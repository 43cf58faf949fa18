#pragma once
// How good the receiver says its fix is: GGA's fix quality, age of the
// differential corrections and their station, height above sea level and the
// geoid separation; GST's error estimate; and, for a receiver that sends no
// GGA, the mode indicator of RMC and GNS. Pure: sentence fields in, values
// out. Numbers are kept as the receiver wrote them (an empty text is a value
// that was not sent, or not one that can be).
#include "SentenceFields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fixscope {

// A number as sent: 15 characters and the NUL. A longer one is not kept.
inline constexpr std::size_t kFixNumberWidth = 16;
// The sum of two of them: one digit more, and a sign.
inline constexpr std::size_t kFixSumWidth = 18;
// A differential station: 0000 to 1023.
inline constexpr std::size_t kStationWidth = 5;

// GST's seven values, in the order the sentence sends them.
enum GstValue {
    kGstRms,
    kGstSemiMajor,
    kGstSemiMinor,
    kGstOrientation,
    kGstSigmaLat,
    kGstSigmaLon,
    kGstSigmaAlt,
    kGstValues
};

struct FixQuality {
    // GGA quality 0-8, or what a mode indicator says where no GGA came; -1:
    // unknown (nothing said, or a value no receiver defines).
    std::int8_t quality = -1;
    // A GGA was decoded: from then on the mode indicators are not read, GGA
    // alone says the quality.
    bool ggaSeen = false;
    char16_t diffAge[kFixNumberWidth] = {};     // seconds
    char16_t diffStation[kStationWidth] = {};   // as sent, "0000"
    char16_t altitudeMsl[kFixNumberWidth] = {}; // metres above mean sea level
    char16_t geoidSeparation[kFixNumberWidth] = {};
    // altitudeMsl + geoidSeparation, with the larger count of decimals of the
    // two: metres above the ellipsoid. Empty unless both are known.
    char16_t altitudeEllipsoid[kFixSumWidth] = {};
    // A GST was decoded; each of its values is empty when the last one left
    // it empty or sent a value out of range.
    bool gstSeen = false;
    char16_t gst[kGstValues][kFixNumberWidth] = {};
};

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
// `f` holds the sentence's fields, `fields` how many it has (those beyond
// are stale and not read).
void ReadGgaQuality(const char16_t (*f)[kFieldWidth], int fields, FixQuality& q);
// $GPGST,150119.000,004.0,008.7,004.7,132.3,006.8,007.2,00014*71
void ReadGst(const char16_t (*f)[kFieldWidth], int fields, FixQuality& q);
// RMC's mode field (its 12th) or the first character of GNS's: read only
// while no GGA came. An empty field says nothing.
void ReadModeIndicator(const char16_t* field, FixQuality& q);

// "no fix", "GPS", "DGPS", "PPS", "RTK fixed", "RTK float", "estimated",
// "manual", "simulated" for 0 to 8; nullptr otherwise.
const char* QualityName(int quality);
// The JSON spelling of a number kept as sent: its digits, without the leading
// zeros and the "+" that JSON forbids ("004.0" is 4.0, ".5" is 0.5, "7." is 7).
std::string JsonNumber(std::u16string_view sent);

} // namespace fixscope
