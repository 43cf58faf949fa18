// Satellites received on several bands: each (talker, signal id) cycle keeps
// and replaces only its own signals, a satellite is listed once with all its
// bands, its strength is its strongest signal, and it leaves with its last band.
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GPSSatelliteSystem.h"
#include "GPSSignalBand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "G1:38[1=33,8=39]" for GPS 1 of strength 38 with signal ids 1 and 8, in
// table order; "*" after the number when used.
std::string describe(const GPSSkyTable& sky) {
    std::string out;
    for (int i = 0; i < sky.count(); ++i) {
        const GPSSkySatellite& s = sky.at(i);
        if (!out.empty()) out += ' ';
        out += GPSSystemCode(s.system);
        out += std::to_string(s.number);
        if (s.used) out += '*';
        out += ':' + std::to_string(s.strength) + '[';
        for (int k = 0; k < s.signalCount; ++k) {
            const GPSSkySignal& g = s.bands[static_cast<std::size_t>(k)];
            if (k) out += ',';
            out += g.id() != 0 ? g.id() : '-';
            out += '=' + std::to_string(g.strength);
        }
        out += ']';
    }
    return out;
}

TEST(GPSSkySignals, EachCycleOfATalkerAndSignalKeepsItsOwnBands) {
    const struct {
        const char* legend;
        std::vector<std::string> lines; // fed in order
        std::string expected;
        int signalCount;
        bool ids;
    } rows[] = {
        {"one cycle per signal (L1 then L5): both bands, the stronger is the figure",
         {"$GLGSV,1,1,01,70,32,264,37,1", "$GPGSV,1,1,02,01,38,160,33,03,80,058,29,1",
          "$GPGSV,1,1,01,01,38,160,39,8"},
         "GL70:37[1=37] GP1:39[1=33,8=39] GP3:29[1=29]",
         4,
         true},
        {"the L5 cycle again without satellite 1: only its L5 band leaves",
         {"$GLGSV,1,1,01,70,32,264,37,1", "$GPGSV,1,1,02,01,38,160,33,03,80,058,29,1",
          "$GPGSV,1,1,01,01,38,160,39,8", "$GPGSV,1,1,01,03,80,058,20,8"},
         "GL70:37[1=37] GP1:33[1=33] GP3:29[1=29,8=20]",
         4,
         true},
        {"a satellite whose every band left is gone",
         {"$GLGSV,1,1,01,70,32,264,37,1", "$GPGSV,1,1,01,01,38,160,33,1",
          "$GPGSV,1,1,01,01,38,160,39,8", "$GPGSV,1,1,01,03,80,058,29,1",
          "$GPGSV,1,1,01,03,80,058,20,8"},
         "GL70:37[1=37] GP3:29[1=29,8=20]",
         3,
         true},
        {"one cycle of a talker carrying two signals (L1 in message 1, L5 in message 2)",
         {"$GLGSV,1,1,01,70,32,264,37,1", "$GPGSV,2,1,03,01,38,160,35,04,65,211,45,1",
          "$GPGSV,2,2,03,01,38,160,39,8", "$GPGSV,2,1,02,04,65,211,44,1",
          "$GPGSV,2,2,02,04,65,211,40,8"},
         "GL70:37[1=37] GP4:44[1=44,8=40]",
         3,
         true},
        {"id 0 and no id are the receiver's one band",
         {"$GLGSV,1,1,01,70,32,264,37", "$GPGSV,1,1,01,01,38,160,33,0",
          "$GPGSV,1,1,01,01,38,160,30"},
         "GL70:37[-=37] GP1:30[-=30]",
         2,
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        testApp();
        FakeOutlets fake;
        GPSController gps{fake.outlets()};
        for (const std::string& line : r.lines)
            gps.handleReceivedLine(framed(line));
        EXPECT_EQ(describe(gps.sky()), r.expected);
        EXPECT_EQ(gps.sky().signalCount(), r.signalCount);
        EXPECT_EQ(gps.sky().hasSignalIds(), r.ids);
    }
}

// An SBAS satellite under the Galileo talker has Galileo's signal ids.
TEST(GPSSkySignals, BandsFollowTheTalkersSystem) {
    testApp();
    FakeOutlets fake;
    GPSController gps{fake.outlets()};
    gps.handleReceivedLine(framed("$GAGSV,1,1,01,136,20,167,41,6"));
    gps.handleReceivedLine(framed("$GPGSV,1,1,01,136,20,167,40,1"));
    ASSERT_EQ(gps.sky().count(), 1);
    const GPSSkySatellite& s = gps.sky().at(0);
    ASSERT_EQ(s.signalCount, 2);
    EXPECT_EQ(s.system, GPSSatelliteSystem::sbas);
    EXPECT_EQ(GPSSignalBand(GPSSkyTable::bandSystem(s, s.bands[0]), s.bands[0].id()), "E1-A");
    EXPECT_EQ(GPSSignalBand(GPSSkyTable::bandSystem(s, s.bands[1]), s.bands[1].id()), "L1 C/A");
}

} // namespace
