#include "Decoder.h"

#include "FakeWindow.h"
#include "FixedText.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace fixscope;
using fixtest::FakeWindow;
using fixtest::U16;

namespace {

std::string Utf8(std::u16string_view s) {
    return ToUtf8(s);
}
template <std::size_t N> std::string Text(const char16_t (&t)[N]) {
    return ToUtf8(TextOf(t));
}

class DecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        decoder.MeasurementReset();
        Feed("$GPTXT,first line starts the clock\r\n");
    }
    // Lines are fed as given, except that a "*hh" becomes the right checksum.
    int Feed(std::string_view line) {
        const std::u16string u = U16(fixtest::Summed(std::string(line)));
        return decoder.DecodeLine(u.c_str());
    }
    const ReceiverState& St() const { return decoder.State(); }

    std::uint32_t now = 5000;
    FakeWindow window;
    CDecoder decoder{window, nullptr, [this] { return now; }};
};

TEST_F(DecoderTest, ChecksumChoosesColourAndNeverStopsDecoding) {
    struct Row {
        const char* legend;
        const char* line;
        Colour expected;
    };
    const Row rows[] = {
        {"upper-case digits", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33\r\n", kBlack},
        {"lower-case digits", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*3C\r\n", kRed},
        {"lower-case hex",
         "$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*7a\r\n", kRed},
        {"digits right, case irrelevant", "$GPGSA,A,3,,,,,,,,,,,,,2.0,1.0,1.0*30\r\n", kBlack},
        {"wrong checksum", "$GPGSA,A,3,,,,,,,,,,,,,3.0,1.0,1.0*3D\r\n", kRed},
        {"no CR: the line end does not matter", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33\n", kBlack},
        {"no line end at all", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33", kBlack},
        {"CR alone", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33\r", kBlack},
        {"wrong checksum, bare LF", "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*34\n", kRed},
        {"no checksum", "$GPGSA,A,3,,,,,,,,,,,,,5.0,1.0,1.0\r\n", kRed},
        {"line feed alone", "\n", kRed},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        ASSERT_EQ(Feed(r.line), 1);
        EXPECT_EQ(window.log.back().colour, r.expected);
        EXPECT_EQ(Utf8(window.log.back().text), r.line);
    }
    // The wrongly summed line was decoded like any other.
    EXPECT_EQ(Text(St().pdopText), "5.0") << "a line without checksum is still decoded";
}

// Every value the decoder keeps, as one text: two states give the same text
// only when nothing of them differs.
std::string Snapshot(const ReceiverState& s) {
    std::string out;
    for (const char16_t* t :
         {s.dateText, s.timeText, s.courseText, s.speedText, s.fixText, s.hdopText, s.pdopText,
          s.latHemisphere, s.latText, s.lonHemisphere, s.lonText, s.ttffText})
        out += ToUtf8(t) + "|";
    out += std::to_string(s.satsInView) + (s.multiSystem ? " multi" : " gps");
    for (const SatelliteRecord& r : s.satellites)
        out += " " + ToUtf8(TextOf(r.prn)) + "/" + std::to_string(r.snr) + "/" +
               std::to_string(r.plotX) + "," + std::to_string(r.plotY) + (r.used ? "u" : "") +
               (r.unplaced ? "x" : "");
    for (int i = 0; i < s.sky.Count(); ++i) {
        const SkySatellite& k = s.sky.At(i);
        out += " " + std::string(1, static_cast<char>(SystemLetter(k.system))) +
               std::to_string(k.number) + "/" + std::to_string(k.snr) + (k.used ? "u" : "");
    }
    const SystemTime& t = s.localTime;
    for (const int v : {int{t.year}, int{t.month}, int{t.day}, int{t.hour}, int{t.minute},
                        int{t.second}, s.fixReached ? 1 : 0, static_cast<int>(s.startTick)})
        out += " " + std::to_string(v);
    return out;
}

// A sentence whose checksum is wrong is shown red and changes nothing: one
// damaged character can turn any of its values into another (an RMC ending
// "*00" showed 1850 km/h, and above 100 km/h its line turned green, hiding the
// red). A sentence without a checksum is read as it comes.
TEST_F(DecoderTest, WrongChecksumShowsRedAndDecodesNothing) {
    struct Row {
        const char* legend;
        const char* line; // "*hh": the right checksum
        Colour colour;
        bool decoded;
    };
    const Row rows[] = {
        {"RMC at 1850 km/h ending *00",
         "$GPRMC,235959,A,4807.038,N,01131.0000,E,999.0,3,010311,,*00\r\n", kRed, false},
        {"the same RMC with its checksum, green above 100 km/h",
         "$GPRMC,235959,A,4807.038,N,01131.0000,E,999.0,3,010311,,*hh\r\n", kGreen, true},
        {"GSA with a wrong checksum", "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*34\r\n", kRed, false},
        {"GSV with a wrong checksum", "$GPGSV,1,1,01,05,45,045,33*00\r\n", kRed, false},
        {"another talker's with a wrong checksum: still GPS only",
         "$GNGSA,A,3,65,,,,,,,,,,,,1.0,1.0,1.0*2F\r\n", kRed, false},
        {"a star without digits", "$GPGSA,A,2,,,,,,,,,,,,,9.0,1.0,1.0*\r\n", kRed, false},
        {"a star and one digit", "$GPGSA,A,2,,,,,,,,,,,,,9.0,1.0,1.0*3\r\n", kRed, false},
        {"a star and no hex digits", "$GPGSA,A,2,,,,,,,,,,,,,9.0,1.0,1.0*G3\r\n", kRed, false},
        {"lower-case digits that match", "$GPGSA,A,2,,,,,,,,,,,,,8.0,1.0,1.0*3b\r\n", kBlack, true},
        {"right checksum, bare line feed", "$GPGSA,A,3,,,,,,,,,,,,,7.0,1.0,1.0*hh\n", kBlack, true},
        {"no checksum", "$GPGSA,A,2,,,,,,,,,,,,,6.0,1.0,1.0\r\n", kRed, true},
        {"no checksum, over 100 km/h",
         "$GPRMC,010203,A,4807.038,N,01131.0000,E,055.0,1,020311,,\r\n", kGreen, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const std::string before = Snapshot(St());
        ASSERT_EQ(Feed(r.line), 1);
        EXPECT_EQ(window.log.back().colour, r.colour);
        EXPECT_EQ(Utf8(window.log.back().text), fixtest::Summed(r.line)) << "shown as received";
        if (r.decoded)
            EXPECT_NE(Snapshot(St()), before);
        else
            EXPECT_EQ(Snapshot(St()), before);
    }
    // The receiver's text replies are recognised whatever their checksum.
    Feed("$PSRF151,WAAS Enable*00\r\n");
    EXPECT_TRUE(window.checks[IDC_WAAS]);
    Feed("$PSRF195,Version:GSW3.2.4*00\r\n");
    EXPECT_EQ(Utf8(window.fields[IDC_SIRF_VERSION]), "GSW3.2.4");
}

// A sentence starts at its '$': junk before it on the line, commas and all,
// or a whole other sentence, is none of its fields.
TEST_F(DecoderTest, SentenceIsReadFromItsDollar) {
    struct Row {
        const char* legend;
        const char* line;
        const char *date, *course, *speed, *lat, *fix, *pdop, *prn;
    };
    const Row rows[] = {
        {"junk with commas before an RMC",
         "xx,yy$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*hh\r\n",
         "2011/03/23", "084.4", "41 Km/hr", "48`07.0381'", "", "", ""},
        {"a sentence before an RMC",
         "$GPGGA,1,2,3,4*hh$GPRMC,010203,A,3351.1234,N,01131.0000,E,1.0,001.0,240311,,*hh\r\n",
         "2011/03/24", "001.0", "1 Km/hr", "33`51.1234'", "", "", ""},
        {"junk with commas before a GSV", "1,2,$GPGSV,1,1,01,07,45,045,33*hh\r\n", "2011/03/24",
         "001.0", "1 Km/hr", "33`51.1234'", "", "", "07"},
        {"junk with commas before a GSA", "a,b,c$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*hh\r\n",
         "2011/03/24", "001.0", "1 Km/hr", "33`51.1234'", "3D", "2.5", "07"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        Feed(r.line);
        EXPECT_EQ(Text(St().dateText), r.date);
        EXPECT_EQ(Text(St().courseText), r.course);
        EXPECT_EQ(Text(St().speedText), r.speed);
        EXPECT_EQ(Text(St().latText), r.lat);
        EXPECT_EQ(Text(St().fixText), r.fix);
        EXPECT_EQ(Text(St().pdopText), r.pdop);
        EXPECT_EQ(Text(St().satellites[0].prn), r.prn);
    }
}

// Values out of their range are not shown: treated as absent, never clamped
// into another value. Each row is decoded by a fresh decoder; what it shows
// is listed: "in view" and each visible GPS slot (number/signal@x,y, or
// "unplaced"), the sky table of a receiver of several systems (letter,
// number/signal@elevation,azimuth), and every text that is not empty.
TEST(DecoderRanges, OutOfRangeValuesAreNotShown) {
    struct Row {
        const char* legend;
        std::vector<const char*> lines; // "*hh": the right checksum
        const char* shown;
    };
    const char* kMulti = "$GNGSA,A,1,,,,,,,,,,,,,,,*hh\r\n"; // a receiver of several systems
    const Row rows[] = {
        {"satellite 0",
         {"$GPGSV,1,1,02,00,45,045,33,05,45,045,33*hh\r\n"},
         "in view 2; 05/33@99,54"},
        {"satellite -5",
         {"$GPGSV,1,1,02,-5,45,045,33,05,45,045,33*hh\r\n"},
         "in view 2; 05/33@99,54"},
        {"satellite 999",
         {"$GPGSV,1,1,02,999,45,045,33,05,45,045,33*hh\r\n"},
         "in view 2; 05/33@99,54"},
        {"satellite 4000",
         {"$GPGSV,1,1,02,4000,45,045,33,05,45,045,33*hh\r\n"},
         "in view 2; 05/33@99,54"},
        {"satellite 2147483647",
         {"$GPGSV,1,1,02,2147483647,45,045,33,05,45,045,33*hh\r\n"},
         "in view 2; 05/33@99,54"},
        {"the ends of the ranges are satellites",
         {"$GPGSV,1,1,03,1,90,000,99,64,00,359,00,96,45,045,33*hh\r\n"},
         "in view 3; 1/99@77,77 64/0@75,14 96/33@99,54"},
        {"elevation 900", {"$GPGSV,1,1,01,05,900,045,33*hh\r\n"}, "in view 1; 05/33 unplaced"},
        {"elevation -90", {"$GPGSV,1,1,01,05,-90,045,33*hh\r\n"}, "in view 1; 05/33 unplaced"},
        {"azimuth 360", {"$GPGSV,1,1,01,05,45,360,33*hh\r\n"}, "in view 1; 05/33 unplaced"},
        {"azimuth -1", {"$GPGSV,1,1,01,05,45,-1,33*hh\r\n"}, "in view 1; 05/33 unplaced"},
        {"signal 100", {"$GPGSV,1,1,01,05,45,045,100*hh\r\n"}, "in view 1; 05/0@99,54"},
        {"signal -3", {"$GPGSV,1,1,01,05,45,045,-3*hh\r\n"}, "in view 1; 05/0@99,54"},
        {"in view -3", {"$GPGSV,1,1,-3,05,45,045,33*hh\r\n"}, "in view 0; 05/33@99,54"},
        {"in view 255", {"$GPGSV,1,1,255,05,45,045,33*hh\r\n"}, "in view 0; 05/33@99,54"},
        {"in view 99", {"$GPGSV,1,1,99,05,45,045,33*hh\r\n"}, "in view 99; 05/33@99,54"},
        {"HDOP -1.0", {"$GPGSA,A,3,,,,,,,,,,,,,2.5,-1.0,2.1*hh\r\n"}, "in view 0; fix 3D pdop 2.5"},
        {"DOPs that are no numbers",
         {"$GPGSA,A,3,,,,,,,,,,,,,nan,1e9,2.1*hh\r\n"},
         "in view 0; fix 3D"},
        {"DOP 0 and 99.9",
         {"$GPGSA,A,3,,,,,,,,,,,,,99.9,0,2.1*hh\r\n"},
         "in view 0; fix 3D hdop 0 pdop 99.9"},
        {"negative speed",
         {"$GPRMC,123519,A,4807.0381,N,01131.0000,E,-5.0,084.4,230311,,*hh\r\n"},
         "in view 0; date 2011/03/23 time 12:35:19 course 084.4"},
        {"speed that is no number",
         {"$GPRMC,123519,A,4807.0381,N,01131.0000,E,inf,084.4,230311,,*hh\r\n"},
         "in view 0; date 2011/03/23 time 12:35:19 course 084.4"},
        {"time of four digits",
         {"$GPRMC,1235,A,,,,,1.0,1,230311,,*hh\r\n"},
         "in view 0; course 1 speed 1 Km/hr"},
        {"hour 24",
         {"$GPRMC,240000,A,,,,,1.0,1,230311,,*hh\r\n"},
         "in view 0; course 1 speed 1 Km/hr"},
        {"date of four digits",
         {"$GPRMC,123519,A,,,,,1.0,1,0311,,*hh\r\n"},
         "in view 0; course 1 speed 1 Km/hr"},
        {"30 February",
         {"$GPRMC,123519,A,,,,,1.0,1,300211,,*hh\r\n"},
         "in view 0; course 1 speed 1 Km/hr"},
        {"a time with its fraction",
         {"$GPRMC,123519.25,A,,,,,1.0,1,280211,,*hh\r\n"},
         "in view 0; date 2011/02/28 time 12:35:19 course 1 speed 1 Km/hr"},
        {"another system's satellite numbers",
         {kMulti,
          "$GLGSV,1,1,04,66,37,078,27,0,37,078,27,4000,37,078,27,2147483647,37,078,27*hh\r\n",
          "$GAGSV,1,1,03,36,10,010,20,37,10,010,20,301,10,010,20*hh\r\n",
          "$GBGSV,1,1,02,63,10,010,20,64,10,010,20*hh\r\n",
          "$GNGSV,1,1,02,97,10,010,20,437,10,010,20*hh\r\n",
          "$GPGSV,1,1,03,123,10,010,20,193,10,010,20,159,10,010,20*hh\r\n"},
         "sky R66/27@37,78 E36/20@10,10 E301/20@10,10 C63/20@10,10 C437/20@10,10 S123/20@10,10 "
         "J193/20@10,10"},
        {"another system's elevation, azimuth and signal",
         {kMulti, "$GLGSV,1,1,04,65,900,078,27,66,-90,078,27,67,37,360,27,68,37,078,100*hh\r\n"},
         "sky R65/27 unplaced R66/27 unplaced R67/27 unplaced R68/0@37,78"},
    };
    setenv("TZ", "UTC", 1);
    tzset();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FakeWindow window;
        CDecoder decoder{window, nullptr, [] { return 5000u; }};
        decoder.MeasurementReset();
        decoder.DecodeLine(u"start\r\n");
        for (const char* line : r.lines)
            decoder.DecodeLine(U16(fixtest::Summed(line)).c_str());
        const ReceiverState& s = decoder.State();
        std::string shown;
        if (s.multiSystem) {
            shown = "sky";
            for (int i = 0; i < s.sky.Count(); ++i) {
                const SkySatellite& k = s.sky.At(i);
                shown +=
                    " " + std::string(1, static_cast<char>(SystemLetter(k.system))) +
                    std::to_string(k.number) + "/" + std::to_string(k.snr) +
                    (k.placed ? "@" + std::to_string(k.elevation) + "," + std::to_string(k.azimuth)
                              : " unplaced");
            }
        } else {
            shown = "in view " + std::to_string(s.satsInView) + ";";
            for (const SatelliteRecord& sat : s.satellites) {
                const std::string prn = Text(sat.prn);
                if (prn.empty() || prn == "00") continue;
                shown += " " + prn + "/" + std::to_string(sat.snr) +
                         (sat.unplaced
                              ? " unplaced"
                              : "@" + std::to_string(sat.plotX) + "," + std::to_string(sat.plotY));
            }
            const std::pair<const char*, const char16_t*> texts[] = {
                {"date", s.dateText},   {"time", s.timeText}, {"course", s.courseText},
                {"speed", s.speedText}, {"fix", s.fixText},   {"hdop", s.hdopText},
                {"pdop", s.pdopText}};
            for (const auto& [name, text] : texts)
                if (text[0] != 0) shown += std::string(" ") + name + " " + ToUtf8(text);
        }
        EXPECT_EQ(shown, r.shown);
    }
}

TEST_F(DecoderTest, RmcTexts) {
    struct Row {
        const char* legend;
        const char* line;
        const char *date, *time, *course, *speed, *latH, *lat, *lonH, *lon;
        Colour colour;
    };
    const Row rows[] = {
        {"full sentence",
         "$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*78\r\n",
         "2011/03/23", "12:35:19", "084.4", "41 Km/hr", "N", "48`07.0381'", "E", "011`31.0000'",
         kBlack},
        {"100 km/h stays black", "$GPRMC,010203,A,3351.1234,S,15112.5,W,054.0,,010100,,*hh\r\n",
         "2000/01/01", "01:02:03", "", "100 Km/hr", "S", "33`51.1234'", "W", "151`12.5000'",
         kBlack},
        {"101 km/h turns green", "$GPRMC,010203,A,4807.038,N,01131.0000,E,055.0,1,010100,,*hh\r\n",
         "2000/01/01", "01:02:03", "1", "101 Km/hr", "N", "48`07.0380'", "E", "011`31.0000'",
         kGreen},
        {"empty speed", "$GPRMC,010203,A,4807.038,N,01131.0000,E,,2,010100,,*hh\r\n", "2000/01/01",
         "01:02:03", "2", "", "N", "48`07.0380'", "E", "011`31.0000'", kBlack},
        {"month 0 keeps the time, 4-digit speed is cut",
         "$GPRMC,235959,A,4807.038,N,01131.0000,E,999.0,3,010011,,*hh\r\n", "2000/01/01",
         "01:02:03", "3", "1850 Km/h", "N", "48`07.0380'", "E", "011`31.0000'", kGreen},
        {"30 February keeps the time", "$GPRMC,235959,A,,N,01131.0000,E,1,4,300211,,*hh\r\n",
         "2000/01/01", "01:02:03", "4", "1 Km/hr", "N", "48`07.0380'", "E", "011`31.0000'", kBlack},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        ASSERT_EQ(Feed(r.line), 1);
        EXPECT_EQ(Text(St().dateText), r.date);
        EXPECT_EQ(Text(St().timeText), r.time);
        EXPECT_EQ(Text(St().courseText), r.course);
        EXPECT_EQ(Text(St().speedText), r.speed);
        EXPECT_EQ(Text(St().latHemisphere), r.latH);
        EXPECT_EQ(Text(St().latText), r.lat);
        EXPECT_EQ(Text(St().lonHemisphere), r.lonH);
        EXPECT_EQ(Text(St().lonText), r.lon);
        EXPECT_EQ(window.log.back().colour, r.colour);
    }
}

// The knots keep their fraction until they are km/h; only the km/h are cut
// to whole ones, and the green of a line above 100 km/h follows them.
TEST_F(DecoderTest, SpeedKeepsTheKnotsFractionUntilKmh) {
    struct Row {
        const char* legend;
        const char* knots;
        const char* speed;
        Colour colour;
    };
    const Row rows[] = {
        {"19.6 kn is 36.3 km/h", "19.6", "36 Km/hr", kBlack},
        {"0.96 kn is 1.78 km/h", "0.96", "1 Km/hr", kBlack},
        {"walking pace, 2.7 kn is 5.0 km/h", "2.7", "5 Km/hr", kBlack},
        {"no whole knot", ".5", "0 Km/hr", kBlack},
        {"whole knots with a point", "7.", "12 Km/hr", kBlack},
        {"54.6 kn is 101.1 km/h: green", "54.6", "101 Km/hr", kGreen},
        {"54.0 kn is 100.008 km/h: not above 100", "54.0", "100 Km/hr", kBlack},
        {"250 kn is exactly 463 km/h", "250.000", "463 Km/hr", kGreen},
        {"more decimals than are kept", "0.5399568034", "0 Km/hr", kBlack},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        Feed(std::string("$GPRMC,010203,A,4807.038,N,01131.0000,E,") + r.knots +
             ",12.5,010100,,*hh\r\n");
        EXPECT_EQ(Text(St().speedText), r.speed);
        EXPECT_EQ(window.log.back().colour, r.colour);
    }
}

// An empty course or speed is none: nothing is shown, not north or 0 km/h.
TEST_F(DecoderTest, EmptyCourseAndSpeedShowNothing) {
    Feed("$GPRMC,010203,A,4807.038,N,01131.0000,E,5.0,123.4,010100,,*hh\r\n");
    ASSERT_EQ(Text(St().courseText), "123.4");
    Feed("$GPRMC,010204,A,4807.038,N,01131.0000,E,,,010100,,*hh\r\n");
    EXPECT_EQ(Text(St().courseText), "");
    EXPECT_EQ(Text(St().speedText), "");
}

// The receiver's word on its fix: RMC status, GGA quality and GSA mode. While
// it has none, position, course and speed are not current (noFix), and a
// position of exact zeros is its placeholder, not a place.
TEST_F(DecoderTest, NoFixFollowsTheReceiversWord) {
    struct Row {
        const char* legend;
        const char* line;
        bool noFix;
        const char *lat, *lon;
    };
    const Row rows[] = {
        {"a fix", "$GPRMC,010203,A,4807.0381,N,01131.0000,E,5.0,10.0,010100,,*hh\r\n", false,
         "48`07.0381'", "011`31.0000'"},
        {"RMC V keeps the last position, not current",
         "$GPRMC,010204,V,4807.0381,N,01131.0000,E,,,010100,,*hh\r\n", true, "48`07.0381'",
         "011`31.0000'"},
        {"placeholder zeros without a fix are not taken",
         "$GPRMC,010205,V,0000.0000,N,00000.0000,E,,,010100,,*hh\r\n", true, "48`07.0381'",
         "011`31.0000'"},
        {"GGA quality 1: a fix again",
         "$GPGGA,010206,4807.0381,N,01131.0000,E,1,08,0.9,545.4,M,,M,,*hh\r\n", false,
         "48`07.0381'", "011`31.0000'"},
        {"GGA quality 0: none", "$GPGGA,010207,,,,,0,00,,,M,,M,,*hh\r\n", true, "48`07.0381'",
         "011`31.0000'"},
        {"GGA without a quality says nothing", "$GPGGA,010208,,,,,,00,,,M,,M,,*hh\r\n", true,
         "48`07.0381'", "011`31.0000'"},
        {"GSA mode 3: a fix", "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*hh\r\n", false, "48`07.0381'",
         "011`31.0000'"},
        {"GSA mode 1: none", "$GPGSA,A,1,,,,,,,,,,,,,,,*hh\r\n", true, "48`07.0381'",
         "011`31.0000'"},
        {"GSA mode 2: a fix", "$GNGSA,A,2,,,,,,,,,,,,,,,*hh\r\n", false, "48`07.0381'",
         "011`31.0000'"},
        {"zeros with a fix are a place (on the equator)",
         "$GPRMC,010209,A,0000.0000,N,00000.0000,E,,,010100,,*hh\r\n", false, "00`00.0000'",
         "000`00.0000'"},
    };
    EXPECT_FALSE(St().noFix) << "nothing said yet";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        Feed(r.line);
        // The first 3D fix restarts the time-to-fix clock, which the next line
        // starts again instead of being decoded.
        Feed("$GPTXT,restarts the clock after a first fix\r\n");
        EXPECT_EQ(St().noFix, r.noFix);
        EXPECT_EQ(Text(St().latText), r.lat);
        EXPECT_EQ(Text(St().lonText), r.lon);
    }
}

// A cold-booting receiver's placeholder shows no position at all.
TEST_F(DecoderTest, ColdStartPlaceholderShowsNoPosition) {
    Feed("$GPRMC,,V,0000.0000,N,00000.0000,E,,,,,*hh\r\n");
    EXPECT_TRUE(St().noFix);
    EXPECT_EQ(Text(St().latText), "");
    EXPECT_EQ(Text(St().lonText), "");
    EXPECT_EQ(Text(St().latHemisphere), "");
    EXPECT_EQ(Text(St().speedText), "");
    EXPECT_EQ(Text(St().courseText), "");
}

// Only a satellite system's talker shows the receiver as one of several
// systems or brings satellites; other instruments' positions are read as
// before.
// The position as numbers beside its texts, with the decimals of a minute
// the receiver wrote: what the other formats and the clipboard are made of.
// Fields that are no position leave none, whatever the texts show.
TEST_F(DecoderTest, PositionKeepsTheReceiversDigits) {
    struct Row {
        const char* legend;
        const char* fields; // latitude, N/S, longitude, E/W
        bool position;
        double lat, lon;
        int decimals;
    };
    const Row rows[] = {
        {"four decimals", "4807.0381,N,01131.0000,E", true, 48 + 7.0381 / 60, 11 + 31.0 / 60, 4},
        {"five decimals, south and west", "3351.12345,S,15112.50000,W", true, -(33 + 51.12345 / 60),
         -(151 + 12.5 / 60), 5},
        {"eight decimals", "3842.86006889,N,11705.43645510,E", true, 38 + 42.86006889 / 60,
         117 + 5.4364551 / 60, 8},
        {"the coarser field sets the step", "4807.038,N,01131.0000,E", true, 48 + 7.038 / 60,
         11 + 31.0 / 60, 3},
        {"the coarser longitude sets the step", "4807.0381,N,01131.00,E", true, 48 + 7.0381 / 60,
         11 + 31.0 / 60, 2},
        {"no decimals", "4807,N,01131,E", true, 48 + 7.0 / 60, 11 + 31.0 / 60, 0},
        {"more than eight decimals are shown as eight", "4807.0381000001,N,01131.0000000000,E",
         true, 48 + 7.0381000001 / 60, 11 + 31.0 / 60, 8},
        {"a short whole part", "700.5,S,000.25,W", true, -(7 + 0.5 / 60), -(0.25 / 60), 1},
        {"a letter in the latitude", "48O7.0381,N,01131.0000,E", false, 0, 0, 0},
        {"a sign", "-4807.0381,N,01131.0000,E", false, 0, 0, 0},
        {"sixty minutes", "4860.0000,N,01131.0000,E", false, 0, 0, 0},
        {"beyond the pole", "9100.0000,N,01131.0000,E", false, 0, 0, 0},
        {"beyond the antimeridian", "4807.0381,N,18100.0000,E", false, 0, 0, 0},
        {"too many whole digits", "04807.0381,N,01131.0000,E", false, 0, 0, 0},
        {"an unknown hemisphere", "4807.0381,X,01131.0000,E", false, 0, 0, 0},
        {"a hemisphere of two letters", "4807.0381,N,01131.0000,EE", false, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        // A good position first, so that a refused one is seen to replace it.
        ASSERT_EQ(Feed("$GPRMC,123519,A,1000.0000,N,02000.0000,E,0,0,230311,,*hh\r\n"), 1);
        ASSERT_TRUE(St().position.has_value());
        const std::string line =
            std::string("$GPRMC,123520,A,") + r.fields + ",0,0,230311,,*hh\r\n";
        ASSERT_EQ(Feed(line), 1);
        ASSERT_EQ(St().position.has_value(), r.position);
        if (!r.position) continue;
        EXPECT_NEAR(St().position->latitude, r.lat, 1e-12);
        EXPECT_NEAR(St().position->longitude, r.lon, 1e-12);
        EXPECT_EQ(St().position->minuteDecimals, r.decimals);
    }
}

// Empty fields and a cold start's zeros change no position text, and leave
// the position as it was; a measurement reset clears it with the texts.
TEST_F(DecoderTest, PositionFollowsItsTexts) {
    ASSERT_EQ(Feed("$GPRMC,123519,A,4807.0381,N,01131.0000,E,0,0,230311,,*hh\r\n"), 1);
    ASSERT_TRUE(St().position.has_value());
    ASSERT_EQ(Feed("$GPRMC,123520,A,,,,,0,0,230311,,*hh\r\n"), 1);
    ASSERT_TRUE(St().position.has_value());
    EXPECT_NEAR(St().position->latitude, 48 + 7.0381 / 60, 1e-12);
    ASSERT_EQ(Feed("$GPRMC,123521,V,0000.0000,N,00000.0000,E,0,0,230311,,*hh\r\n"), 1);
    ASSERT_TRUE(St().position.has_value());
    EXPECT_EQ(Text(St().latText), "48`07.0381'");
    decoder.MeasurementReset();
    EXPECT_FALSE(St().position.has_value());
    EXPECT_EQ(Text(St().latText), "");
}

TEST(DecoderTalkers, OnlySatelliteTalkersSwitchTheView) {
    struct Row {
        const char* legend;
        const char* line;
        bool multiSystem;
        int skyCount;
    };
    const Row rows[] = {
        {"echo sounder GLL", "$ECGLL,4807.038,N,01131.000,E,225444,A*hh\r\n", false, 0},
        {"inertial unit RMC", "$INRMC,010203,A,4807.0381,N,01131.0000,E,5.0,10.0,010100,,*hh\r\n",
         false, 0},
        {"integrated instrument GSA", "$IIGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*hh\r\n", false, 0},
        {"integrated instrument GSV", "$IIGSV,1,1,01,05,45,045,33*hh\r\n", false, 0},
        {"GLONASS RMC", "$GLRMC,010203,A,4807.0381,N,01131.0000,E,5.0,10.0,010100,,*hh\r\n", true,
         0},
        {"combined GSA", "$GNGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1*hh\r\n", true, 0},
        {"QZSS by QZ", "$QZGSV,1,1,01,02,45,045,33*hh\r\n", true, 1},
        {"BeiDou by BD", "$BDGSV,1,1,01,02,45,045,33*hh\r\n", true, 1},
    };
    setenv("TZ", "UTC", 1);
    tzset();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FakeWindow window;
        CDecoder decoder{window, nullptr, [] { return 5000u; }};
        decoder.MeasurementReset();
        decoder.DecodeLine(u"start\r\n");
        decoder.DecodeLine(U16(fixtest::Summed(r.line)).c_str());
        EXPECT_EQ(decoder.State().multiSystem, r.multiSystem);
        EXPECT_EQ(decoder.State().sky.Count(), r.skyCount);
    }
    // After the view switched, another instrument's satellites are still none.
    FakeWindow window;
    CDecoder decoder{window, nullptr, [] { return 5000u; }};
    decoder.MeasurementReset();
    decoder.DecodeLine(u"start\r\n");
    for (const char* line :
         {"$GLGSV,1,1,01,66,45,045,33*hh\r\n", "$IIGSV,1,1,01,05,45,045,33*hh\r\n",
          "$INRMC,010203,A,4807.0381,N,01131.0000,E,5.0,10.0,010100,,*hh\r\n",
          "$IIGSA,A,3,66,05,,,,,,,,,,,2.5,1.3,2.1*hh\r\n"})
        decoder.DecodeLine(U16(fixtest::Summed(line)).c_str());
    ASSERT_EQ(decoder.State().sky.Count(), 1);
    EXPECT_EQ(decoder.State().sky.At(0).system, SatelliteSystem::Glonass);
    EXPECT_FALSE(decoder.State().sky.At(0).used) << "an instrument's GSA marks no satellite";
    EXPECT_EQ(Text(decoder.State().latText), "48`07.0381'") << "its position is read as before";
}

TEST_F(DecoderTest, LocalTimeHonoursTimeZone) {
    setenv("TZ", "XST-8", 1); // UTC+8
    tzset();
    Feed("$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*hh\r\n");
    EXPECT_EQ(Text(St().dateText), "2011/03/23");
    EXPECT_EQ(Text(St().timeText), "20:35:19");
    EXPECT_EQ(St().localTime.dayOfWeek, 3); // a Wednesday
    Feed("$GPRMC,203519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,311211,003.1,W*hh\r\n");
    EXPECT_EQ(Text(St().dateText), "2012/01/01");
    EXPECT_EQ(Text(St().timeText), "04:35:19");
}

TEST_F(DecoderTest, FirstLineAfterResetIsShownButNotDecoded) {
    decoder.MeasurementReset();
    EXPECT_EQ(Utf8(window.title), "Fixscope");
    const std::string rmc = fixtest::Summed(
        "$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*hh\r\n");
    Feed(rmc);
    EXPECT_EQ(Text(St().dateText), "");
    EXPECT_EQ(Utf8(window.log.back().text), rmc);
    Feed(rmc);
    EXPECT_EQ(Text(St().dateText), "2011/03/23");
}

TEST_F(DecoderTest, TimeToFirstFixTakenOnceAndRestartsTheClock) {
    // SetUp's first line started the clock at 5000.
    now = 47'999;
    Feed("$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n");
    EXPECT_EQ(Text(St().ttffText), "Fixscope  42 Sec");
    EXPECT_TRUE(St().fixReached);
    EXPECT_EQ(St().startTick, 0u);
    Feed("$GPGSA,A,2,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n"); // restarts the clock only
    EXPECT_EQ(Text(St().fixText), "3D");
    EXPECT_EQ(St().startTick, 47'999u);
    now = 90'000;
    Feed("$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n");
    EXPECT_EQ(Text(St().ttffText), "Fixscope  42 Sec");
}

TEST_F(DecoderTest, TimeToFixAcrossTickWrap) {
    decoder.MeasurementReset();
    now = 0xFFFFF000u;
    Feed("x\n");
    now = 0x00001000u; // 8192 ms later, after the wrap
    Feed("$GPGSA,A,3*hh\r\n");
    EXPECT_EQ(Text(St().ttffText), "Fixscope  8 Sec");
}

// An empty elevation or azimuth gives no place in the sky; a zero is a place.
TEST_F(DecoderTest, GsvWithoutElevationOrAzimuthIsUnplaced) {
    Feed("$GPGSV,2,1,05,01,,120,40,02,35,,41,03,,,42,04,00,000,43*hh\r\n");
    Feed("$GPGSV,2,2,05,05,45,045,44*hh\r\n");
    struct Row {
        int slot;
        bool unplaced;
    };
    const Row rows[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(St().satellites[r.slot].unplaced, r.unplaced);
        EXPECT_EQ(St().satellites[r.slot].snr, 40 + r.slot) << "the bar keeps its signal";
    }
    // The next cycle gives satellite 01 a position: it is placed again.
    Feed("$GPGSV,1,1,01,01,10,120,40*hh\r\n");
    EXPECT_FALSE(St().satellites[0].unplaced);
}

TEST_F(DecoderTest, GsvCycleFillsSlotsAndPlots) {
    Feed("$GPGSV,3,1,11,01,90,000,40,02,00,000,41,03,00,090,,04,00,180,43*hh\r\n");
    Feed("$GPGSV,3,2,11,05,00,270,44,06,45,045,45,07,10,010,46,08,20,020,47*hh\r\n");
    Feed("$GPGSV,3,3,11,09,30,030,48,10,40,040,49,11,50,050,50*hh\r\n");
    EXPECT_EQ(St().satsInView, 11);
    struct Row {
        int slot;
        const char* prn;
        int snr, x, y;
    };
    const Row rows[] = {
        {0, "01", 40, 77, 77},  {1, "02", 41, 77, 14}, {2, "03", 0, 140, 77},
        {3, "04", 43, 77, 139}, {4, "05", 44, 14, 77}, {5, "06", 45, 99, 54},
        {10, "11", 50, 98, 59}, {11, "00", 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slot);
        const SatelliteRecord& s = St().satellites[r.slot];
        EXPECT_EQ(Text(s.prn), r.prn);
        EXPECT_EQ(s.snr, r.snr);
        EXPECT_EQ(s.plotX, r.x);
        EXPECT_EQ(s.plotY, r.y);
        EXPECT_FALSE(s.unplaced);
    }
    // GSA marks only satellites among the first satsInView records.
    Feed("$GPGSA,A,3,01,06,11,12,,,,,,,,,2.5,1.3,2.1*hh\r\n");
    EXPECT_TRUE(St().satellites[0].used);
    EXPECT_TRUE(St().satellites[5].used);
    EXPECT_TRUE(St().satellites[10].used);
    EXPECT_FALSE(St().satellites[1].used);
    EXPECT_EQ(Text(St().hdopText), "1.3");
    EXPECT_EQ(Text(St().pdopText), "2.5");
    Feed("$GPTXT,after the first 3D fix: restarts the clock only\r\n");
    Feed("$GPGSV,3,3,05,09,30,030,48*hh\r\n");
    Feed("$GPGSA,A,1,01,06,,,,,,,,,,,2.5,1.3,2.1*hh\r\n");
    EXPECT_EQ(Text(St().fixText), "No Fix");
    EXPECT_TRUE(St().satellites[0].used);
    EXPECT_FALSE(St().satellites[5].used) << "slot 5 lies beyond satsInView 5";
    Feed("$GPGSA,A,,01*hh\r\n");
    EXPECT_EQ(Text(St().fixText), "No Fix");
}

TEST_F(DecoderTest, RepliesSetWaasBoxAndVersionFields) {
    Feed("$PSRF151,WAAS Enable\r\n");
    EXPECT_TRUE(window.checks[IDC_WAAS]);
    Feed("WAAS Disable\r\n");
    EXPECT_FALSE(window.checks[IDC_WAAS]);
    Feed("$PSRF195,Version:GSW3.2.4*3F\r\n");
    EXPECT_EQ(Utf8(window.fields[IDC_SIRF_VERSION]), "GSW3.2.4");
    Feed("FW Version : 1.0\r\n");
    EXPECT_EQ(Utf8(window.fields[IDC_FW_VERSION]), "1.0\r\n");
    window.fields.clear();
    Feed("Version without colon\r\n");
    EXPECT_TRUE(window.fields.empty());
}

TEST_F(DecoderTest, LineArrivingDuringADecodeIsLost) {
    int inner = -1;
    window.onAppend = [&] {
        window.onAppend = nullptr;
        inner = Feed("$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n");
    };
    EXPECT_EQ(Feed("$GPGSA,A,2,,,,,,,,,,,,,1.0,1.0,1.0*hh\r\n"), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(Text(St().fixText), "2D");
    ASSERT_FALSE(window.log.empty());
    EXPECT_EQ(Utf8(window.log.front().text), "Lost Data");
    EXPECT_EQ(St().busy, 0);
}

TEST_F(DecoderTest, LogClearedAbove500Lines) {
    window.lineCount = 501;
    Feed("abc\r\n");
    EXPECT_EQ(window.clears, 1);
    ASSERT_EQ(window.log.size(), 1u);
    window.lineCount = 500;
    Feed("abc\r\n");
    EXPECT_EQ(window.clears, 1);
}

TEST_F(DecoderTest, TruncatedRmcKeepsEarlierSlots) {
    Feed("$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*hh\r\n");
    // Cut after the longitude: the line feed lands in field 7, and fields 8
    // and 9 keep the earlier sentence's course and date.
    Feed("$GPRMC,010203,A,4900.0000,S,00100.0000,W\r\n");
    EXPECT_EQ(Text(St().latText), "49`00.0000'");
    EXPECT_EQ(Text(St().lonText), "001`00.0000'");
    EXPECT_EQ(Text(St().speedText), "");
    EXPECT_EQ(Text(St().courseText), "084.4");
    EXPECT_EQ(Text(St().dateText), "2011/03/23");
    EXPECT_EQ(Text(St().timeText), "01:02:03");
}

TEST_F(DecoderTest, OverlongInputNeverOverrunsTexts) {
    const std::string big(60, '7');
    Feed("$GPRMC,123519,A," + big + ",NNNNNNNNNNNNNNNN," + big + ",E," + big + "," + big +
         ",230311*hh\r\n");
    EXPECT_EQ(Text(St().courseText).size(), 9u);
    EXPECT_EQ(Text(St().latHemisphere), "NNNNNNNNN");
    EXPECT_EQ(Text(St().speedText).size(), 9u);
    EXPECT_EQ(Text(St().latText).size(), 14u);
    Feed("$GPGSV,1,1,99,123," + big + "," + big + "," + big + "*hh\r\n");
    EXPECT_EQ(Text(St().satellites[0].prn), "12");
    // A line longer than the private copy is cut to 255 units.
    Feed(std::string(400, 'x') + "\r\n");
    EXPECT_EQ(window.log.back().text.size(), 255u);
}

} // namespace
