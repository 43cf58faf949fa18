// What the window's two position fields show in each format (GPSPositionFields).
// The degree, UTM and MGRS texts are GeographicLib's GeoConvert's answers for
// the same point, as in GPSPositionTextTest; the degrees-and-minutes look is
// the one the position fields always had.
#include "GPSPositionFields.h"
#include "NSPositionFormatter.h"
#include "QStringPrinter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(GPSPositionFields, EachFormatInTheTwoFields) {
    const GPSGeoPoint munich{48.1173017, 11.5166667, 4};
    const GPSGeoPoint vancouver{49.274166666666667, -123.18533333333333, 2}; // 4916.45 12311.12
    const struct {
        const char* legend;
        std::optional<GPSGeoPoint> point;
        GPSPositionFormat format;
        const char* latitude;
        const char* longitude;
    } rows[] = {
        {"ddm, four decimals of a minute", munich, GPSPositionFormat::Ddm, "  48º07.0381'N",
         "011º31.0000'E"},
        {"ddm, two decimals: the old texts", vancouver, GPSPositionFormat::Ddm, "  49º16.45'N",
         "123º11.12'W"},
        {"dd", munich, GPSPositionFormat::Dd, "48.117302", "11.516667"},
        {"dd, west", vancouver, GPSPositionFormat::Dd, "49.2742", "-123.1853"},
        {"dms", munich, GPSPositionFormat::Dms, "  48º07'02.286\"N", "011º31'00.000\"E"},
        {"utm, one line", munich, GPSPositionFormat::Utm, "32n 687299.6 5332401.4", ""},
        {"mgrs, one line", munich, GPSPositionFormat::Mgrs, "32U PU 872995 324014", ""},
        {"maidenhead, one line", munich, GPSPositionFormat::Maidenhead, "JN58sc", ""},
        {"no position", std::nullopt, GPSPositionFormat::Ddm, "", ""},
        {"no position, grid", std::nullopt, GPSPositionFormat::Mgrs, "", ""},
        {"latitude beyond the pole", GPSGeoPoint{91.0, 11.0, 4}, GPSPositionFormat::Dd, "", ""},
        {"not a number", GPSGeoPoint{std::nan(""), 11.0, 4}, GPSPositionFormat::Utm, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        const GPSPositionFields fields = GPSPositionFieldTexts(row.point, row.format);
        EXPECT_EQ(fields.latitude, QString::fromUtf8(row.latitude));
        EXPECT_EQ(fields.longitude, QString::fromUtf8(row.longitude));
        EXPECT_EQ(fields.grid, GPSPositionFormatIsGrid(row.format));
    }
}

// A receiver that sends the two decimals the fields always showed gets exactly
// the texts of the old formatter, in both hemispheres.
TEST(GPSPositionFields, TwoDecimalsKeepTheOldFormattersTexts) {
    NSPositionFormatter latitude{NSPositionFormatter::kLatitude,
                                 NSPositionFormatter::kDegreesMinutes};
    NSPositionFormatter longitude{1, NSPositionFormatter::kDegreesMinutes};
    latitude.setAlign(true);
    const struct {
        double latitude, longitude;
    } places[] = {{49.274166666666667, -123.18533333333333},
                  {-33.856833333333333, 151.21516666666667},
                  {0.0, 0.0},
                  {-0.5, 9.99}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.latitude);
        const auto fields = GPSPositionFieldTexts(GPSGeoPoint{place.latitude, place.longitude, 2},
                                                  GPSPositionFormat::Ddm);
        EXPECT_EQ(fields.latitude,
                  latitude.stringForObjectValue(QVariant(float(place.latitude))).value_or("?"));
        EXPECT_EQ(fields.longitude,
                  longitude.stringForObjectValue(QVariant(float(place.longitude))).value_or("?"));
    }
}

TEST(GPSPositionFields, SamplesAreAtLeastAsWideAsTheTexts) {
    for (const auto format :
         {GPSPositionFormat::Ddm, GPSPositionFormat::Dd, GPSPositionFormat::Dms,
          GPSPositionFormat::Utm, GPSPositionFormat::Mgrs, GPSPositionFormat::Maidenhead}) {
        SCOPED_TRACE(std::string(GPSPositionFormatName(format)));
        const auto samples = GPSPositionFieldSamples(format, 5);
        qsizetype latitude = 0, longitude = 0;
        for (const auto& s : samples) {
            latitude = std::max(latitude, s.latitude.size());
            longitude = std::max(longitude, s.longitude.size());
            EXPECT_FALSE(s.latitude.contains(QRegularExpression("[1-9]")))
                << s.latitude.toStdString();
        }
        const auto texts =
            GPSPositionFieldTexts(GPSGeoPoint{-33.85678123, -151.21529987, 5}, format);
        EXPECT_GE(latitude, texts.latitude.size());
        EXPECT_GE(longitude, texts.longitude.size());
        EXPECT_GT(latitude, 0);
    }
}

} // namespace
