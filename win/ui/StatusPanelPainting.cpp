#include "StatusPanelPainting.h"

#include "FixedText.h"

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

// The Lat: and Lon: labels, the last two of kLabels.
constexpr std::size_t kPositionLabels = 2;

// A position in another format than degrees and decimal minutes: too long
// for the two fields (a receiver's eight decimals of a minute are seven of a
// second), so it takes their line, up to the legend's column. A grid
// reference is named before it; degrees name their hemispheres themselves.
constexpr RECT kPositionLine{5, 157, 345, 180};
constexpr RECT kGridLabel{5, 157, 55, 180};
constexpr RECT kGridLine{55, 157, 345, 180};

const char16_t* GridName(fixscope::PositionFormat format) {
    switch (format) {
    case fixscope::PositionFormat::Utm:
        return u"UTM:";
    case fixscope::PositionFormat::Mgrs:
        return u"MGRS:";
    case fixscope::PositionFormat::Maidenhead:
        return u"Grid:";
    default:
        return nullptr;
    }
}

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

// The system of a GPS slot's satellite: GPS, or SBAS (33-64, 120-158) and
// QZSS numbers that GPS receivers send under the GPS talker.
fixscope::SatelliteSystem SlotSystem(const std::u16string& prn) {
    std::int32_t number = 0;
    for (const char16_t c : prn) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c - u'0');
    }
    return fixscope::SystemOfSatellite(fixscope::SatelliteSystem::Gps, number);
}

// The legend, right of the texts: a line per entry, a swatch before each
// system's name and the used mark (filled) beside the not-used one (outline).
constexpr int kLegendLeft = 345;
constexpr int kLegendRow = 17;
constexpr int kSwatch = 10;
constexpr COLORREF kMarkColour = RGB(0, 0, 0);

class Legend {
  public:
    Legend(std::vector<DrawPrimitive>& out, const RECT& client) : out_(out), client_(client) {}
    void Line(std::u16string text) { Write(kLegendLeft, std::move(text)); }
    void System(fixscope::SatelliteSystem system) {
        const int top = Top();
        out_.push_back(Fill(Swatch(kLegendLeft, top), SystemColour(system)));
        std::u16string name(1, fixscope::SystemLetter(system));
        name += u' ';
        name += SystemName(system);
        Write(kLegendLeft + kSwatch + 5, std::move(name));
    }
    // "used" after a filled swatch, "not used" after an outlined one.
    void UsedMark() {
        const int top = Top();
        const int second = kLegendLeft + 70;
        out_.push_back(Fill(Swatch(kLegendLeft, top), kMarkColour));
        const RECT outline = Swatch(second, top);
        out_.push_back(Fill(outline, kMarkColour));
        out_.push_back(Fill(
            {outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1}, kWhite));
        out_.push_back(
            Write(u"used", {kLegendLeft + kSwatch + 5, top, second, top + kLegendRow}, kTextFlags));
        Write(second + kSwatch + 5, u"not used");
    }

  private:
    int Top() const { return 5 + kLegendRow * row_; }
    static RECT Swatch(int left, int top) {
        return {left, top + 3, left + kSwatch, top + 3 + kSwatch};
    }
    void Write(int left, std::u16string text) {
        const int top = Top();
        out_.push_back(
            Write(std::move(text), {left, top, client_.right, top + kLegendRow}, kTextFlags));
        ++row_;
    }
    static DrawPrimitive Write(std::u16string text, const RECT& r, unsigned flags) {
        return {DrawPrimitive::Kind::Text, r, 0, std::move(text), flags};
    }

    std::vector<DrawPrimitive>& out_;
    const RECT& client_;
    int row_ = 0;
};

// The legend of the systems that `has` finds in view, in the palette's order.
template <typename Has> void SystemLegend(Legend& legend, Has has) {
    for (int system = 0; system <= static_cast<int>(fixscope::SatelliteSystem::Sbas); ++system) {
        const auto sys = static_cast<fixscope::SatelliteSystem>(system);
        if (has(sys)) legend.System(sys);
    }
}

