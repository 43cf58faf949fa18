// Positions as text. The decimal-degree, DMS, UTM/UPS and MGRS columns are
// GeographicLib's GeoConvert's answers for the same points (-g -p 1, -d -p 2,
// -u -p 1, -m -p 1: a receiver's four decimals of a minute), with our
// separators; the Maidenhead locators were worked out by hand from the grid.
#include "GPSPositionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(GPSPositionText, EveryFormatAgreesWithGeoConvert) {
    const struct {
        const char* legend;
        double lat, lon;
        const char *dd, *dms, *utm, *mgrs;
    } rows[] = {
        {"north and east", 48.1173017, 11.5166667, "48.117302, 11.516667",
         "48\u00B007'02.286\"N 011\u00B031'00.000\"E", "32n 687299.6 5332401.4",
         "32U PU 872995 324014"},
        {"south and west", -22.9068467, -43.1728965, "-22.906847, -43.172897",
         "22\u00B054'24.648\"S 043\u00B010'22.427\"W", "23s 687394.9 7465629.0",
         "23K PQ 873948 656289"},
        {"south and east", -33.8567844, 151.2152967, "-33.856784, 151.215297",
         "33\u00B051'24.424\"S 151\u00B012'55.068\"E", "56s 334900.2 6252290.5",
         "56H LH 349002 522904"},
        {"west of a zone edge", 45.0, 5.9999, "45.000000, 5.999900",
         "45\u00B000'00.000\"N 005\u00B059'59.640\"E", "31n 736438.1 4987329.2",
         "31T GK 364381 873292"},
        {"east of the same edge", 45.0, 6.0001, "45.000000, 6.000100",
         "45\u00B000'00.000\"N 006\u00B000'00.360\"E", "32n 263561.9 4987329.2",
         "32T KQ 635618 873292"},
        {"Norway: zone 32 reaches west to 3 E", 60.0, 5.5, "60.000000, 5.500000",
         "60\u00B000'00.000\"N 005\u00B030'00.000\"E", "32n 304838.8 6656575.9",
         "32V LM 048388 565758"},
        {"Svalbard: no zone 32 in band X", 78.0, 10.0, "78.000000, 10.000000",
         "78\u00B000'00.000\"N 010\u00B000'00.000\"E", "33n 384085.5 8663320.2",
         "33X UG 840854 633202"},
        {"band X, the 12-degree band", 80.0, 20.0, "80.000000, 20.000000",
         "80\u00B000'00.000\"N 020\u00B000'00.000\"E", "33n 596813.1 8885748.7",
         "33X WJ 968130 857487"},
        {"north polar: UPS", 89.5, 30.0, "89.500000, 30.000000",
         "89\u00B030'00.000\"N 030\u00B000'00.000\"E", "n 2027756.1 1951925.0",
         "Z AG 277561 519249"},
        {"south polar: UPS", -85.0, -120.0, "-85.000000, -120.000000",
         "85\u00B000'00.000\"S 120\u00B000'00.000\"W", "s 1518959.8 1722271.3",
         "A TK 189597 222713"},
        {"the antimeridian on the equator", 0.0, 180.0, "0.000000, 180.000000",
         "00\u00B000'00.000\"N 180\u00B000'00.000\"E", "01n 166021.4 0.0", "01N AA 660214 000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        const GPSGeoPoint p{row.lat, row.lon, 4};
        EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Dd), row.dd);
        EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Dms), row.dms);
        EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Utm), row.utm);
        EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Mgrs), row.mgrs);
    }
}

