// The status panel in words: the values, the counts in view and used, and
// each satellite with its place and signal, for GPS slots and for the sky of
// several systems.
#include "StatusPanelDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80)
            out += char(c);
        else if (c == u'\u00B0')
            out += "\xC2\xB0";
        else
            out += '?';
    }
    return out;
}

template <std::size_t N> void Put(char16_t (&field)[N], std::u16string_view text) {
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

void SetSlot(fixscope::DisplayState& s, int i, std::u16string_view prn, bool used, int snr,
             double elevation, double azimuth) {
    auto& r = s.satellites[i];
    Put(r.prn, prn);
    r.used = used;
    r.snr = snr;
    fixscope::SkyTable::PlotPlace(elevation, azimuth, r.plotX, r.plotY);
}

fixscope::DisplayState Decoded() {
    fixscope::DisplayState s;
    for (auto& r : s.satellites)
        Put(r.prn, u"00");
    Put(s.dateText, u"2011/03/23");
    Put(s.timeText, u"12:35:19");
    Put(s.fixText, u"3D");
    Put(s.speedText, u"12 Km/hr");
    Put(s.courseText, u"45");
    return s;
}

TEST(StatusPanelDescription, SaysTheValuesTheCountsAndEachGpsSlotWithItsPlace) {
    fixscope::DisplayState s = Decoded();
    SetSlot(s, 0, u"04", true, 45, 40, 120);
    SetSlot(s, 1, u"17", false, 0, 90, 0);
    SetSlot(s, 2, u"29", true, 38, 0, 270);
    // The slots keep only the plot place, cut to whole pixels: 40 degrees up
    // comes back as 41.
    EXPECT_EQ(Utf8(fixui::DescribeStatusPanel(s)),
              "date 2011/03/23, time 12:35:19, fix 3D, speed 12 Km/hr, course 45. "
              "3 satellites in view, 2 used. Satellites: "
              "04: elevation 41\xC2\xB0, azimuth 120\xC2\xB0, signal 45 dB-Hz, used; "
              "17: elevation 90\xC2\xB0, azimuth 0\xC2\xB0, signal 0 dB-Hz; "
              "29: elevation 0\xC2\xB0, azimuth 270\xC2\xB0, signal 38 dB-Hz, used");
}

// The plot place is cut to whole pixels; the way back lands within two
// degrees of what the receiver said, all around the sky.
TEST(StatusPanelDescription, PlotPlaceGoesBackToTheAnglesWithinAPixel) {
    for (int elevation : {0, 15, 45, 80})
        for (int azimuth : {0, 44, 90, 181, 270, 359}) {
            SCOPED_TRACE(std::to_string(elevation) + " / " + std::to_string(azimuth));
            std::int32_t x = 0, y = 0;
            fixscope::SkyTable::PlotPlace(elevation, azimuth, x, y);
            int e = -1, a = -1;
            fixscope::SkyTable::PlotAngles(x, y, e, a);
            EXPECT_LE(std::abs(e - elevation), 2);
            const int turn = std::abs(a - azimuth) % 360;
            EXPECT_LE(std::min(turn, 360 - turn), elevation >= 80 ? 10 : 3);
            EXPECT_TRUE(a >= 0 && a < 360);
        }
}

TEST(StatusPanelDescription, EdgeCasesOfTheSlotsAndTheTexts) {
    struct Case {
        const char* legend;
        void (*prepare)(fixscope::DisplayState&);
        const char* expected;
    } cases[] = {
        {"nothing decoded yet: every slot hidden, every text empty",
         [](fixscope::DisplayState& s) { s = fixscope::DisplayState{}; },
         "date none, time none, fix none, speed none, course none. 0 satellites in view, 0 used"},
        {"slots hidden until their GSV cycle and cleared slots are left out",
         [](fixscope::DisplayState& s) {
             SetSlot(s, 3, u"", true, 40, 10, 10);
             SetSlot(s, 4, u"00", true, 40, 10, 10);
         },
         "date 2011/03/23, time 12:35:19, fix 3D, speed 12 Km/hr, course 45. "
         "0 satellites in view, 0 used"},
        {"a satellite without elevation or azimuth has no position",
         [](fixscope::DisplayState& s) {
             SetSlot(s, 0, u"12", false, 20, 0, 0);
             s.satellites[0].unplaced = true;
         },
         "date 2011/03/23, time 12:35:19, fix 3D, speed 12 Km/hr, course 45. "
         "1 satellites in view, 0 used. Satellites: 12: no position, signal 20 dB-Hz"},
        {"a wild plot place still gives an angle in range",
         [](fixscope::DisplayState& s) {
             SetSlot(s, 0, u"07", false, -5, 0, 0);
             s.satellites[0].plotX = 2147483647;
             s.satellites[0].plotY = -2147483647;
         },
         "date 2011/03/23, time 12:35:19, fix 3D, speed 12 Km/hr, course 45. "
         "1 satellites in view, 0 used. Satellites: "
         "07: elevation 0\xC2\xB0, azimuth 45\xC2\xB0, signal 0 dB-Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        fixscope::DisplayState s = Decoded();
        c.prepare(s);
        EXPECT_EQ(Utf8(fixui::DescribeStatusPanel(s)), c.expected);
    }
}

TEST(StatusPanelDescription, SilentReceiverSaysTheValuesAreTheLastOnes) {
    const std::string text = Utf8(fixui::DescribeStatusPanel(Decoded(), true));
    EXPECT_EQ(text.rfind("Receiver silent, last values: date 2011/03/23", 0), 0u) << text;
}

TEST(StatusPanelDescription, SkyOfSeveralSystemsListsEverySatelliteWithItsSystemLetter) {
    fixscope::DisplayState s = Decoded();
    s.multiSystem = true;
    const std::uint32_t gps = fixscope::SkyTable::SourceOf(u'G', u'P', 0);
    const std::uint32_t glonass = fixscope::SkyTable::SourceOf(u'G', u'L', 0);
    fixscope::SkySatellite g;
    g.number = 5;
    g.elevation = 40;
    g.azimuth = 120;
    g.snr = 45;
    g.placed = true;
    g.system = fixscope::SatelliteSystem::Gps;
    fixscope::SkySatellite r = g;
    r.number = 71;
    r.snr = 0;
    r.placed = false;
    r.system = fixscope::SatelliteSystem::Glonass;
    s.sky.BeginCycle(gps);
    ASSERT_TRUE(s.sky.Report(gps, g));
    s.sky.EndCycle(gps);
    s.sky.BeginCycle(glonass);
    ASSERT_TRUE(s.sky.Report(glonass, r));
    s.sky.EndCycle(glonass);
    ASSERT_TRUE(s.sky.MarkUsed(fixscope::SatelliteSystem::Gps, 5));
    // The GPS slots are not what the panel shows any more.
    SetSlot(s, 0, u"09", true, 30, 10, 10);
    EXPECT_EQ(Utf8(fixui::DescribeStatusPanel(s)),
              "date 2011/03/23, time 12:35:19, fix 3D, speed 12 Km/hr, course 45. "
              "2 satellites in view, 1 used. Satellites: "
              "G05: elevation 40\xC2\xB0, azimuth 120\xC2\xB0, signal 45 dB-Hz, used; "
              "R71: no position, signal 0 dB-Hz");
}

} // namespace

namespace {

// Without a fix the text says that speed and course are not current; a
// silent receiver's "last values" wins over it; an SBAS satellite is "S".
TEST(StatusPanelDescription, SaysWhenThereIsNoFix) {
    struct Row {
        const char* legend;
        bool noFix, silent;
        const char* start;
    };
    const Row rows[] = {
        {"a fix", false, false, "date 2011/03/23"},
        {"no fix", true, false, "No fix, speed and course not current: date 2011/03/23"},
        {"silent without a fix", true, true, "Receiver silent, last values: date 2011/03/23"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        fixscope::DisplayState s = Decoded();
        s.noFix = r.noFix;
        EXPECT_EQ(Utf8(fixui::DescribeStatusPanel(s, r.silent)).rfind(r.start, 0), 0u)
            << Utf8(fixui::DescribeStatusPanel(s, r.silent));
    }
    fixscope::DisplayState s = Decoded();
    s.multiSystem = true;
    fixscope::SkySatellite sbas;
    sbas.number = 33;
    sbas.snr = 40;
    sbas.system = fixscope::SatelliteSystem::Sbas;
    ASSERT_TRUE(s.sky.Report(1, sbas));
    EXPECT_NE(Utf8(fixui::DescribeStatusPanel(s)).find("S33: no position, signal 40 dB-Hz"),
              std::string::npos);
}

} // namespace