// A GPS receiver's slot, in its system's colour (GPS; SBAS and QZSS numbers in
// theirs): a used satellite has a filled bar and a filled mark in the sky
// plot, a tracked one an outlined bar and a ring, one without signal only a
// ring.
void PaintSlot(std::vector<DrawPrimitive>& out, const fixscope::SatelliteRecord& r, int slot,
               bool recording, int signalOffset, const RECT& client) {
    const std::u16string prn = Text(r.prn);
    if (prn == u"00") return; // hidden until this $GPGSV cycle fills the slot
    const COLORREF colour = SystemColour(SlotSystem(prn));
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
        // The number shows what arrived (up to the limit); the bar never
        // reaches below its base line, so a negative value draws none.
        if (r.used) {
            v = std::min(v, kUsedBarLimit);
            const int height = std::max(v, 0);
            out.push_back(Fill({left, kBarBase - height, left + kBarWidth, kBarBase}, colour));
        } else {
            v = std::min(v, kUnusedBarLimit);
            const int height = std::max(v, 0);
            out.push_back(Fill({left, kBarBase - height - 1, left + kBarWidth, kBarBase}, colour));
            out.push_back(
                Fill({left + 1, kBarBase - height, left + kBarWidth - 1, kBarBase - 1}, kWhite));
        }
        if (!r.unplaced) {
            if (r.used)
                out.push_back({DrawPrimitive::Kind::FilledEllipse, ringBox, colour, {}, 0});
            else
                out.push_back(Ring(x, y, colour));
            out.push_back(Write(prn, ringBox, kRingLabelFlags));
        }
        std::string digits = std::to_string(v).substr(0, 7);
        out.push_back(Write(std::u16string(digits.begin(), digits.end()),
                            {left, kBarBase - 20, right, kBarBase}, 0));
    } else if (!r.unplaced) {
        out.push_back(Ring(x, y, colour));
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
// view and used, and the legend of the systems in view and of the used mark.
constexpr int kSkyPitch = 22;
constexpr int kSkyDot = 6;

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

    Legend legend(out, client);
    legend.Line(u"In view: " + Ascii(std::to_string(sky.Count())) + u"  Used: " +
                Ascii(std::to_string(sky.UsedCount())));
    legend.UsedMark();
    SystemLegend(legend, [&](fixscope::SatelliteSystem sys) {
        for (int i = 0; i < sky.Count(); ++i)
            if (sky.At(i).system == sys) return true;
        return false;
    });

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
        // Received on two bands or more: a small square over the bar, which
        // shows the strongest of them.
        if (s->BandCount() >= 2)
            out.push_back(Fill({left + kBarWidth / 2 - 2, kBarBase - v - 8,
                                left + kBarWidth / 2 + 2, kBarBase - v - 4},
                               colour));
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
    case S::Sbas:
        return RGB(130, 90, 200);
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
    case S::Sbas:
        return u"SBAS";
    case S::Unknown:
        break;
    }
    return u"other";
}

std::u16string FixWithQuality(const fixscope::DisplayState& s) {
    const std::u16string fix = Text(s.fixText);
    const int quality = s.fixQuality.quality;
    const char* name = quality > 1 ? fixscope::QualityName(quality) : nullptr;
    if (name == nullptr || fix == u"No Fix") return fix;
    const std::u16string named(name, name + std::char_traits<char>::length(name));
    return fix.empty() ? named : fix + u' ' + named;
}

std::vector<DrawPrimitive> PaintStatusPanel(const fixscope::DisplayState& s, bool recording,
                                            int signalOffset, const RECT& client, bool stale,
                                            fixscope::PositionFormat positionFormat) {
    std::vector<DrawPrimitive> out;
    out.reserve(8 + 9 + 11 + 1 + fixscope::kSatelliteSlots * 6);
    out.push_back(Fill(client, kWhite));
    const bool receiverTexts = positionFormat == fixscope::PositionFormat::Ddm;
    for (std::size_t i = 0; i < std::size(kLabels); ++i)
        if (receiverTexts || i + kPositionLabels < std::size(kLabels))
            out.push_back(Write(kLabels[i].text, kLabels[i].rect, kTextFlags));

    const std::u16string fix = FixWithQuality(s);
    const RECT fixRect = fix == Text(s.fixText) ? RECT{250, 85, 330, 105} : kFixWithQualityRect;
    const std::pair<std::u16string, RECT> values[] = {
        {Text(s.dateText), {250, 5, 330, 25}},
        {Text(s.timeText), {250, 25, 330, 45}},
        {Text(s.courseText), {250, 45, 330, 65}},
        {Text(s.speedText), {250, 65, 330, 85}},
        {fix, fixRect},
        {Text(s.hdopText), {250, 105, 330, 125}},
        {Text(s.pdopText), {250, 125, 330, 145}},
        {Text(s.latHemisphere), {40, 157, 60, 180}},
        {Text(s.latText), {60, 157, 155, 180}},
        {Text(s.lonHemisphere), {215, 157, 245, 180}},
        {Text(s.lonText), {235, 157, 330, 180}},
    };
    // Position, course and speed of a receiver without a fix are its last
    // ones (or what it sends in their place): not current, so grey.
    const bool old[] = {false, false, true, true, false, false, false, true, true, true, true};
    // The four position texts are the last of the values.
    constexpr std::size_t kPositionValues = 4;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (!receiverTexts && i + kPositionValues >= std::size(values)) break;
        out.push_back(Write(values[i].first, values[i].second, kTextFlags));
        if (stale || (s.noFix && old[i])) out.back().colour = kStaleColour;
    }
    if (!receiverTexts) {
        const char16_t* name = GridName(positionFormat);
        if (name) out.push_back(Write(name, kGridLabel, kTextFlags));
        const std::string text =
            s.position ? fixscope::PositionText(*s.position, positionFormat) : std::string();
        out.push_back(
            Write(fixscope::FromUtf8(text), name ? kGridLine : kPositionLine, kTextFlags));
        if (stale || s.noFix) out.back().colour = kStaleColour;
    }

    out.push_back({DrawPrimitive::Kind::Blit, kSkyPlotRect, 0, {}, 0});
    if (s.multiSystem) {
        PaintSky(out, s.sky, recording, signalOffset, client);
        return out;
    }
    for (int i = 0; i < fixscope::kSatelliteSlots; ++i)
        PaintSlot(out, s.satellites[i], i, recording, signalOffset, client);
    Legend legend(out, client);
    legend.UsedMark();
    SystemLegend(legend, [&](fixscope::SatelliteSystem sys) {
        if (sys == fixscope::SatelliteSystem::Gps) return true; // the GPS receiver's own
        for (const fixscope::SatelliteRecord& r : s.satellites) {
            const std::u16string prn = Text(r.prn);
            if (!prn.empty() && prn != u"00" && SlotSystem(prn) == sys) return true;
        }
        return false;
    });
    return out;
}

} // namespace fixui
