// Where the drawers go so that they stay on the screen, as plain geometry.
#include "DrawerPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Edge = DrawerEdge;

// fixwatch's window at its smallest, and its drawers fully open (with the
// drawers' margins): settings above, Helmaro on the left, satellites on the
// right, the monitor below.
constexpr QSize kWindow(360, 330);
// The sizes already include each drawer's margin. The placement tests below depend only on the
// extent across the drawer's edge: the height for Top and Bottom drawers (settings 182, monitor
// 272) and the width for Left and Right drawers (Helmaro 232, satellites 612).
const DrawerPlacement::OpenDrawer kSettings{Edge::Top, {252, 182}};
const DrawerPlacement::OpenDrawer kSplash{Edge::Left, {232, 330}};
const DrawerPlacement::OpenDrawer kSatellites{Edge::Right, {612, 330}};
const DrawerPlacement::OpenDrawer kMonitor{Edge::Bottom, {432, 272}};

// Returns a window-sized frame whose centre is the screen's centre, so the frame starts wholly
// inside that screen.
QRect centred(const QRect& screen, QSize window) {
    QRect frame(QPoint(), window);
    frame.moveCenter(screen.center());
    return frame;
}

// windowShift returns the offset to add to the frame's position. Expected values are written as
// the overflow arithmetic. Example: with satellites open, the window's right edge at 503 + 360 =
// 863 plus 612 reaches 1475, which is 109 past 1366, so the shift is (-109, 0).
TEST(DrawerPlacement, WindowMovesSoThatItsOpenDrawersAreOnTheScreen) {
    const QRect laptop(0, 0, 1366, 768);
    const QRect desktop(0, 0, 1400, 1000);
    // The screen's usable area starts at y 32. Settings above a window at y 40 reach up to 40 -
    // 182 = -142, so the window must move down by 32 + 182 - 40 = 174.
    const QRect withPanel(0, 32, 1366, 736); // a desktop panel along the top
    struct Row {
        const char* legend;
        QRect screen;
        QRect frame;
        std::vector<DrawerPlacement::OpenDrawer> open;
        QPoint expected;
    };
    // In the too-wide row the drawers and window together span 232 + 360 + 612 = 1204 > 800. The
    // window alone is then pulled in so that its right edge, 960, lands on 800. A window larger
    // than the screen is moved so that its top-left corner lands on the screen's top-left. An
    // empty screen rect gives no shift at all.
    const Row rows[] = {
        {"nothing open, window inside: stays", laptop, centred(laptop, kWindow), {}, {0, 0}},
        {"drawers that fit where they are: stays",
         desktop,
         QRect(QPoint(300, 300), kWindow),
         {kSplash, kSatellites, kMonitor},
         {0, 0}},
        {"satellites past the right edge: window moves left",
         laptop,
         QRect(QPoint(503, 219), kWindow),
         {kSplash, kSatellites},
         {1366 - (503 + 360 + 612), 0}},
        {"monitor past the bottom: window moves up",
         laptop,
         QRect(QPoint(503, 219), kWindow),
         {kMonitor},
         {0, 768 - (219 + 330 + 272)}},
        {"settings past the top: window moves down",
         laptop,
         QRect(QPoint(503, 100), kWindow),
         {kSettings},
         {0, 82}},
        {"below a desktop panel",
         withPanel,
         QRect(QPoint(503, 40), kWindow),
         {kSettings},
         {0, 32 + 182 - 40}},
        {"window off the left edge comes back with its drawer",
         desktop,
         QRect(QPoint(-100, 300), kWindow),
         {kSplash},
         {332, 0}},
        {"too wide together: the window itself stays inside",
         QRect(0, 0, 800, 600),
         QRect(QPoint(600, 100), kWindow),
         {kSplash, kSatellites},
         {800 - 960, 0}},
        {"window larger than the screen: its top left shows",
         QRect(0, 0, 300, 300),
         QRect(QPoint(20, 30), kWindow),
         {},
         {-20, -30}},
        {"no screen known: nothing moves",
         QRect(),
         QRect(QPoint(-500, 0), kWindow),
         {kSplash},
         {0, 0}},
    };
    // SCOPED_TRACE attaches each row's legend to any failure, since every row runs in one test.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const QPoint shift = DrawerPlacement::windowShift(row.screen, row.frame, row.open);
        EXPECT_EQ(shift, row.expected);
    }
}

