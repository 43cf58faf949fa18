#include "DeviationMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLegendLines = 2.0f;
constexpr float kSwatch = 14.0f;
constexpr float kLabelGap = 2.0f;
constexpr float kMeanArm = 4.0f;
constexpr float kLatestSize = 6.0f;
constexpr float kSigmaLine = 1.5f;
// The ring labels sit where a ring crosses the north-east diagonal.
constexpr float kDiagonal = 0.70710678f;

PointF at(const DeviationMap::Frame& frame, const EastNorth& p) {
    return {frame.centre.x + static_cast<float>(p.east) * frame.pointsPerMetre,
            frame.centre.y + static_cast<float>(p.north) * frame.pointsPerMetre};
}

} // namespace

DeviationMap::Frame DeviationMap::frameFor(SizeF size, float legendHeight, double outerRadius) {
    const float width = std::max(0.0f, size.width - 2 * kMargin);
    const float height = std::max(0.0f, size.height - 2 * kMargin - legendHeight);
    Frame frame;
    frame.centre = {kMargin + width / 2, kMargin + height / 2};
    const float radius = std::min(width, height) / 2;
    frame.pointsPerMetre =
        outerRadius > 0.0 ? radius / static_cast<float>(outerRadius) : radius / kMinRingStep;
    return frame;
}

std::vector<double> DeviationMap::ringsFor(const DeviationMapState& state) {
    double farthest = 0.0;
    for (const EastNorth& p : state.points)
        farthest = std::max(farthest, std::hypot(p.east, p.north));
    if (state.ellipse) farthest = std::max(farthest, state.ellipse->semiMajor * kEllipse95Scale);
    return DeviationRingRadii(farthest);
}

DrawList DeviationMap::draw(const DeviationMapState& state, SizeF size,
                            const TextMeasure& measure) {
    DrawList list;
    list.reserve(state.points.size() + 40);
    list.push_back(FillRect{{0, 0, size.width, size.height}, Colour::background()});

    const Font font{Font::Face::Default, kLegendFont};
    const float lineHeight = measure(QStringLiteral("0"), font).height;
    const float legendHeight = kLegendLines * lineHeight + kLabelGap;
    const std::vector<double> rings = ringsFor(state);
    const Frame frame = frameFor(size, legendHeight, rings.back());
    const PointF c = frame.centre;
    const float outer = static_cast<float>(rings.back()) * frame.pointsPerMetre;

    // Axes through the reference, north and east named at their ends.
    const Paint axis = Paint::stroked(Colour::controlShadow(), 1);
    list.push_back(Path{{{c.x - outer, c.y}, {c.x + outer, c.y}}, false, axis});
    list.push_back(Path{{{c.x, c.y - outer}, {c.x, c.y + outer}}, false, axis});
    list.push_back(
        Text{state.texts.north, {c.x + kLabelGap, c.y + outer - lineHeight}, font, Colour::text()});
    list.push_back(Text{state.texts.east,
                        {c.x + outer - measure(state.texts.east, font).width, c.y + kLabelGap},
                        font,
                        Colour::text()});

    // The rings with their radii.
    for (const double r : rings) {
        const float radius = static_cast<float>(r) * frame.pointsPerMetre;
        list.push_back(Oval{{c.x - radius, c.y - radius, 2 * radius, 2 * radius}, axis});
        list.push_back(Text{DeviationRingLabel(r),
                            {c.x + radius * kDiagonal + kLabelGap, c.y + radius * kDiagonal},
                            font,
                            Colour::text()});
    }

    // The fixes, the newest marked.
    const Colour dotColour = kFixColour;
    for (const EastNorth& p : state.points) {
        const PointF q = at(frame, p);
        list.push_back(
            FillRect{{q.x - kDotSize / 2, q.y - kDotSize / 2, kDotSize, kDotSize}, dotColour});
    }
    if (!state.points.empty()) {
        const PointF q = at(frame, state.points.back());
        list.push_back(
            Oval{{q.x - kLatestSize / 2, q.y - kLatestSize / 2, kLatestSize, kLatestSize},
                 Paint::stroked(kLatestColour, kSigmaLine)});
    }

    // The mean of the fixes: a cross.
    if (state.mean) {
        const PointF m = at(frame, *state.mean);
        const Paint cross = Paint::stroked(Colour::text(), kSigmaLine);
        list.push_back(Path{{{m.x - kMeanArm, m.y}, {m.x + kMeanArm, m.y}}, false, cross});
        list.push_back(Path{{{m.x, m.y - kMeanArm}, {m.x, m.y + kMeanArm}}, false, cross});
    }

    // The receiver's estimate around the reference: 1 sigma bold, 95 % thin.
    if (state.ellipse) {
        for (const auto& [scale, width] :
             {std::pair{1.0, 2 * kSigmaLine}, std::pair{kEllipse95Scale, 1.0f}}) {
            Path outline{{}, true, Paint::stroked(kEllipseColour, width)};
            for (const EastNorth& p : state.ellipse->outline({0.0, 0.0}, scale, kEllipseSegments))
                outline.points.push_back(at(frame, p));
            list.push_back(std::move(outline));
        }
    }

    // The legend above the plot: the ellipse, then the fixes.
    const float top = size.height - kMargin;
    const float ellipseLine = top - lineHeight;
    const float fixLine = ellipseLine - lineHeight;
    if (state.ellipse) {
        list.push_back(Path{{{kMargin, ellipseLine + lineHeight / 2},
                             {kMargin + kSwatch, ellipseLine + lineHeight / 2}},
                            false,
                            Paint::stroked(kEllipseColour, 2 * kSigmaLine)});
        list.push_back(Text{state.texts.estimate,
                            {kMargin + kSwatch + 2 * kLabelGap, ellipseLine},
                            font,
                            Colour::text()});
    }
    if (state.points.empty()) {
        list.push_back(Text{state.texts.noFix, {kMargin, fixLine}, font, Colour::text()});
    } else {
        list.push_back(FillRect{{kMargin + kSwatch / 2 - kDotSize,
                                 fixLine + lineHeight / 2 - kDotSize, 2 * kDotSize, 2 * kDotSize},
                                dotColour});
        list.push_back(Text{state.texts.fixes.arg(state.points.size()),
                            {kMargin + kSwatch + 2 * kLabelGap, fixLine},
                            font,
                            Colour::text()});
    }
    return list;
}
