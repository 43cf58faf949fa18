#include "DrawerPlacement.h"

#include <algorithm>

namespace {

// The shift that brings [low, high] inside [min, max], or, when it is longer,
// brings [keepLow, keepHigh] (the window) inside.
int shiftInto(int low, int high, int min, int max, int keepLow, int keepHigh) {
    if (high - low > max - min) {
        low = keepLow;
        high = keepHigh;
    }
    if (high - low > max - min) return min - low; // not even the window fits: its start shows
    if (low < min) return min - low;
    if (high > max) return max - high;
    return 0;
}

} // namespace

DrawerEdge DrawerPlacement::opposite(DrawerEdge edge) {
    switch (edge) {
    case DrawerEdge::Left:
        return DrawerEdge::Right;
    case DrawerEdge::Right:
        return DrawerEdge::Left;
    case DrawerEdge::Top:
        return DrawerEdge::Bottom;
    case DrawerEdge::Bottom:
        return DrawerEdge::Top;
    }
    return edge;
}

DrawerEdge DrawerPlacement::dockedEdge(DrawerEdge preferred, const QRect& available,
                                       const QRect& frame, const QSize& panel, bool oppositeFree) {
    if (available.isEmpty()) return preferred;
    const auto inside = [&](DrawerEdge edge) {
        return available.contains(dockedGeometry(edge, frame, panel));
    };
    if (inside(preferred) || !oppositeFree) return preferred;
    return inside(opposite(preferred)) ? opposite(preferred) : preferred;
}

QPoint DrawerPlacement::windowShift(const QRect& available, const QRect& frame,
                                    const std::vector<OpenDrawer>& open) {
    if (available.isEmpty()) return {};
    QRect all = frame;
    for (const OpenDrawer& drawer : open)
        all = all.united(dockedGeometry(drawer.edge, frame, drawer.panel));
    // The drawers on the window's sides span only its height, those above and
    // below only its width: each axis is settled on its own.
    const int dx = shiftInto(all.left(), all.right(), available.left(), available.right(),
                             frame.left(), frame.right());
    const int dy = shiftInto(all.top(), all.bottom(), available.top(), available.bottom(),
                             frame.top(), frame.bottom());
    return {dx, dy};
}

std::vector<int> DrawerPlacement::shareRoom(int room, const std::vector<Extent>& drawers) {
    std::vector<int> sizes;
    long long wanted = 0;
    long long spare = 0;
    for (const Extent& e : drawers) {
        const int minimum = std::max(0, std::min(e.minimum, e.wanted));
        sizes.push_back(std::max(0, e.wanted));
        wanted += std::max(0, e.wanted);
        spare += std::max(0, e.wanted) - minimum;
    }
    const long long excess = wanted - std::max(0, room);
    if (excess <= 0 || spare <= 0) return sizes;
    const long long cut = std::min(excess, spare);
    long long given = 0;
    for (std::size_t i = 0; i < drawers.size(); ++i) {
        const int minimum = std::max(0, std::min(drawers[i].minimum, drawers[i].wanted));
        const long long slack = sizes[i] - minimum;
        // Rounded up, so that the cuts together are never short of the excess.
        long long share = (cut * slack + spare - 1) / spare;
        share = std::min({share, slack, cut - given});
        sizes[i] -= static_cast<int>(share);
        given += share;
    }
    return sizes;
}

QRect DrawerPlacement::dockedGeometry(DrawerEdge edge, const QRect& frame, const QSize& panel) {
    switch (edge) {
    case DrawerEdge::Left:
        return {frame.left() - panel.width(), frame.top(), panel.width(), frame.height()};
    case DrawerEdge::Right:
        return {frame.right() + 1, frame.top(), panel.width(), frame.height()};
    case DrawerEdge::Top:
        return {frame.left(), frame.top() - panel.height(), frame.width(), panel.height()};
    case DrawerEdge::Bottom:
        return {frame.left(), frame.bottom() + 1, frame.width(), panel.height()};
    }
    return {};
}
