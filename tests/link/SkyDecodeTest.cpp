// Receivers of several satellite systems: any talker's RMC, GSA and GSV, the
// system of each satellite, per-talker GSV cycles and GSA sentences that add up.
#include "Decoder.h"

#include "FakeWindow.h"
#include "FixedText.h"
#include "SatelliteSystem.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fixscope;
using fixtest::FakeWindow;
using fixtest::U16;

namespace {

template <std::size_t N> std::string Text(const char16_t (&t)[N]) {
    return ToUtf8(TextOf(t));
}

class SkyDecodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        decoder.MeasurementReset();
        Feed("$GPTXT,first line starts the clock\r\n");
    }
    // A "*hh" in a line becomes its right checksum.
    void Feed(std::string_view line) {
        const std::u16string u = U16(fixtest::Summed(std::string(line)));
        decoder.DecodeLine(u.c_str());
    }
    // Any sentence of a talker other than GP: the receiver tracks more than GPS.
    static constexpr const char* kSeveralSystems = "$GNRMC,,V,,,,,,,,,,N*hh\r\n";
    void FeedAll(const std::vector<std::string>& lines) {
        for (const auto& l : lines)
            Feed(l);
    }
    const ReceiverState& St() const { return decoder.State(); }
    // "G05*" for used GPS 5, "R66" for GLONASS 66 not used; in table order.
    std::string Sky() const {
        std::string out;
        for (int i = 0; i < St().sky.Count(); ++i) {
            const SkySatellite& s = St().sky.At(i);
            if (!out.empty()) out += ' ';
            out += static_cast<char>(SystemLetter(s.system));
            out += std::to_string(s.number);
            if (s.used) out += '*';
        }
        return out;
    }

    FakeWindow window;
    CDecoder decoder{window, nullptr, [] { return 5000u; }};
};

TEST(SatelliteSystemTest, SystemOfTalkerNumberAndId) {
    struct Row {
        const char* legend;
        SatelliteSystem got, expected;
    };
    using S = SatelliteSystem;
    const Row rows[] = {
        {"GP talker", SystemOfTalker(u'G', u'P'), S::Gps},
        {"GL talker", SystemOfTalker(u'G', u'L'), S::Glonass},
        {"GA talker", SystemOfTalker(u'G', u'A'), S::Galileo},
        {"GB talker", SystemOfTalker(u'G', u'B'), S::BeiDou},
        {"BD talker", SystemOfTalker(u'B', u'D'), S::BeiDou},
        {"GQ talker", SystemOfTalker(u'G', u'Q'), S::Qzss},
        {"QZ talker", SystemOfTalker(u'Q', u'Z'), S::Qzss},
        {"GI talker", SystemOfTalker(u'G', u'I'), S::Navic},
        {"GN talker names no one system", SystemOfTalker(u'G', u'N'), S::Unknown},
        {"IN talker", SystemOfTalker(u'I', u'N'), S::Unknown},
        {"range: 1 GPS", SystemOfNumber(1), S::Gps},
        {"range: 32 GPS", SystemOfNumber(32), S::Gps},
        {"range: SBAS 46", SystemOfNumber(46), S::Sbas},
        {"range: SBAS 33", SystemOfNumber(33), S::Sbas},
        {"range: SBAS 64", SystemOfNumber(64), S::Sbas},
        {"range: 65 GLONASS", SystemOfNumber(65), S::Glonass},
        {"range: 96 GLONASS", SystemOfNumber(96), S::Glonass},
        {"range: 97 nobody", SystemOfNumber(97), S::Unknown},
        {"range: SBAS 120 by its own number", SystemOfNumber(120), S::Sbas},
        {"range: SBAS 158 by its own number", SystemOfNumber(158), S::Sbas},
        {"range: 159 nobody", SystemOfNumber(159), S::Unknown},
        {"range: 193 QZSS", SystemOfNumber(193), S::Qzss},
        {"range: 214 BeiDou", SystemOfNumber(214), S::BeiDou},
        {"range: 301 Galileo", SystemOfNumber(301), S::Galileo},
        {"range: 401 BeiDou", SystemOfNumber(401), S::BeiDou},
        {"range: 0 nobody", SystemOfNumber(0), S::Unknown},
        {"id 1", SystemOfId(1), S::Gps},
        {"id 2", SystemOfId(2), S::Glonass},
        {"id 3", SystemOfId(3), S::Galileo},
        {"id 4", SystemOfId(4), S::BeiDou},
        {"id 5", SystemOfId(5), S::Qzss},
        {"id 6", SystemOfId(6), S::Navic},
        {"id 7 unknown", SystemOfId(7), S::Unknown},
        {"GN talker, 70 by range", SystemOfSatellite(S::Unknown, 70), S::Glonass},
        {"GP talker, 193 by range", SystemOfSatellite(S::Gps, 193), S::Qzss},
        {"GP talker, 150 is SBAS", SystemOfSatellite(S::Gps, 150), S::Sbas},
        {"GP talker, EGNOS 33 is SBAS", SystemOfSatellite(S::Gps, 33), S::Sbas},
        {"GN talker, 64 is SBAS", SystemOfSatellite(S::Unknown, 64), S::Sbas},
        {"GL talker, 124 is SBAS", SystemOfSatellite(S::Glonass, 124), S::Sbas},
        {"GB talker, 33 is BeiDou 33", SystemOfSatellite(S::BeiDou, 33), S::BeiDou},
        {"GA talker, 34 is Galileo 34", SystemOfSatellite(S::Galileo, 34), S::Galileo},
        {"GL talker decides over the range", SystemOfSatellite(S::Glonass, 5), S::Glonass},
        {"BD talker, 1 is BeiDou 1", SystemOfSatellite(S::BeiDou, 1), S::BeiDou},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(r.got, r.expected);
    }
}

