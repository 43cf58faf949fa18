// Receivers of several satellite systems: the system of each satellite, each
// talker's GSV cycle on its own, GSA sentences of one epoch that add up, and
// the drawer told only once a talker other than GP was seen.
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GPSSatelliteSystem.h"

#include <gtest/gtest.h>

namespace {

class SkyHandlers : public ::testing::Test {
  protected:
    SkyHandlers() { testApp(); }
    void feed(const std::vector<std::string>& bodies) {
        for (const auto& b : bodies)
            gps.handleReceivedLine(framed(b));
    }
    // "G5*" for used GPS 5, "R66" for GLONASS 66 not used; in table order.
    std::string sky() const {
        std::string out;
        for (int i = 0; i < gps.sky().count(); ++i) {
            const GPSSkySatellite& s = gps.sky().at(i);
            if (!out.empty()) out += ' ';
            out += GPSSystemCode(s.system);
            out += std::to_string(s.number);
            if (s.used) out += '*';
        }
        return out;
    }

    FakeOutlets fake;
    GPSController gps{fake.outlets()};
};

TEST(GPSSatelliteSystemTest, TalkerRangeAndId) {
    using S = GPSSatelliteSystem;
    const struct {
        const char* legend;
        S got, expected;
    } rows[] = {
        {"GP", GPSSystemOfTalker("GP"), S::gps},
        {"GL", GPSSystemOfTalker("GL"), S::glonass},
        {"GA", GPSSystemOfTalker("GA"), S::galileo},
        {"GB", GPSSystemOfTalker("GB"), S::beidou},
        {"BD", GPSSystemOfTalker("BD"), S::beidou},
        {"GQ", GPSSystemOfTalker("GQ"), S::qzss},
        {"QZ", GPSSystemOfTalker("QZ"), S::qzss},
        {"GI", GPSSystemOfTalker("GI"), S::navic},
        {"GN names no one system", GPSSystemOfTalker("GN"), S::unknown},
        {"one letter", GPSSystemOfTalker("G"), S::unknown},
        {"range 32", GPSSystemOfNumber(32), S::gps},
        {"range SBAS 33", GPSSystemOfNumber(33), S::sbas},
        {"range SBAS 51", GPSSystemOfNumber(51), S::sbas},
        {"range SBAS 64", GPSSystemOfNumber(64), S::sbas},
        {"range 65", GPSSystemOfNumber(65), S::glonass},
        {"range 96", GPSSystemOfNumber(96), S::glonass},
        {"range 97", GPSSystemOfNumber(97), S::unknown},
        {"range 193", GPSSystemOfNumber(193), S::qzss},
        {"range 237", GPSSystemOfNumber(237), S::beidou},
        {"range 336", GPSSystemOfNumber(336), S::galileo},
        {"range 437", GPSSystemOfNumber(437), S::beidou},
        {"id 1", GPSSystemOfId(1), S::gps},
        {"id 3", GPSSystemOfId(3), S::galileo},
        {"id 4", GPSSystemOfId(4), S::beidou},
        {"id 6", GPSSystemOfId(6), S::navic},
        {"id 0", GPSSystemOfId(0), S::unknown},
        {"GN talker, 70", GPSSystemOfSatellite(S::unknown, 70), S::glonass},
        {"GP talker, 193", GPSSystemOfSatellite(S::gps, 193), S::qzss},
        {"GP talker, SBAS 150 by its own number", GPSSystemOfSatellite(S::gps, 150), S::sbas},
        {"GP talker, SBAS 39 by range", GPSSystemOfSatellite(S::gps, 39), S::sbas},
        {"GN talker, SBAS 120", GPSSystemOfSatellite(S::unknown, 120), S::sbas},
        {"GL talker, SBAS 124", GPSSystemOfSatellite(S::glonass, 124), S::sbas},
        {"GA talker, 33 is no SBAS", GPSSystemOfSatellite(S::galileo, 33), S::galileo},
        {"GA talker, 11", GPSSystemOfSatellite(S::galileo, 11), S::galileo},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(r.got, r.expected);
    }
}

TEST(GPSSatelliteSystemTest, SatelliteTalkers) {
    const struct {
        const char* talker;
        bool satellites;
    } rows[] = {{"GP", true},  {"GL", true},  {"GA", true},  {"GB", true}, {"BD", true},
                {"GQ", true},  {"QZ", true},  {"GI", true},  {"GN", true}, {"EC", false},
                {"IN", false}, {"II", false}, {"HC", false}, {"G", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.talker);
        EXPECT_EQ(GPSSatelliteTalker(r.talker), r.satellites);
    }
}

TEST_F(SkyHandlers, SystemOfEachSatelliteInGsv) {
    const struct {
        const char* legend;
        const char* body;
        const char* sky;
    } rows[] = {
        {"GP talker: SBAS and QZSS by range", "$GPGSV,1,1,03,05,10,010,30,46,20,020,,193,30,030,",
         "GP5 SB46 GQ193"},
        {"EGNOS as NMEA 4.0 numbers", "$GPGSV,1,1,03,33,30,200,40,37,30,210,41,39,30,220,42",
         "SB33 SB37 SB39"},
        {"SBAS by its own numbers", "$GNGSV,1,1,03,120,30,200,40,124,30,210,41,158,30,220,42",
         "SB120 SB124 SB158"},
        {"SBAS 159 is nothing", "$GNGSV,1,1,01,159,30,200,40", ""},
        {"GL talker", "$GLGSV,1,1,02,66,37,078,27,67,62,349,26", "GL66 GL67"},
        {"GA talker: 11 is Galileo 11", "$GAGSV,1,1,01,11,45,120,38", "GA11"},
        {"GB talker", "$GBGSV,1,1,01,201,00,000,44", "GB201"},
        {"BD talker", "$BDGSV,1,1,01,01,00,000,45", "GB1"},
        {"QZ talker", "$QZGSV,1,1,01,193,34,332,,,,,,,,,,,,,", "GQ193"},
        {"GN talker by range", "$GNGSV,1,1,03,07,10,010,30,70,20,020,,301,30,030,",
         "GP7 GL70 GA301"},
        {"NMEA 4.11 signal id is no satellite", "$GAGSV,1,1,01,12,30,210,,7", "GA12"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        gps.connectionClosed(); // empties the table
        feed({"$GNRMC,,V,,,,,,,,,", r.body});
        EXPECT_EQ(sky(), r.sky);
    }
}

TEST_F(SkyHandlers, EachTalkersCycleReplacesOnlyItsOwnSatellites) {
    const struct {
        const char* legend;
        std::vector<std::string> bodies;
        const char* sky;
    } rows[] = {
        {"GPS then GLONASS: both in view",
         {"$GPGSV,2,1,05,01,53,280,36,03,29,301,24,04,55,223,37,08,38,166,16",
          "$GPGSV,2,2,05,11,40,245,29", "$GLGSV,1,1,02,66,37,078,27,67,62,349,26"},
         "GP1 GP3 GP4 GP8 GP11 GL66 GL67"},
        {"GPS 3 is still there before the GPS cycle is complete",
         {"$GPGSV,2,1,04,01,53,280,36,04,55,223,37,08,38,166,16,11,40,245,29"},
         "GP1 GP3 GP4 GP8 GP11 GL66 GL67"},
        {"and gone once it is, GLONASS untouched", {"$GPGSV,2,2,04"}, "GP1 GP4 GP8 GP11 GL66 GL67"},
        {"Galileo 11 beside GPS 11",
         {"$GAGSV,1,1,01,11,45,120,38"},
         "GP1 GP4 GP8 GP11 GL66 GL67 GA11"},
        {"a second Galileo signal is a cycle of its own",
         {"$GAGSV,1,1,01,12,30,210,20,7", "$GAGSV,1,1,01,11,45,120,38,1"},
         "GP1 GP4 GP8 GP11 GL66 GL67 GA11 GA12"},
        {"an empty GLONASS cycle: its satellites leave",
         {"$GLGSV,1,1,00"},
         "GP1 GP4 GP8 GP11 GA11 GA12"},
    };
    feed({"$GNRMC,,V,,,,,,,,,"});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        feed(r.bodies);
        EXPECT_EQ(sky(), r.sky);
    }
}

TEST_F(SkyHandlers, GsaSentencesOfOneEpochAddUp) {
    feed({"$GNRMC,,V,,,,,,,,,", "$GPGSV,1,1,02,01,53,280,36,03,29,301,24",
          "$GLGSV,1,1,02,65,37,078,27,67,62,349,26", "$GAGSV,1,1,02,01,45,120,38,03,45,120,38"});
    const struct {
        const char* legend;
        std::vector<std::string> bodies;
        const char* sky;
    } rows[] = {
        {"GN GSA by ranges, two of one epoch",
         {"$GNGSA,A,3,01,03,,,,,,,,,,,1.5,0.9,1.2", "$GNGSA,A,3,65,67,,,,,,,,,,,1.5,0.9,1.2"},
         "GP1* GP3* GL65* GL67* GA1 GA3"},
        {"a new epoch starts afresh",
         {"$GNRMC,1,V,,,,,,,010100,,", "$GNGSA,A,3,03,,,,,,,,,,,,1.5,0.9,1.2"},
         "GP1 GP3* GL65 GL67 GA1 GA3"},
        {"NMEA 4.11 system id 3: 01 and 03 are Galileo",
         {"$GNRMC,1,V,,,,,,,010100,,", "$GNGSA,A,3,01,,,,,,,,,,,,1.5,0.9,1.2,1",
          "$GNGSA,A,3,01,03,,,,,,,,,,,1.5,0.9,1.2,3"},
         "GP1* GP3 GL65 GL67 GA1* GA3*"},
        {"one GSA per talker",
         {"$GNGGA,1", "$GAGSA,A,3,03,,,,,,,,,,,,1.0,1.0,1.0",
          "$GLGSA,A,3,67,,,,,,,,,,,,1.0,1.0,1.0"},
         "GP1 GP3 GL65 GL67* GA1 GA3*"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        feed(r.bodies);
        EXPECT_EQ(sky(), r.sky);
    }
    EXPECT_EQ(gps.sky().usedCount(), 2);
    EXPECT_TRUE(fake.fix.text.endsWith(QStringLiteral("[NS3D]")))
        << "the fix text comes from every talker's GSA";
}

TEST_F(SkyHandlers, DrawerHearsOfTheSkyOnlyOnceAnotherTalkerWasSeen) {
    feed({"$GPGSV,1,1,02,01,90,000,40,02,00,000,41", "$GPGSA,A,3,02,,,,,,,,,,,,2.5,1.3,2.1",
          "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"});
    EXPECT_FALSE(gps.multiSystem());
    EXPECT_EQ(fake.satellites.skyUpdates, 0) << "a GPS-only receiver keeps its twelve slots";
    EXPECT_EQ(fake.satellites.records[1].number, 2);

    feed({"$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"});
    EXPECT_TRUE(gps.multiSystem());
    ASSERT_EQ(fake.satellites.sky, &gps.sky());
    const int afterSwitch = fake.satellites.skyUpdates;
    EXPECT_EQ(afterSwitch, 1);
    feed({"$GLGSV,2,1,05,66,37,078,27"});
    EXPECT_EQ(fake.satellites.skyUpdates, afterSwitch) << "not before the cycle is complete";
    feed({"$GLGSV,2,2,05"});
    EXPECT_EQ(fake.satellites.skyUpdates, afterSwitch + 1);
    feed({"$GNGSA,A,3,66,,,,,,,,,,,,2.5,1.3,2.1"});
    EXPECT_EQ(fake.satellites.skyUpdates, afterSwitch + 2);
    EXPECT_EQ(sky(), "GL66*") << "GPS satellites join at their next cycle";
    feed({"$GPGSV,1,1,02,01,90,000,40,02,00,000,41"});
    EXPECT_EQ(sky(), "GL66* GP1 GP2");
}

TEST_F(SkyHandlers, SbasUsedInAGsaWithTheGpsSystemId) {
    feed({"$GNGSV,1,1,02,05,10,010,30,33,20,020,40", "$GNGSA,A,3,05,33,,,,,,,,,,,2.5,1.3,2.1,1"});
    EXPECT_EQ(sky(), "GP5* SB33*");
}

// Only a satellite system's talker says which systems the receiver tracks
// and brings satellites; an instrument's position is read as before.
TEST_F(SkyHandlers, OtherTalkersNeitherSwitchTheViewNorBringSatellites) {
    const struct {
        const char* legend;
        const char* body;
        bool positionShown;
    } rows[] = {
        {"echo sounder GLL", "$ECGLL,4916.45,N,12311.12,W,225444,A", true},
        {"inertial unit RMC", "$INRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,", true},
        {"integrated instrument GSV", "$IIGSV,1,1,01,07,40,100,45", false},
        {"integrated instrument GSA", "$IIGSA,A,3,07,,,,,,,,,,,,2.5,1.3,2.1", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FakeOutlets f;
        GPSController c(f.outlets());
        c.handleReceivedLine(framed(r.body));
        EXPECT_FALSE(c.multiSystem());
        EXPECT_EQ(f.satellites.skyUpdates, 0);
        EXPECT_EQ(f.satellites.records[0].number, 0) << "no satellite of an instrument";
        EXPECT_EQ(f.latitude.value.has_value(), r.positionShown);
    }
    // Once the view shows every system, an instrument's GSV adds nothing.
    feed(
        {"$GLGSV,1,1,01,66,37,078,27", "$IIGSV,1,1,01,07,40,100,45", "$GLGSV,1,1,01,66,37,078,27"});
    EXPECT_EQ(sky(), "GL66");
}

TEST_F(SkyHandlers, FullTableDropsNewSatellitesAndNeverOverruns) {
    feed({"$GNRMC,,V,,,,,,,,,"});
    // Every number of the GPS talker's ranges: GPS and SBAS, GLONASS, SBAS by
    // PRN; 135 satellites, more than the table holds.
    std::vector<int> numbers;
    for (int n = 1; n <= 96; ++n)
        numbers.push_back(n);
    for (int n = 120; n <= 158; ++n)
        numbers.push_back(n);
    const int messages = static_cast<int>(numbers.size() + 3) / 4;
    for (int message = 1; message <= messages; ++message) {
        std::string body = "$GPGSV," + std::to_string(messages) + "," + std::to_string(message) +
                           "," + std::to_string(numbers.size());
        for (int j = 0; j < 4; ++j) {
            const std::size_t i = static_cast<std::size_t>((message - 1) * 4 + j);
            if (i < numbers.size()) body += "," + std::to_string(numbers[i]) + ",10,10,10";
        }
        feed({body});
    }
    EXPECT_EQ(gps.sky().count(), GPSSkyTable::kCapacity);
    feed({"$GLGSV,1,1,01,66,37,078,27"});
    EXPECT_EQ(gps.sky().count(), GPSSkyTable::kCapacity);
}

} // namespace
