#include "WindowFit.h"

#include <algorithm>

namespace fixui {

WindowFit FitWindow(QSize window, QSize available, QSize decoration, int scrollBarExtent) {
    // Never less than one pixel of room, however small the screen.
    const int roomW = std::max(1, available.width() - decoration.width());
    const int roomH = std::max(1, available.height() - decoration.height());
    bool vertical = window.height() > roomH;
    bool horizontal = window.width() > roomW;
    if (!vertical && !horizontal) return {window, false};
    // A scroll bar in one direction takes room from the other, which may then
    // need a bar of its own.
    if (vertical && !horizontal) horizontal = window.width() + scrollBarExtent > roomW;
    if (horizontal && !vertical) vertical = window.height() + scrollBarExtent > roomH;
    const int w = std::min(window.width() + (vertical ? scrollBarExtent : 0), roomW);
    const int h = std::min(window.height() + (horizontal ? scrollBarExtent : 0), roomH);
    return {QSize(w, h), true};
}

} // namespace fixui
