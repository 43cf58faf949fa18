#include "CompassTape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTickWidth = 2;
constexpr float kFrameWidth = 2;
// Labels shrink the tape's height by this much to get their font size; the
// cardinal letters with their dashes are drawn larger than the bearings.
constexpr int kCardinalShrink = 3;
constexpr int kBearingShrink = 6;

// The variation as whole degrees, truncated toward zero. A value that is not a
// number or lies far outside any real variation counts as none, rather than
// overflowing the integer conversion.
std::int64_t wholeVariation(float variation) {
    if (!std::isfinite(variation) || std::fabs(variation) > 1e6f) return 0;
    return static_cast<std::int64_t>(variation);
}

// The angle a as a bearing 0..359.
int bearing(std::int64_t a) {
    std::int64_t d = a % 360;
    if (d < 0) d += 360;
    return static_cast<int>(d);
}

QString labelFor(int d, int* shrink) {
    *shrink = kCardinalShrink;
    switch (d) {
    case 0:
        return QStringLiteral("-N-");
    case 90:
        return QStringLiteral("-E-");
    case 180:
        return QStringLiteral("-S-");
    case 270:
        return QStringLiteral("-W-");
    default:
        *shrink = kBearingShrink;
        return QString::asprintf("%03d", d);
    }
}

Path frame(RectF r) {
    Path p;
    p.points = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    p.closed = true;
    p.paint = Paint::stroked(Colour::controlShadow(), kFrameWidth);
    return p;
}

} // namespace

bool CompassTape::setHeading(std::uint32_t heading) {
    if (heading == heading_ && enabled_) return false;
    heading_ = heading;
    enabled_ = true;
    return true;
}

bool CompassTape::setVariation(float variation) {
    if (variation == variation_ && enabled_) return false;
    variation_ = variation;
    enabled_ = true;
    return true;
}

bool CompassTape::setRange(std::int32_t range) {
    if (range == range_) return false;
    range_ = range;
    return true;
}

bool CompassTape::disable() {
    enabled_ = false;
    return true;
}

bool CompassTape::setBackgroundColor(Colour colour) {
    background_ = colour;
    return true;
}

DrawList CompassTape::draw(RectF r, const TextMeasure& measure) const {
    DrawList list;
    if (!enabled_) return list;

    list.push_back(FillRect{r, background_});

    // Wide integers: a heading above 2^31 or a large variation cannot overflow.
    const std::int64_t half = range_ / 2;
    const std::int64_t v = wholeVariation(variation_);
    const std::int64_t start = std::int64_t(heading_) - half - v;
    const std::int64_t end = std::int64_t(heading_) + half - v;
    // A range of zero or less shows no degrees, so its scale is never needed.
    const float s = range_ > 0 ? r.width / float(range_) : 0.0f;

    float x = r.x;
    for (std::int64_t a = start; a < end; ++a, x += s) {
        const int d = bearing(a);
        if (d % 30 == 0) {
            int k = 0;
            Text label;
            label.text = labelFor(d, &k);
            label.font = Font{Font::Face::Label, r.height - float(k)};
            label.colour = Colour::text();
            const SizeF size = measure(label.text, label.font);
            label.at = {x - size.width / 2, r.y + float(k / 2)};
            list.push_back(std::move(label));
        }
        if (d % 5 == 0) {
            const bool longTick = d % 10 == 0 && d % 30 != 0;
            const float top = r.y + (longTick ? r.height / 3 : r.height / 6);
            list.push_back(
                Path{{{x, r.y}, {x, top}}, false, Paint::stroked(Colour::text(), kTickWidth)});
        }
    }

    const float cx = r.x + r.width * 0.5f;
    const float q = r.height * 0.25f;
    list.push_back(Path{{{cx - q, r.y}, {cx, r.y + r.height / 3}, {cx + q, r.y}},
                        true,
                        Paint::filled(Colour::text())});
    list.push_back(frame(r));
    return list;
}
