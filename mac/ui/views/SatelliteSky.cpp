#include "SatelliteSky.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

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
    constexpr float kMax = 2147483520.0f;  // largest float below 2^31
    return static_cast<int>(std::clamp(value, -kMax, kMax));
}

// "label 29'" in feet, or "label 8m" in metres, for a length held in feet.
QString lengthText(const QString& label, float feet, bool meters) {
    if (meters)
        return label + QString::asprintf(" %dm", truncated(feet / SatelliteTable::kFeetPerMetre));
    return label + QString::asprintf(" %d'", truncated(feet));
}

void addText(DrawList& list, QString text, PointF at) {
    list.push_back(Text{std::move(text), at, Font{}, Colour::black()});
}

} // namespace

DrawList drawSatelliteSky(const SatelliteTable& table, SizeF viewSize,
                          const SatelliteLabels& labels, const TextMeasure& measure) {
    const float h = viewSize.height - 2 * kInsetY;
    DrawList list;

    addText(list, labels.hdop + QString::asprintf(" %4.1f", double(table.hDop())), {h + 20, h + 20});
    addText(list, lengthText(labels.hpe, table.epe(), table.meters()), {h + 90, h + 20});
    addText(list, lengthText(labels.alt, table.altitude(), table.meters()), {h + 160, h + 20});

    const Paint ring = Paint::stroked(Colour::black(), 1);
    list.push_back(Oval{{kInsetX + h / 4, kInsetY + h / 4, h / 2, h / 2}, ring});
    list.push_back(Oval{{kInsetX, kInsetY, h, h}, ring});

    addText(list, QStringLiteral("N"), {h / 2 + 12, h + 18});
    addText(list, QStringLiteral("S"), {h / 2 + 12, 0});
    addText(list, QStringLiteral("W"), {0, h / 2 + 12});
    addText(list, QStringLiteral("E"), {h + 20, h / 2 + 12});

    const Font labelFont{Font::Face::Label, kLabelFontSize};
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
            list.push_back(Text{label, {box.x, box.y}, labelFont, Colour::black()});
        }

        const float x = h + 30 + float(i) * (size.width + kColumnGap);
        list.push_back(FillRect{{x, 0, size.width, size.height}, colour});
        list.push_back(Text{label, {x, 0}, labelFont, Colour::black()});
        // A negative strength (a garbled field) draws no bar rather than one that
        // reaches down over the label; a huge one reaches the top of the view
        // and no further.
        const float barBase = size.height + kColumnGap;
        const float bar = std::min(float(std::max(sat->strength(), 0)) * (h / 90),
                                   std::max(viewSize.height - barBase, 0.0f));
        list.push_back(FillRect{{x, barBase, size.width, bar}, colour});
    }
    return list;
}
