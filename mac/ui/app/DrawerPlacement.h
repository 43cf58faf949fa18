#pragma once
// Where the drawers of a window go so that they stay on the screen, as plain
// geometry (no widgets), so that it can be checked for any screen.
//
// A drawer docks to its edge of the window. When the window with its open
// drawers would leave the screen's available area, the window moves so that
// they all fit; when they cannot all fit side by side, a drawer that would
// leave the screen opens on the window's other side instead, if that side is
// free and it fits there.
#include "DrawerEdge.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class DrawerPlacement {
  public:
    DrawerPlacement() = delete;

    struct OpenDrawer {
        DrawerEdge edge = DrawerEdge::Right;
        QSize panel; // the drawer's size when fully open
    };

    static DrawerEdge opposite(DrawerEdge edge);
    // Where a drawer sits when fully open, in global coordinates, for a
    // parent whose frame is `parentFrame` and a panel that wants `panelSize`.
    static QRect dockedGeometry(DrawerEdge edge, const QRect& parentFrame, const QSize& panelSize);
    static bool sideways(DrawerEdge edge) {
        return edge == DrawerEdge::Left || edge == DrawerEdge::Right;
    }

    // The drawers on one axis (those above and below the window, or those on
    // its left and right) share the screen's room beside the window, `room`
    // pixels. Each wants `wanted` and can do with `minimum`; when all want more
    // than there is, each gives up a share of what it could spare, in
    // proportion to that. The answer is each drawer's size along the axis.
    struct Extent {
        int wanted = 0;
        int minimum = 0;
    };
    static std::vector<int> shareRoom(int room, const std::vector<Extent>& drawers);

    // How far to move the window (frame `frame`) so that it and its open
    // drawers, docked where dockedEdge() puts them, lie inside `available`.
    // Along an axis on which they do not fit together, the window itself is
    // kept inside.
    static QPoint windowShift(const QRect& available, const QRect& frame,
                              const std::vector<OpenDrawer>& open);

    // The edge a drawer docks to: `preferred`, unless there it would leave
    // `available` while on the opposite edge, when `oppositeFree`, it would not.
    static DrawerEdge dockedEdge(DrawerEdge preferred, const QRect& available, const QRect& frame,
                                 const QSize& panel, bool oppositeFree);
};
