// --rtk fixed|float and the error estimate: GGA's quality and corrections, the
// mode letters, GST after every GGA with sigmas and an ellipse that fit the
// mode, and positions that scatter about the route by those sigmas.
#include "NmeaCheck.h"
#include "NmeaChecksum.h"
#include "Options.h"
#include "ReceiverModel.h"
#include "RouteModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace gpssim;
using gpssimtest::fieldsOf;
using gpssimtest::wellFormed;

namespace {

constexpr std::int64_t k20110323 = 1300883719;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111320.0;

ReceiverModel receiver(RtkMode rtk, int ttff = 0, bool allSystems = false) {
    ReceiverConfig c;
    c.startUtc = k20110323;
    c.ttffSeconds = ttff;
    c.rtk = rtk;
    c.allSystems = allSystems;
    return ReceiverModel(c);
}

// The fields of the burst's sentence of `type` (GGA, GST, RMC: any talker).
std::vector<std::string> sentence(const Burst& burst, std::string_view type) {
    for (const auto& line : burst)
        if (line.size() > 6 && line.compare(3, type.size(), type) == 0) return fieldsOf(line);
    return {};
}

// "ddmm.mmmmmmm" (or dddmm...) and its hemisphere, in degrees.
double degreesOf(const std::string& field, const std::string& hemisphere) {
    const double v = std::atof(field.c_str());
    const double whole = std::floor(v / 100.0);
    const double deg = whole + (v - whole * 100.0) / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -deg : deg;
}

std::size_t minuteDecimals(const std::string& field) {
    const auto point = field.find('.');
    return point == std::string::npos ? 0 : field.size() - point - 1;
}

TEST(Rtk, OptionTakesFixedOrFloat) {
    EXPECT_EQ(parseOptions({}).options->rtk, RtkMode::None);
    EXPECT_EQ(parseOptions({"--rtk", "fixed"}).options->rtk, RtkMode::Fixed);
    EXPECT_EQ(parseOptions({"--rtk", "float"}).options->rtk, RtkMode::Float);
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--rtk"}, {"--rtk", "FIXED"}, {"--rtk", "4"}, {"--rtk", ""}}) {
        const auto r = parseOptions(args);
        EXPECT_FALSE(r.options) << (args.size() > 1 ? args[1] : "(none)");
        EXPECT_NE(r.error.find("--rtk"), std::string::npos) << r.error;
    }
}