TEST_F(SkyDecodeTest, AnyTalkerIsDecodedKeepingWhichTestWins) {
    struct Row {
        const char* legend;
        const char* line;
        const char* date; // after the line; "" when not decoded as RMC
        const char* fix;  // after the line; "" when not decoded as GSA
        bool multiSystem;
    };
    const Row rows[] = {
        {"GP stays GPS-only", "$GPRMC,123519,A,4807.0381,N,01131.0000,E,0,0,230311,,*hh\r\n",
         "2011/03/23", "", false},
        {"GN RMC", "$GNRMC,123519,A,4807.0381,N,01131.0000,E,0,0,240311,,*hh\r\n", "2011/03/24", "",
         true},
        {"GL GSA", "$GLGSA,A,3,65,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n", "", "3D", true},
        {"BD GSA", "$BDGSA,A,2,01,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n", "", "2D", true},
        {"IN talker RMC: read, but no satellite system's",
         "$INRMC,123519,A,4807.0381,N,01131.0000,E,0,0,250311,,*hh\r\n", "2011/03/25", "", false},
        {"junk before the $", "xx$GARMC,123519,A,4807.0381,N,01131.0000,E,0,0,260311,,*hh\r\n",
         "2011/03/26", "", true},
        {"RMC wins over an earlier GSA, read from its own $",
         "$GNGSA,A,3*hh$GNRMC,123519,A,,,,,0,0,270311,,*hh\r\n", "2011/03/27", "", true},
        {"proprietary $PGRMC is no talker's RMC", "$PGRMC,A,218.8,100,,,,,,A,3,1,2,4,30*hh\r\n", "",
         "", false},
        {"lower-case talker", "$gnRMC,123519,A,4807.0381,N,01131.0000,E,0,0,280311,,*hh\r\n", "",
         "", false},
        {"a digit is no talker", "$G1GSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n", "", "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        decoder.MeasurementReset();
        Feed("start\r\n");
        Feed(r.line);
        EXPECT_EQ(Text(St().dateText), r.date);
        EXPECT_EQ(Text(St().fixText), r.fix);
        EXPECT_EQ(St().multiSystem, r.multiSystem);
    }
}

TEST_F(SkyDecodeTest, SystemOfEachSatelliteInGsv) {
    struct Row {
        const char* legend;
        const char* line;
        const char* sky;
    };
    const Row rows[] = {
        {"GP talker, SBAS and QZSS numbers by range",
         "$GPGSV,1,1,03,05,10,010,30,46,20,020,,193,30,030,*hh\r\n", "G5 S46 J193"},
        {"EGNOS 120, 124, 126 under GP as 33, 37, 39",
         "$GPGSV,1,1,04,33,30,200,40,37,30,150,41,39,25,220,39,32,10,010,30*hh\r\n",
         "S33 S37 S39 G32"},
        {"SBAS by its own number", "$GPGSV,1,1,02,120,30,200,40,158,30,150,41*hh\r\n", "S120 S158"},
        {"SBAS under another system's talker", "$GLGSV,1,1,02,124,30,200,40,66,30,150,41*hh\r\n",
         "S124 R66"},
        {"GB talker: 33 is BeiDou 33", "$GBGSV,1,1,01,33,30,200,40*hh\r\n", "C33"},
        {"GL talker", "$GLGSV,1,1,02,66,37,078,27,67,62,349,26*hh\r\n", "R66 R67"},
        {"GA talker: 11 is Galileo 11", "$GAGSV,1,1,01,11,45,120,38*hh\r\n", "E11"},
        {"GB talker", "$GBGSV,1,1,02,201,00,000,44,202,14,089,35*hh\r\n", "C201 C202"},
        {"BD talker", "$BDGSV,1,1,01,01,00,000,45*hh\r\n", "C1"},
        {"QZ talker", "$QZGSV,1,1,01,193,34,332,,,,,,,,,,,,,*hh\r\n", "J193"},
        {"GQ talker", "$GQGSV,1,1,01,02,34,332,20*hh\r\n", "J2"},
        {"GI talker", "$GIGSV,1,1,01,03,34,332,20*hh\r\n", "I3"},
        {"GN talker by range", "$GNGSV,1,1,03,07,10,010,30,70,20,020,,301,30,030,*hh\r\n",
         "G7 R70 E301"},
        {"NMEA 4.11 signal id is no satellite", "$GAGSV,1,1,01,12,30,210,,7*hh\r\n", "E12"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        decoder.MeasurementReset();
        Feed("start\r\n");
        Feed(kSeveralSystems);
        Feed(r.line);
        EXPECT_EQ(Sky(), r.sky);
    }
}

TEST_F(SkyDecodeTest, EachTalkersCycleReplacesOnlyItsOwnSatellites) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        const char* sky;
    };
    const Row rows[] = {
        {"GPS then GLONASS: both in view",
         {"$GPGSV,2,1,05,01,53,280,36,03,29,301,24,04,55,223,37,08,38,166,16*hh\r\n",
          "$GPGSV,2,2,05,11,40,245,29*hh\r\n", "$GLGSV,1,1,02,66,37,078,27,67,62,349,26*hh\r\n"},
         "G1 G3 G4 G8 G11 R66 R67"},
        {"GPS 3 leaves at the next complete GPS cycle, GLONASS stays",
         {"$GPGSV,2,1,04,01,53,280,36,04,55,223,37,08,38,166,16,11,40,245,29*hh\r\n"},
         "G1 G3 G4 G8 G11 R66 R67"},
        {"... and is gone once that cycle ends", {"$GPGSV,2,2,04*hh\r\n"}, "G1 G4 G8 G11 R66 R67"},
        {"Galileo 11 and GPS 11 are two satellites",
         {"$GAGSV,1,1,01,11,45,120,38*hh\r\n"},
         "G1 G4 G8 G11 R66 R67 E11"},
        {"a second signal of Galileo is a cycle of its own",
         {"$GAGSV,1,1,01,12,30,210,20,7*hh\r\n", "$GAGSV,1,1,01,11,45,120,38,1*hh\r\n"},
         "G1 G4 G8 G11 R66 R67 E11 E12"},
        {"GLONASS empty cycle: its satellites leave",
         {"$GLGSV,1,1,00*hh\r\n"},
         "G1 G4 G8 G11 E11 E12"},
    };
    decoder.MeasurementReset();
    Feed("start\r\n");
    Feed(kSeveralSystems);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FeedAll(r.lines);
        EXPECT_EQ(Sky(), r.sky);
    }
    EXPECT_EQ(St().sky.Count(), 6);
}