// The panel's extent along the docking axis decides. Example: a frame spanning x 500..860 with a
// 400-wide panel reaches 1260 > 1000 on the right, while 500 - 400 = 100 leaves room on the left,
// so the result is Left. When the frame spans 300..660, right gives 1060 and left gives -100;
// neither fits, so the preferred edge stays.
TEST(DrawerPlacement, DrawerOpensOnTheOtherSideOnlyWhereThatHelps) {
    const QRect screen(0, 0, 1000, 700);
    struct Row {
        const char* legend;
        Edge preferred;
        QRect frame;
        QSize panel;
        bool oppositeFree;
        Edge expected;
    };
    // The vertical rows follow the same rule. For example, 300 + 330 + 200 = 830 > 700 below while
    // 300 - 200 = 100 fits above, so the result is Top. A false oppositeFree keeps the preferred
    // edge even where the other side would fit.
    const Row rows[] = {
        {"fits where it belongs",
         Edge::Right,
         QRect(100, 100, 360, 330),
         {400, 330},
         true,
         Edge::Right},
        {"past the right edge, room on the left",
         Edge::Right,
         QRect(500, 100, 360, 330),
         {400, 330},
         true,
         Edge::Left},
        {"past the right edge, left side taken",
         Edge::Right,
         QRect(500, 100, 360, 330),
         {400, 330},
         false,
         Edge::Right},
        {"no room on either side: stays",
         Edge::Right,
         QRect(300, 100, 360, 330),
         {400, 330},
         true,
         Edge::Right},
        {"past the bottom, room above",
         Edge::Bottom,
         QRect(100, 300, 360, 330),
         {360, 200},
         true,
         Edge::Top},
        {"past the top, room below",
         Edge::Top,
         QRect(100, 50, 360, 330),
         {360, 100},
         true,
         Edge::Bottom},
        {"past the left edge, room on the right",
         Edge::Left,
         QRect(50, 100, 360, 330),
         {200, 330},
         true,
         Edge::Right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(DrawerPlacement::dockedEdge(row.preferred, screen, row.frame, row.panel,
                                              row.oppositeFree),
                  row.expected);
    }
}

// In each Extent pair the first number is what the drawer wants and the second its minimum.
// Example: room 300 for wants 200 + 200 is 100 short. The spare room above the minimums is 100 and
// 50, so the drawers give up 67 and 33 of the shortfall, giving 133 and 167.
TEST(DrawerPlacement, DrawersOnOneAxisShareTheRoomDownToTheirMinimum) {
    using Extent = DrawerPlacement::Extent;
    struct Row {
        const char* legend;
        int room;
        std::vector<Extent> drawers;
        std::vector<int> expected;
    };
    // 1366x768 row: 768 - 330 = 438 of room against 454 wanted. Settings has nothing spare (182 =
    // 182), so the monitor alone gives up the 16 and gets 256.
    const Row rows[] = {
        {"enough room", 500, {{182, 120}, {272, 172}}, {182, 272}},
        {"1366x768: settings and monitor above and below a 330 window",
         768 - 330,
         {{182, 182}, {272, 172}},
         {182, 256}},
        {"both give up in proportion to their spare room",
         300,
         {{200, 100}, {200, 150}},
         {133, 167}},
        {"not even the minimums fit: minimums", 100, {{200, 100}, {200, 150}}, {100, 150}},
        {"one drawer alone", 150, {{272, 172}}, {172}},
        {"no room at all", -20, {{272, 172}}, {172}},
        {"minimum above what it wants counts as none spare", 100, {{120, 300}}, {120}},
        {"no drawers", 100, {}, {}},
    };
    // Rows with no room or too little room still get the minimums. A minimum above the wanted size
    // yields the wanted size.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const std::vector<int> sizes = DrawerPlacement::shareRoom(row.room, row.drawers);
        EXPECT_EQ(sizes, row.expected);
        // These checks hold for any row, not just the listed numbers. Each size is at least the
        // smaller of minimum and wanted. The total exceeds the room only as far as those minimums
        // force it; for example, room -20 with a 172 minimum allows a total of 172.
        int total = 0, minimums = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            total += sizes[i];
            minimums += std::min(row.drawers[i].minimum, row.drawers[i].wanted);
            EXPECT_GE(sizes[i], std::min(row.drawers[i].minimum, row.drawers[i].wanted));
        }
        EXPECT_LE(total, std::max(row.room, minimums));
    }
}

} // namespace