// What each mode sends once it has its fix.
TEST(Rtk, EachModeSaysItsQualityCorrectionsAndSigmas) {
    struct Row {
        const char* legend;
        RtkMode mode;
        const char *quality, *age, *station, *modeLetter;
        double sigmaLow, sigmaHigh; // latitude and longitude sigmas, metres
        std::size_t decimals;       // of the position's minutes
    };
    const Row rows[] = {
        {"GPS", RtkMode::None, "1", "", "0000", "A", 1.0, 5.0, 4},
        {"RTK float", RtkMode::Float, "5", "1.0", "0042", "F", 0.05, 0.5, 7},
        {"RTK fixed", RtkMode::Fixed, "4", "1.0", "0042", "R", 0.005, 0.05, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        auto rx = receiver(r.mode);
        for (int second = 0; second < 300; ++second) {
            SCOPED_TRACE(second);
            const Burst burst = rx.nextBurst();
            for (const auto& line : burst)
                ASSERT_TRUE(wellFormed(line)) << line;
            const auto gga = sentence(burst, "GGA");
            ASSERT_EQ(gga.size(), 15u);
            EXPECT_EQ(gga[6], r.quality);
            EXPECT_EQ(gga[13], r.age);
            EXPECT_EQ(gga[14], r.station);
            EXPECT_EQ(minuteDecimals(gga[2]), r.decimals) << gga[2];
            EXPECT_EQ(minuteDecimals(gga[4]), r.decimals) << gga[4];
            EXPECT_EQ(sentence(burst, "RMC").back(), r.modeLetter);
            EXPECT_EQ(sentence(burst, "GLL").back(), r.modeLetter);
            EXPECT_EQ(sentence(burst, "VTG").back(), r.modeLetter);

            const auto gst = sentence(burst, "GST");
            ASSERT_EQ(gst.size(), 9u);
            EXPECT_EQ(gst[1], gga[1]) << "the GGA's time";
            const double sigmaLat = std::atof(gst[6].c_str()), sigmaLon = std::atof(gst[7].c_str());
            for (const double sigma : {sigmaLat, sigmaLon}) {
                EXPECT_GE(sigma, r.sigmaLow);
                EXPECT_LE(sigma, r.sigmaHigh);
            }
            const double sigmaAlt = std::atof(gst[8].c_str());
            EXPECT_GE(sigmaAlt, r.sigmaLow);
            EXPECT_LE(sigmaAlt, 2 * r.sigmaHigh);
        }
    }
}

// The ellipse is that of the latitude and longitude sigmas: the squared
// semi-axes add up to the squared sigmas, the major axis is the longer, and
// the sigmas are the ellipse's extent north and east.
TEST(Rtk, ErrorEllipseFitsTheSigmas) {
    for (const RtkMode mode : {RtkMode::None, RtkMode::Float, RtkMode::Fixed}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto rx = receiver(mode);
        for (int second = 0; second < 120; ++second) {
            const auto gst = sentence(rx.nextBurst(), "GST");
            ASSERT_EQ(gst.size(), 9u);
            const double major = std::atof(gst[3].c_str()), minor = std::atof(gst[4].c_str()),
                         orientation = std::atof(gst[5].c_str()) * kPi / 180.0,
                         lat = std::atof(gst[6].c_str()), lon = std::atof(gst[7].c_str());
            // Each value is rounded to the last digit sent (half a digit at
            // most), so a sum of squares is off by at most the values' sum
            // times a digit.
            const double digit = mode == RtkMode::Fixed   ? 0.001
                                 : mode == RtkMode::Float ? 0.01
                                                          : 0.1;
            const double tolerance = (major + minor + lat + lon) * digit;
            EXPECT_GE(major, minor);
            EXPECT_GT(minor, 0.0);
            EXPECT_NEAR(major * major + minor * minor, lat * lat + lon * lon, tolerance);
            EXPECT_NEAR(major * major * std::pow(std::cos(orientation), 2) +
                            minor * minor * std::pow(std::sin(orientation), 2),
                        lat * lat, tolerance);
            EXPECT_NEAR(major * major * std::pow(std::sin(orientation), 2) +
                            minor * minor * std::pow(std::cos(orientation), 2),
                        lon * lon, tolerance);
            EXPECT_GE(std::atof(gst[5].c_str()), 0.0);
            EXPECT_LT(std::atof(gst[5].c_str()), 180.0);
            EXPECT_GT(major, minor * 1.1) << "latitude and longitude differ and correlate";
        }
    }
}

// GST follows GGA in every burst, also when GGA's message rate turns it off,
// and under the GN talker for a receiver of several systems; without a fix
// its values are empty.
TEST(Rtk, GstFollowsGgaEverySecond) {
    auto cold = receiver(RtkMode::Fixed, 3);
    for (int second = 0; second < 5; ++second) {
        SCOPED_TRACE(second);
        const Burst burst = cold.nextBurst();
        const auto gga = std::find_if(burst.begin(), burst.end(), [](const std::string& l) {
            return l.rfind("$GPGGA", 0) == 0;
        });
        ASSERT_NE(gga, burst.end());
        ASSERT_NE(gga + 1, burst.end());
        EXPECT_EQ((gga + 1)->rfind("$GPGST,", 0), 0u) << *(gga + 1);
        EXPECT_EQ(std::count_if(burst.begin(), burst.end(),
                                [](const std::string& l) { return l.find("GST,") != l.npos; }),
                  1);
        const auto gst = fieldsOf(*(gga + 1));
        const bool fix = second >= 3;
        EXPECT_EQ(fieldsOf(*gga)[6], fix ? "4" : "0");
        for (std::size_t k = 2; k < gst.size(); ++k)
            EXPECT_EQ(gst[k].empty(), !fix) << *(gga + 1);
    }

    auto off = receiver(RtkMode::None);
    off.handleSentence(frameSentence("PSRF103,00,00,00,01"));
    const Burst burst = off.nextBurst();
    EXPECT_TRUE(sentence(burst, "GGA").empty());
    EXPECT_EQ(sentence(burst, "GST").size(), 9u);

    auto all = receiver(RtkMode::Float, 0, true);
    const Burst gn = all.nextBurst();
    EXPECT_EQ(sentence(gn, "GST").at(0), "GNGST");
    EXPECT_EQ(sentence(gn, "GGA").at(6), "5");
}

// With --rtk the fix scatters about the route by its sigmas (their measured
// spread within a factor of two of what GST says); without it the fix is the
// route itself, as it always was.
TEST(Rtk, PositionScattersByTheSigmas) {
    struct Row {
        const char* legend;
        RtkMode mode;
    };
    for (const Row r : {Row{"GPS", RtkMode::None}, Row{"RTK float", RtkMode::Float},
                        Row{"RTK fixed", RtkMode::Fixed}}) {
        SCOPED_TRACE(r.legend);
        auto rx = receiver(r.mode);
        ReceiverConfig defaults;
        RouteModel route(defaults.latitude, defaults.longitude);
        constexpr int kSeconds = 600;
        double northSquares = 0, eastSquares = 0, sigmaLat = 0, sigmaLon = 0;
        for (int second = 0; second < kSeconds; ++second) {
            const Burst burst = rx.nextBurst();
            const auto gga = sentence(burst, "GGA");
            const auto gst = sentence(burst, "GST");
            ASSERT_EQ(gga.size(), 15u);
            const double lat = degreesOf(gga[2], gga[3]), lon = degreesOf(gga[4], gga[5]);
            const RoutePoint& truth = route.current();
            const double north = (lat - truth.latitude) * kMetresPerDegree;
            const double east =
                (lon - truth.longitude) * kMetresPerDegree * std::cos(truth.latitude * kPi / 180);
            northSquares += north * north;
            eastSquares += east * east;
            sigmaLat += std::atof(gst[6].c_str());
            sigmaLon += std::atof(gst[7].c_str());
            route.step();
        }
        const double northSpread = std::sqrt(northSquares / kSeconds),
                     eastSpread = std::sqrt(eastSquares / kSeconds);
        sigmaLat /= kSeconds;
        sigmaLon /= kSeconds;
        if (r.mode == RtkMode::None) {
            // Four decimals of a minute: rounding alone, at most 0.1 m.
            EXPECT_LT(northSpread, 0.11);
            EXPECT_LT(eastSpread, 0.11);
            continue;
        }
        EXPECT_GT(northSpread, sigmaLat / 2);
        EXPECT_LT(northSpread, sigmaLat * 2);
        EXPECT_GT(eastSpread, sigmaLon / 2);
        EXPECT_LT(eastSpread, sigmaLon * 2);
    }
}

} // namespace

