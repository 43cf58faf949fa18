// The status panel of a receiver of several systems: every satellite in the
// sky plot, readable labels, the system's colour on every mark, the columns
// used first, the counts and the legend.
#include "StatusPanelPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using fixscope::SatelliteSystem;
using fixui::DrawPrimitive;
using fixui::RECT;
using Kind = DrawPrimitive::Kind;

constexpr RECT kClient{0, 0, 544, 588};
constexpr int kBarBase = 230;

struct Sat {
    SatelliteSystem system;
    int number, elevation, azimuth, snr;
    bool used;
};

fixscope::DisplayState SkyState(const std::vector<Sat>& sats, bool multiSystem = true) {
    fixscope::DisplayState s;
    s.multiSystem = multiSystem;
    for (const Sat& in : sats) {
        fixscope::SkySatellite sat;
        sat.system = in.system;
        sat.number = in.number;
        sat.elevation = in.elevation; // the table works out the plot place
        sat.azimuth = in.azimuth;
        sat.snr = in.snr;
        sat.placed = true;
        s.sky.Report(1, sat);
        if (in.used) s.sky.MarkUsed(in.system, in.number);
    }
    return s;
}

std::u16string U(const std::string& s) {
    return {s.begin(), s.end()};
}

bool InPlot(const DrawPrimitive& p) {
    return p.rect.bottom <= 160 && p.rect.right <= 160;
}
bool Marker(const DrawPrimitive& p) {
    return InPlot(p) && (p.kind == Kind::Ellipse || p.kind == Kind::FilledEllipse);
}
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::vector<DrawPrimitive> Satellites(const std::vector<DrawPrimitive>& all) {
    auto blit =
        std::find_if(all.begin(), all.end(), [](const auto& p) { return p.kind == Kind::Blit; });
    return {blit + 1, all.end()};
}
bool HasText(const std::vector<DrawPrimitive>& all, const std::u16string& text) {
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& p) { return p.kind == Kind::Text && p.text == text; });
}

TEST(SkyPainting, SixtyFourSatellitesAllShownWithReadableLabels) {
    // 64 satellites of four systems on eight rings of eight, closer than a
    // label's size near the zenith, so labels would collide.
    const SatelliteSystem systems[] = {SatelliteSystem::Gps, SatelliteSystem::Glonass,
                                       SatelliteSystem::Galileo, SatelliteSystem::BeiDou};
    std::vector<Sat> sats;
    for (int i = 0; i < 64; ++i)
        sats.push_back({systems[i % 4], i + 1, 30 + (i % 8) * 12, 30 + (i / 8) * 12,
                        i % 5 == 0 ? 0 : 20 + i % 30, i % 3 == 0});
    const auto all = Satellites(fixui::PaintStatusPanel(SkyState(sats), false, 0, kClient));

    std::vector<DrawPrimitive> markers;
    std::copy_if(all.begin(), all.end(), std::back_inserter(markers), Marker);
    EXPECT_EQ(markers.size(), 64u) << "one mark (labelled ring or dot) per satellite";

    // Every labelled mark is a ring box; no two of them overlap.
    std::vector<RECT> labelled;
    for (const auto& m : markers)
        if (m.rect.right - m.rect.left > 6) labelled.push_back(m.rect);
    EXPECT_GT(labelled.size(), 4u);
    for (std::size_t i = 0; i < labelled.size(); ++i)
        for (std::size_t j = i + 1; j < labelled.size(); ++j)
            EXPECT_FALSE(Overlap(labelled[i], labelled[j])) << i << " and " << j;

    // Each mark in its system's colour: all four colours appear.
    std::set<fixui::COLORREF> colours;
    for (const auto& m : markers)
        colours.insert(m.colour);
    EXPECT_EQ(colours, (std::set<fixui::COLORREF>{fixui::SystemColour(SatelliteSystem::Gps),
                                                  fixui::SystemColour(SatelliteSystem::Glonass),
                                                  fixui::SystemColour(SatelliteSystem::Galileo),
                                                  fixui::SystemColour(SatelliteSystem::BeiDou)}));

    EXPECT_TRUE(HasText(all, u"In view: 64  Used: 22"));
    for (const char16_t* name : {u"G GPS", u"R GLONASS", u"E Galileo", u"C BeiDou"}) {
        SCOPED_TRACE(std::string(name, name + 2));
        EXPECT_TRUE(HasText(all, name));
    }
    EXPECT_FALSE(HasText(all, u"J QZSS")) << "the legend names only the systems in view";
}