TEST_F(SkyDecodeTest, GsaSentencesOfOneEpochAddUp) {
    const std::vector<std::string> sky = {
        // The first 3D fix restarts the clock: the line after it is not decoded.
        "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n",
        "after the first fix\r\n",
        "$GNVTG is not decoded; this GNRMC is*hh\r\n",
        "$GNRMC,1,A,,,,,,,010100*hh\r\n",
        "$GPGSV,1,1,02,01,53,280,36,03,29,301,24*hh\r\n",
        "$GLGSV,1,1,02,65,37,078,27,67,62,349,26*hh\r\n",
        "$GAGSV,1,1,02,01,45,120,38,03,45,120,38*hh\r\n",
    };
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        const char* sky;
    };
    const Row rows[] = {
        {"GN GSA by ranges: 01 is GPS, 65 GLONASS",
         {"$GNGSA,A,3,01,03,,,,,,,,,,,1.5,0.9,1.2*hh\r\n",
          "$GNGSA,A,3,65,67,,,,,,,,,,,1.5,0.9,1.2*hh\r\n"},
         "G1* G3* R65* R67* E1 E3"},
        {"a new epoch replaces the used set",
         {"$GNRMC,1,A,,,,,,,010100*hh\r\n", "$GNGSA,A,3,03,,,,,,,,,,,,1.5,0.9,1.2*hh\r\n"},
         "G1 G3* R65 R67 E1 E3"},
        {"NMEA 4.11 system id: 3 makes 01 and 03 Galileo",
         {"$GNRMC,1,A,,,,,,,010100*hh\r\n", "$GNGSA,A,3,01,,,,,,,,,,,,1.5,0.9,1.2,1*hh\r\n",
          "$GNGSA,A,3,01,03,,,,,,,,,,,1.5,0.9,1.2,3*hh\r\n"},
         "G1* G3 R65 R67 E1* E3*"},
        {"one GSA per system, by its talker: GA 03 is Galileo 3",
         {"$GNRMC*hh\r\n", "$GAGSA,A,3,03,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n",
          "$GLGSA,A,3,67,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n"},
         "G1 G3 R65 R67* E1 E3*"},
        {"a GGA between one epoch's GSAs parts nothing",
         {"$GNRMC,1,A,,,,,,,010100*hh\r\n", "$GNGSA,A,3,01,,,,,,,,,,,,1.5,1.0,1.2,1*hh\r\n",
          "$GNGGA,1,,,,,1,05,,,M,,M,,*hh\r\n", "$GNGSA,A,3,65,,,,,,,,,,,,1.5,1.0,1.2,2*hh\r\n"},
         "G1* G3 R65* R67 E1 E3"},
    };
    decoder.MeasurementReset();
    Feed("start\r\n");
    FeedAll(sky);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FeedAll(r.lines);
        EXPECT_EQ(Sky(), r.sky);
    }
    EXPECT_EQ(St().sky.UsedCount(), 2);
    EXPECT_EQ(Text(St().fixText), "3D") << "fix and DOP come from every talker's GSA";
    EXPECT_EQ(Text(St().hdopText), "1.0");
}

