#include "SatelliteSky.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The plot stands this far in from the left and right, and from the bottom and top.
constexpr float kInsetX = 16;
constexpr float kInsetY = 18;
constexpr float kLabelFontSize = 12;
constexpr float kColumnGap = 2;

// Truncates toward zero, saturating: a wild value on the line cannot overflow the
// conversion; not-a-number shows as 0.
int truncated(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kMax = 2147483520.0f; // largest float below 2^31
    return static_cast<int>(std::clamp(value, -kMax, kMax));
}

// "label 29'" in feet, or "label 8m" in metres, for a length held in feet.
QString lengthText(const QString& label, float feet, bool meters) {
    if (meters) return label + QString::asprintf(" %dm", truncated(feet / kFeetPerMetre));
    return label + QString::asprintf(" %d'", truncated(feet));
}

void addText(DrawList& list, QString text, PointF at) {
    list.push_back(Text{std::move(text), at, Font{}, Colour::text()});
}

constexpr float kBarLabelFontSize = 9;
constexpr float kLegendSwatch = 9;

// Each system's colour in the sky plot and the signal columns; the letter in
// every label says the same for a reader who does not tell the colours apart.
// The names are the systems' own, in every language; only "other" is translated.
struct SystemLook {
    char letter;
    const char* name;
    Colour colour;
};
constexpr const char* kOtherSystems = QT_TRANSLATE_NOOP("SatelliteSky", "other");
// The same colours as fixscope's sky plot (its twin table), so that a user of
// both programs reads them alike.
constexpr SystemLook kSystems[] = {
    {'G', "GPS", {0, 90, 255, 255}},    {'R', "GLONASS", {255, 140, 0, 255}},
    {'E', "Galileo", {0, 170, 0, 255}}, {'C', "BeiDou", {210, 0, 210, 255}},
    {'J', "QZSS", {0, 180, 180, 255}},  {'I', "NavIC", {150, 100, 40, 255}},
    {'S', "SBAS", {130, 90, 200, 255}}, {'?', kOtherSystems, {128, 128, 128, 255}},
};
constexpr const char* kUsedMark = QT_TRANSLATE_NOOP("SatelliteSky", "used");
constexpr const char* kSignalMark = QT_TRANSLATE_NOOP("SatelliteSky", "signal");
constexpr const char* kNoSignalMark = QT_TRANSLATE_NOOP("SatelliteSky", "no signal");
constexpr const char* kBandsMark = QT_TRANSLATE_NOOP("SatelliteSky", "2+ bands");
// The mark over the bar of a satellite received on two or more bands.
constexpr float kBandsMarkSize = 4;

const SystemLook& lookOf(char letter) {
    for (const SystemLook& look : kSystems)
        if (look.letter == letter) return look;
    return kSystems[std::size(kSystems) - 1];
}

bool overlaps(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

void frame(DrawList& list, const RectF& r, Colour colour, float width) {
    list.push_back(Path{
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
        true,
        Paint::stroked(colour, width)});
}

// One entry of a legend: a swatch of the colour (framed in black for the
// used mark) and its name.
struct LegendEntry {
    Colour colour;
    QString name;
    bool framed = false;
};

// The entries in rows from `left` to `right`, the first row at `bottom`, each
// further row above it, so that no entry is cut at the drawer's edge. Returns
// the height of the rows drawn.
float drawLegend(DrawList& list, const std::vector<LegendEntry>& entries, float left, float right,
                 float bottom, const Font& font, const TextMeasure& measure) {
    constexpr float kSwatchGap = 2;
    constexpr float kEntryGap = 8;
    const float rowHeight = measure(QStringLiteral("G"), font).height;
    float x = left;
    float y = bottom;
    int rows = entries.empty() ? 0 : 1;
    for (const LegendEntry& entry : entries) {
        const SizeF size = measure(entry.name, font);
        const float width = kLegendSwatch + kSwatchGap + size.width;
        if (x > left && x + width > right) { // a new row, unless the row is empty
            x = left;
            y += rowHeight;
            ++rows;
        }
        const RectF swatch{x, y + (size.height - kLegendSwatch) / 2, kLegendSwatch, kLegendSwatch};
        if (entry.framed) {
            // The frame of a used satellite is black on the satellite's
            // colour; here on the swatch's colour with a margin of it, so it
            // never stands on a dark theme's background.
            constexpr float kMargin = 2;
            list.push_back(FillRect{{swatch.x - kMargin, swatch.y - kMargin,
                                     swatch.width + 2 * kMargin, swatch.height + 2 * kMargin},
                                    entry.colour});
            frame(list, swatch, Colour::black(), 2);
        } else {
            list.push_back(FillRect{swatch, entry.colour});
        }
        list.push_back(Text{entry.name, {x + kLegendSwatch + kSwatchGap, y}, font, Colour::text()});
        x += width + kEntryGap;
    }
    return float(rows) * rowHeight;
}

// Used satellites first, then the stronger signals: the order in which the
// sky plot gives out room for labels and the columns their places.
std::vector<const SkySatellite*> byImportance(const std::vector<SkySatellite>& sky) {
    std::vector<const SkySatellite*> order;
    order.reserve(sky.size());
    for (const SkySatellite& s : sky)
        order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const SkySatellite* a, const SkySatellite* b) {
        if (a->used != b->used) return a->used;
        return a->strength > b->strength;
    });
    return order;
}

