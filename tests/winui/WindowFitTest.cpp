// The main window's size on a screen: kept when it fits, cut to the screen's
// free area with a scrolling client area when it does not.
#include "WindowFit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, KeepsAWindowThatFitsAndCutsOneThatDoesNotToTheFreeArea) {
    constexpr int kBar = 16;
    struct Row {
        const char* legend;
        QSize window, available, decoration;
        QSize size;
        bool scrolls;
    };
    const Row rows[] = {
        {"scale 1 on a laptop screen: unchanged",
         {544, 607},
         {1366, 738},
         {8, 30},
         {544, 607},
         false},
        {"exactly the free area: unchanged", {544, 607}, {552, 637}, {8, 30}, {544, 607}, false},
        {"one pixel too tall: a vertical bar, wider by its width",
         {544, 608},
         {1366, 637},
         {8, 30},
         {544 + kBar, 607},
         true},
        {"font DPI 144 on 1366x768 (910x512 units): cut to the height",
         {544, 607},
         {910, 512},
         {0, 0},
         {544 + kBar, 512},
         true},
        {"the caption counts: cut to the height below it",
         {544, 607},
         {1366, 620},
         {0, 30},
         {544 + kBar, 590},
         true},
        {"too wide only: a horizontal bar, taller by its height",
         {544, 300},
         {500, 700},
         {0, 0},
         {500, 300 + kBar},
         true},
        {"too tall, and the vertical bar makes it too wide: both bars",
         {544, 607},
         {550, 500},
         {0, 0},
         {550, 500},
         true},
        {"too wide, and the horizontal bar makes it too tall: both bars",
         {544, 490},
         {500, 500},
         {0, 0},
         {500, 500},
         true},
        {"scale 2 on 800x600 (400x300 units): both directions cut",
         {544, 607},
         {400, 300},
         {0, 0},
         {400, 300},
         true},
        {"a screen smaller than the decoration: one pixel, never less",
         {544, 607},
         {10, 10},
         {20, 30},
         {1, 1},
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const fixui::WindowFit fit = fixui::FitWindow(r.window, r.available, r.decoration, kBar);
        EXPECT_EQ(fit.size, r.size);
        EXPECT_EQ(fit.scrolls, r.scrolls);
    }
}

} // namespace
