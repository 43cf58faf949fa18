// Satellites received on two or more bands: each GSV cycle of one (talker,
// signal) replaces only its own signals, a satellite's figure is its strongest
// signal, and the decoded output lists every band of a satellite under it once.
#include "Decoder.h"

#include "FakeWindow.h"
#include "FixedText.h"
#include "HeadlessDecode.h"
#include "SatelliteSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace fixscope;
using fixtest::FakeWindow;
using fixtest::U16;

namespace {

class SignalDecodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        decoder.emplace(window, nullptr, [] { return 5000u; });
        decoder->MeasurementReset();
        Feed("$GPTXT,first line starts the clock\r\n");
        Feed("$GNRMC,,V,,,,,,,,,,N*hh\r\n"); // more than GPS: the every-system table
    }
    void Feed(std::string_view line) {
        const std::u16string u = U16(fixtest::Summed(std::string(line)));
        decoder->DecodeLine(u.c_str());
    }
    // "G1 45 [1:45 8:40]" per satellite, in table order.
    std::string Sky() const {
        std::string out;
        const SkyTable& sky = decoder->State().sky;
        for (int i = 0; i < sky.Count(); ++i) {
            const SkySatellite& s = sky.At(i);
            if (!out.empty()) out += ' ';
            out += static_cast<char>(SystemLetter(s.system));
            out += std::to_string(s.number) + ' ' + std::to_string(s.snr) + " [";
            for (int k = 0; k < s.signalCount; ++k) {
                if (k > 0) out += ' ';
                out += s.bands[k].id == 0 ? '-' : s.bands[k].id;
                out += ':' + std::to_string(s.bands[k].snr);
            }
            out += ']';
        }
        return out;
    }

    FakeWindow window;
    std::optional<CDecoder> decoder;
};

