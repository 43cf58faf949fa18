// The fix quality, corrections, heights and error estimate of GGA, RMC, GNS
// and GST: read from fields, checked against their ranges, kept as sent.
#include "GPSFixAccuracy.h"
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "NMEAFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;

// The line as the reader hands it to a handler: cut at the '*', NUL-ended.
std::string cut(const std::string& body) {
    return body + '\0';
}

GPSFixAccuracy afterLines(const std::vector<std::string>& lines) {
    GPSFixAccuracy a;
    for (const std::string& body : lines) {
        const std::string line = cut(body);
        const NMEAFields f(line);
        const std::string type = body.substr(3, 3);
        if (type == "GGA") a.readGGA(f);
        if (type == "RMC") a.readRMC(f);
        if (type == "GNS") a.readGNS(f);
        if (type == "GST") a.readGST(f);
    }
    return a;
}

std::optional<std::string> qualityName(const GPSFixAccuracy& a) {
    if (!a.quality()) return std::nullopt;
    return GPSFixQualityName(*a.quality());
}

TEST(FixAccuracy, QualityNamesOfNumbersAndModeLetters) {
    const struct {
        int number;
        char mode;
        const char* name;
    } rows[] = {
        {0, 'N', "no fix"},    {1, 'A', "GPS"},       {2, 'D', "DGPS"},
        {3, 'P', "PPS"},       {4, 'R', "RTK fixed"}, {5, 'F', "RTK float"},
        {6, 'E', "estimated"}, {7, 'M', "manual"},    {8, 'S', "simulated"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(GPSFixQualityOfNumber(r.number));
        ASSERT_TRUE(GPSFixQualityOfMode(r.mode));
        EXPECT_STREQ(GPSFixQualityName(*GPSFixQualityOfNumber(r.number)), r.name);
        EXPECT_EQ(*GPSFixQualityOfMode(r.mode), *GPSFixQualityOfNumber(r.number));
    }
    for (const int outside : {-1, 9, 10})
        EXPECT_FALSE(GPSFixQualityOfNumber(outside)) << outside;
    for (const char outside : {'V', 'a', 'X', ' '})
        EXPECT_FALSE(GPSFixQualityOfMode(outside)) << outside;
}

TEST(FixAccuracy, DecimalTextIsAJsonNumberWithTheDigitsSent) {
    const struct {
        const char* legend;
        const char* field;
        Text text;
    } rows[] = {
        {"plain", "545.4", "545.4"},
        {"trailing zeros kept", "1.000", "1.000"},
        {"negative", "-20.300", "-20.300"},
        {"leading zeros dropped", "004.0", "4.0"},
        {"zero before the point kept", "0.012", "0.012"},
        {"bare fraction", ".5", "0.5"},
        {"bare point at the end", "5.", "5"},
        {"whole number", "00014", "14"},
        {"empty", "", std::nullopt},
        {"a point alone", ".", std::nullopt},
        {"a minus alone", "-", std::nullopt},
        {"plus sign", "+5.0", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"letters", "12a", std::nullopt},
        {"two points", "1.2.3", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(GPSDecimalText(r.field), r.text);
    }
}

TEST(FixAccuracy, EllipsoidHeightKeepsTheLargerNumberOfDecimals) {
    const struct {
        const char* a;
        const char* b;
        const char* sum;
    } rows[] = {
        {"545.4", "46.9", "592.3"},   {"1127.630", "-20.300", "1107.330"},
        {"545.4", "46.93", "592.33"}, {"10", "-2.5", "7.5"},
        {"20.3", "-20.3", "0.0"},     {"-0.04", "0.0", "-0.04"},
        {"100", "25", "125"},         {"0.1", "0.2", "0.3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " + " + r.b);
        EXPECT_EQ(GPSDecimalSum(r.a, r.b), r.sum);
    }
}

TEST(FixAccuracy, GgaFields) {
    const struct {
        const char* legend;
        std::string gga;
        Text quality, age, station, msl, separation, ellipsoid;
    } rows[] = {
        {"RTK float with corrections",
         "$GPGGA,003832.000,4404.1271062,N,12118.8438377,W,5,14,0.8,1127.630,M,-20.300,M,1.000,"
         "0000",
         "RTK float", "1.000", "0000", "1127.630", "-20.300", "1107.330"},
        {"GPS without corrections",
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", "GPS", std::nullopt,
         std::nullopt, "545.4", "46.9", "592.3"},
        {"empty fields leave their keys out", "$GPGGA,123519,,,,,0,00,,,M,,M,,", "no fix",
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"no separation: no ellipsoid height",
         "$GPGGA,1,4807.038,N,01131.000,E,4,08,,545.4,M,,M,0.8,23", "RTK fixed", "0.8", "23",
         "545.4", std::nullopt, std::nullopt},
        {"a quality GGA does not name", "$GPGGA,1,4807.038,N,01131.000,E,9,08,,545.4,M,46.9,M,,",
         std::nullopt, std::nullopt, std::nullopt, "545.4", "46.9", "592.3"},
        {"out of range: altitude, separation, age, station",
         "$GPGGA,1,4807.038,N,01131.000,E,2,08,,200000.0,M,300.0,M,-1.0,4096", "DGPS", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"garbled numbers", "$GPGGA,1,4807.038,N,01131.000,E,x,08,,5a.0,M,1e2,M,.,A1", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a short GGA", "$GPGGA,1,4807.038,N,01131.000,E,2", "DGPS", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const GPSFixAccuracy a = afterLines({r.gga});
        EXPECT_EQ(qualityName(a), r.quality);
        EXPECT_EQ(a.diffAge(), r.age);
        EXPECT_EQ(a.diffStation(), r.station);
        EXPECT_EQ(a.altitudeMsl(), r.msl);
        EXPECT_EQ(a.geoidSeparation(), r.separation);
        EXPECT_EQ(a.altitudeEllipsoid(), r.ellipsoid);
    }
}

// The mode indicator says the quality only for a receiver that sends no GGA.
TEST(FixAccuracy, ModeIndicatorOnlyWhereNoGgaCame) {
    const std::string rmcRtk = "$GNRMC,1,A,4807.038,N,01131.000,E,0.1,,230394,,,R";
    const std::string gnsFloat = "$GNGNS,1,4807.038,N,01131.000,E,FFN,12,0.9,545.4,46.9,1.2,0031";
    const std::string ggaDgps = "$GPGGA,1,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,";
    const struct {
        const char* legend;
        std::vector<std::string> lines;
        Text quality;
    } rows[] = {
        {"RMC mode R", {rmcRtk}, "RTK fixed"},
        {"GNS: its first letter", {gnsFloat}, "RTK float"},
        {"the last of the two", {rmcRtk, gnsFloat}, "RTK float"},
        {"RMC before NMEA 2.3 has no mode",
         {"$GPRMC,1,A,4807.038,N,01131.000,E,0.1,,230394,,"},
         std::nullopt},
        {"an unknown letter", {"$GNRMC,1,A,4807.038,N,01131.000,E,0.1,,230394,,,X"}, std::nullopt},
        {"GGA wins", {rmcRtk, ggaDgps, rmcRtk}, "DGPS"},
        {"GGA with an empty quality wins too", {"$GPGGA,1,,,,,,08,,,M,,M,,", rmcRtk}, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(qualityName(afterLines(r.lines)), r.quality);
    }
}

TEST(FixAccuracy, GstFields) {
    const struct {
        const char* legend;
        std::string gst;
        GPSErrorEstimate e;
    } rows[] = {
        {"a full GST as sent",
         "$GPGST,150119.000,004.0,008.7,004.7,132.3,006.8,007.2,00014",
         {"4.0", "8.7", "4.7", "132.3", "6.8", "7.2", "14"}},
        {"centimetres",
         "$GNGST,1,1.5,0.012,0.008,35.2,0.010,0.009,0.020",
         {"1.5", "0.012", "0.008", "35.2", "0.010", "0.009", "0.020"}},
        {"empty fields left out",
         "$GPGST,1,,0.012,0.008,,0.010,0.009,",
         {std::nullopt, "0.012", "0.008", std::nullopt, "0.010", "0.009", std::nullopt}},
        {"out of range left out",
         "$GPGST,1,-1.0,0.012,0.008,361.0,0.010,-0.009,x",
         {std::nullopt, "0.012", "0.008", std::nullopt, "0.010", std::nullopt, std::nullopt}},
        {"a short GST",
         "$GPGST,1,2.0",
         {"2.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const GPSFixAccuracy a = afterLines({r.gst});
        ASSERT_TRUE(a.errorEstimate());
        const GPSErrorEstimate& e = *a.errorEstimate();
        EXPECT_EQ(e.rms, r.e.rms);
        EXPECT_EQ(e.semiMajor, r.e.semiMajor);
        EXPECT_EQ(e.semiMinor, r.e.semiMinor);
        EXPECT_EQ(e.orientation, r.e.orientation);
        EXPECT_EQ(e.sigmaLat, r.e.sigmaLat);
        EXPECT_EQ(e.sigmaLon, r.e.sigmaLon);
        EXPECT_EQ(e.sigmaAlt, r.e.sigmaAlt);
    }
    EXPECT_FALSE(afterLines({"$GPGGA,1,,,,,1,08,,,M,,M,,"}).errorEstimate());
}

// Positions keep centimetres (a float would not), and only fixes count.
TEST(FixAccuracy, PositionsOfFixesAtFullPrecision) {
    const struct {
        const char* legend;
        std::vector<std::string> lines;
        std::uint64_t fixes;
        double latitude, longitude;
    } rows[] = {
        {"GGA with RTK",
         {"$GPGGA,1,4404.1271062,N,12118.8438377,W,4,14,0.8,1127.630,M,-20.300,M,1.0,0000"},
         1,
         44.0 + 4.1271062 / 60.0,
         -(121.0 + 18.8438377 / 60.0)},
        {"GGA without a fix is no fix",
         {"$GPGGA,1,4404.1271062,S,12118.8438377,E,0,14,0.8,,M,,M,,"},
         0,
         0.0,
         0.0},
        {"RMC where no GGA came",
         {"$GPRMC,1,A,4807.038,S,01131.000,E,0.1,,230394,,",
          "$GPRMC,2,V,4807.038,S,01131.000,E,0.1,,230394,,"},
         1,
         -(48.0 + 7.038 / 60.0),
         11.0 + 31.0 / 60.0},
        {"RMC after GGA adds nothing",
         {"$GPGGA,1,4807.038,N,01131.000,E,1,08,,,M,,M,,",
          "$GPRMC,1,A,4807.038,N,01131.000,E,0.1,,230394,,"},
         1,
         48.0 + 7.038 / 60.0,
         11.0 + 31.0 / 60.0},
        {"minutes of 60 are garbled",
         {"$GPGGA,1,4860.000,N,01131.000,E,1,08,,,M,,M,,"},
         0,
         0.0,
         0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const GPSFixAccuracy a = afterLines(r.lines);
        EXPECT_EQ(a.fixCount(), r.fixes);
        ASSERT_EQ(a.position().has_value(), r.fixes > 0);
        if (!a.position()) continue;
        EXPECT_NEAR(a.position()->latitude, r.latitude, 1e-10);
        EXPECT_NEAR(a.position()->longitude, r.longitude, 1e-10);
    }
}

class CountingAccuracyOutlet : public GPSAccuracyOutlet {
  public:
    void accuracyChanged(const GPSFixAccuracy& a) override {
        ++calls;
        last = &a;
    }
    int calls = 0;
    const GPSFixAccuracy* last = nullptr;
};

// GST and GNS are read while the lamp and the monitor show them as before:
// sentences the window has no field for.
TEST(FixAccuracy, ControllerReadsGstAndGnsAndTellsTheDrawer) {
    testApp();
    FakeOutlets f;
    GPSController c(f.outlets());
    CountingAccuracyOutlet drawer;
    c.setAccuracyOutlet(&drawer);
    EXPECT_EQ(c.handleReceivedLine(framed("$GPGST,1,1.5,0.012,0.008,35.2,0.010,0.009,0.020")),
              NMEASelector::updateUnknown);
    EXPECT_EQ(f.dataReady.state(), static_cast<int>(DataReady::kUndecoded));
    ASSERT_TRUE(c.accuracy().errorEstimate());
    EXPECT_EQ(c.accuracy().errorEstimate()->semiMajor, "0.012");
    c.handleReceivedLine(framed("$GNGNS,1,4807.038,N,01131.000,E,RN,12,0.9,545.4,46.9,1.2,0031"));
    ASSERT_TRUE(c.accuracy().quality());
    EXPECT_EQ(*c.accuracy().quality(), GPSFixQuality::kRtkFixed);
    c.handleReceivedLine(framed("$GPGGA,1,4807.038,N,01131.000,E,5,08,0.9,545.4,M,46.9,M,2.0,12"));
    EXPECT_EQ(*c.accuracy().quality(), GPSFixQuality::kRtkFloat);
    EXPECT_EQ(c.accuracy().diffStation(), "12");
    c.handleReceivedLine(framed("$PGST,1,2,3"));    // proprietary: not read
    c.handleReceivedLine(framed("$GPZDA,1,2,3,4")); // nothing of accuracy
    EXPECT_EQ(drawer.calls, 3);
    EXPECT_EQ(drawer.last, &c.accuracy());
}

} // namespace