namespace {

// --still: the receiver stays at the route's start, speed nought, and its
// fixes scatter about that point by the sigmas its GST gives, in each mode.
TEST(Still, FixesScatterAboutOnePointByTheSigmas) {
    EXPECT_FALSE(parseOptions({}).options->still);
    EXPECT_TRUE(parseOptions({"--still"}).options->still);
    for (const RtkMode mode : {RtkMode::None, RtkMode::Float, RtkMode::Fixed}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ReceiverConfig c;
        c.startUtc = k20110323;
        c.ttffSeconds = 0;
        c.rtk = mode;
        c.still = true;
        ReceiverModel rx(c);
        double sumSquares = 0, sigmaSquares = 0;
        const int seconds = 600; // longer than two laps of the route
        for (int second = 0; second < seconds; ++second) {
            const Burst burst = rx.nextBurst();
            const auto gga = sentence(burst, "GGA");
            const auto gst = sentence(burst, "GST");
            const auto rmc = sentence(burst, "RMC");
            ASSERT_EQ(gga.size(), 15u);
            ASSERT_EQ(gst.size(), 9u);
            ASSERT_GE(rmc.size(), 8u);
            EXPECT_EQ(std::atof(rmc[7].c_str()), 0.0) << "speed " << rmc[7];
            const double north = (degreesOf(gga[2], gga[3]) - c.latitude) * kMetresPerDegree;
            const double east = (degreesOf(gga[4], gga[5]) - c.longitude) * kMetresPerDegree *
                                std::cos(c.latitude * kPi / 180.0);
            sumSquares += north * north + east * east;
            const double sLat = std::atof(gst[6].c_str()), sLon = std::atof(gst[7].c_str());
            sigmaSquares += sLat * sLat + sLon * sLon;
        }
        // The mean squared distance from the start point matches the sigmas'
        // (within a third, for 600 draws and positions rounded to the digits
        // sent): the receiver neither drives off nor stands frozen.
        const double ratio = sumSquares / sigmaSquares;
        EXPECT_GT(ratio, 0.67);
        EXPECT_LT(ratio, 1.5);
    }
}

} // namespace
