// The session report over small made-up sessions, each showing one figure
// with its value worked out by hand, and `fixwatch --report` over a capture
// file, whose JSON object is compared whole.
#include "SessionReport.h"

#include "NmeaSentence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One thousandth of a minute of longitude on the equator, in metres: the
// equator's radius (6378137 m) times pi / 10,800,000.
constexpr double kMilliMinute = 1.8553248;

// A GGA line on the equator at `lon` minutes of longitude east ("-" west).
std::string Gga(const char* utc, int quality, const char* lon = "00000.000", const char* ew = "E",
                const char* used = "08", const char* hdop = "1.0") {
    char line[160];
    std::snprintf(line, sizeof line, "$GPGGA,%s,0000.0000,N,%s,%s,%d,%s,%s,12.0,M,0.0,M,,", utc,
                  lon, ew, quality, used, hdop);
    return line;
}

SessionFigures Figures(const std::vector<std::string>& lines) {
    SessionReport report;
    for (const auto& line : lines)
        report.addSentence(line);
    return report.figures();
}

TEST(SessionReport, SecondsCoverTheReceiverTimeAcrossMidnight) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        double seconds;
    };
    const Row rows[] = {
        {"nothing", {}, 0.0},
        {"RMC times", {"$GPRMC,120000.00,A", "$GPRMC,120012.50,A"}, 12.5},
        {"GLL's time is its fifth field",
         {"$GPGLL,0000.0,N,00000.0,E,083000.00,A", "$GPGLL,0000.0,N,00000.0,E,083003.00,A"},
         3.0},
        {"a GSV line has no time", {"$GPRMC,120000.00,A", "$GPGSV,1,1,01,05,40,100,40"}, 0.0},
        {"midnight", {"$GPZDA,235959.00,14,12,2026", "$GPZDA,000004.00,15,12,2026"}, 5.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_DOUBLE_EQ(Figures(r.lines).seconds, r.seconds);
    }
}

TEST(SessionReport, TimeToFirstFixRunsFromTheFirstTimeToTheFirst3dFix) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        std::optional<double> ttff;
    };
    const Row rows[] = {
        {"2D then 3D",
         {Gga("120000.00", 0), "$GPGSA,A,1", Gga("120001.00", 1), "$GPGSA,A,2", Gga("120003.00", 1),
          "$GPGSA,A,3", Gga("120004.00", 1), "$GPGSA,A,3"},
         3.0},
        {"never 3D", {Gga("120000.00", 1), "$GPGSA,A,2", Gga("120009.00", 1), "$GPGSA,A,2"}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(Figures(r.lines).ttffSeconds, r.ttff);
    }
}

TEST(SessionReport, FixShareCountsGgaEpochsByQuality) {
    const auto f = Figures({Gga("120000.00", 0), Gga("120001.00", 1), Gga("120002.00", 4),
                            Gga("120003.00", 4), "$GPGGA,120004.00,,,,,,,,,,,,,"});
    const double expected[SessionFigures::kQualities] = {0.25, 0.25, 0, 0, 0.5, 0, 0, 0, 0};
    for (std::size_t q = 0; q < SessionFigures::kQualities; ++q) {
        SCOPED_TRACE(SessionFigures::kQualityKeys[q]);
        ASSERT_TRUE(f.fixShare[q].has_value());
        EXPECT_DOUBLE_EQ(*f.fixShare[q], expected[q]);
    }
    EXPECT_FALSE(Figures({"$GPRMC,120000.00,A"}).fixShare[0].has_value());
}

TEST(SessionReport, AvailabilityIsTheShareOfSecondsWithAFix) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        std::optional<double> availability;
    };
    std::vector<std::string> halfFixed;
    for (int s = 0; s <= 10; ++s) {
        char utc[32];
        std::snprintf(utc, sizeof utc, "1200%02d.00", s);
        halfFixed.push_back(Gga(utc, s < 5 ? 0 : 1));
    }
    const Row rows[] = {
        {"no fix for 5 s of 10", halfFixed, 0.5},
        // A fix holds at most 5 s into a silence: 5 of the 20 s.
        {"a silence after a fix", {Gga("120000.00", 1), Gga("120020.00", 0)}, 0.25},
        {"a fix every 2 s", {Gga("120000.00", 2), Gga("120002.00", 2), Gga("120004.00", 2)}, 1.0},
        {"one fixed epoch", {Gga("120000.00", 1)}, 1.0},
        {"no GGA", {"$GPRMC,120000.00,A"}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(Figures(r.lines).availability, r.availability);
    }
}

TEST(SessionReport, MeanSignalPerSystemTakesEveryFigureOfItsGsv) {
    const auto f = Figures({
        "$GPGSV,2,1,05,01,40,100,40,02,30,200,30,03,20,300,,04,10,050,20",
        // Every figure counts alike: 35, not the mean of the two lines' means.
        "$GPGSV,2,2,05,05,45,120,50", "$GLGSV,1,1,01,70,40,100,35",
        "$GAGSV,1,1,01,11,10,100,44,7", // the signal id 7 is not a figure
        "$BDGSV,1,1,02,21,10,100,31,22,10,100,33",
        "$GNGSV,1,1,01,05,10,100,99", // no single system
    });
    const std::optional<double> expected[SessionFigures::kSystems] = {35.0, 35.0, 44.0,
                                                                      32.0, {},   {}};
    for (std::size_t s = 0; s < SessionFigures::kSystems; ++s) {
        SCOPED_TRACE(SessionFigures::kSystemKeys[s]);
        EXPECT_EQ(f.meanSnr[s], expected[s]);
    }
}

