#include "TrackBuilder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>

namespace fixscope {
namespace {

constexpr double kKmhPerKnot = 1.852;

// Talkers of satellite systems; an echo sounder's or a compass's position is
// not the receiver's.
bool SatelliteTalker(std::string_view talker) {
    constexpr std::array<std::string_view, 9> kTalkers = {"GP", "GN", "GL", "GA", "GB",
                                                          "BD", "GQ", "QZ", "GI"};
    for (std::string_view t : kTalkers)
        if (talker == t) return true;
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The sentence from its '$' to the end of its data, without the checksum;
// nothing when a checksum is there and does not hold.
std::optional<std::string_view> SentenceBody(std::string_view line) {
    const std::size_t start = line.rfind('$');
    if (start == std::string_view::npos) return std::nullopt;
    line.remove_prefix(start + 1);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    const std::size_t star = line.find('*');
    if (star == std::string_view::npos) return line;
    if (line.size() != star + 3) return std::nullopt;
    const int high = HexValue(line[star + 1]), low = HexValue(line[star + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    unsigned sum = 0;
    for (std::size_t i = 0; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    if (sum != static_cast<unsigned>(high * 16 + low)) return std::nullopt;
    return line.substr(0, star);
}

// Field i of a sentence (0 is its address), empty when absent.
std::string_view Field(std::string_view body, int index) {
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = body.find(',');
        if (comma == std::string_view::npos) return {};
        body.remove_prefix(comma + 1);
    }
    return body.substr(0, body.find(','));
}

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
    const auto body = SentenceBody(line);
    if (!body || body->size() < 6) return;
    const std::string_view address = Field(*body, 0);
    if (address.size() != 5 || !SatelliteTalker(address.substr(0, 2))) return;
    const std::string_view type = address.substr(2);
    if (type == "RMC") {
        const std::string_view time = Field(*body, 1);
        if (time.empty()) return;
        StartEpoch(time);
        if (Field(*body, 2) != "A") return;
        const auto lat = Angle(Field(*body, 3), Field(*body, 4), 90.0);
        const auto lon = Angle(Field(*body, 5), Field(*body, 6), 180.0);
        const auto when = UtcTime(time, Field(*body, 9));
        if (!lat || !lon || !when) return;
        TrackPoint p;
        p.utcSeconds = when->first;
        p.milliseconds = when->second;
        p.latitude = *lat;
        p.longitude = *lon;
        if (const auto knots = Number(Field(*body, 7)); knots && *knots >= 0)
            p.speedKmh = *knots * kKmhPerKnot;
        if (const auto course = Number(Field(*body, 8)); course && *course >= 0 && *course < 360)
            p.course = *course;
        epoch_.point = p;
    } else if (type == "GGA") {
        const std::string_view time = Field(*body, 1);
        if (time.empty()) return;
        StartEpoch(time);
        if (const auto q = Whole(Field(*body, 6)); q && *q >= 0 && *q <= 8) epoch_.quality = q;
        if (const auto n = Whole(Field(*body, 7)); n && *n >= 0 && *n <= 99) epoch_.satellites = n;
        if (const auto h = Number(Field(*body, 8)); h && *h >= 0) epoch_.hdop = h;
        if (const auto a = Number(Field(*body, 9)); a && Field(*body, 10) == "M")
            epoch_.altitude = a;
    } else if (type == "GSA") {
        if (const auto mode = Whole(Field(*body, 2)); mode && (*mode == 2 || *mode == 3))
            epoch_.fixMode = mode;
    }
}

void TrackBuilder::Finish() {
    Flush();
    epoch_ = Epoch{};
}

} // namespace fixscope
