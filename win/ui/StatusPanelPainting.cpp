#include "StatusPanelPainting.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace fixui {
namespace {

// Labels and values sit at the top left of their rectangles: DT_VCENTER
// without DT_SINGLELINE does not centre.
constexpr unsigned kTextFlags = DT_VCENTER;
constexpr unsigned kRingLabelFlags = DT_CENTER | DT_VCENTER;

constexpr int kBarBase = 230;  // base line of the signal bars
constexpr int kSlotPitch = 25; // horizontal distance between two slots
constexpr int kBarWidth = 18;
constexpr int kUsedBarLimit = 50;
constexpr int kUnusedBarLimit = 49;
constexpr int kRingHalfWidth = 9;
constexpr int kRingHalfHeight = 7;

template <std::size_t N> std::u16string Text(const char16_t (&field)[N]) {
    std::u16string_view all(field, N);
    return std::u16string(all.substr(0, std::min(all.find(u'\0'), N)));
}

struct Label {
    const char16_t* text;
    RECT rect;
};

constexpr Label kLabels[] = {
    {u"Date:", {165, 5, 240, 25}},       {u"Time:", {165, 25, 240, 45}},
    {u"Direction:", {165, 45, 240, 65}}, {u"Speed:", {165, 65, 240, 85}},
    {u"Status:", {165, 85, 240, 105}},   {u"HDOP:", {165, 105, 240, 125}},
    {u"PDOP:", {165, 125, 240, 145}},    {u"Lat:", {5, 157, 35, 180}},
    {u"Lon:", {180, 157, 230, 180}},
};

DrawPrimitive Fill(const RECT& r, COLORREF c) {
    return {DrawPrimitive::Kind::FillRect, r, c, {}, 0};
}
DrawPrimitive Write(std::u16string text, const RECT& r, unsigned flags) {
    return {DrawPrimitive::Kind::Text, r, 0, std::move(text), flags};
}
DrawPrimitive Ring(int x, int y, COLORREF pen) {
    return {DrawPrimitive::Kind::Ellipse,
            {x - kRingHalfWidth, y - kRingHalfHeight, x + kRingHalfWidth, y + kRingHalfHeight},
            pen,
            {},
            0};
}

// A ring's centre kept in the panel: a wild elevation puts plotX or plotY
// anywhere in the int range, where the ring's corners would overflow. A ring
// on the panel's edge (the corner ring of an empty slot) still overhangs it by
// half its size, as it always did; the painter clips that.
int RingCentre(std::int32_t centre, int low, int high) {
    return static_cast<int>(std::clamp<long long>(centre, low, std::max(low, high)));
}

void PaintSlot(std::vector<DrawPrimitive>& out, const fixscope::SatelliteRecord& r, int slot,
               bool recording, int signalOffset, const RECT& client) {
    const std::u16string prn = Text(r.prn);
    if (prn == u"00") return; // hidden until this $GPGSV cycle fills the slot
    const int left = 5 + kSlotPitch * slot;
    const int right = 25 + kSlotPitch * slot;
    const int x = RingCentre(r.plotX, client.left, client.right);
    const int y = RingCentre(r.plotY, client.top, client.bottom);
    const RECT ringBox{x - kRingHalfWidth, y - kRingHalfHeight, x + kRingHalfWidth,
                       y + kRingHalfHeight};

    // While recording the "Mod:" offset is added, unless the sum would be
    // negative. Summed wide, so no offset can overflow; the bar limits below
    // bring it back into range.
    long long sum = r.snr;
    if (recording && sum + signalOffset >= 0) sum += signalOffset;
    int v = static_cast<int>(std::min<long long>(sum, kUsedBarLimit));
    if (r.snr != 0) {
        COLORREF pen;
        // The number shows what arrived (up to the limit); the bar never
        // reaches below its base line, so a negative value draws none.
        if (r.used) {
            v = std::min(v, kUsedBarLimit);
            const int height = std::max(v, 0);
            out.push_back(Fill({left, kBarBase - height, left + kBarWidth, kBarBase}, kBlueColour));
            pen = kBlueColour;
        } else {
            v = std::min(v, kUnusedBarLimit);
            const int height = std::max(v, 0);
            out.push_back(
                Fill({left, kBarBase - height - 1, left + kBarWidth, kBarBase}, kRedColour));
            out.push_back(
                Fill({left + 1, kBarBase - height, left + kBarWidth - 1, kBarBase - 1}, kWhite));
            pen = kGreenColour;
        }
        if (!r.unplaced) {
            out.push_back(Ring(x, y, pen));
            out.push_back(Write(prn, ringBox, kRingLabelFlags));
        }
        std::string digits = std::to_string(v).substr(0, 7);
        out.push_back(Write(std::u16string(digits.begin(), digits.end()),
                            {left, kBarBase - 20, right, kBarBase}, 0));
    } else if (!r.unplaced) {
        out.push_back(Ring(x, y, kRedColour));
        out.push_back(Write(prn, ringBox, kRingLabelFlags));
    }
    out.push_back(Write(prn, {left, kBarBase, right, 280}, 0));
}

// A receiver of several systems. The sky plot marks each satellite with a
// ring in its system's colour, filled with that colour when the fix uses it;
// a ring that would cover another one's label becomes a dot of the same
// colour, so every satellite shows and every label stays readable. The
// columns show as many satellites as fit, used ones first, each with its
// number and system letter below the bar. Beside the texts: how many are in
// view and used, and the legend of the systems in view.
constexpr int kSkyPitch = 22;
constexpr int kSkyDot = 6;
constexpr int kLegendLeft = 345;
constexpr int kLegendRow = 18;
constexpr int kSwatch = 10;

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

void PaintSky(std::vector<DrawPrimitive>& out, const fixscope::SkyTable& sky, bool recording,
              int signalOffset, const RECT& client) {
    using fixscope::SkySatellite;
    std::vector<const SkySatellite*> order;
    order.reserve(static_cast<std::size_t>(sky.Count()));
    for (int i = 0; i < sky.Count(); ++i)
        order.push_back(&sky.At(i));
    std::stable_sort(order.begin(), order.end(), [](const SkySatellite* a, const SkySatellite* b) {
        if (a->used != b->used) return a->used;
        return a->snr > b->snr;
    });

    std::vector<RECT> labels;
    for (const SkySatellite* s : order) {
        if (!s->placed) continue; // no place in the sky to show it at
        const COLORREF colour = SystemColour(s->system);
        // A wild elevation or azimuth puts the place anywhere in the int range:
        // kept in the panel as for the GPS slots.
        const int x = RingCentre(s->plotX, client.left, client.right);
        const int y = RingCentre(s->plotY, client.top, client.bottom);
        const RECT box{x - kRingHalfWidth, y - kRingHalfHeight, x + kRingHalfWidth,
                       y + kRingHalfHeight};
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const RECT& r) { return Overlaps(r, box); })) {
            out.push_back({DrawPrimitive::Kind::FilledEllipse,
                           {x - kSkyDot / 2, y - kSkyDot / 2, x + kSkyDot / 2, y + kSkyDot / 2},
                           colour,
                           {},
                           0});
            continue;
        }
        labels.push_back(box);
        if (s->used)
            out.push_back({DrawPrimitive::Kind::FilledEllipse, box, colour, {}, 0});
        else
            out.push_back(Ring(x, y, colour));
        out.push_back(Write(Ascii(std::to_string(s->number)), box, kRingLabelFlags));
    }

    int row = 0;
    const auto legendLine = [&](std::u16string text, COLORREF swatch, bool withSwatch) {
        const int top = 5 + kLegendRow * row++;
        if (withSwatch)
            out.push_back(
                Fill({kLegendLeft, top + 3, kLegendLeft + kSwatch, top + 3 + kSwatch}, swatch));
        out.push_back(Write(std::move(text),
                            {kLegendLeft + kSwatch + 5, top, client.right, top + kLegendRow},
                            kTextFlags));
    };
    legendLine(u"In view: " + Ascii(std::to_string(sky.Count())), 0, false);
    legendLine(u"Used: " + Ascii(std::to_string(sky.UsedCount())), 0, false);
    for (int system = 0; system <= static_cast<int>(fixscope::SatelliteSystem::Navic); ++system) {
        const auto sys = static_cast<fixscope::SatelliteSystem>(system);
        bool present = false;
        for (int i = 0; i < sky.Count() && !present; ++i)
            present = sky.At(i).system == sys;
        if (!present) continue;
        std::u16string name(1, fixscope::SystemLetter(sys));
        name += u' ';
        name += SystemName(sys);
        legendLine(std::move(name), SystemColour(sys), true);
    }

    const int fits =
        std::max(0, static_cast<int>((static_cast<long long>(client.right) - 5) / kSkyPitch));
    int column = 0;
    for (const SkySatellite* s : order) {
        if (column >= fits) break;
        const int left = 5 + kSkyPitch * column++;
        const COLORREF colour = SystemColour(s->system);
        // As for the GPS slots: the "Mod:" offset is added while recording
        // unless the sum would be negative, summed wide, and the bar is limited.
        long long sum = s->snr;
        if (recording && sum + signalOffset >= 0) sum += signalOffset;
        const int v = static_cast<int>(std::clamp<long long>(sum, 0, kUsedBarLimit));
        if (s->snr != 0 && s->used) {
            out.push_back(Fill({left, kBarBase - v, left + kBarWidth, kBarBase}, colour));
        } else if (s->snr != 0) {
            out.push_back(Fill({left, kBarBase - v - 1, left + kBarWidth, kBarBase}, colour));
            out.push_back(
                Fill({left + 1, kBarBase - v, left + kBarWidth - 1, kBarBase - 1}, kWhite));
        }
        out.push_back(Write(Ascii(std::to_string(s->number)),
                            {left, kBarBase, left + kSkyPitch, kBarBase + 17}, 0));
        out.push_back(Write(std::u16string(1, fixscope::SystemLetter(s->system)),
                            {left, kBarBase + 17, left + kSkyPitch, kBarBase + 34}, 0));
    }
}

} // namespace