TEST_F(SignalDecodeTest, EachSignalCycleReplacesOnlyItsOwnSignals) {
    struct Row {
        const char* legend;
        std::vector<const char*> lines;
        const char* sky;
        int signals;
    };
    const Row rows[] = {
        {"two bands of one satellite: listed once, the stronger its figure",
         {"$GPGSV,1,1,02,01,40,100,45,03,20,200,30,1*hh\r\n",
          "$GPGSV,1,1,01,01,40,100,40,8*hh\r\n"},
         "G1 45 [1:45 8:40] G3 30 [1:30]",
         3},
        {"the second band stronger: the figure follows it",
         {"$GPGSV,1,1,01,01,40,100,30,1*hh\r\n", "$GPGSV,1,1,01,01,40,100,41,8*hh\r\n"},
         "G1 41 [1:30 8:41]",
         2},
        {"the L1 cycle without the satellite: its L5 signal stays",
         {"$GPGSV,1,1,02,01,40,100,45,03,20,200,30,1*hh\r\n", "$GPGSV,1,1,01,01,40,100,40,8*hh\r\n",
          "$GPGSV,1,1,01,03,20,200,31,1*hh\r\n"},
         "G1 40 [8:40] G3 31 [1:31]",
         2},
        {"both cycles without it: out of view",
         {"$GPGSV,1,1,02,01,40,100,45,03,20,200,30,1*hh\r\n", "$GPGSV,1,1,01,01,40,100,40,8*hh\r\n",
          "$GPGSV,1,1,01,03,20,200,31,1*hh\r\n", "$GPGSV,1,1,00,8*hh\r\n"},
         "G3 31 [1:31]",
         1},
        {"ids sorted whatever the order of the cycles; other systems apart",
         {"$GAGSV,1,1,01,11,50,045,38,1*hh\r\n", "$GAGSV,1,1,01,11,50,045,44,7*hh\r\n",
          "$GLGSV,1,1,01,70,30,264,35,1*hh\r\n"},
         "E11 44 [1:38 7:44] R70 35 [1:35]",
         3},
        {"a group that changes signal id between its messages: each signal ends at its end",
         {"$GPGSV,2,1,03,01,40,100,45,03,20,200,30,1*hh\r\n", "$GPGSV,2,2,03,01,40,100,40,8*hh\r\n",
          "$GPGSV,2,1,02,03,20,200,31,1*hh\r\n", "$GPGSV,2,2,02,03,20,200,25,8*hh\r\n"},
         "G3 31 [1:31 8:25]",
         2},
        {"a group whose first message was lost drops nothing",
         {"$GPGSV,2,1,02,01,40,100,45,03,20,200,30,1*hh\r\n", "$GPGSV,2,2,02,03,20,200,30,1*hh\r\n",
          "$GPGSV,2,2,02,03,20,200,33,1*hh\r\n"},
         "G1 45 [1:45] G3 33 [1:33]",
         2},
        {"no signal id: the receiver's one band",
         {"$GLGSV,1,1,01,70,30,264,35*hh\r\n", "$GLGSV,1,1,01,70,30,264,36*hh\r\n"},
         "R70 36 [-:36]",
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        SetUp(); // a fresh decoder for each row
        for (const char* line : r.lines)
            Feed(line);
        EXPECT_EQ(Sky(), r.sky);
        EXPECT_EQ(decoder->State().sky.SignalCount(), r.signals);
    }
}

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

// The satellites of one decoded line: each `{"sys":..,"prn":..` key.
std::vector<std::string> SatelliteKeys(const std::string& line) {
    std::vector<std::string> keys;
    const std::size_t list = line.find("\"sats\":[");
    if (list == std::string::npos) return keys;
    for (std::size_t at = line.find("{\"sys\":", list); at != std::string::npos;
         at = line.find("{\"sys\":", at + 1))
        keys.push_back(line.substr(at, line.find(",\"used\"", at) - at));
    return keys;
}

TEST(SignalCaptureTest, ModernCapturesListEachSatelliteOnceWithAllItsBands) {
    struct Row {
        const char* capture;
        const char* satellite; // its object in the last line, from the capture's last epoch
    };
    const Row rows[] = {
        {"quectelLC79D-1",
         R"({"sys":"GP","prn":"01","used":true,"snr":39,"x":89,"y":111,)"
         R"("signals":[{"id":"1","band":"L1 C/A","snr":33},{"id":"8","band":"L5-Q","snr":39}]})"},
        {"ublox-f9p-hpnmea",
         R"({"sys":"GP","prn":"01","used":true,"snr":37,"x":119,"y":60,)"
         R"("signals":[{"id":"1","band":"L1 C/A","snr":31},{"id":"6","band":"L2C-L","snr":37}]})"},
        {"ublox-f9p-hpnmea",
         R"({"sys":"GL","prn":"69","used":true,"snr":20,"x":32,"y":105,)"
         R"("signals":[{"id":"1","band":"G1 C/A","snr":20},{"id":"3","band":"G2 C/A","snr":20}]})"},
        {"skytraq-PX1172RH_DS",
         R"({"sys":"GP","prn":"25","used":true,"snr":50,"x":63,"y":79,)"
         R"("signals":[{"id":"1","band":"L1 C/A","snr":46},{"id":"6","band":"L2C-L","snr":50}]})"},
        {"skytraq-PX1172RH_DS",
         R"("signals":[{"id":"2","band":"E5b","snr":41},{"id":"7","band":"E1-BC","snr":40}]})"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.capture);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const std::string path = std::string(FIX_CORPUS_DIR) + "/../modern/" + r.capture + ".pgl";
        ASSERT_EQ(RunHeadlessDecode(path.c_str(), out, err), 0) << Slurp(err);
        const std::string text = Slurp(out);
        std::string last;
        std::size_t start = 0, nl;
        int withSignals = 0;
        while ((nl = text.find('\n', start)) != std::string::npos) {
            const std::string line = text.substr(start, nl - start);
            start = nl + 1;
            const auto keys = SatelliteKeys(line);
            const std::set<std::string> once(keys.begin(), keys.end());
            ASSERT_EQ(once.size(), keys.size()) << "a satellite listed twice: " << line;
            withSignals += line.find("\"signals\":[{") != std::string::npos ? 1 : 0;
            last = line;
        }
        EXPECT_GT(withSignals, 0);
        EXPECT_NE(last.find(r.satellite), std::string::npos) << last;
    }
}

} // namespace
