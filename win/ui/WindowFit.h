#pragma once
// How big fixscope's fixed-size main window may be on a screen: the window is
// laid out in fixed units, and with large fonts or a scale factor on a small
// screen it can be taller or wider than the screen. It then keeps the size of
// the screen's free area and its client area scrolls, so every control stays
// reachable. Pure arithmetic, apart from the widgets.
#include <QSize>

namespace fixui {

struct WindowFit {
    QSize size;           // the window's size, without the window manager's frame
    bool scrolls = false; // the client area goes into a scroll area
};

// `window`: the size the window wants (menu bar and client area); `available`:
// the screen's area free of panels; `decoration`: what the window manager adds
// around the window (caption and borders); `scrollBarExtent`: the width of a
// scroll bar, added where one appears. A window that fits keeps its size.
WindowFit FitWindow(QSize window, QSize available, QSize decoration, int scrollBarExtent);

} // namespace fixui
