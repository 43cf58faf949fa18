// The speed unit a locale suggests, from the values of LC_MEASUREMENT, LC_ALL
// and LANG, and GPSGeoPointOf: the receiver's coordinates at their own digits.
#include "LocaleUnits.h"
#include "GPSGeoPosition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(LocaleUnits, MeasurementSystemOfTheFirstLocaleSet) {
    const std::optional<SpeedUnits> none;
    const struct {
        const char* legend;
        const char *measurement, *all, *lang;
        std::optional<SpeedUnits> units;
    } rows[] = {
        {"nothing set: the program's default", "", "", "", none},
        {"United States", "", "", "en_US.UTF-8", SpeedUnits::kMiles},
        {"Liberia", "", "", "en_LR", SpeedUnits::kMiles},
        {"Myanmar", "", "", "my_MM.UTF-8", SpeedUnits::kMiles},
        {"Germany", "", "", "de_DE.UTF-8", SpeedUnits::kKilometers},
        {"United Kingdom: miles on its roads, metric locale", "", "", "en_GB.UTF-8",
         SpeedUnits::kKilometers},
        {"language without a territory", "", "", "fr", SpeedUnits::kKilometers},
        {"modifier after the territory", "", "", "de_DE@euro", SpeedUnits::kKilometers},
        {"territory in another case is another territory", "", "", "en_us",
         SpeedUnits::kKilometers},
        {"C locale", "", "", "C", none},
        {"C with a codeset", "", "", "C.UTF-8", none},
        {"POSIX", "", "", "POSIX", none},
        {"LC_ALL before LANG", "", "en_US.UTF-8", "de_DE.UTF-8", SpeedUnits::kMiles},
        {"LC_MEASUREMENT before LC_ALL", "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8",
         SpeedUnits::kKilometers},
        {"LC_MEASUREMENT alone", "en_US.UTF-8", "", "", SpeedUnits::kMiles},
        {"LC_ALL=C over a German LANG", "", "C", "de_DE.UTF-8", none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(SpeedUnitsOfLocale(row.measurement, row.all, row.lang), row.units);
    }
}

TEST(LocaleUnits, ReadsTheProcessEnvironment) {
    ::setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(SpeedUnitsOfEnvironment(), SpeedUnits::kMiles);
    ::unsetenv("LC_MEASUREMENT");
    EXPECT_EQ(SpeedUnitsOfEnvironment(), SpeedUnits::kKilometers);
    ::unsetenv("LC_ALL");
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(SpeedUnitsOfEnvironment(), std::nullopt);
    ::unsetenv("LANG");
}

TEST(GPSGeoPointOf, ReadsTheReceiversDigits) {
    const struct {
        const char* legend;
        const char *lat, *ns, *lon, *ew;
        bool read;
        double latitude, longitude;
        int decimals;
    } rows[] = {
        {"four decimals", "4807.0381", "N", "01131.0000", "E", true, 48.117301666666667,
         11.516666666666667, 4},
        {"south and west", "3351.4072", "S", "15112.9178", "W", true, -33.856786666666667,
         -151.21529666666667, 4},
        {"fewer decimals of the two", "4807.03812", "N", "01131.00", "E", true, 48.117302,
         11.516666666666667, 2},
        {"eight decimals", "4807.03812345", "N", "01131.00000001", "E", true, 48.117302057500000,
         11.516666666833333, 8},
        {"more than eight are shown as eight", "4807.0381234567", "N", "01131.0000000000", "E",
         true, 48.117302057611667, 11.516666666666667, 8},
        {"no fraction", "4807.", "N", "01131.", "E", true, 48.116666666666667, 11.516666666666667,
         0},
        {"no point", "4807", "N", "01131.0", "E", false, 0, 0, 0},
        {"one digit before the point", "7.5", "N", "01131.0", "E", false, 0, 0, 0},
        {"empty longitude", "4807.0381", "N", "", "E", false, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        const auto p = GPSGeoPointOf(row.lat, row.ns, row.lon, row.ew);
        ASSERT_EQ(p.has_value(), row.read);
        if (!p) continue;
        EXPECT_NEAR(p->latitude, row.latitude, 1e-12);
        EXPECT_NEAR(p->longitude, row.longitude, 1e-12);
        EXPECT_EQ(p->minuteDecimals, row.decimals);
    }
}

} // namespace