COLORREF SystemColour(fixscope::SatelliteSystem system) {
    using S = fixscope::SatelliteSystem;
    switch (system) {
    case S::Gps:
        return RGB(0, 90, 255);
    case S::Glonass:
        return RGB(255, 140, 0);
    case S::Galileo:
        return RGB(0, 170, 0);
    case S::BeiDou:
        return RGB(210, 0, 210);
    case S::Qzss:
        return RGB(0, 180, 180);
    case S::Navic:
        return RGB(150, 100, 40);
    case S::Unknown:
        break;
    }
    return RGB(128, 128, 128);
}

const char16_t* SystemName(fixscope::SatelliteSystem system) {
    using S = fixscope::SatelliteSystem;
    switch (system) {
    case S::Gps:
        return u"GPS";
    case S::Glonass:
        return u"GLONASS";
    case S::Galileo:
        return u"Galileo";
    case S::BeiDou:
        return u"BeiDou";
    case S::Qzss:
        return u"QZSS";
    case S::Navic:
        return u"NavIC";
    case S::Unknown:
        break;
    }
    return u"other";
}

std::vector<DrawPrimitive> PaintStatusPanel(const fixscope::DisplayState& s, bool recording,
                                            int signalOffset, const RECT& client, bool stale) {
    std::vector<DrawPrimitive> out;
    out.reserve(8 + 9 + 11 + 1 + fixscope::kSatelliteSlots * 6);
    out.push_back(Fill(client, kWhite));
    for (const Label& l : kLabels)
        out.push_back(Write(l.text, l.rect, kTextFlags));

    const std::pair<std::u16string, RECT> values[] = {
        {Text(s.dateText), {250, 5, 330, 25}},    {Text(s.timeText), {250, 25, 330, 45}},
        {Text(s.courseText), {250, 45, 330, 65}}, {Text(s.speedText), {250, 65, 330, 85}},
        {Text(s.fixText), {250, 85, 330, 105}},   {Text(s.hdopText), {250, 105, 330, 125}},
        {Text(s.pdopText), {250, 125, 330, 145}}, {Text(s.latHemisphere), {40, 157, 60, 180}},
        {Text(s.latText), {60, 157, 155, 180}},   {Text(s.lonHemisphere), {215, 157, 245, 180}},
        {Text(s.lonText), {235, 157, 330, 180}},
    };
    for (const auto& [text, rect] : values) {
        out.push_back(Write(text, rect, kTextFlags));
        if (stale) out.back().colour = kStaleColour;
    }

    out.push_back({DrawPrimitive::Kind::Blit, kSkyPlotRect, 0, {}, 0});
    if (s.multiSystem) {
        PaintSky(out, s.sky, recording, signalOffset, client);
        return out;
    }
    for (int i = 0; i < fixscope::kSatelliteSlots; ++i)
        PaintSlot(out, s.satellites[i], i, recording, signalOffset, client);
    return out;
}

} // namespace fixui