// Only a satellite system's talker is one; SBAS has its own code and letter.
TEST(SatelliteTalkers, SatelliteSystemTalkersOnly) {
    struct Row {
        const char* talker;
        bool satellite;
    };
    const Row rows[] = {{"GP", true},  {"GL", true},  {"GA", true},  {"GB", true},  {"BD", true},
                        {"GQ", true},  {"QZ", true},  {"GI", true},  {"GN", true},  {"EC", false},
                        {"IN", false}, {"II", false}, {"GG", false}, {"QB", false}, {"BQ", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.talker);
        EXPECT_EQ(IsSatelliteTalker(char16_t(r.talker[0]), char16_t(r.talker[1])), r.satellite);
    }
    EXPECT_STREQ(SystemCode(SatelliteSystem::Sbas), "SB");
    EXPECT_EQ(SystemLetter(SatelliteSystem::Sbas), u'S');
}

// A used SBAS satellite is marked SBAS whatever system id its GSA gives.
TEST_F(SkyDecodeTest, UsedSbasSatelliteIsSbasWhateverTheSystemId) {
    Feed(kSeveralSystems);
    Feed("$GPGSV,1,1,03,33,30,200,40,05,30,150,41,124,25,220,39*hh\r\n");
    Feed("$GNGSA,A,3,33,05,124,,,,,,,,,,1.5,0.9,1.2,1*hh\r\n");
    EXPECT_EQ(Sky(), "S33* G5* S124*");
}