TEST(SkyPainting, ColumnsShowUsedFirstAsManyAsFit) {
    struct Row {
        const char* legend;
        int satellites;
        RECT client;
        int columns;
    };
    const Row rows[] = {
        {"a few: all of them", 5, kClient, 5},
        {"more than fit the panel's width", 40, kClient, (544 - 5) / 22},
        {"a narrow panel", 40, {0, 0, 100, 588}, (100 - 5) / 22},
        {"no width", 40, {0, 0, 0, 588}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        std::vector<Sat> sats;
        // The last satellites are the used ones; they must still come first.
        for (int i = 0; i < r.satellites; ++i)
            sats.push_back({SatelliteSystem::Gps, i + 1, 90, 0, 30, i >= r.satellites - 2});
        const auto all = Satellites(fixui::PaintStatusPanel(SkyState(sats), false, 0, r.client));
        std::vector<DrawPrimitive> numbers;
        for (const auto& p : all)
            if (p.kind == Kind::Text && p.rect.top == kBarBase) numbers.push_back(p);
        ASSERT_EQ(static_cast<int>(numbers.size()), r.columns);
        if (r.columns >= 2) {
            EXPECT_EQ(numbers[0].text, U(std::to_string(r.satellites - 1)));
            EXPECT_EQ(numbers[1].text, U(std::to_string(r.satellites)));
        }
    }
}

TEST(SkyPainting, WildPlacesKeepEveryMarkerInThePanel) {
    // Elevations and azimuths far outside the sky put the computed place
    // anywhere in the int range; each marker is still centred in the panel.
    const int wild[] = {std::numeric_limits<int>::min(), -1000, 3503,
                        std::numeric_limits<int>::max()};
    for (const int elevation : wild) {
        for (const int azimuth : {0, 270, 3069}) {
            SCOPED_TRACE("elevation " + std::to_string(elevation) + ", azimuth " +
                         std::to_string(azimuth));
            const auto state =
                SkyState({{SatelliteSystem::Galileo, 11, elevation, azimuth, 30, false},
                          {SatelliteSystem::Gps, 11, elevation, azimuth, 30, true}});
            int markers = 0;
            for (const auto& p : Satellites(fixui::PaintStatusPanel(state, false, 0, kClient))) {
                if (p.kind != Kind::Ellipse && p.kind != Kind::FilledEllipse) continue;
                ++markers;
                const int x = (p.rect.left + p.rect.right) / 2;
                const int y = (p.rect.top + p.rect.bottom) / 2;
                EXPECT_TRUE(x >= kClient.left && x <= kClient.right && y >= kClient.top &&
                            y <= kClient.bottom)
                    << "marker centred at " << x << "," << y;
            }
            EXPECT_EQ(markers, 2);
        }
    }
}

TEST(SkyPainting, GpsOnlyStateIgnoresTheTableOfEverySystem) {
    // Until a second system was seen the twelve slots are painted, as always.
    const auto state = SkyState({{SatelliteSystem::Gps, 5, 90, 0, 30, true}}, false);
    const auto all = Satellites(fixui::PaintStatusPanel(state, false, 0, kClient));
    EXPECT_FALSE(HasText(all, u"In view: 1  Used: 1"));
    EXPECT_FALSE(HasText(all, u"5"));
}

// Every system of the palette, SBAS too, in its colour and named in the
// legend with the used mark; all of it right of the texts, above the bars and
// inside the panel.
TEST(SkyPainting, LegendOfEverySystemAndTheUsedMarkFits) {
    const SatelliteSystem systems[] = {SatelliteSystem::Gps,     SatelliteSystem::Glonass,
                                       SatelliteSystem::Galileo, SatelliteSystem::BeiDou,
                                       SatelliteSystem::Qzss,    SatelliteSystem::Navic,
                                       SatelliteSystem::Sbas,    SatelliteSystem::Unknown};
    std::vector<Sat> sats;
    for (int i = 0; i < 8; ++i)
        sats.push_back({systems[i], 120 + i, 20 + 8 * i, 40 * i, 30, i % 2 == 0});
    const auto all = Satellites(fixui::PaintStatusPanel(SkyState(sats), false, 0, kClient));
    struct Row {
        SatelliteSystem system;
        const char16_t* name;
        fixui::COLORREF colour;
    };
    const Row rows[] = {
        {SatelliteSystem::Gps, u"G GPS", fixui::RGB(0, 90, 255)},
        {SatelliteSystem::Glonass, u"R GLONASS", fixui::RGB(255, 140, 0)},
        {SatelliteSystem::Galileo, u"E Galileo", fixui::RGB(0, 170, 0)},
        {SatelliteSystem::BeiDou, u"C BeiDou", fixui::RGB(210, 0, 210)},
        {SatelliteSystem::Qzss, u"J QZSS", fixui::RGB(0, 180, 180)},
        {SatelliteSystem::Navic, u"I NavIC", fixui::RGB(150, 100, 40)},
        {SatelliteSystem::Sbas, u"S SBAS", fixui::RGB(130, 90, 200)},
        {SatelliteSystem::Unknown, u"? other", fixui::RGB(128, 128, 128)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name, r.name + 1));
        EXPECT_EQ(fixui::SystemColour(r.system), r.colour);
        const auto text = std::find_if(all.begin(), all.end(), [&](const auto& p) {
            return p.kind == Kind::Text && p.text == r.name;
        });
        ASSERT_NE(text, all.end()) << "named in the legend";
        ASSERT_NE(text, all.begin());
        EXPECT_EQ(std::prev(text)->kind, Kind::FillRect);
        EXPECT_EQ(std::prev(text)->colour, r.colour) << "its swatch";
    }
    EXPECT_TRUE(HasText(all, u"used"));
    EXPECT_TRUE(HasText(all, u"not used"));
    EXPECT_TRUE(HasText(all, u"In view: 8  Used: 4"));
    for (const auto& p : all) {
        if (p.rect.left < 345 || p.rect.top >= kBarBase) continue; // not the legend
        if (p.kind != Kind::Text && p.kind != Kind::FillRect) continue;
        EXPECT_LE(p.rect.bottom, 180) << "legend above the tallest bar";
        EXPECT_LE(p.rect.right, kClient.right);
    }
}

} // namespace