// A receiver that sends five decimals of a minute (1.85 cm) is shown to about
// 2 cm in every format (GeoConvert -p 2 for the same point), four decimals to
// about 20 cm, two to about 20 m.
TEST(GPSPositionText, PrecisionFollowsTheReceiversDigits) {
    const struct {
        int decimals;
        GPSPositionFormat format;
        const char* expected;
    } rows[] = {
        {5, GPSPositionFormat::Ddm, "48\u00B007.03810'N 011\u00B031.00000'E"},
        {5, GPSPositionFormat::Dd, "48.1173017, 11.5166667"},
        {5, GPSPositionFormat::Dms, "48\u00B007'02.2861\"N 011\u00B031'00.0001\"E"},
        {5, GPSPositionFormat::Utm, "32n 687299.57 5332401.43"},
        {5, GPSPositionFormat::Mgrs, "32U PU 8729957 3240143"},
        {4, GPSPositionFormat::Ddm, "48\u00B007.0381'N 011\u00B031.0000'E"},
        {2, GPSPositionFormat::Ddm, "48\u00B007.04'N 011\u00B031.00'E"},
        {2, GPSPositionFormat::Dd, "48.1173, 11.5167"},
        {2, GPSPositionFormat::Dms, "48\u00B007'02.3\"N 011\u00B031'00.0\"E"},
        {2, GPSPositionFormat::Utm, "32n 687300 5332401"},
        {2, GPSPositionFormat::Mgrs, "32U PU 87299 32401"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(GPSPositionFormatName(row.format)) + " with " +
                     std::to_string(row.decimals) + " decimals");
        EXPECT_EQ(GPSPositionText({48.1173017, 11.5166667, row.decimals}, row.format),
                  row.expected);
    }
}

TEST(GPSPositionText, RoundingCarriesIntoTheLargerUnits) {
    const GPSGeoPoint p{10.999999999, -0.0000000001, 4};
    EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Ddm), "11\u00B000.0000'N 000\u00B000.0000'W");
    EXPECT_EQ(GPSPositionText(p, GPSPositionFormat::Dms),
              "11\u00B000'00.000\"N 000\u00B000'00.000\"W");
}

TEST(GPSPositionText, MaidenheadLocatorsOfSixCharacters) {
    const struct {
        const char* legend;
        double lat, lon;
        const char* expected;
    } rows[] = {
        {"a known station in Connecticut", 41.714775, -72.727260, "FN31pr"},
        {"Munich", 48.1173017, 11.5166667, "JN58sc"},
        {"south-west corner of the grid", -90.0, -180.0, "AA00aa"},
        {"north pole, last row", 90.0, 0.0, "JR09ax"},
        {"the 180th meridian is the west edge", 0.0, 180.0, "AJ00aa"},
        {"south and west of the origin", -0.01, -0.01, "II99xx"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(GPSPositionText({row.lat, row.lon, 4}, GPSPositionFormat::Maidenhead),
                  row.expected);
    }
}

TEST(GPSPositionText, NoPositionGivesNoTextInAnyFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* legend;
        double lat, lon;
    } rows[] = {{"latitude not a number", nan, 10.0},
                {"longitude infinite", 10.0, inf},
                {"latitude beyond the pole", 90.5, 0.0},
                {"longitude beyond 180", 0.0, -180.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        for (auto format :
             {GPSPositionFormat::Ddm, GPSPositionFormat::Dd, GPSPositionFormat::Dms,
              GPSPositionFormat::Utm, GPSPositionFormat::Mgrs, GPSPositionFormat::Maidenhead})
            EXPECT_EQ(GPSPositionText({row.lat, row.lon, 4}, format), "")
                << GPSPositionFormatName(format);
        EXPECT_EQ(GPSGeoUri({row.lat, row.lon, 4}, 100.0), "");
    }
}

TEST(GPSPositionText, FormatNamesReadBackAndOthersAreRefused) {
    for (auto format :
         {GPSPositionFormat::Ddm, GPSPositionFormat::Dd, GPSPositionFormat::Dms,
          GPSPositionFormat::Utm, GPSPositionFormat::Mgrs, GPSPositionFormat::Maidenhead})
        EXPECT_EQ(GPSPositionFormatNamed(GPSPositionFormatName(format)), format);
    for (const char* other : {"", "DDM", "utm ", "qth", "decimal"})
        EXPECT_FALSE(GPSPositionFormatNamed(other).has_value()) << other;
}

TEST(GPSPositionText, GeoUriWithAndWithoutAltitude) {
    EXPECT_EQ(GPSGeoUri({48.1173017, 11.5166667, 4}, std::nullopt), "geo:48.117302,11.516667");
    EXPECT_EQ(GPSGeoUri({-33.8567844, 151.2152967, 5}, 545.44),
              "geo:-33.8567844,151.2152967,545.4");
}

} // namespace
