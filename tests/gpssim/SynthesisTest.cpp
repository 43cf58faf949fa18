// The synthesised stream: well-formed, plausible, and moving as a vehicle does.
#include "NmeaCheck.h"
#include "NmeaSynth.h"
#include "ReceiverModel.h"
#include "RouteModel.h"
#include "SkyModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using namespace gpssim;
using gpssimtest::fieldsOf;
using gpssimtest::wellFormed;

TEST(NmeaSynth, PositionFieldsKeepFourDecimalMinutes) {
    struct Row {
        double degrees;
        const char* lat;
        const char* lon;
    };
    const Row rows[] = {
        {48.1173, "4807.0380", "04807.0380"},     {11.5166666667, "1131.0000", "01131.0000"},
        {-33.5, "3330.0000", "03330.0000"},       {0.0, "0000.0000", "00000.0000"},
        {12.99999999, "1300.0000", "01300.0000"}, // rounds up into the next degree, never 60.0000
        {179.25, "17915.0000", "17915.0000"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(latitudeField(r.degrees), r.lat) << r.degrees;
        EXPECT_EQ(longitudeField(r.degrees), r.lon) << r.degrees;
    }
}

TEST(NmeaSynth, SentencesOfAFixAndOfNoFix) {
    NavSolution s;
    s.utc = 1300883719; // 2011-03-23 12:35:19
    s.valid = true;
    s.point = {48.1173, 11.5166666667, 520.0, 12.5, 45.0};
    s.satellites = {{2, 45, 45, 40, true}, {5, 10, 300, -1, false}};
    s.hdop = 1.0, s.pdop = 1.8, s.vdop = 1.5;
    EXPECT_EQ(rmcSentence(s),
              "$GPRMC,123519.000,A,4807.0380,N,01131.0000,E,12.50,45.00,230311,,,A*64\r\n");
    EXPECT_EQ(vtgSentence(s), "$GPVTG,45.00,T,,M,12.50,N,23.2,K,A*39\r\n");
    EXPECT_EQ(gsaSentence(s), "$GPGSA,A,3,02,,,,,,,,,,,,1.8,1.0,1.5*3C\r\n");
    EXPECT_EQ(gsvSentences(s),
              std::vector<std::string>{"$GPGSV,1,1,02,02,45,045,40,05,10,300,*7A\r\n"});
    EXPECT_EQ(ggaSentence(s),
              "$GPGGA,123519.000,4807.0380,N,01131.0000,E,1,01,1.0,520.0,M,47.0,M,,0000*57\r\n");
    EXPECT_EQ(gllSentence(s), "$GPGLL,4807.0380,N,01131.0000,E,123519.000,A,A*56\r\n");

    s.valid = false;
    EXPECT_EQ(rmcSentence(s), "$GPRMC,123519.000,V,,,,,,,230311,,,N*42\r\n");
    EXPECT_EQ(gsaSentence(s), "$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r\n");
    EXPECT_EQ(vtgSentence(s), "$GPVTG,,T,,M,,N,,K,N*2C\r\n");
    EXPECT_EQ(ggaSentence(s), "$GPGGA,123519.000,,,,,0,00,,,M,,M,,0000*75\r\n");
    EXPECT_EQ(gllSentence(s), "$GPGLL,,,,,123519.000,V,N*77\r\n");
    s.satellites.clear();
    EXPECT_EQ(gsvSentences(s), std::vector<std::string>{"$GPGSV,1,1,00*79\r\n"});
}

TEST(RouteModel, DrivesAboveAHundredKmhForAStretchAndTurns) {
    RouteModel route(48.1173, 11.5167);
    int fastSeconds = 0, standingSeconds = 0;
    std::set<int> courses;
    double lastLat = route.current().latitude;
    double maxStep = 0;
    for (int i = 0; i < RouteModel::kLapSeconds; ++i) {
        route.step();
        const auto& p = route.current();
        fastSeconds += p.speedKnots * 1.852 > 100.0;
        standingSeconds += p.speedKnots == 0.0;
        courses.insert(static_cast<int>(p.course) / 30);
        EXPECT_GE(p.course, 0.0);
        EXPECT_LT(p.course, 360.0);
        maxStep = std::max(maxStep, std::abs(p.latitude - lastLat));
        lastLat = p.latitude;
    }
    EXPECT_GE(fastSeconds, 30) << "a motorway stretch above 100 km/h";
    EXPECT_GE(standingSeconds, 5);
    EXPECT_GE(courses.size(), 6u) << "the course must change";
    // 70 knots for one second is 36 m, about 0.0003 degrees of latitude.
    EXPECT_LT(maxStep, 0.0004);
    EXPECT_GT(maxStep, 0.0002);
}

TEST(SkyModel, SatellitesRiseAndSetAndEnoughAreUsed) {
    std::set<int> everSeen;
    std::map<int, int> firstSeen, lastSeen;
    bool someWithoutSignal = false;
    for (std::int64_t t = 0; t < 3600; ++t) {
        const auto sats = SkyModel::inView(t);
        ASSERT_LE(sats.size(), SkyModel::kMaxInView);
        int used = 0;
        for (const auto& s : sats) {
            EXPECT_GE(s.elevation, 0);
            EXPECT_LE(s.elevation, 90);
            EXPECT_GE(s.azimuth, 0);
            EXPECT_LT(s.azimuth, 360);
            if (s.used) {
                ++used;
                EXPECT_GE(s.snr, 0) << "a used satellite has a signal";
            }
            someWithoutSignal |= s.snr < 0;
            everSeen.insert(s.prn);
            if (!firstSeen.count(s.prn)) firstSeen[s.prn] = int(t);
            lastSeen[s.prn] = int(t);
        }
        ASSERT_GE(used, 4) << "second " << t << ": no 3D fix possible";
    }
    EXPECT_TRUE(someWithoutSignal);
    EXPECT_GT(everSeen.size(), 12u) << "satellites must come and go";
    int rose = 0;
    for (auto [prn, t] : firstSeen)
        rose += t > 0;
    EXPECT_GT(rose, 0) << "some satellite rises during the hour";
}

// A whole synthesised hour through the receiver: every sentence checks out and
// hangs together the way the two programs read it.
TEST(ReceiverModel, SynthesisedStreamIsConsistentSecondBySecond) {
    ReceiverConfig config;
    config.startUtc = 1300883719;
    config.ttffSeconds = 0; // the fix from power-up on
    ReceiverModel rx(config);
    bool sawFast = false;
    for (int second = 0; second < 600; ++second) {
        const Burst burst = rx.nextBurst();
        std::map<std::string, int> count;
        std::set<std::string> gsvPrns, gsvWithSignal, gsaPrns;
        int inView = -1;
        std::size_t gsvTotal = 0;
        for (const auto& line : burst) {
            ASSERT_TRUE(wellFormed(line)) << line;
            const auto f = fieldsOf(line);
            ++count[f[0]];
            if (f[0] == "GPRMC") {
                ASSERT_EQ(f.size(), 13u) << line;
                EXPECT_EQ(f[2], "A") << line;
                const double kmh = std::atof(f[7].c_str()) * 1.852;
                sawFast |= kmh > 100.0;
            } else if (f[0] == "GPGSV") {
                const auto total = std::stoul(f[1]);
                const auto index = std::stoul(f[2]);
                inView = std::stoi(f[3]);
                gsvTotal = total;
                EXPECT_EQ(total, static_cast<std::size_t>((inView + 3) / 4)) << line;
                EXPECT_LE(index, total) << line;
                const std::size_t blocks = (f.size() - 4) / 4;
                EXPECT_EQ((f.size() - 4) % 4, 0u) << line;
                EXPECT_EQ(blocks, index < total ? 4u : std::size_t(inView - 4 * int(total - 1)))
                    << line;
                for (std::size_t b = 0; b < blocks; ++b) {
                    gsvPrns.insert(f[4 + 4 * b]);
                    if (!f[7 + 4 * b].empty()) gsvWithSignal.insert(f[4 + 4 * b]);
                }
            } else if (f[0] == "GPGSA") {
                EXPECT_EQ(f[2], "3") << line;
                for (int i = 3; i <= 14; ++i)
                    if (!f[std::size_t(i)].empty()) gsaPrns.insert(f[std::size_t(i)]);
            }
        }
        for (const char* type : {"GPGGA", "GPGLL", "GPGSA", "GPRMC", "GPVTG"})
            EXPECT_EQ(count[type], 1) << type << " at second " << second;
        EXPECT_EQ(std::size_t(count["GPGSV"]), gsvTotal);
        EXPECT_EQ(gsvPrns.size(), std::size_t(inView));
        EXPECT_GE(gsaPrns.size(), 4u);
        for (const auto& prn : gsaPrns)
            EXPECT_TRUE(gsvWithSignal.count(prn)) << "used " << prn << " lacks signal";
    }
    EXPECT_TRUE(sawFast);
}

// --all-systems: GN talkers for the fix, one GNGSA per system ending in its
// system id and listing only that system's used satellites, each system's GSV
// cycle under its own talker with the signal id last and complete counts.
TEST(ReceiverModel, AllSystemsReceiverSpeaksNmea411) {
    ReceiverConfig config;
    config.ttffSeconds = 0;
    config.allSystems = true;
    config.startUtc = 1'300'000'000;
    ReceiverModel model(config);
    const Burst burst = model.nextBurst();
    std::map<std::string, int> gsvInView;      // talker -> satellites in view
    std::map<std::string, int> gsvBlocks;      // talker -> blocks sent
    std::map<int, std::set<std::string>> used; // system id -> numbers used
    std::set<std::string> talkers;
    for (const std::string& line : burst) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(wellFormed(line));
        const auto f = fieldsOf(line);
        const std::string talker = f[0].substr(0, 2), type = f[0].substr(2);
        if (type == "RMC" || type == "GGA" || type == "GLL" || type == "VTG") {
            EXPECT_EQ(talker, "GN");
        }
        if (type == "GSA") {
            EXPECT_EQ(talker, "GN");
            ASSERT_EQ(f.size(), 19u) << "system id as the 18th field";
            EXPECT_EQ(f[2], "3");
            for (int k = 3; k <= 14; ++k) {
                if (!f[k].empty()) used[std::stoi(f[18])].insert(f[k]);
            }
        }
        if (type == "GSV") {
            talkers.insert(talker);
            ASSERT_EQ((f.size() - 4) % 4, 1u) << "blocks of four, then the signal id";
            EXPECT_EQ(f.back(), "1");
            gsvInView[talker] = std::stoi(f[3]);
            gsvBlocks[talker] += static_cast<int>((f.size() - 4) / 4);
        }
    }
    EXPECT_EQ(talkers, (std::set<std::string>{"GP", "GL", "GA", "GB"}));
    int inView = 0;
    for (const auto& [talker, n] : gsvInView) {
        SCOPED_TRACE(talker);
        EXPECT_EQ(gsvBlocks[talker], n);
        EXPECT_GT(n, 3);
        inView += n;
    }
    EXPECT_GE(inView, 30) << "a receiver of today tracks thirty and more";
    for (int system = 1; system <= 4; ++system)
        EXPECT_FALSE(used[system].empty()) << "system " << system;
    for (const auto& number : used[2])
        EXPECT_GE(std::stoi(number), 65) << "GLONASS numbers";
}
