#include "TrackBuilder.h"

#include "SatelliteSystem.h"
#include "SentenceText.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace fixscope {
namespace {

constexpr double kKmhPerKnot = 1.852;

std::optional<double> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Whole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "4807.0381" with "N" (or "01131.0000" with "E"): signed degrees, or nothing
// when either is missing or out of range.
std::optional<double> Angle(std::string_view value, std::string_view hemisphere, double limit) {
    const auto raw = Number(value);
    if (!raw || *raw < 0 || hemisphere.size() != 1) return std::nullopt;
    const double degrees = std::floor(*raw / 100.0);
    const double minutes = *raw - degrees * 100.0;
    if (minutes >= 60.0) return std::nullopt;
    double angle = degrees + minutes / 60.0;
    if (angle > limit) return std::nullopt;
    switch (hemisphere[0]) {
    case 'N':
    case 'E':
        return angle;
    case 'S':
    case 'W':
        return -angle;
    default:
        return std::nullopt;
    }
}

// hhmmss[.sss] and ddmmyy as seconds since 1970 and milliseconds; nothing for
// a time or date that does not exist.
std::optional<std::pair<std::int64_t, int>> UtcTime(std::string_view time, std::string_view date) {
    if (time.size() < 6 || date.size() != 6) return std::nullopt;
    const auto hh = Whole(time.substr(0, 2)), mm = Whole(time.substr(2, 2)),
               ss = Whole(time.substr(4, 2));
    const auto day = Whole(date.substr(0, 2)), month = Whole(date.substr(2, 2)),
               yy = Whole(date.substr(4, 2));
    if (!hh || !mm || !ss || !day || !month || !yy) return std::nullopt;
    if (*hh > 23 || *mm > 59 || *ss > 60 || *month < 1 || *month > 12 || *day < 1)
        return std::nullopt;
    int milliseconds = 0;
    if (time.size() > 6) {
        const auto fraction = Number(std::string("0") + std::string(time.substr(6)));
        if (!fraction) return std::nullopt;
        milliseconds = static_cast<int>(std::lround(*fraction * 1000.0));
        if (milliseconds > 999) milliseconds = 999;
    }
    const int year = 2000 + *yy; // two digits: this century, as receivers mean
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day;
    t.tm_hour = *hh;
    t.tm_min = *mm;
    t.tm_sec = *ss;
    const std::time_t seconds = ::timegm(&t);
    // timegm moves a 31 April on to 1 May: such a date does not exist.
    if (t.tm_mday != *day || t.tm_mon != *month - 1) return std::nullopt;
    return std::make_pair(static_cast<std::int64_t>(seconds), milliseconds);
}

} // namespace

void TrackBuilder::StartEpoch(std::string_view time) {
    if (time == epoch_.time) return;
    Flush();
    epoch_ = Epoch{};
    epoch_.time = std::string(time);
}

void TrackBuilder::Flush() {
    if (!epoch_.point) return;
    TrackPoint p = *epoch_.point;
    epoch_.point.reset();
    // One point a second: a receiver faster than 1 Hz gives the first of each.
    if (lastSecond_ && p.utcSeconds == *lastSecond_) return;
    p.altitude = epoch_.altitude;
    p.quality = epoch_.quality;
    p.hdop = epoch_.hdop;
    p.satellitesUsed = epoch_.satellites;
    p.fixMode = epoch_.fixMode;
    p.newSegment = !lastSecond_ || p.utcSeconds - *lastSecond_ > kSegmentGapSeconds ||
                   p.utcSeconds < *lastSecond_;
    lastSecond_ = p.utcSeconds;
    ++points_;
    onPoint_(p);
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
void TrackBuilder::AddLine(std::string_view line) {
    const auto body = CheckedSentence(line);
    if (!body || body->size() < 6) return;
    const std::string_view address = SentenceField(*body, 0);
    // An echo sounder's or a compass's position is not the receiver's.
    if (address.size() != 5 || !IsSatelliteTalker(static_cast<unsigned char>(address[0]),
                                                  static_cast<unsigned char>(address[1])))
        return;
    const std::string_view type = address.substr(2);
    if (type == "RMC") {
        const std::string_view time = SentenceField(*body, 1);
        if (time.empty()) return;
        StartEpoch(time);
        if (SentenceField(*body, 2) != "A") return;
        const auto lat = Angle(SentenceField(*body, 3), SentenceField(*body, 4), 90.0);
        const auto lon = Angle(SentenceField(*body, 5), SentenceField(*body, 6), 180.0);
        const auto when = UtcTime(time, SentenceField(*body, 9));
        if (!lat || !lon || !when) return;
        TrackPoint p;
        p.utcSeconds = when->first;
        p.milliseconds = when->second;
        p.latitude = *lat;
        p.longitude = *lon;
        if (const auto knots = Number(SentenceField(*body, 7)); knots && *knots >= 0)
            p.speedKmh = *knots * kKmhPerKnot;
        if (const auto course = Number(SentenceField(*body, 8));
            course && *course >= 0 && *course < 360)
            p.course = *course;
        epoch_.point = p;
    } else if (type == "GGA") {
        const std::string_view time = SentenceField(*body, 1);
        if (time.empty()) return;
        StartEpoch(time);
        if (const auto q = Whole(SentenceField(*body, 6)); q && *q >= 0 && *q <= 8)
            epoch_.quality = q;
        if (const auto n = Whole(SentenceField(*body, 7)); n && *n >= 0 && *n <= 99)
            epoch_.satellites = n;
        if (const auto h = Number(SentenceField(*body, 8)); h && *h >= 0) epoch_.hdop = h;
        if (const auto a = Number(SentenceField(*body, 9)); a && SentenceField(*body, 10) == "M")
            epoch_.altitude = a;
    } else if (type == "GSA") {
        if (const auto mode = Whole(SentenceField(*body, 2)); mode && (*mode == 2 || *mode == 3))
            epoch_.fixMode = mode;
    }
}

void TrackBuilder::Finish() {
    Flush();
    epoch_ = Epoch{};
}

} // namespace fixscope
