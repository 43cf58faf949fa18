// The receiver's word on its fix: GGA's quality, heights and corrections,
// GST's error estimate and the RMC/GNS mode indicator, from the lines through
// DecodeLine into ReceiverState and out as `fixscope --decode` JSON.
#include "Decoder.h"
#include "FakeWindow.h"
#include "FixedText.h"
#include "HeadlessDecode.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using fixscope::RunHeadlessDecode;

namespace {

std::string Slurp(std::FILE* f) {
    std::rewind(f);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

std::vector<std::string> DecodeFile(const std::string& path) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunHeadlessDecode(path.c_str(), out, err);
    EXPECT_EQ(status, 0) << Slurp(err);
    const std::string text = Slurp(out);
    std::vector<std::string> lines;
    std::size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// What a line adds after the keys every line has (the last of them is
// "fwVersion", and these captures send no version).
std::string Added(const std::string& line) {
    constexpr std::string_view kLast = "\"fwVersion\":\"\"";
    const std::size_t at = line.find(kLast);
    if (at == std::string::npos) return "no fwVersion in " + line;
    return line.substr(at + kLast.size(), line.size() - at - kLast.size() - 1);
}

class FixQualityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // The lines (a "*hh" becomes the right checksum) decoded after a first
    // line that only starts the clock; what the last line's JSON adds.
    std::string AddedAfter(const std::vector<const char*>& lines) {
        const std::string path = ::testing::TempDir() + "fix-quality.pgl";
        {
            std::ofstream file(path, std::ios::binary);
            file << "$GPTXT,clock\r\n";
            for (const char* line : lines)
                file << fixtest::Summed(line) << "\r\n";
        }
        const auto decoded = DecodeFile(path);
        if (decoded.size() != lines.size() + 1) return "lines: " + std::to_string(decoded.size());
        return Added(decoded.back());
    }
};

TEST_F(FixQualityTest, GgaGstAndModeIndicatorBecomeTheirKeys) {
    struct Row {
        const char* legend;
        std::vector<const char*> lines;
        const char* added;
    };
    const Row rows[] = {
        // Each quality's name.
        {"quality 0", {"$GPGGA,010203,,,,,0,00,,,M,,M,,*hh"}, R"(,"quality":"no fix")"},
        {"quality 1",
         {"$GPGGA,010203,4807.0381,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*hh"},
         R"(,"quality":"GPS","altitudeMsl":545.4,"geoidSeparation":46.9,)"
         R"("altitudeEllipsoid":592.3)"},
        {"quality 2 with its corrections",
         {"$GPGGA,010203,4807.0381,N,01131.0000,E,2,08,0.9,545.4,M,46.9,M,3.2,0138*hh"},
         R"(,"quality":"DGPS","diffAge":3.2,"diffStation":"0138","altitudeMsl":545.4,)"
         R"("geoidSeparation":46.9,"altitudeEllipsoid":592.3)"},
        {"quality 3", {"$GPGGA,010203,,,,,3,08,,,,,,,*hh"}, R"(,"quality":"PPS")"},
        {"quality 4",
         {"$GNGGA,010203,4807.0381234,N,01131.0000123,E,4,20,0.5,545.412,M,46.900,M,1.0,0001*hh"},
         R"(,"quality":"RTK fixed","diffAge":1.0,"diffStation":"0001","altitudeMsl":545.412,)"
         R"("geoidSeparation":46.900,"altitudeEllipsoid":592.312)"},
        {"quality 5", {"$GPGGA,010203,,,,,5,08,,,,,,,*hh"}, R"(,"quality":"RTK float")"},
        {"quality 6", {"$GPGGA,010203,,,,,6,08,,,,,,,*hh"}, R"(,"quality":"estimated")"},
        {"quality 7", {"$GPGGA,010203,,,,,7,08,,,,,,,*hh"}, R"(,"quality":"manual")"},
        {"quality 8", {"$GPGGA,010203,,,,,8,08,,,,,,,*hh"}, R"(,"quality":"simulated")"},
        // Qualities no receiver defines, and none at all.
        {"quality 9", {"$GPGGA,010203,,,,,9,08,,,,,,,*hh"}, ""},
        {"quality 44", {"$GPGGA,010203,,,,,44,08,,,,,,,*hh"}, ""},
        {"quality x", {"$GPGGA,010203,,,,,x,08,,,,,,,*hh"}, ""},
        {"empty quality", {"$GPGGA,010203,,,,,,08,,,,,,,*hh"}, ""},
        // The mode indicator, where no GGA came.
        {"RMC mode R", {"$GNRMC,010203,A,,,,,,,010100,,,R*hh"}, R"(,"quality":"RTK fixed")"},
        {"RMC mode F, NMEA 4.1 status after it",
         {"$GNRMC,010203,A,,,,,,,010100,,,F,V*hh"},
         R"(,"quality":"RTK float")"},
        {"RMC mode D", {"$GPRMC,010203,A,,,,,,,010100,,,D*hh"}, R"(,"quality":"DGPS")"},
        {"RMC mode N", {"$GPRMC,010203,V,,,,,,,010100,,,N*hh"}, R"(,"quality":"no fix")"},
        {"RMC mode E, M, S, P: the last says",
         {"$GPRMC,010203,A,,,,,,,010100,,,E*hh", "$GPRMC,010203,A,,,,,,,010100,,,M*hh",
          "$GPRMC,010203,A,,,,,,,010100,,,S*hh", "$GPRMC,010203,A,,,,,,,010100,,,P*hh"},
         R"(,"quality":"PPS")"},
        {"RMC mode A after mode S",
         {"$GPRMC,,A,,,,,,,,,,S*hh", "$GPRMC,,A,,,,,,,,,,A*hh"},
         R"(,"quality":"GPS")"},
        {"RMC mode letter no receiver defines", {"$GPRMC,010203,A,,,,,,,010100,,,X*hh"}, ""},
        {"RMC without a mode field says nothing",
         {"$GPRMC,010203,A,,,,,,,010100,,,D*hh", "$GPRMC,010204,A,,,,,,,010100,,*hh"},
         R"(,"quality":"DGPS")"},
        {"GNS: the first system's mode",
         {"$GNGNS,010203,,,,,RNN,11,,,,,,V*hh"},
         R"(,"quality":"RTK fixed")"},
        {"GGA outweighs a later mode indicator",
         {"$GPGGA,010203,,,,,1,08,,,,,,,*hh", "$GNRMC,010203,A,,,,,,,010100,,,R*hh",
          "$GNGNS,010203,,,,,FFF,11,,,,,,V*hh"},
         R"(,"quality":"GPS")"},
        {"an RMC does not take the quality a GGA left out",
         {"$GPGGA,010203,,,,,9,08,,,,,,,*hh", "$GNRMC,010203,A,,,,,,,010100,,,R*hh"},
         ""},
        // Empty fields leave their keys out, also after a GGA that had them.
        {"altitude without geoid separation",
         {"$GPGGA,010203,,,,,1,08,,545.4,M,,M,,*hh"},
         R"(,"quality":"GPS","altitudeMsl":545.4)"},
        {"geoid separation without altitude",
         {"$GPGGA,010203,,,,,1,08,,,M,-33.9,M,,*hh"},
         R"(,"quality":"GPS","geoidSeparation":-33.9)"},
        {"a later GGA's empty fields",
         {"$GPGGA,010203,,,,,2,08,,545.4,M,46.9,M,3.2,0138*hh",
          "$GPGGA,010204,,,,,1,08,,,M,,M,,*hh"},
         R"(,"quality":"GPS")"},
        {"a GGA cut short after its quality",
         {"$GPGGA,010203,,,,,4*hh"},
         R"(,"quality":"RTK fixed")"},
        // Heights and their sum: the larger count of decimals, signs kept.
        {"sum below zero",
         {"$GPGGA,010203,,,,,1,08,,-0.5,M,0.3,M,,*hh"},
         R"(,"quality":"GPS","altitudeMsl":-0.5,"geoidSeparation":0.3,"altitudeEllipsoid":-0.2)"},
        {"whole metres and thousandths",
         {"$GPGGA,010203,,,,,1,08,,10,M,-33.057,M,,*hh"},
         R"(,"quality":"GPS","altitudeMsl":10,"geoidSeparation":-33.057,)"
         R"("altitudeEllipsoid":-23.057)"},
        {"leading zeros as JSON writes them",
         {"$GPGGA,010203,,,,,2,08,,0545.40,M,046.9,M,003,0000*hh"},
         R"(,"quality":"DGPS","diffAge":3,"diffStation":"0000","altitudeMsl":545.40,)"
         R"("geoidSeparation":46.9,"altitudeEllipsoid":592.30)"},
        // Values out of range are left out as if not sent.
        {"altitude 200 km and separation 250 m",
         {"$GPGGA,010203,,,,,1,08,,200000.0,M,250.0,M,,*hh"},
         R"(,"quality":"GPS")"},
        {"altitude that is no number",
         {"$GPGGA,010203,,,,,1,08,,1e3,M,nan,M,,*hh"},
         R"(,"quality":"GPS")"},
        {"station 1024, negative age",
         {"$GPGGA,010203,,,,,2,08,,,M,,M,-1.0,1024*hh"},
         R"(,"quality":"DGPS")"},
        {"station of five digits",
         {"$GPGGA,010203,,,,,2,08,,,M,,M,2.0,01023*hh"},
         R"(,"quality":"DGPS","diffAge":2.0)"},
        {"station 1023",
         {"$GPGGA,010203,,,,,2,08,,,M,,M,,1023*hh"},
         R"(,"quality":"DGPS","diffStation":"1023")"},
        // GST: every value as sent; empty or out of range left out.
        {"GST",
         {"$GPGST,150119.000,004.0,008.7,004.7,132.3,006.8,007.2,00014*hh"},
         R"(,"gst":{"rms":4.0,"semiMajor":8.7,"semiMinor":4.7,"orientation":132.3,)"
         R"("sigmaLat":6.8,"sigmaLon":7.2,"sigmaAlt":14})"},
        {"GST without a fix", {"$GPGST,232712.000,,,,,,,*hh"}, R"(,"gst":{})"},
        {"GST orientation out of the circle, negative RMS",
         {"$GPGST,232713.000,-1.3,105.1,9.1,-40.9,0.3,0.3,0.6*hh"},
         R"(,"gst":{"semiMajor":105.1,"semiMinor":9.1,"sigmaLat":0.3,"sigmaLon":0.3,"sigmaAlt":0.6})"},
        {"GST orientation 360 and 361",
         {"$GPGST,1,1,2,3,360,4,5,6*hh", "$GPGST,1,1,2,3,361,4,5,6*hh"},
         R"(,"gst":{"rms":1,"semiMajor":2,"semiMinor":3,"sigmaLat":4,"sigmaLon":5,"sigmaAlt":6})"},
        {"GST cut short: its checksum is no value",
         {"$GPGST,232713.000,1.5,2.5*hh"},
         R"(,"gst":{"rms":1.5,"semiMajor":2.5})"},
        {"a GST replaces the last one",
         {"$GPGST,1,1,2,3,4,5,6,7*hh", "$GPGST,2,,,,,0.5,0.6,*hh"},
         R"(,"gst":{"sigmaLat":0.5,"sigmaLon":0.6})"},
        {"GGA and GST in their order",
         {"$GPGST,1,1,2,3,4,5,6,7*hh", "$GPGGA,010203,,,,,5,08,,,,,,1.0,0002*hh"},
         R"(,"quality":"RTK float","diffAge":1.0,"diffStation":"0002","gst":{"rms":1,)"
         R"("semiMajor":2,"semiMinor":3,"orientation":4,"sigmaLat":5,"sigmaLon":6,"sigmaAlt":7})"},
        // A damaged sentence changes nothing.
        {"GGA with a wrong checksum",
         {"$GPGGA,010203,,,,,4,08,,,,,,,*00", "$GPGST,1,1,2,3,4,5,6,7*00"},
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(AddedAfter(r.lines), r.added);
    }
}

// The quality and the values stay in ReceiverState, where the panel reads them.
TEST_F(FixQualityTest, ValuesAreKeptInTheReceiverState) {
    fixtest::FakeWindow window;
    fixscope::CDecoder decoder{window, nullptr, [] { return 5000u; }};
    decoder.MeasurementReset();
    decoder.DecodeLine(u"start\r\n");
    const auto feed = [&](const char* line) {
        decoder.DecodeLine(fixtest::U16(fixtest::Summed(line)).c_str());
    };
    feed("$GNGGA,010203,4807.0381,N,01131.0000,E,4,20,0.5,545.412,M,46.9,M,1.0,0001*hh");
    feed("$GPGST,1,0.011,0.02,0.01,35.0,0.018,0.014,0.03*hh");
    const fixscope::FixQuality& q = decoder.State().fixQuality;
    EXPECT_EQ(q.quality, 4);
    EXPECT_EQ(fixscope::ToUtf8(fixscope::TextOf(q.altitudeEllipsoid)), "592.312");
    EXPECT_EQ(fixscope::ToUtf8(fixscope::TextOf(q.diffStation)), "0001");
    EXPECT_EQ(fixscope::ToUtf8(fixscope::TextOf(q.gst[fixscope::kGstSemiMajor])), "0.02");
    EXPECT_EQ(fixscope::ToUtf8(fixscope::TextOf(q.gst[fixscope::kGstSigmaAlt])), "0.03");
    // A GGA, GST or GNS of another talker does not make it a receiver of
    // several systems: only RMC, GSA and GSV do.
    feed("$GNGNS,010203,,,,,RRR,11,,,,,,V*hh");
    EXPECT_FALSE(decoder.State().multiSystem);
    // The measurement reset clears them with the rest of the display.
    decoder.MeasurementReset();
    EXPECT_EQ(decoder.State().fixQuality.quality, -1);
    EXPECT_FALSE(decoder.State().fixQuality.gstSeen);
}

// Receivers of today: the keys and some values on the captures that have them.
TEST_F(FixQualityTest, ModernCapturesCarryTheirQualityHeightsAndErrorEstimate) {
    struct Row {
        const char* capture;
        const char* added; // what a line adds, somewhere in the capture
        const char* lastQuality;
    };
    const Row rows[] = {
        {"quectel-L70",
         R"(,"quality":"DGPS","altitudeMsl":1102.4,"geoidSeparation":-17.5,)"
         R"("altitudeEllipsoid":1084.9,"gst":{"rms":4.0,"semiMajor":8.7,"semiMinor":4.7,)"
         R"("orientation":132.3,"sigmaLat":6.8,"sigmaLon":7.2,"sigmaAlt":14})",
         "DGPS"},
        {"skytraq-PX1172RH_DS",
         R"(,"quality":"RTK float","diffAge":1.000,"diffStation":"0000","altitudeMsl":1127.630,)"
         R"("geoidSeparation":-20.300,"altitudeEllipsoid":1107.330)",
         "RTK float"},
        {"ublox-f9p-hpnmea",
         R"(,"quality":"DGPS","diffStation":"0278","altitudeMsl":1129.913,)"
         R"("geoidSeparation":-21.350,"altitudeEllipsoid":1108.563)",
         "DGPS"},
        {"cat-ms352",
         R"(,"quality":"DGPS","diffAge":1.0,"diffStation":"0000","altitudeMsl":1864.172,)"
         R"("geoidSeparation":-44.296,"altitudeEllipsoid":1819.876)",
         "DGPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.capture);
        const auto lines =
            DecodeFile(std::string(FIX_CORPUS_DIR) + "/../modern/" + r.capture + ".pgl");
        ASSERT_GT(lines.size(), 10u);
        bool found = false;
        for (const std::string& line : lines)
            found = found || Added(line) == r.added;
        EXPECT_TRUE(found) << "no line adds " << r.added;
        EXPECT_NE(lines.back().find(std::string(",\"quality\":\"") + r.lastQuality + "\""),
                  std::string::npos)
            << lines.back();
    }
}

} // namespace