// A receiver of several systems: every satellite in the plot, marked by its
// system's colour and letter; a label where it does not cover another one,
// otherwise a dot of the same colour. Used satellites have a black frame,
// untracked ones a white box. The columns show as many satellites as fit,
// used ones first, under a line that counts those in view and used; a legend
// names the colours of the systems in view.
void drawSeveralSystems(DrawList& list, const SatelliteTable& table, SizeF viewSize, float h,
                        const TextMeasure& measure) {
    const Font labelFont{Font::Face::Label, kLabelFontSize};
    const Font smallFont{Font::Face::Label, kBarLabelFontSize};
    const std::vector<const SkySatellite*> order = byImportance(table.sky());

    std::vector<RectF> taken;
    for (const SkySatellite* sat : order) {
        if (!sat->placed || sat->elevation < 0) continue;
        const SystemLook& look = lookOf(sat->system);
        const float d = float(90 - std::min(sat->elevation, 90)) * ((h * 0.5f) / 90);
        const double azimuth = double(sat->degrees) * std::numbers::pi / 180;
        const PointF p{float(kInsetX + h * 0.5 + d * std::sin(azimuth)),
                       float(kInsetY + h * 0.5 + d * std::cos(azimuth))};
        const QString label = QString::asprintf("%c%02d", sat->system, int(sat->number));
        const SizeF size = measure(label, labelFont);
        const RectF box{p.x - size.width / 2, p.y - size.height / 2, size.width, size.height};
        const bool free = std::none_of(taken.begin(), taken.end(),
                                       [&](const RectF& r) { return overlaps(r, box); });
        if (free) {
            taken.push_back(box);
            list.push_back(FillRect{box, sat->strength > 0 ? look.colour : Colour::white()});
            if (sat->strength <= 0) frame(list, box, look.colour, 1);
            if (sat->used) frame(list, box, Colour::black(), 2);
            list.push_back(Text{label, {box.x, box.y}, labelFont, Colour::black()});
        } else {
            constexpr float kDot = 6;
            const RectF dot{p.x - kDot / 2, p.y - kDot / 2, kDot, kDot};
            list.push_back(
                Oval{dot, Paint::filled(sat->strength > 0 ? look.colour : Colour::white())});
            list.push_back(Oval{dot, Paint::stroked(sat->used ? Colour::black() : look.colour, 1)});
        }
    }

    // Counts, under the dilution and altitude texts.
    int used = 0;
    int signals_ = 0;
    bool severalBands = false;
    for (const SkySatellite& s : table.sky()) {
        used += s.used ? 1 : 0;
        signals_ += s.bands;
        severalBands = severalBands || s.bands >= 2;
    }
    const float columnsLeft = h + 30;
    // Signals are counted apart from satellites once a satellite has two.
    const QString counts =
        severalBands
            ? QCoreApplication::translate("SatelliteSky", "In view %1  Used %2  Signals %3")
                  .arg(table.sky().size())
                  .arg(used)
                  .arg(signals_)
            : QCoreApplication::translate("SatelliteSky", "In view %1  Used %2")
                  .arg(table.sky().size())
                  .arg(used);
    list.push_back(Text{counts, {columnsLeft, h}, smallFont, Colour::text()});

    // Legend of the systems in view and of the used mark, along the bottom
    // right, in as many rows as the drawer's width asks for.
    std::vector<LegendEntry> legend;
    for (const SystemLook& look : kSystems) {
        const bool present =
            std::any_of(table.sky().begin(), table.sky().end(), [&](const SkySatellite& s) {
                return lookOf(s.system).letter == look.letter;
            });
        if (!present) continue;
        legend.push_back({look.colour, QString(QChar::fromLatin1(look.letter)) + u' ' +
                                           QCoreApplication::translate("SatelliteSky", look.name)});
    }
    legend.push_back(
        {Colour::white(), QCoreApplication::translate("SatelliteSky", kUsedMark), true});
    if (severalBands)
        legend.push_back(
            {Colour::text(), QCoreApplication::translate("SatelliteSky", kBandsMark), false});
    const float base = drawLegend(list, legend, columnsLeft, viewSize.width, 0, smallFont, measure);

    // The columns: the system letter over the number, under each bar.
    const SizeF cell = measure(QStringLiteral("000"), smallFont);
    const float pitch = cell.width + kColumnGap;
    const int fits = pitch > 0 ? int((viewSize.width - columnsLeft) / pitch) : 0;
    const float barTop = h - cell.height; // below the counts line
    int column = 0;
    for (const SkySatellite* sat : order) {
        if (column >= fits) break;
        const SystemLook& look = lookOf(sat->system);
        const Colour colour = sat->strength > 0 ? look.colour : Colour::white();
        const float x = columnsLeft + float(column++) * pitch;
        const RectF number{x, base, cell.width, cell.height};
        const RectF letter{x, base + cell.height, cell.width, cell.height};
        list.push_back(FillRect{number, colour});
        list.push_back(FillRect{letter, colour});
        if (sat->used) frame(list, {x, base, cell.width, 2 * cell.height}, Colour::black(), 2);
        list.push_back(
            Text{QString::asprintf("%d", int(sat->number)), {x, base}, smallFont, Colour::black()});
        list.push_back(
            Text{QString(QChar(sat->system)), {x, base + cell.height}, smallFont, Colour::black()});
        const float bottom = base + 2 * cell.height + kColumnGap;
        const float bar =
            std::min(float(std::max(sat->strength, 0)) * (h / 90), std::max(barTop - bottom, 0.0f));
        list.push_back(FillRect{{x, bottom, cell.width, bar}, colour});
        if (sat->bands >= 2) {
            const float markY = std::min(bottom + bar + 1, barTop - kBandsMarkSize);
            list.push_back(FillRect{
                {x + (cell.width - kBandsMarkSize) / 2, markY, kBandsMarkSize, kBandsMarkSize},
                Colour::text()});
        }
    }
}

} // namespace