namespace {

// Two bands of GPS 1 (L1 C/A 30, L5-Q 44), one of GPS 3, and GLONASS 70
// without a signal id: one bar each, the strongest signal its height, a small
// square over the bar of the satellite received on both bands only.
TEST(SkyPainting, TwoBandSatelliteShowsItsStrongestSignalAndAMark) {
    fixscope::DisplayState s;
    s.multiSystem = true;
    const struct {
        SatelliteSystem system;
        int number, snr;
        char16_t talker, id;
    } reports[] = {{SatelliteSystem::Gps, 1, 30, u'P', u'1'},
                   {SatelliteSystem::Gps, 3, 25, u'P', u'1'},
                   {SatelliteSystem::Gps, 1, 44, u'P', u'8'},
                   {SatelliteSystem::Glonass, 70, 40, u'L', 0}};
    for (const auto& r : reports) {
        fixscope::SkySatellite sat;
        sat.system = r.system;
        sat.number = r.number;
        sat.elevation = 45;
        sat.azimuth = 90;
        sat.snr = r.snr;
        sat.placed = true;
        s.sky.Report(fixscope::SkyTable::SourceOf(u'G', r.talker, r.id), sat);
    }
    const auto all = Satellites(fixui::PaintStatusPanel(s, false, 0, kClient));
    std::vector<DrawPrimitive> bars, marks;
    for (const auto& p : all) {
        if (p.kind != Kind::FillRect || p.colour == fixui::kWhite || InPlot(p) ||
            p.rect.bottom > kBarBase || p.rect.bottom < kBarBase - 60)
            continue;
        (p.rect.bottom == kBarBase ? bars : marks).push_back(p);
    }
    ASSERT_EQ(bars.size(), 3u);
    // Sorted by signal: GPS 1 by its L5-Q 44 first, then GLONASS 70, GPS 3.
    EXPECT_EQ(bars[0].rect.top, kBarBase - 44 - 1);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect.bottom, bars[0].rect.top + 1 - 4);
    EXPECT_GE(marks[0].rect.left, bars[0].rect.left);
    EXPECT_LE(marks[0].rect.right, bars[0].rect.right);
}

} // namespace
