#pragma once
// Everything fixscope decodes from the receiver, as the status panel paints it.
// Texts are NUL-terminated UTF-16 in fixed arrays; each width includes the NUL
// and is a hard limit: every copy into them is bounded (see FixedText.h).
#include "FixQuality.h"
#include "PositionText.h"
#include "SkyTable.h"

#include <cstdint>
#include <optional>

namespace fixscope {

// The eight members of a calendar time, in the order the Set Time command and
// the date/time texts use them (month 1-12, day of week 0 = Sunday).
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

inline constexpr int kSatelliteSlots = 12;
inline constexpr int kPrnWidth = 3;
inline constexpr int kDateWidth = 15;
inline constexpr int kShortTextWidth = 10;
inline constexpr int kPositionWidth = 15;
inline constexpr int kTtffWidth = 64;

// One satellite slot. "00" in prn marks a slot hidden until the current
// $GPGSV cycle fills it; an empty prn is a slot cleared by a measurement reset.
struct SatelliteRecord {
    char16_t prn[kPrnWidth] = {};
    bool used = false;
    std::int32_t snr = 0;
    std::int32_t plotX = 0;
    std::int32_t plotY = 0;
    // Its $GPGSV gave no elevation or no azimuth: plotX and plotY are no
    // position, and the sky plot leaves the satellite out (its bar stays).
    bool unplaced = false;
};

// The display part: cleared as a whole by the measurement reset.
struct DisplayState {
    char16_t dateText[kDateWidth] = {};
    char16_t timeText[kShortTextWidth] = {};
    char16_t courseText[kShortTextWidth] = {};
    char16_t speedText[kShortTextWidth] = {};
    char16_t fixText[kShortTextWidth] = {};
    char16_t hdopText[kShortTextWidth] = {};
    char16_t pdopText[kShortTextWidth] = {};
    char16_t latHemisphere[kShortTextWidth] = {};
    char16_t latText[kPositionWidth] = {};
    char16_t lonHemisphere[kShortTextWidth] = {};
    char16_t lonText[kPositionWidth] = {};
    // The same position as numbers, with the decimals of a minute the receiver
    // wrote, for the other position formats and the clipboard; none when the
    // last position fields were no position (the texts above show them as sent).
    std::optional<GeoPoint> position;
    std::int32_t satsInView = 0;
    SatelliteRecord satellites[kSatelliteSlots] = {};
    // The receiver said it has no fix (RMC status V, GGA quality 0, GSA mode
    // 1) and has not given one since: position, course and speed are not
    // current.
    bool noFix = false;
    // Set once an RMC, GSA or GSV of a satellite system's talker other than GP
    // (see IsSatelliteTalker) was decoded: from
    // then on the panel and the decoded output show `sky`, every satellite of
    // every system. A GPS-only receiver never sets it and is shown by the
    // twelve slots above alone.
    bool multiSystem = false;
    // Every satellite in view, GPS ones too, kept from the first sentence of
    // another talker on: a GPS-only receiver pays nothing for it, and the GPS
    // satellites join at their next GSV cycle.
    SkyTable sky;
    // GGA's quality, heights and corrections, GST's error estimate (see FixQuality.h).
    FixQuality fixQuality;
};

struct ReceiverState : DisplayState {
    SystemTime localTime;        // last decoded $GPRMC time, local
    std::uint32_t startTick = 0; // ms tick when the time-to-fix clock started; 0 = not started
    bool fixReached = false;     // a 3D fix was seen since the last measurement reset
    char16_t ttffText[kTtffWidth] = {};
    std::int32_t busy = 0; // set while DecodeLine runs
};

} // namespace fixscope
