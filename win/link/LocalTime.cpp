#include "LocalTime.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace fixscope {

namespace {
bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back. The years
// are counted from March, so the leap day ends a year: an era is 400 years
// (146097 days), and 719468 days lie between 0000-03-01 and 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = month + (month > 2 ? -3 : 9);
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, std::int64_t& month, std::int64_t& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    year = yearOfEra + era * 400 + (month <= 2);
}

// A broken-down time read as seconds on a uniform clock (no zone, no leap
// seconds), so two of them can be subtracted.
std::int64_t WallSeconds(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900LL, t.tm_mon + 1LL, t.tm_mday) * 86400 +
           t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
}

SystemTime FromTm(const std::tm& local) {
    SystemTime st;
    st.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    st.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    st.day = static_cast<std::uint16_t>(local.tm_mday);
    st.hour = static_cast<std::uint16_t>(local.tm_hour);
    st.minute = static_cast<std::uint16_t>(local.tm_min);
    st.second = static_cast<std::uint16_t>(local.tm_sec);
    st.milliseconds = 0;
    return st;
}

// The C library's conversion, one call per time.
std::optional<SystemTime> ConvertThroughLibrary(std::int64_t year, std::int64_t month,
                                                std::int64_t day, std::int64_t hour,
                                                std::int64_t minute, std::int64_t second,
                                                std::tm* hourStart = nullptr,
                                                std::tm* hourEnd = nullptr) {
    std::tm utc{};
    utc.tm_year = static_cast<int>(year - 1900);
    utc.tm_mon = static_cast<int>(month - 1);
    utc.tm_mday = static_cast<int>(day);
    utc.tm_hour = static_cast<int>(hour);
    utc.tm_min = static_cast<int>(minute);
    utc.tm_sec = static_cast<int>(second);
    const std::tm asked = utc;
    const time_t t = timegm(&utc);
    // timegm normalises 30 February into March: such a date is refused.
    if (utc.tm_mday != asked.tm_mday || utc.tm_mon != asked.tm_mon) return std::nullopt;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::nullopt;
    if (hourStart != nullptr) {
        *hourStart = local;
        const time_t last = t + 3599;
        if (localtime_r(&last, hourEnd) == nullptr) return std::nullopt;
    }
    return FromTm(local);
}

// The zone the C library converts with. localtime_r reads TZ only when
// tzset runs, so the zone is known by the TZ text together with what tzset
// left behind (names, offset, daylight flag).
struct ZoneKey {
    std::string tz;
    bool tzSet = false;
    const char* name0 = nullptr;
    const char* name1 = nullptr;
    long offset = 0;
    int dst = 0;

    bool Matches() const {
        const char* now = std::getenv("TZ");
        if ((now != nullptr) != tzSet || (now != nullptr && tz != now)) return false;
        return name0 == tzname[0] && name1 == tzname[1] && offset == timezone && dst == daylight;
    }
    void Take() {
        const char* now = std::getenv("TZ");
        tzSet = now != nullptr;
        tz = tzSet ? now : "";
        name0 = tzname[0];
        name1 = tzname[1];
        offset = timezone;
        dst = daylight;
    }
};

// The receiver sends a time every second: one UTC hour's conversion is
// worked out once. When the hour's first and last seconds are 3599 local
// seconds apart, no offset change falls inside it and every second of it is
// its first second's local time moved on by the minutes and seconds.
struct HourCache {
    bool valid = false;
    bool uniform = false;
    std::int64_t key = -1;
    ZoneKey zone;
    std::int64_t startWall = 0; // local wall seconds of the hour's first second
};

thread_local HourCache cache;
} // namespace

std::optional<SystemTime> UtcToLocal(std::int64_t year, std::int64_t month, std::int64_t day,
                                     std::int64_t hour, std::int64_t minute, std::int64_t second) {
    // The range a calendar time of the receiver's clock can take.
    if (!InRange(year, 1601, 30827) || !InRange(month, 1, 12) || !InRange(day, 1, 31) ||
        !InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59))
        return std::nullopt;
    const std::int64_t key = ((year * 13 + month) * 32 + day) * 24 + hour;
    if (!(cache.valid && cache.key == key && cache.zone.Matches())) {
        cache.valid = false;
        std::tm start{}, end{};
        const auto first = ConvertThroughLibrary(year, month, day, hour, 0, 0, &start, &end);
        if (!first) return std::nullopt; // an invalid date, or a time the library cannot convert
        cache.key = key;
        cache.zone.Take();
        cache.startWall = WallSeconds(start);
        cache.uniform = WallSeconds(end) - cache.startWall == 3599;
        cache.valid = true;
    }
    if (!cache.uniform) return ConvertThroughLibrary(year, month, day, hour, minute, second);

    const std::int64_t wall = cache.startWall + minute * 60 + second;
    const std::int64_t days = (wall >= 0 ? wall : wall - 86399) / 86400;
    const std::int64_t secondOfDay = wall - days * 86400;
    std::int64_t localYear = 0, localMonth = 0, localDay = 0;
    CivilFromDays(days, localYear, localMonth, localDay);
    SystemTime st;
    st.year = static_cast<std::uint16_t>(localYear);
    st.month = static_cast<std::uint16_t>(localMonth);
    st.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    st.day = static_cast<std::uint16_t>(localDay);
    st.hour = static_cast<std::uint16_t>(secondOfDay / 3600);
    st.minute = static_cast<std::uint16_t>(secondOfDay / 60 % 60);
    st.second = static_cast<std::uint16_t>(secondOfDay % 60);
    st.milliseconds = 0;
    return st;
}

} // namespace fixscope
