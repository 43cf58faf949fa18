#include "LocalTime.h"

#include <ctime>

namespace fixscope {

namespace {
bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }
} // namespace

std::optional<SystemTime> UtcToLocal(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                     std::int64_t minute, std::int64_t second) {
    // The range a calendar time of the receiver's clock can take.
    if (!InRange(year, 1601, 30827) || !InRange(month, 1, 12) || !InRange(day, 1, 31) || !InRange(hour, 0, 23) ||
        !InRange(minute, 0, 59) || !InRange(second, 0, 59))
        return std::nullopt;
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

} // namespace fixscope
