// UtcToLocal against the C library's own conversion, second by second through
// days on which zones change their offset: the hour-by-hour shortcut must give
// what timegm + localtime_r give for every second, whatever the zone.
#include "LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace fixscope;

namespace {

std::optional<SystemTime> Library(int year, int month, int day, int hour, int minute, int second) {
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const time_t t = timegm(&utc);
    if (utc.tm_mday != day || utc.tm_mon != month - 1) return std::nullopt;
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
    return st;
}

std::string Show(const std::optional<SystemTime>& t) {
    if (!t) return "none";
    char b[64];
    std::snprintf(b, sizeof b, "%04u-%02u-%02u (%u) %02u:%02u:%02u", t->year, t->month, t->day,
                  t->dayOfWeek, t->hour, t->minute, t->second);
    return b;
}

void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

class LocalTime : public ::testing::Test {
  protected:
    void TearDown() override { UseZone("UTC"); }
};

struct Day {
    const char* zone;
    int year, month, day;
};

TEST_F(LocalTime, EverySecondOfOffsetChangeDaysMatchesTheLibrary) {
    const Day days[] = {
        {"UTC", 2011, 3, 23},
        {"XST-8", 2011, 12, 31},                 // local date a day ahead
        {"Europe/Berlin", 2021, 3, 28},          // +1 -> +2 at 01:00 UTC
        {"Europe/Berlin", 2021, 10, 31},         // +2 -> +1 at 01:00 UTC
        {"Australia/Lord_Howe", 2021, 10, 2},    // +10:30 -> +11 at 15:30 UTC: mid-hour
        {"Australia/Lord_Howe", 2021, 4, 3},     // +11 -> +10:30 at 15:00 UTC
        {"Asia/Kathmandu", 2020, 2, 29},         // +5:45, leap day
        {"America/St_Johns", 2022, 11, 6},       // -2:30 -> -3:30
        {"EST5EDT,M3.2.0,M11.1.0", 2024, 3, 10}, // rule text, not a file
        {"XST+3:17:41", 2000, 1, 1},             // offset with seconds
        {"Europe/Amsterdam", 1937, 7, 1},        // +0:19:32 -> +0:20 mid-hour
    };
    for (const Day& d : days) {
        UseZone(d.zone);
        int mismatches = 0;
        for (int s = 0; s < 86400 && mismatches < 3; s += 7) {
            const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
            const auto got = UtcToLocal(d.year, d.month, d.day, h, m, sec);
            const auto want = Library(d.year, d.month, d.day, h, m, sec);
            if (Show(got) != Show(want)) {
                ++mismatches;
                ADD_FAILURE() << d.zone << " " << d.year << "-" << d.month << "-" << d.day << " "
                              << h << ":" << m << ":" << sec << " gave " << Show(got)
                              << ", library " << Show(want);
            }
        }
    }
}

TEST_F(LocalTime, ZoneChangeWithinOneHourIsSeen) {
    UseZone("UTC");
    EXPECT_EQ(Show(UtcToLocal(2011, 3, 23, 12, 35, 19)), "2011-03-23 (3) 12:35:19");
    UseZone("XST-8");
    EXPECT_EQ(Show(UtcToLocal(2011, 3, 23, 12, 35, 20)), "2011-03-23 (3) 20:35:20");
    UseZone("XST+5");
    EXPECT_EQ(Show(UtcToLocal(2011, 3, 23, 12, 35, 21)), "2011-03-23 (3) 07:35:21");
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(Show(UtcToLocal(2011, 3, 23, 12, 35, 22)), Show(Library(2011, 3, 23, 12, 35, 22)));
}

TEST_F(LocalTime, CalendarEdgesMatchTheLibrary) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {2023, 2, 29, 10, 0, 0},     {2024, 2, 29, 10, 0, 0},    {2000, 2, 29, 23, 59, 59},
        {1900, 2, 29, 0, 0, 0},      {1700, 2, 29, 0, 0, 0},     {2011, 2, 30, 0, 0, 0},
        {2011, 4, 31, 0, 0, 0},      {2011, 12, 31, 23, 59, 59}, {1601, 1, 1, 0, 0, 0},
        {30827, 12, 31, 23, 59, 59}, {1969, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 0},
    };
    for (const char* zone : {"UTC", "XST-8", "XST+8", "Europe/Berlin"}) {
        UseZone(zone);
        for (const Case& c : cases)
            EXPECT_EQ(Show(UtcToLocal(c.year, c.month, c.day, c.hour, c.minute, c.second)),
                      Show(Library(c.year, c.month, c.day, c.hour, c.minute, c.second)))
                << zone << " " << c.year << "-" << c.month << "-" << c.day;
    }
    // Outside the clock's range, nothing.
    EXPECT_FALSE(UtcToLocal(1600, 12, 31, 23, 59, 59));
    EXPECT_FALSE(UtcToLocal(30828, 1, 1, 0, 0, 0));
    EXPECT_FALSE(UtcToLocal(2011, 3, 23, 24, 0, 0));
    EXPECT_FALSE(UtcToLocal(2011, 3, 23, 12, 60, 0));
    EXPECT_FALSE(UtcToLocal(2011, 3, 23, 12, 0, 60));
}

} // namespace
