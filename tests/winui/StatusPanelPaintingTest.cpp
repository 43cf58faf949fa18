// The status panel's draw list: order of the picture, bars and their limits,
// ring colours, hidden and empty slots, and the recording's signal offset.
#include "StatusPanelPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using fixui::DrawPrimitive;
using fixui::RECT;
using Kind = DrawPrimitive::Kind;

constexpr RECT kClient{0, 0, 544, 588};

fixscope::DisplayState HiddenSlots() {
    fixscope::DisplayState s;
    for (auto& r : s.satellites)
        std::copy_n(u"00", 3, r.prn);
    return s;
}

void SetSlot(fixscope::DisplayState& s, int i, const char16_t* prn, bool used, int snr, int x,
             int y) {
    auto& r = s.satellites[i];
    std::copy_n(prn, 3, r.prn);
    r.used = used;
    r.snr = snr;
    r.plotX = x;
    r.plotY = y;
}

// The legend: swatches and texts right of the value texts (x 345 and on).
constexpr int kLegendLeft = 345;
bool InLegend(const DrawPrimitive& p) {
    return (p.kind == Kind::FillRect || p.kind == Kind::Text) && p.rect.left >= kLegendLeft;
}

// The primitives drawn after the background picture: the satellite slots
// (and not the legend).
std::vector<DrawPrimitive> SlotPart(const std::vector<DrawPrimitive>& all) {
    auto blit =
        std::find_if(all.begin(), all.end(), [](const auto& p) { return p.kind == Kind::Blit; });
    std::vector<DrawPrimitive> slots;
    std::copy_if(blit + 1, all.end(), std::back_inserter(slots),
                 [](const DrawPrimitive& p) { return !InLegend(p); });
    return slots;
}
std::vector<DrawPrimitive> LegendPart(const std::vector<DrawPrimitive>& all) {
    auto blit =
        std::find_if(all.begin(), all.end(), [](const auto& p) { return p.kind == Kind::Blit; });
    std::vector<DrawPrimitive> legend;
    std::copy_if(blit + 1, all.end(), std::back_inserter(legend), InLegend);
    return legend;
}
bool HasText(const std::vector<DrawPrimitive>& all, const std::u16string& text) {
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& p) { return p.kind == Kind::Text && p.text == text; });
}

DrawPrimitive Fill(RECT r, fixui::COLORREF c) {
    return {Kind::FillRect, r, c, {}, 0};
}
DrawPrimitive Text(std::u16string t, RECT r, unsigned f) {
    return {Kind::Text, r, 0, std::move(t), f};
}
DrawPrimitive Ring(RECT r, fixui::COLORREF c) {
    return {Kind::Ellipse, r, c, {}, 0};
}
DrawPrimitive Disc(RECT r, fixui::COLORREF c) {
    return {Kind::FilledEllipse, r, c, {}, 0};
}
const fixui::COLORREF kGps = fixui::SystemColour(fixscope::SatelliteSystem::Gps);
const fixui::COLORREF kSbas = fixui::SystemColour(fixscope::SatelliteSystem::Sbas);

TEST(StatusPanelPainting, FixedPartComesFirstInOrder) {
    fixscope::DisplayState s = HiddenSlots();
    std::copy_n(u"2011/03/23", 11, s.dateText);
    std::copy_n(u"48`07.0381'", 12, s.latText);
    const auto all = fixui::PaintStatusPanel(s, false, 0, kClient);
    ASSERT_EQ(all.size() - LegendPart(all).size(), 1u + 9 + 11 + 1) << "hidden slots draw nothing";
    EXPECT_EQ(all[0], Fill(kClient, fixui::kWhite));
    EXPECT_EQ(all[1], Text(u"Date:", {165, 5, 240, 25}, fixui::DT_VCENTER));
    EXPECT_EQ(all[9], Text(u"Lon:", {180, 157, 230, 180}, fixui::DT_VCENTER));
    EXPECT_EQ(all[10], Text(u"2011/03/23", {250, 5, 330, 25}, fixui::DT_VCENTER));
    EXPECT_EQ(all[18], Text(u"48`07.0381'", {60, 157, 155, 180}, fixui::DT_VCENTER));
    EXPECT_EQ(all[20], Text(u"", {235, 157, 330, 180}, fixui::DT_VCENTER));
    EXPECT_EQ(all[21].kind, Kind::Blit);
    EXPECT_EQ(all[21].rect, (RECT{0, 0, 155, 155}));
}