DrawList drawSatelliteSky(const SatelliteTable& table, SizeF viewSize,
                          const SatelliteLabels& labels, const TextMeasure& measure) {
    const float h = viewSize.height - 2 * kInsetY;
    DrawList list;

    // A figure that has not come is left out, its label kept: a 0 would read
    // as a value.
    addText(list,
            table.hasHDop() ? labels.hdop + QString::asprintf(" %4.1f", double(table.hDop()))
                            : labels.hdop,
            {h + 20, h + 20});
    addText(list,
            table.hasHDop() ? lengthText(labels.hpe, table.epe(), table.meters()) : labels.hpe,
            {h + 90, h + 20});
    addText(list,
            table.hasAltitude() ? lengthText(labels.alt, table.altitude(), table.meters())
                                : labels.alt,
            {h + 160, h + 20});

    const Paint ring = Paint::stroked(Colour::text(), 1);
    list.push_back(Oval{{kInsetX + h / 4, kInsetY + h / 4, h / 2, h / 2}, ring});
    list.push_back(Oval{{kInsetX, kInsetY, h, h}, ring});

    addText(list, QStringLiteral("N"), {h / 2 + 12, h + 18});
    addText(list, QStringLiteral("S"), {h / 2 + 12, 0});
    addText(list, QStringLiteral("W"), {0, h / 2 + 12});
    addText(list, QStringLiteral("E"), {h + 20, h / 2 + 12});

    if (table.multiSystem()) {
        drawSeveralSystems(list, table, viewSize, h, measure);
        return list;
    }

    const Font labelFont{Font::Face::Label, kLabelFontSize};
    // Slot i's column stands at i columns of two digits' width from the first,
    // unless the label before it is wider (a three-digit number): then it
    // follows that label, so no two labels are drawn over each other.
    const float pitch = measure(QStringLiteral("00"), labelFont).width + kColumnGap;
    float nextFree = h + 30;
    for (int i = 0; i < SatelliteTable::kSlots; ++i) {
        const Satellite* sat = table.satellite(i);
        if (sat == nullptr || sat->number() == 0) continue;

        const QString label = QString::asprintf("%02d", sat->number());
        const SizeF size = measure(label, labelFont);
        const Colour colour = sat->strength() > 0 ? Colour::green() : Colour::red();

        if (sat->elevation() >= 0) {
            // Above the zenith is the zenith: a garbled elevation cannot carry
            // the marker out of the plot.
            const float d = float(90 - std::min(sat->elevation(), 90)) * ((h * 0.5f) / 90);
            const double azimuth = double(sat->degrees()) * std::numbers::pi / 180;
            const PointF p{float(h * 0.5 + d * std::sin(azimuth)),
                           float(h * 0.5 + d * std::cos(azimuth))};
            const RectF box{p.x + size.width / 2, p.y + size.height / 2, size.width, size.height};
            list.push_back(FillRect{box, colour});
            if (table.used(sat->number())) frame(list, box, Colour::black(), 2);
            list.push_back(Text{label, {box.x, box.y}, labelFont, Colour::black()});
        }

        const float x = std::max(h + 30 + float(i) * pitch, nextFree);
        nextFree = x + size.width + kColumnGap;
        list.push_back(FillRect{{x, 0, size.width, size.height}, colour});
        if (table.used(sat->number()))
            frame(list, {x, 0, size.width, size.height}, Colour::black(), 2);
        list.push_back(Text{label, {x, 0}, labelFont, Colour::black()});
        // A negative strength (a garbled field) draws no bar rather than one that
        // reaches down over the label; a huge one reaches the top of the view
        // and no further.
        const float barBase = size.height + kColumnGap;
        const float bar = std::min(float(std::max(sat->strength(), 0)) * (h / 90),
                                   std::max(viewSize.height - barBase, 0.0f));
        list.push_back(FillRect{{x, barBase, size.width, bar}, colour});
    }
    // What the two colours and the frame mean, above the columns and below
    // the texts.
    drawLegend(list,
               {{Colour::green(), QCoreApplication::translate("SatelliteSky", kSignalMark)},
                {Colour::red(), QCoreApplication::translate("SatelliteSky", kNoSignalMark)},
                {Colour::white(), QCoreApplication::translate("SatelliteSky", kUsedMark), true}},
               h + 30, viewSize.width, h, Font{Font::Face::Label, kBarLabelFontSize}, measure);
    return list;
}

float satelliteSkyFittingHeight(float width, const SatelliteLabels& labels,
                                const TextMeasure& measure) {
    const Font labelFont{Font::Face::Label, kLabelFontSize};
    const float column = measure(QStringLiteral("00"), labelFont).width;
    // Right of the plot's diameter h: the last of the twelve columns, and the
    // altitude text with the widest value a receiver reports (in feet).
    const float columns = 30 + float(SatelliteTable::kSlots - 1) * (column + kColumnGap) + column;
    const float altitude = 160 + measure(labels.alt + QStringLiteral(" -99999'"), Font{}).width;
    const float rightOfPlot = std::max(columns, altitude) + kInsetX;
    return std::max(width - rightOfPlot, 0.0f) + 2 * kInsetY;
}