TEST(SessionReport, CepIsTheMedianAnd95thPercentileOfDistancesFromTheMean) {
    // Five fixes 2, 1, 0, 1 and 2 thousandths of a minute from their mean,
    // and an epoch without a fix far off, which does not count.
    const auto f =
        Figures({Gga("120000.00", 1, "00000.002", "W"), Gga("120001.00", 1, "00000.001", "W"),
                 Gga("120002.00", 1, "00000.000", "E"), Gga("120003.00", 1, "00000.001", "E"),
                 Gga("120004.00", 1, "00000.002", "E"), Gga("120005.00", 0, "00010.000", "E")});
    ASSERT_TRUE(f.cep50 && f.cep95);
    EXPECT_NEAR(*f.cep50, kMilliMinute, 1e-3);
    EXPECT_NEAR(*f.cep95, 2 * kMilliMinute, 1e-3);
    EXPECT_FALSE(Figures({Gga("120000.00", 0)}).cep50.has_value());
}

TEST(SessionReport, HdopAndSatellitesUsedSpreadOverTheFixes) {
    const auto f = Figures({Gga("120000.00", 1, "00000.000", "E", "05", "1.2"),
                            Gga("120001.00", 1, "00000.000", "E", "09", "0.9"),
                            Gga("120002.00", 1, "00000.000", "E", "07", "3.5"),
                            Gga("120003.00", 1, "00000.000", "E", "", "2.0"),
                            Gga("120004.00", 0, "00000.000", "E", "00", "99.9")});
    ASSERT_TRUE(f.hdop && f.satellitesUsed);
    EXPECT_DOUBLE_EQ(f.hdop->min, 0.9);
    EXPECT_DOUBLE_EQ(f.hdop->median, 1.2); // the lower of the middle two
    EXPECT_DOUBLE_EQ(f.hdop->max, 3.5);
    EXPECT_DOUBLE_EQ(f.satellitesUsed->min, 5);
    EXPECT_DOUBLE_EQ(f.satellitesUsed->median, 7);
    EXPECT_DOUBLE_EQ(f.satellitesUsed->max, 9);
}

TEST(SessionReport, GapsAreSilencesOfMoreThanFiveSeconds) {
    const auto f =
        Figures({"$GPRMC,120000.00,A", "$GPRMC,120001.00,A", "$GPGSV,1,1,00", "$GPRMC,120008.00,A",
                 "$GPRMC,120009.00,A", "$GPRMC,120014.00,A", "$GPRMC,120030.00,A"});
    ASSERT_EQ(f.gaps.size(), 2u);
    EXPECT_DOUBLE_EQ(f.gaps[0].start, 1.0);
    EXPECT_DOUBLE_EQ(f.gaps[0].seconds, 7.0);
    EXPECT_DOUBLE_EQ(f.gaps[1].start, 14.0);
    EXPECT_DOUBLE_EQ(f.gaps[1].seconds, 16.0);
}

TEST(SessionReport, ReportOfACaptureFileIsOneJsonObject) {
    // Two epochs; the last line fails the checksum test and is not counted.
    std::string capture =
        fixtest::NmeaSentence(Gga("120000.00", 1, "00000.000", "E", "06", "1.5").substr(1)) +
        fixtest::NmeaSentence("GPGSA,A,3") + fixtest::NmeaSentence("GPGSV,1,1,01,05,40,100,40") +
        fixtest::NmeaSentence(Gga("120002.00", 2, "00000.000", "E", "08", "0.5").substr(1)) +
        Gga("120030.00", 0) + "*00\r\n";
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    std::fwrite(capture.data(), 1, capture.size(), in);
    std::fflush(in);
    const std::string path = "/proc/self/fd/" + std::to_string(fileno(in));
    EXPECT_EQ(RunFixwatchReport(path.c_str(), out, stderr), 0);
    std::rewind(out);
    char text[2048] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, out);
    EXPECT_EQ(std::string(text, n),
              "{\"seconds\":2,\"ttffSeconds\":0,\"fixShare\":{\"none\":0,\"GPS\":0.5,\"DGPS\":0.5,"
              "\"PPS\":0,\"RTK fixed\":0,\"RTK float\":0,\"estimated\":0,\"manual\":0,"
              "\"simulated\":0},\"availability\":1,\"meanSnrBySystem\":{\"GP\":40,\"GL\":null,"
              "\"GA\":null,\"GB\":null,\"GQ\":null,\"GI\":null},\"cep50\":0,\"cep95\":0,"
              "\"hdop\":{\"min\":0.5,\"median\":0.5,\"max\":1.5},\"satellitesUsed\":{\"min\":6,"
              "\"median\":6,\"max\":8},\"gaps\":[]}\n");
    std::fclose(in);
    std::fclose(out);

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFixwatchReport("/nonexistent/capture.pgl", stdout, stderr), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
}

} // namespace
