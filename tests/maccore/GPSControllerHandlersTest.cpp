// The sentence handlers and the fix state, driven line by line on the test's
// thread through handleReceivedLine (checksum test, dispatch, handler).
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GPSValueRanges.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

class Handlers : public ::testing::Test {
  protected:
    Handlers() { testApp(); }
    NMEASelector feed(const std::string& body) { return gps.handleReceivedLine(framed(body)); }

    FakeOutlets fake;
    GPSController gps{fake.outlets()};
};

TEST_F(Handlers, DispatchPicksOneHandlerPerVerifiedLine) {
    const struct {
        const char* legend;
        std::string line;
        NMEASelector expected;
    } rows[] = {
        {"RMC", framed("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
         NMEASelector::updatePositionRMC},
        {"RMC of another talker", framed("$GNRMC,123519,V,,,,,,,230394,,"),
         NMEASelector::updatePositionRMC},
        {"GGA", framed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         NMEASelector::updatePositionGGA},
        {"GLL", framed("$GPGLL,4916.45,N,12311.12,W,225444,A"), NMEASelector::updatePositionGLL},
        {"VTG", framed("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), NMEASelector::updateCourseVTG},
        {"GSV", framed("$GPGSV,1,1,01,03,03,111,00"), NMEASelector::updateSatelliteGSV},
        {"GSA", framed("$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1"), NMEASelector::updateSatelliteGSA},
        {"ZDA goes to the catch-all", framed("$GPZDA,201530.00,04,07,2002,00,00"),
         NMEASelector::updateUnknown},
        {"SiRF sentence", framed("$PSRF150,1"), NMEASelector::updateUnknown},
        {"AIS sentence", framed("!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0"),
         NMEASelector::updateUnknown},
        {"no checksum but CR", "$GPGLL,4916.45,N,12311.12,W,225444,A\r\n",
         NMEASelector::updatePositionGLL},
        {"wrong checksum", "$GPGLL,4916.45,N,12311.12,W,225444,A*00\r\n", NMEASelector::none},
        {"no checksum, no CR", "$GPGLL,4916.45,N,12311.12,W,225444,A\n", NMEASelector::none},
        {"not a sentence", "hello\r\n", NMEASelector::none},
        {"empty", "", NMEASelector::none},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gps.handleReceivedLine(row.line), row.expected) << row.legend;
}

TEST_F(Handlers, UnknownSentencesAreShownUndecodedAndBangSentencesNotAtAll) {
    feed("$PSRF150,1");
    EXPECT_EQ(fake.dataReady.states, std::vector<int>{1});
    const std::vector<FakeMonitor::Entry> shown = {{"$PSRF150,1", false}, {"\n", false}};
    EXPECT_EQ(fake.monitor.entries, shown);

    feed("!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0");
    gps.handleReceivedLine("$GPZDA,201530.00,04,07,2002,00,00*00\r\n"); // bad checksum
    EXPECT_EQ(fake.dataReady.states, std::vector<int>{1});
    EXPECT_EQ(fake.monitor.entries, shown);
}

TEST_F(Handlers, RmcWithoutFixStillShowsTimeCourseAndSpeed) {
    feed("$GPRMC,101010,A,4807.038,N,01131.000,E,0.0,0.0,230394,,");
    ASSERT_TRUE(fake.latitude.value);
    const float latitude = *fake.latitude.value;
    fake.monitor.entries.clear();

    feed("$GPRMC,123519,V,4900.000,N,01200.000,E,022.4,084.4,230394,003.1,W");
    EXPECT_EQ(fake.dataReady.state(), 2);
    ASSERT_EQ(fake.monitor.entries.size(), 2u);
    EXPECT_EQ(fake.monitor.entries[0],
              (FakeMonitor::Entry{
                  "$GPRMC,123519,V,4900.000,N,01200.000,E,022.4,084.4,230394,003.1,W", true}));
    EXPECT_EQ(fake.utc.text, "12:35:19");
    EXPECT_EQ(gps.fix(), 0);
    EXPECT_FLOAT_EQ(*fake.latitude.value, latitude);
    EXPECT_FLOAT_EQ(*fake.cog.value, 84.4f);
    EXPECT_EQ(fake.compass.heading, 84u);
    EXPECT_FLOAT_EQ(*fake.sog.value, 22.4f);
    EXPECT_FLOAT_EQ(gps.sog(), 22.4f);
}

// The receiver's word on its fix decides whether the position, course and
// speed shown are current; a cold start's zeros are never shown as a place.
TEST_F(Handlers, StaleWhileTheReceiverSaysItHasNoFix) {
    const std::string rmcFix = "$GPRMC,101010,A,4807.038,N,01131.000,E,1.0,90.0,230394,,";
    const std::string ggaFix = "$GPGGA,101010,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    const struct {
        const char* legend;
        std::vector<std::string> lines;
        bool stale;
        bool positionShown;
    } rows[] = {
        {"nothing said yet", {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"}, false, false},
        {"a fix", {rmcFix}, false, true},
        {"RMC status V after a fix", {rmcFix, "$GPRMC,101011,V,,,,,,,230394,,"}, true, true},
        {"GLL status V", {rmcFix, "$GPGLL,4916.45,N,12311.12,W,225444,V"}, true, true},
        {"GGA quality 0", {ggaFix, "$GPGGA,101011,,,,,0,00,,,M,,M,,"}, true, true},
        {"GSA fix type 1", {rmcFix, "$GPGSA,A,1,,,,,,,,,,,,,,,"}, true, true},
        {"the next valid RMC", {rmcFix, "$GPRMC,101011,V,,,,,,,230394,,", rmcFix}, false, true},
        {"the next GGA with a fix",
         {ggaFix, "$GPGGA,101011,,,,,0,00,,,M,,M,,", ggaFix},
         false,
         true},
        {"GSA 3D after GSA no fix",
         {"$GPGSA,A,1,,,,,,,,,,,,,,,", "$GPGSA,A,3,,,,,,,,,,,,,,,"},
         false,
         false},
        {"cold start: zeros without a fix",
         {"$GPGGA,000012,0000.0000,N,00000.0000,E,0,00,,0.0,M,,M,,"},
         true,
         false},
        {"zeros without a fix hide the last position",
         {rmcFix, "$GPRMC,000012,V,0000.0000,N,00000.0000,E,0.0,0.0,230394,,"},
         true,
         false},
        {"zeros with a fix are a place",
         {"$GPGGA,000012,0000.0000,N,00000.0000,E,1,08,,,M,,M,,"},
         false,
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FakeOutlets f;
        GPSController c(f.outlets());
        for (const std::string& line : r.lines)
            ASSERT_NE(c.handleReceivedLine(framed(line)), NMEASelector::none) << line;
        EXPECT_EQ(f.window.stale, r.stale);
        EXPECT_EQ(c.stale(), r.stale);
        EXPECT_EQ(f.latitude.value.has_value(), r.positionShown);
        EXPECT_EQ(f.longitude.value.has_value(), r.positionShown);
    }
}

// RMC and GLL say only whether there is a fix: DGPS from GGA stays DGPS.
TEST_F(Handlers, ValidRmcAndGllKeepTheQualityOfGga) {
    const struct {
        const char* legend;
        std::vector<std::string> lines;
        int fix;
        QString text;
    } rows[] = {
        {"DGPS GGA, RMC, GSA",
         {"$GPGGA,1,4807.038,N,01131.000,E,2,,,,,,,,",
          "$GPRMC,1,A,4807.038,N,01131.000,E,0.1,0.0,230394,,", "$GPGSA,A,3,,,,,,,,,,,,,,,"},
         2,
         "[NSDGPS]-[NSAutomatic]-[NS3D]"},
        {"DGPS GGA, GLL, GSA",
         {"$GPGGA,1,4807.038,N,01131.000,E,2,,,,,,,,", "$GPGLL,4807.038,N,01131.000,E,1,A",
          "$GPGSA,A,3,,,,,,,,,,,,,,,"},
         2,
         "[NSDGPS]-[NSAutomatic]-[NS3D]"},
        {"RMC alone is GPS",
         {"$GPRMC,1,A,4807.038,N,01131.000,E,0.1,0.0,230394,,", "$GPGSA,A,3,,,,,,,,,,,,,,,"},
         1,
         "[NSGPS]-[NSAutomatic]-[NS3D]"},
        {"RMC V ends the DGPS fix",
         {"$GPGGA,1,4807.038,N,01131.000,E,2,,,,,,,,", "$GPRMC,1,V,,,,,,,230394,,"},
         0,
         ""},
        {"RMC A after RMC V is GPS",
         {"$GPGGA,1,4807.038,N,01131.000,E,2,,,,,,,,", "$GPRMC,1,V,,,,,,,230394,,",
          "$GPRMC,1,A,4807.038,N,01131.000,E,0.1,0.0,230394,,", "$GPGSA,A,3,,,,,,,,,,,,,,,"},
         1,
         "[NSGPS]-[NSAutomatic]-[NS3D]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FakeOutlets f;
        GPSController c(f.outlets());
        for (const std::string& line : r.lines)
            c.handleReceivedLine(framed(line));
        EXPECT_EQ(c.fix(), r.fix);
        EXPECT_EQ(f.fix.text, r.text);
    }
}

// A GPS-only receiver's GSA tells the twelve slots which satellites are used.
TEST_F(Handlers, GsaOfAGpsOnlyReceiverNamesTheUsedSatellites) {
    feed("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    EXPECT_EQ(fake.satellites.used, (std::vector<std::int32_t>{4, 5, 9, 12, 24}));
    feed("$IIGSA,A,3,07,,,,,,,,,,,,2.5,1.3,2.1");
    EXPECT_EQ(fake.satellites.used, (std::vector<std::int32_t>{4, 5, 9, 12, 24}))
        << "an instrument's GSA names no satellites";
}

// The altitude comes in the chosen unit from its first value, before any GSA.
TEST_F(Handlers, AltitudeInTheChosenUnitFromTheFirstValue) {
    fake.settings.unitCode = static_cast<unsigned>(SpeedUnits::kKilometers);
    feed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    EXPECT_EQ(fake.satellites.meters, true);
    ASSERT_TRUE(fake.satellites.altitude);
}

TEST_F(Handlers, PositionSentencesSetFixTimePositionAndAltitude) {
    const struct {
        const char* legend;
        const char* body;
        int fix;
        std::optional<float> latitude, longitude;
        QString utc;
        std::optional<float> altitudeFeet;
    } rows[] = {
        {"GGA quality 1", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 1,
         48.1173f, 11.516667f, "12:35:19", 545.4f * 3.2808399f},
        {"GGA quality 0: no position, altitude all the same",
         "$GPGGA,123519.00,4807.038,N,01131.000,E,0,00,,100,M,,M,,",
         0,
         {},
         {},
         "12:35:19",
         100.0f * 3.2808399f},
        {"GGA quality 0: an altitude of exactly 0 is a placeholder",
         "$GPGGA,123519.00,0000.0000,N,00000.0000,E,0,00,,0.0,M,,M,,",
         0,
         {},
         {},
         "12:35:19",
         {}},
        {"GGA quality 1: an altitude of 0 is sea level",
         "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,0.0,M,,M,,", 1, 48.1173f, 11.516667f,
         "12:35:19", 0.0f},
        {"GGA quality 2",
         "$GPGGA,000001,3345.000,S,15112.000,W,2,08,0.9,,M,,M,,",
         2,
         -33.75f,
         -151.2f,
         "00:00:01",
         {}},
        {"GLL of the older form counts as a fix",
         "$GPGLL,4916.45,N,12311.12,W,225444",
         1,
         49.274166f,
         -123.18533f,
         "22:54:44",
         {}},
        {"GLL with status V", "$GPGLL,4916.45,N,12311.12,W,225444,V", 0, {}, {}, "22:54:44", {}},
        {"latitude of exactly 90 is rejected",
         "$GPGGA,123519,9000.000,N,01131.000,E,1,,,,,,,,",
         1,
         {},
         {},
         "12:35:19",
         {}},
        {"longitude of exactly 180 is rejected",
         "$GPGGA,123519,4807.038,N,18000.000,W,1,,,,,,,,",
         1,
         {},
         {},
         "12:35:19",
         {}},
        {"unreadable coordinate",
         "$GPGGA,123519,48,N,01131.000,E,1,,,,,,,,",
         1,
         {},
         {},
         "12:35:19",
         {}},
        {"a time of five characters is not shown", "$GPGGA,12351,,,,,1,,,,,,,,", 1, {}, {}, "", {}},
        {"RMC with a status of another kind gives its digits",
         "$GPRMC,123519,7,,,,,,,,,",
         7,
         {},
         {},
         "12:35:19",
         {}},
    };
    for (const auto& row : rows) {
        FakeOutlets f;
        GPSController c(f.outlets());
        ASSERT_NE(c.handleReceivedLine(framed(row.body)), NMEASelector::none) << row.legend;
        EXPECT_EQ(c.fix(), row.fix) << row.legend;
        EXPECT_EQ(f.latitude.value.has_value(), row.latitude.has_value()) << row.legend;
        if (row.latitude && f.latitude.value) {
            EXPECT_NEAR(*f.latitude.value, *row.latitude, 1e-4) << row.legend;
            EXPECT_NEAR(*f.longitude.value, *row.longitude, 1e-4) << row.legend;
        }
        EXPECT_EQ(f.utc.text, row.utc) << row.legend;
        EXPECT_EQ(f.satellites.altitude, row.altitudeFeet) << row.legend;
    }
}

TEST_F(Handlers, AValidPositionRestartsTheNoPositionTimeOutAndAnInvalidOneDoesNot) {
    auto now = GPSControllerTiming::Clock::now();
    GPSControllerTiming timing;
    timing.now = [&] { return now; };
    FakeOutlets f;
    GPSController c(f.outlets(), timing);
    now += std::chrono::seconds(30);
    c.handleReceivedLine(framed("$GPGGA,123519,9000.000,N,01131.000,E,1,,,,,,,,"));
    EXPECT_EQ(c.positionDate(), now - std::chrono::seconds(30));
    c.handleReceivedLine(framed("$GPGGA,123519,4807.038,N,01131.000,E,1,,,,,,,,"));
    EXPECT_EQ(c.positionDate(), now);
}

TEST_F(Handlers, CourseAndSpeed) {
    feed("$GPVTG,359.9,T,,M,10.0,N,,K");
    EXPECT_EQ(fake.compass.heading, 359u);
    EXPECT_FLOAT_EQ(*fake.cog.value, 359.9f);
    EXPECT_EQ(fake.units.units, 0u);

    // The unit follows the settings at the next speed value, not before.
    fake.settings.unitCode = 2;
    feed("$GPVTG,10.0,T,,M,,N,,K");
    EXPECT_EQ(fake.units.units, 0u);
    feed("$GPVTG,,T,,M,5.0,N,,K");
    EXPECT_EQ(fake.units.units, 2u);
    EXPECT_FLOAT_EQ(gps.sog(), 5.0f);
    EXPECT_FLOAT_EQ(gps.cog(), 10.0f); // an empty course leaves the course alone

    // Courses outside [0, 360) do not reach the compass (nor the field).
    fake.compass.heading.reset();
    feed("$GPVTG,1e39,T,,M,,N,,K");
    EXPECT_FALSE(fake.compass.heading);
    feed("$GPVTG,-10.5,T,,M,,N,,K");
    EXPECT_FALSE(fake.compass.heading);
}

TEST_F(Handlers, GsaFixTexts) {
    const struct {
        const char* legend;
        const char* before; // a sentence that sets `fix` first
        const char* gsa;
        QString text;
        int fix;
    } rows[] = {
        {"DGPS, automatic, 3D", "$GPGGA,1,4807.038,N,01131.000,E,2,,,,,,,,",
         "$GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1", "[NSDGPS]-[NSAutomatic]-[NS3D]", 2},
        {"GPS, manual, 2D", "$GPGGA,1,,,,,1,,,,,,,,", "$GPGSA,M,2,,,,,,,,,,,,,,,",
         "[NSGPS]-[NSManual]-[NS2D]", 1},
        {"fix type 1 clears the fix", "$GPGGA,1,,,,,1,,,,,,,,", "$GPGSA,A,1,,,,,,,,,,,,,,,",
         "[NSInvalid]-[NSNoFix]", 0},
        {"empty fix type keeps the fix", "$GPGGA,1,,,,,1,,,,,,,,", "$GPGSA,A,,,,,,,,,,,,,,,,",
         "[NSGPS]-[NSAutomatic]-", 1},
        {"empty mode reads as manual", "$GPGGA,1,,,,,1,,,,,,,,", "$GPGSA,,3,,,,,,,,,,,,,,,",
         "[NSGPS]-[NSManual]-[NS3D]", 1},
        {"a quality GGA does not name shows invalid", "$GPGGA,1,,,,,9,,,,,,,,", "$GPGSA,A,3",
         "[NSInvalid]-[NSAutomatic]-[NS3D]", 9},
    };
    for (const auto& row : rows) {
        FakeOutlets f;
        GPSController c(f.outlets());
        c.handleReceivedLine(framed(row.before));
        c.handleReceivedLine(framed(row.gsa));
        EXPECT_EQ(f.fix.text, row.text) << row.legend;
        EXPECT_EQ(c.fix(), row.fix) << row.legend;
    }
}

// Every quality GGA names shows by its name: an RTK fix is the best fix a
// receiver gives, never "Invalid".
TEST_F(Handlers, EveryGgaQualityIsNamedInTheFixField) {
    const struct {
        const char* legend;
        const char* quality;
        QString text;
    } rows[] = {
        {"no fix", "0", "[NSInvalid]-[NS3D]"},
        {"GPS", "1", "[NSGPS]-[NSAutomatic]-[NS3D]"},
        {"DGPS", "2", "[NSDGPS]-[NSAutomatic]-[NS3D]"},
        {"PPS", "3", "[NSPPS]-[NSAutomatic]-[NS3D]"},
        {"RTK fixed", "4", "[NSRTKFixed]-[NSAutomatic]-[NS3D]"},
        {"RTK float", "5", "[NSRTKFloat]-[NSAutomatic]-[NS3D]"},
        {"estimated", "6", "[NSEstimated]-[NSAutomatic]-[NS3D]"},
        {"manual input", "7", "[NSManualFix]-[NSAutomatic]-[NS3D]"},
        {"simulated", "8", "[NSSimulated]-[NSAutomatic]-[NS3D]"},
        {"beyond the named ones", "9", "[NSInvalid]-[NSAutomatic]-[NS3D]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        FakeOutlets f;
        GPSController c(f.outlets());
        c.handleReceivedLine(framed(std::string("$GPGGA,1,4807.038,N,01131.000,E,") + row.quality +
                                    ",08,0.9,545.4,M,46.9,M,,"));
        c.handleReceivedLine(framed("$GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1"));
        EXPECT_EQ(f.fix.text, row.text);
    }
}

TEST_F(Handlers, GsaDilutionAndUnitsAndShortSentences) {
    feed("$GPGSA,A,3,,,,,,,,,,,,,,,");
    ASSERT_TRUE(fake.satellites.dop);
    EXPECT_EQ(*fake.satellites.dop, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(fake.satellites.meters, false);

    fake.settings.unitCode = 1;
    feed("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    EXPECT_EQ(*fake.satellites.dop, (std::array<float, 3>{2.5f, 1.3f, 2.1f}));
    EXPECT_EQ(fake.satellites.meters, true);

    // Without a fix type the handler stops after the lamp and the monitor.
    FakeOutlets f;
    GPSController c(f.outlets());
    c.handleReceivedLine(framed("$GPGSA,A"));
    EXPECT_EQ(f.dataReady.state(), 2);
    EXPECT_EQ(f.fix.sets, 0);
    EXPECT_FALSE(f.satellites.dop);
}

TEST_F(Handlers, GsvFillsTwelveSlotsOverThreeMessages) {
    using R = FakeSatellites::Record;
    feed("$GPGSV,3,1,11,03,03,111,00,04,15,270,,06,01,010,12,13,06,292,00");
    EXPECT_EQ(fake.satellites.clears, 1);
    EXPECT_EQ(fake.satellites.records[1], (R{4, 15, 270, 0})); // empty SNR: not tracked
    EXPECT_EQ(fake.satellites.records[2], (R{6, 1, 10, 12}));
    feed("$GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
    EXPECT_EQ(fake.satellites.updates, 0);
    feed("$GPGSV,3,3,11,22,42,067,42,24,14,311,43");
    EXPECT_EQ(fake.satellites.updates, 1);
    EXPECT_EQ(fake.satellites.records[8], (R{22, 42, 67, 42}));
    EXPECT_EQ(fake.satellites.records[9], (R{24, 14, 311, 43}));
    EXPECT_EQ(fake.satellites.records[10], R{}); // cleared by message 1, not refilled
    EXPECT_EQ(fake.satellites.records[0], (R{3, 3, 111, 0}));

    // A fourth message finds no slot; absurd message numbers change nothing.
    const auto before = fake.satellites.records;
    feed("$GPGSV,4,4,16,30,10,100,20");
    feed("$GPGSV,9,2147483647,16,30,10,100,20");
    feed("$GPGSV,9,-2147483648,16,30,10,100,20");
    EXPECT_EQ(fake.satellites.records, before);
    EXPECT_EQ(fake.satellites.clears, 1);

    // A satellite with a missing field (a cut sentence) is skipped.
    feed("$GPGSV,1,1,02,07,10,100");
    EXPECT_EQ(fake.satellites.records[0], R{});
    EXPECT_EQ(fake.satellites.updates, 3); // 3 of 3, 4 of 4, 1 of 1
}

TEST_F(Handlers, ConnectionClosedResetsTheDisplay) {
    feed("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    feed("$GPGSA,A,3,,,,,,,,,,,,,,,");
    feed("$GPGSV,1,1,01,03,03,111,40");
    gps.connectionClosed();
    EXPECT_EQ(fake.utc.text, "");
    for (FakeField* field : {&fake.latitude, &fake.longitude, &fake.cog, &fake.sog, &fake.fix})
        EXPECT_FALSE(field->value);
    EXPECT_EQ(fake.fix.text, "");
    EXPECT_EQ(fake.dataReady.state(), 0);
    EXPECT_FALSE(fake.compass.enabled);
    EXPECT_EQ(fake.satellites.resets, 1);
    EXPECT_EQ(gps.fix(), 0);
    EXPECT_EQ(gps.sog(), 0.0f);
    EXPECT_FLOAT_EQ(gps.cog(), 84.4f); // the course is kept
}

TEST_F(Handlers, FormatUtcToLocal) {
    const struct {
        std::optional<std::string> in;
        QString out;
    } rows[] = {{"123519", "12:35:19"},
                {"123519.123", "12:35:19"},
                {"", ""},
                {std::nullopt, ""},
                {"1235", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(GPSController::formatUtcToLocal(row.in), row.out) << row.in.value_or("(none)");
}

TEST_F(Handlers, ActionsWithoutALink) {
    // No port accepted yet: the settings open, no command is given.
    gps.onGPSConnect();
    EXPECT_EQ(fake.settings.opens, 1);
    EXPECT_EQ(gps.threadCommand(), GPSController::kCommandNone);
    EXPECT_GE(fake.window.fronts, 1);

    gps.closeConnection();
    EXPECT_EQ(gps.threadCommand(), GPSController::kCommandNone);

    gps.onGPSSettingsChange(); // nothing selected
    EXPECT_EQ(gps.threadCommand(), GPSController::kCommandNone);
    fake.settings.selectedPort = "/dev/null";
    fake.settings.selectedRate = "4800";
    gps.onGPSSettingsChange();
    EXPECT_EQ(gps.threadCommand(), GPSController::kCommandConnect);

    EXPECT_TRUE(gps.validateConnectMenuItem());
    fake.settings.hasPorts = false;
    EXPECT_FALSE(gps.validateConnectMenuItem());
}

TEST_F(Handlers, WindowKeepsTheProportionsOfItsMinimumSize) {
    fake.window.minimum = QSizeF(400, 200);
    EXPECT_EQ(gps.windowWillResize(QSizeF(800, 123)), QSizeF(800, 400));
    EXPECT_EQ(gps.windowWillResize(QSizeF(500, 9000)), QSizeF(500, 250));
    gps.windowDidResize();
    for (GPSField field : kGPSFields)
        EXPECT_EQ(fake.window.field(field).fits, 1) << gpsFieldName(field);
}

// What a row of the range table looks at, as text.
enum class Shown { records, sky, dop, speed, course, utc, altitude };

std::string shownText(const FakeOutlets& f, const GPSController& c, Shown what) {
    std::string out;
    const auto number = [](std::optional<float> v) {
        if (!v) return std::string("none");
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(*v));
        return std::string(text);
    };
    switch (what) {
    case Shown::records:
        // "number elevation/azimuth signal" of every filled slot.
        for (const auto& r : f.satellites.records) {
            if (r.number == 0) continue;
            if (!out.empty()) out += ' ';
            out += std::to_string(r.number) + ' ' + std::to_string(r.elevation) + '/' +
                   std::to_string(r.degrees) + ' ' + std::to_string(r.strength);
        }
        return out;
    case Shown::sky:
        // "GL70@10/20:30" placed, "GP5:30" not placed; "*" used.
        for (int i = 0; i < c.sky().count(); ++i) {
            const GPSSkySatellite& s = c.sky().at(i);
            if (!out.empty()) out += ' ';
            out += GPSSystemCode(s.system) + std::to_string(s.number);
            if (s.placed)
                out += '@' + std::to_string(s.elevation) + '/' + std::to_string(s.degrees);
            out += ':' + std::to_string(s.strength);
            if (s.used) out += '*';
        }
        return out;
    case Shown::dop:
        if (!f.satellites.dop) return "none";
        return number((*f.satellites.dop)[0]) + ' ' + number((*f.satellites.dop)[1]) + ' ' +
               number((*f.satellites.dop)[2]);
    case Shown::speed:
        return number(f.sog.value);
    case Shown::course:
        return number(f.cog.value) + " heading " +
               (f.compass.heading ? std::to_string(*f.compass.heading) : "none");
    case Shown::utc:
        return f.utc.text.toStdString();
    case Shown::altitude:
        return number(f.satellites.altitude
                          ? std::optional<float>(*f.satellites.altitude / 3.2808399f)
                          : std::nullopt);
    }
    return out;
}

// A value out of its range is not shown: it counts as an empty field (what
// was shown before stays, a satellite without a number is left out, one
// without a position is not placed, a dilution is 0). Each row ends with the
// absurd value after a sentence that showed a sane one.
TEST_F(Handlers, ValuesOutOfTheirRangesAreNotShown) {
    const struct {
        const char* legend;
        std::vector<std::string> bodies;
        Shown what;
        std::string expected;
    } rows[] = {
        {"satellite numbers of no system",
         {"$GPGSV,2,1,06,00,10,100,30,-5,10,100,30,999,10,100,30,4000,10,100,30",
          "$GPGSV,2,2,06,2147483647,10,100,30,07,10,100,30"},
         Shown::records,
         "7 10/100 30"},
        {"SBAS by its PRN, QZSS and GLONASS numbers under the GPS talker",
         {"$GPGSV,1,1,03,123,30,200,40,193,45,90,35,70,5,10,20"},
         Shown::records,
         "123 30/200 40 193 45/90 35 70 5/10 20"},
        {"elevation 900 and -90, azimuth 360: the satellite is not placed",
         {"$GPGSV,1,1,04,01,900,100,30,02,-90,100,30,03,10,360,30,04,90,359,30"},
         Shown::records,
         "1 -1/0 30 2 -1/0 30 3 -1/0 30 4 90/359 30"},
        {"signal -1 and 100: not tracked",
         {"$GPGSV,1,1,03,01,10,100,-1,02,10,100,100,03,10,100,99"},
         Shown::records,
         "1 10/100 0 2 10/100 0 3 10/100 99"},
        {"other systems: numbers each system has, positions and signals in range",
         {"$GLGSV,1,1,04,30,10,10,10,70,900,20,30,05,10,20,120,97,10,10,10",
          "$GAGSV,1,1,03,36,45,90,40,37,45,90,40,311,45,90,40",
          "$GBGSV,1,1,03,63,45,90,40,64,45,90,40,238,45,90,40"},
         Shown::sky,
         "GL70:30 GL5@10/20:0 GA36@45/90:40 GA311@45/90:40 GB63@45/90:40"},
        {"used satellites of no system are not marked",
         {"$GLGSV,1,1,02,70,10,20,30,71,10,20,30",
          "$GNGSA,A,3,70,-5,999,2147483647,,,,,,,,,1.0,1.0,1.0,2"},
         Shown::sky,
         "GL70@10/20:30* GL71@10/20:30"},
        {"HDOP -1.0, an infinite PDOP",
         {"$GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1", "$GPGSA,A,3,,,,,,,,,,,,,1e39,-1.0,2.1"},
         Shown::dop,
         "0 0 2.1"},
        {"an infinite speed",
         {"$GPVTG,,T,,M,10.0,N,,K", "$GPVTG,,T,,M,1e39,N,,K"},
         Shown::speed,
         "10"},
        {"a negative speed",
         {"$GPVTG,,T,,M,10.0,N,,K", "$GPVTG,,T,,M,-3.5,N,,K"},
         Shown::speed,
         "10"},
        {"course 639",
         {"$GPVTG,45.0,T,,M,,N,,K", "$GPVTG,639,T,,M,,N,,K"},
         Shown::course,
         "45 heading 45"},
        {"course 360.0, the end of the circle",
         {"$GPVTG,359.9,T,,M,,N,,K", "$GPRMC,123519,A,,,,,,360.0,,,"},
         Shown::course,
         "359.9 heading 359"},
        {"UTC 99:99:99",
         {"$GPGGA,123519,,,,,1,,,,,,,,", "$GPGGA,999999,,,,,1,,,,,,,,"},
         Shown::utc,
         "12:35:19"},
        {"UTC 24:00:00 and a minute 60",
         {"$GPGGA,123519,,,,,1,,,,,,,,", "$GPRMC,240000,A,,,,,,,,,", "$GPGLL,,,,,126019,A"},
         Shown::utc,
         "12:35:19"},
        {"a leap second exists", {"$GPGGA,235960.00,,,,,1,,,,,,,,"}, Shown::utc, "23:59:60"},
        {"altitude -100000 km",
         {"$GPGGA,1,,,,,1,,,545.4,M,,M,,", "$GPGGA,1,,,,,1,,,-100000000,M,,M,,"},
         Shown::altitude,
         "545.4"},
        {"altitude above 100 km",
         {"$GPGGA,1,,,,,1,,,545.4,M,,M,,", "$GPGGA,1,,,,,1,,,100001,M,,M,,"},
         Shown::altitude,
         "545.4"},
        {"altitudes at both ends of the range",
         {"$GPGGA,1,,,,,1,,,-1000,M,,M,,", "$GPGGA,1,,,,,1,,,100000,M,,M,,"},
         Shown::altitude,
         "100000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        FakeOutlets f;
        GPSController c(f.outlets());
        for (const std::string& body : row.bodies)
            ASSERT_NE(c.handleReceivedLine(framed(body)), NMEASelector::none) << body;
        EXPECT_EQ(shownText(f, c, row.what), row.expected);
    }
}

TEST(GPSValueRanges, EdgesOfEachRange) {
    EXPECT_TRUE(GPSElevationValid(0) && GPSElevationValid(90));
    EXPECT_FALSE(GPSElevationValid(-1) || GPSElevationValid(91));
    EXPECT_TRUE(GPSAzimuthValid(0) && GPSAzimuthValid(359));
    EXPECT_FALSE(GPSAzimuthValid(-1) || GPSAzimuthValid(360));
    EXPECT_TRUE(GPSSignalValid(0) && GPSSignalValid(99));
    EXPECT_FALSE(GPSSignalValid(-1) || GPSSignalValid(100));
    EXPECT_TRUE(GPSCourseValid(0.0f) && GPSCourseValid(359.99f));
    EXPECT_FALSE(GPSCourseValid(360.0f) || GPSCourseValid(-0.1f) ||
                 GPSCourseValid(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(GPSMagnitudeValid(0.0f));
    EXPECT_FALSE(GPSMagnitudeValid(-0.1f) ||
                 GPSMagnitudeValid(std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(GPSAltitudeValid(kMinAltitudeMetres) && GPSAltitudeValid(kMaxAltitudeMetres));
    EXPECT_FALSE(GPSAltitudeValid(kMinAltitudeMetres - 1) ||
                 GPSAltitudeValid(kMaxAltitudeMetres + 1));
    EXPECT_TRUE(GPSUtcValid("000000") && GPSUtcValid("235960.5"));
    EXPECT_FALSE(GPSUtcValid("240000") || GPSUtcValid("236000") || GPSUtcValid("235961") ||
                 GPSUtcValid("12:351") || GPSUtcValid("12351"));
}

} // namespace
