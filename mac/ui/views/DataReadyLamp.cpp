#include "DataReadyLamp.h"

namespace {

constexpr float kRingWidth = 3;
constexpr float kDotOutlineWidth = 1;
// The ring and the dot are drawn as arcs that stop one degree short of a full turn.
constexpr float kArcStart = 0;
constexpr float kArcEnd = 359;

Colour stateColour(DataReady state) {
    switch (state) {
    case DataReady::kUndecoded:
        return Colour::yellow();
    case DataReady::kDecoded:
        return Colour::green();
    default:
        return Colour::red();
    }
}

} // namespace

bool DataReadyLamp::setState(DataReady state) {
    if (state == state_) return false;
    state_ = state;
    return true;
}

DrawList DataReadyLamp::draw(RectF r) const {
    // The origin is truncated to whole points; the sizes are not.
    const float xi = float(int(r.x));
    const float yi = float(int(r.y));
    const PointF c{xi + r.width * 0.5f, yi + r.height * 0.5f};
    const float ring = (r.height - 2) * 0.5f;
    const float dot = (r.height - 2) * 0.125f;
    const Colour dotColour = state_ == DataReady::kDecoded ? Colour::white() : Colour::black();

    DrawList list;
    list.push_back(
        Oval{{xi + 2, yi + 2, r.width - 2, r.height - 2}, Paint::filled(stateColour(state_))});
    list.push_back(Arc{c, ring, kArcStart, kArcEnd, Paint::stroked(Colour::white(), kRingWidth)});
    list.push_back(Arc{c, dot, kArcStart, kArcEnd, Paint::filled(dotColour)});
    list.push_back(
        Arc{c, dot, kArcStart, kArcEnd, Paint::stroked(Colour::white(), kDotOutlineWidth)});
    return list;
}