TEST(StatusPanelPainting, SlotBarsRingsAndNumbers) {
    // Every mark in the GPS colour: a used satellite's bar and mark filled,
    // a tracked one's outlined, one without signal only a ring.
    const auto gps = kGps;
    constexpr auto white = fixui::kWhite;
    constexpr unsigned centred = fixui::DT_CENTER | fixui::DT_VCENTER;
    struct Case {
        const char* legend;
        int slot;
        bool used;
        int snr;
        bool recording;
        int offset;
        std::vector<DrawPrimitive> expected;
    };
    // Slot 2: L = 55, R = 75; ring at (100, 40).
    const RECT ring{91, 33, 109, 47};
    const Case cases[] = {
        {"used, 45: blue bar of 45",
         2,
         true,
         45,
         false,
         0,
         {Fill({55, 185, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"45", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"used, 60: limited to 50",
         2,
         true,
         60,
         false,
         0,
         {Fill({55, 180, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"50", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"not used, 60: outline, limited to 49",
         2,
         false,
         60,
         false,
         0,
         {Fill({55, 180, 73, 230}, gps), Fill({56, 181, 72, 229}, white), Ring(ring, gps),
          Text(u"07", ring, centred), Text(u"49", {55, 210, 75, 230}, 0),
          Text(u"07", {55, 230, 75, 280}, 0)}},
        {"not tracked: ring, no bar, no number",
         2,
         false,
         0,
         false,
         0,
         {Ring(ring, gps), Text(u"07", ring, centred), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"recording with offset 10: 30 drawn as 40",
         2,
         true,
         30,
         true,
         10,
         {Fill({55, 190, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"40", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"recording with offset -40: 30 stays 30",
         2,
         true,
         30,
         true,
         -40,
         {Fill({55, 200, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"30", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"offset without recording is ignored",
         2,
         true,
         30,
         false,
         10,
         {Fill({55, 200, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"30", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"huge offset cannot overflow, limit holds",
         2,
         true,
         30,
         true,
         2147483647,
         {Fill({55, 180, 73, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"50", {55, 210, 75, 230}, 0), Text(u"07", {55, 230, 75, 280}, 0)}},
        {"last slot sits at L = 280",
         11,
         true,
         20,
         false,
         0,
         {Fill({280, 210, 298, 230}, gps), Disc(ring, gps), Text(u"07", ring, centred),
          Text(u"20", {280, 210, 300, 230}, 0), Text(u"07", {280, 230, 300, 280}, 0)}},
    };
    for (const Case& c : cases) {
        fixscope::DisplayState s = HiddenSlots();
        SetSlot(s, c.slot, u"07", c.used, c.snr, 100, 40);
        EXPECT_EQ(SlotPart(fixui::PaintStatusPanel(s, c.recording, c.offset, kClient)), c.expected)
            << c.legend;
    }
}

// A satellite whose $GPGSV gave no elevation or azimuth has no place in the
// sky: no ring and no number in the plot, but its bar and number below.
TEST(StatusPanelPainting, SatelliteWithoutPositionKeepsOnlyItsBar) {
    struct Case {
        const char* legend;
        bool used;
        int snr;
        std::vector<DrawPrimitive> expected;
    };
    const Case cases[] = {
        {"used",
         true,
         45,
         {Fill({55, 185, 73, 230}, kGps), Text(u"45", {55, 210, 75, 230}, 0),
          Text(u"07", {55, 230, 75, 280}, 0)}},
        {"not tracked", false, 0, {Text(u"07", {55, 230, 75, 280}, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        fixscope::DisplayState s = HiddenSlots();
        SetSlot(s, 2, u"07", c.used, c.snr, 77, 14);
        s.satellites[2].unplaced = true;
        EXPECT_EQ(SlotPart(fixui::PaintStatusPanel(s, false, 0, kClient)), c.expected);
    }
}

TEST(StatusPanelPainting, EmptySlotsAfterResetDrawARingAtTheCorner) {
    // After a measurement reset every prn is empty (not "00"): each slot then
    // draws a ring around (0, 0) and its empty numbers.
    const fixscope::DisplayState s{};
    const auto slots = SlotPart(fixui::PaintStatusPanel(s, false, 0, kClient));
    ASSERT_EQ(slots.size(), 12u * 3);
    EXPECT_EQ(slots[0], Ring({-9, -7, 9, 7}, kGps));
    EXPECT_EQ(slots[1], Text(u"", {-9, -7, 9, 7}, fixui::DT_CENTER | fixui::DT_VCENTER));
    EXPECT_EQ(slots[35], Text(u"", {280, 230, 300, 280}, 0));
}

TEST(StatusPanelPainting, OnlyHiddenSlotsAreSkipped) {
    fixscope::DisplayState s = HiddenSlots();
    SetSlot(s, 0, u"05", true, 40, 77, 77);
    SetSlot(s, 5, u"12", false, 0, 77, 14);
    const auto slots = SlotPart(fixui::PaintStatusPanel(s, false, 0, kClient));
    ASSERT_EQ(slots.size(), 5u + 3u);
    EXPECT_EQ(slots[1], Disc({68, 70, 86, 84}, kGps)) << "zenith mark at the centre";
    EXPECT_EQ(slots[5], Ring({68, 7, 86, 21}, kGps)) << "northern horizon at the top";
    EXPECT_EQ(slots[7], Text(u"12", {130, 230, 150, 280}, 0));
}

// Whatever a $GPGSV line carried, the arithmetic stays in range (the sanitizer
// build of this test reports any signed overflow) and the bars stay between
// the panel's top and their base line: no negative height, none above the
// limit. Rings keep their centre in the panel.
TEST(StatusPanelPainting, WildValuesStayInsideThePanel) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const int snrs[] = {kMin, -1, 0, 50, kMax};
    const int offsets[] = {-100, 0, 100};
    const int places[] = {kMin, -1, 77, kMax};
    for (const int snr : snrs) {
        for (const bool used : {true, false}) {
            for (const int offset : offsets) {
                for (const int place : places) {
                    SCOPED_TRACE("snr " + std::to_string(snr) + (used ? " used" : " unused") +
                                 ", offset " + std::to_string(offset) + ", plot place " +
                                 std::to_string(place));
                    fixscope::DisplayState s = HiddenSlots();
                    SetSlot(s, 11, u"07", used, snr, place, place);
                    const auto slots = SlotPart(fixui::PaintStatusPanel(s, true, offset, kClient));
                    ASSERT_FALSE(slots.empty());
                    const long long limit = used ? 50 : 49;
                    const long long wide = snr;
                    const long long sum = wide + offset >= 0 ? wide + offset : wide;
                    const long long height = std::clamp(sum, 0LL, limit);
                    int bars = 0;
                    for (const DrawPrimitive& p : slots) {
                        if (p.kind == Kind::Ellipse || p.kind == Kind::FilledEllipse) {
                            const int x = (p.rect.left + p.rect.right) / 2;
                            const int y = (p.rect.top + p.rect.bottom) / 2;
                            EXPECT_TRUE(x >= kClient.left && x <= kClient.right &&
                                        y >= kClient.top && y <= kClient.bottom)
                                << "ring centre " << x << "," << y;
                            EXPECT_EQ(p.rect.right - p.rect.left, 18);
                            continue;
                        }
                        if (p.kind != Kind::FillRect) continue;
                        ++bars;
                        EXPECT_GE(std::min(p.rect.top, p.rect.bottom), kClient.top);
                        EXPECT_LE(std::max(p.rect.top, p.rect.bottom), 230);
                        EXPECT_GE(p.rect.left, 280);
                        EXPECT_LE(p.rect.right, 298);
                        // The outer bar reaches exactly `height` up from the base
                        // (the red outline one pixel more).
                        if (bars == 1) {
                            EXPECT_EQ(230 - p.rect.top, height + (used ? 0 : 1));
                        }
                    }
                    EXPECT_EQ(bars, snr == 0 ? 0 : used ? 1 : 2);
                }
            }
        }
    }
}

} // namespace

namespace {

// A silent receiver: every value is drawn in the stale ink, and nothing else
// of the picture changes (labels, background, slots).
TEST(StatusPanelPainting, StaleValuesAreAllDrawnInTheStaleInkAndNothingElseChanges) {
    fixscope::DisplayState s = HiddenSlots();
    std::copy_n(u"2011/03/23", 11, s.dateText);
    std::copy_n(u"3D", 3, s.fixText);
    SetSlot(s, 0, u"12", true, 40, 50, 60);
    const auto live = fixui::PaintStatusPanel(s, false, 0, kClient);
    const auto stale = fixui::PaintStatusPanel(s, false, 0, kClient, true);
    ASSERT_EQ(live.size(), stale.size());
    constexpr std::size_t kFirstValue = 10, kValues = 11;
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        if (i >= kFirstValue && i < kFirstValue + kValues) {
            EXPECT_EQ(live[i].colour, 0u);
            EXPECT_EQ(stale[i].colour, fixui::kStaleColour);
            EXPECT_EQ(stale[i].text, live[i].text) << "stale values are still shown";
        } else {
            EXPECT_EQ(stale[i], live[i]);
        }
    }
}

} // namespace

namespace {

// Without a fix, position, course and speed are drawn in the stale ink (they
// are the last ones, or nothing); date, time, status and DOPs are not.
TEST(StatusPanelPainting, WithoutAFixPositionCourseAndSpeedAreGrey) {
    fixscope::DisplayState s = HiddenSlots();
    std::copy_n(u"2011/03/23", 11, s.dateText);
    std::copy_n(u"084.4", 6, s.courseText);
    std::copy_n(u"41 Km/hr", 9, s.speedText);
    std::copy_n(u"48`07.0381'", 12, s.latText);
    const auto fixed = fixui::PaintStatusPanel(s, false, 0, kClient);
    s.noFix = true;
    const auto none = fixui::PaintStatusPanel(s, false, 0, kClient);
    ASSERT_EQ(fixed.size(), none.size());
    // The eleven values from index 10: date, time, course, speed, status,
    // HDOP, PDOP, latitude's hemisphere, latitude, longitude's, longitude.
    const bool grey[] = {false, false, true, true, false, false, false, true, true, true, true};
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fixed[i].colour, i >= 10 && i < 21 ? 0u : fixed[i].colour);
        if (i >= 10 && i < 21) {
            EXPECT_EQ(none[i].colour, grey[i - 10] ? fixui::kStaleColour : 0u);
            EXPECT_EQ(none[i].text, fixed[i].text);
        } else {
            EXPECT_EQ(none[i], fixed[i]);
        }
    }
}

// A GPS receiver's slots are coloured by system (SBAS numbers sent under the
// GPS talker in SBAS's colour), and a legend names the systems and the used
// mark, right of the texts and above the bars.
TEST(StatusPanelPainting, GpsSlotsInTheirSystemsColourWithALegend) {
    struct Row {
        const char* legend;
        const char16_t* prn;
        fixui::COLORREF colour;
        bool sbasInLegend;
    };
    const Row rows[] = {
        {"GPS 07", u"07", kGps, false},
        {"EGNOS 120 as 33", u"33", kSbas, true},
        {"EGNOS 126 as 39", u"39", kSbas, true},
        {"GPS 12", u"12", kGps, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        fixscope::DisplayState s = HiddenSlots();
        SetSlot(s, 2, r.prn, true, 40, 100, 40);
        const auto all = fixui::PaintStatusPanel(s, false, 0, kClient);
        const auto slots = SlotPart(all);
        ASSERT_GE(slots.size(), 2u);
        EXPECT_EQ(slots[0].colour, r.colour) << "bar";
        EXPECT_EQ(slots[1].colour, r.colour) << "mark";
        const auto legend = LegendPart(all);
        EXPECT_TRUE(HasText(legend, u"G GPS"));
        EXPECT_EQ(HasText(legend, u"S SBAS"), r.sbasInLegend);
        EXPECT_TRUE(HasText(legend, u"used"));
        EXPECT_TRUE(HasText(legend, u"not used"));
        for (const DrawPrimitive& p : legend) {
            EXPECT_GE(p.rect.left, kLegendLeft);
            EXPECT_LE(p.rect.bottom, 180) << "above the tallest bar";
            if (p.kind == Kind::Text) {
                EXPECT_EQ(p.colour, 0u) << "legend text in black";
            }
        }
        // The swatch before "S SBAS" is SBAS's colour.
        if (r.sbasInLegend) {
            const auto text = std::find_if(legend.begin(), legend.end(),
                                           [](const auto& p) { return p.text == u"S SBAS"; });
            ASSERT_NE(text, legend.begin());
            EXPECT_EQ(std::prev(text)->colour, kSbas);
        }
    }
}

} // namespace

namespace {

// The texts drawn on the position line (y 157 to 180, left of the legend),
// in the order drawn, with their rectangles and inks.
std::vector<DrawPrimitive> PositionLine(const std::vector<DrawPrimitive>& all) {
    std::vector<DrawPrimitive> line;
    for (const DrawPrimitive& p : all)
        if (p.kind == Kind::Text && p.rect.top == 157 && p.rect.left < kLegendLeft)
            line.push_back(p);
    return line;
}

// What the receiver sent as "4807.03810,N,01131.00000,E", with its texts.
fixscope::DisplayState Munich() {
    fixscope::DisplayState s;
    std::copy_n(u"N", 2, s.latHemisphere);
    std::copy_n(u"48`07.0381'", 12, s.latText);
    std::copy_n(u"E", 2, s.lonHemisphere);
    std::copy_n(u"011`31.0000'", 13, s.lonText);
    s.position = fixscope::GeoPoint{48 + 7.0381 / 60, 11 + 31.0 / 60, 5};
    return s;
}

} // namespace

// Degrees and decimal minutes keep the receiver's texts in the Lat: and Lon:
// fields, drawn as they always were (the format is the default). Any other
// format takes the whole line: degrees name their hemispheres, a grid
// reference is named before it. Texts are GeoConvert's for the same point
// (-g, -d, -u, -m with -p 2), as in tests/link/HeadlessDecodeTest.cpp.
TEST(StatusPanelPainting, PositionLineInEachFormat) {
    using F = fixscope::PositionFormat;
    const fixscope::DisplayState s = Munich();
    const auto ddm = PaintStatusPanel(s, false, 0, kClient);
    EXPECT_EQ(ddm, PaintStatusPanel(s, false, 0, kClient, false, F::Ddm));
    const std::vector<std::pair<std::u16string, RECT>> ddmLine = {
        {u"Lat:", {5, 157, 35, 180}}, {u"Lon:", {180, 157, 230, 180}},
        {u"N", {40, 157, 60, 180}},   {u"48`07.0381'", {60, 157, 155, 180}},
        {u"E", {215, 157, 245, 180}}, {u"011`31.0000'", {235, 157, 330, 180}},
    };
    const auto line = PositionLine(ddm);
    ASSERT_EQ(line.size(), ddmLine.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].text, ddmLine[i].first);
        EXPECT_EQ(line[i].rect, ddmLine[i].second);
    }

    const struct {
        F format;
        const char16_t* label; // nullptr: none
        const char16_t* text;
    } rows[] = {
        {F::Dd, nullptr, u"48.1173017, 11.5166667"},
        {F::Dms, nullptr, u"48\u00B007'02.2860\"N 011\u00B031'00.0000\"E"},
        {F::Utm, u"UTM:", u"32n 687299.57 5332401.43"},
        {F::Mgrs, u"MGRS:", u"32U PU 8729956 3240143"},
        {F::Maidenhead, u"Grid:", u"JN58sc"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(fixscope::PositionFormatName(r.format)));
        const auto all = PaintStatusPanel(s, false, 0, kClient, false, r.format);
        const auto texts = PositionLine(all);
        ASSERT_EQ(texts.size(), r.label ? 2u : 1u);
        if (r.label) {
            EXPECT_EQ(texts[0].text, r.label);
            EXPECT_EQ(texts[0].rect, (RECT{5, 157, 55, 180}));
        }
        EXPECT_EQ(texts.back().text, r.text);
        const RECT textRect = r.label ? RECT{55, 157, 345, 180} : RECT{5, 157, 345, 180};
        EXPECT_EQ(texts.back().rect, textRect);
        EXPECT_EQ(texts.back().colour, 0u);
        // The rest of the picture is the ddm picture's.
        std::vector<DrawPrimitive> rest, ddmRest;
        for (const auto& p : all)
            if (!(p.kind == Kind::Text && p.rect.top == 157 && p.rect.left < kLegendLeft))
                rest.push_back(p);
        for (const auto& p : ddm)
            if (!(p.kind == Kind::Text && p.rect.top == 157 && p.rect.left < kLegendLeft))
                ddmRest.push_back(p);
        EXPECT_EQ(rest, ddmRest);

        // Without a fix the position is old: grey. Without one, no text.
        fixscope::DisplayState old = s;
        old.noFix = true;
        EXPECT_EQ(
            PositionLine(PaintStatusPanel(old, false, 0, kClient, false, r.format)).back().colour,
            fixui::kStaleColour);
        fixscope::DisplayState none = s;
        none.position.reset();
        EXPECT_EQ(
            PositionLine(PaintStatusPanel(none, false, 0, kClient, false, r.format)).back().text,
            u"");
    }
}