TEST_F(SkyDecodeTest, GpsOnlyReceiverKeepsItsTwelveSlots) {
    // A GP-only stream never switches: the slots and satsInView are as before,
    // and the table of every system stays empty (a GPS receiver pays nothing).
    Feed("$GPGSV,1,1,02,01,90,000,40,02,00,000,41*hh\r\n");
    Feed("$GPGSA,A,2,02,,,,,,,,,,,,2.5,1.3,2.1*hh\r\n");
    EXPECT_FALSE(St().multiSystem);
    EXPECT_EQ(St().satsInView, 2);
    EXPECT_EQ(Text(St().satellites[1].prn), "02");
    EXPECT_TRUE(St().satellites[1].used);
    EXPECT_EQ(Sky(), "");
    // A GLONASS cycle leaves the GPS slots alone (it used to clear all twelve);
    // the GPS satellites join the table at their next cycle.
    Feed("$GLGSV,1,1,01,66,37,078,27*hh\r\n");
    EXPECT_TRUE(St().multiSystem);
    EXPECT_EQ(St().satsInView, 2);
    EXPECT_EQ(Text(St().satellites[0].prn), "01");
    EXPECT_EQ(Sky(), "R66");
    Feed("$GPGSV,1,1,02,01,90,000,40,02,00,000,41*hh\r\n");
    EXPECT_EQ(Sky(), "R66 G1 G2");
}

TEST_F(SkyDecodeTest, FullTableDropsNewSatellitesAndNeverOverruns) {
    Feed(kSeveralSystems);
    // 120 satellites of the combined talker, each a number of some system's range.
    std::vector<int> numbers;
    for (int n = 1; numbers.size() < 120; ++n)
        if (SystemOfNumber(n) != SatelliteSystem::Unknown) numbers.push_back(n);
    for (int message = 1; message <= 30; ++message) {
        std::string line = "$GNGSV,30,";
        line += std::to_string(message) + ",120";
        for (int j = 0; j < 4; ++j)
            line += "," + std::to_string(numbers[(message - 1) * 4 + j]) + ",10,10,10";
        Feed(line + "*hh\r\n");
    }
    EXPECT_EQ(St().sky.Count(), SkyTable::kCapacity);
    Feed("$GAGSV,1,1,01,11,37,078,27*hh\r\n"); // Galileo 11: new, and no room for it
    EXPECT_EQ(St().sky.Count(), SkyTable::kCapacity);
}

} // namespace
