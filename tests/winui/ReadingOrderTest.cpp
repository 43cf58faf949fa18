// The Tab order of a panel: rows from the top, left to right within a row.
#include "ReadingOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fixui::RECT;

RECT At(int x, int y, int w, int h) {
    return RECT{x, y, x + w, y + h};
}

TEST(ReadingOrder, RowsFromTheTopLeftToRightWithinARow) {
    struct Case {
        const char* legend;
        std::vector<RECT> places;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"one", {At(5, 5, 10, 10)}, {0}},
        // The setup panel as it stands: Cold Start's row has the check boxes a
        // pixel lower than the button; listed out of order on purpose.
        {"setup panel",
         {At(380, 94, 120, 20), At(14, 92, 110, 26), At(136, 94, 110, 20), At(250, 94, 124, 20),
          At(16, 60, 118, 26), At(108, 2, 304, 24), At(108, 28, 304, 24)},
         {5, 6, 4, 1, 2, 3, 0}},
        {"a control lower than the row's band starts a new row",
         {At(0, 0, 50, 10), At(60, 6, 50, 10)},
         {0, 1}},
        {"centre past the band's bottom: next row, even if further left",
         {At(100, 0, 50, 10), At(0, 8, 50, 10)},
         {0, 1}},
        {"same place keeps the given order", {At(0, 0, 10, 10), At(0, 0, 10, 10)}, {0, 1}},
        {"zero-high controls still form rows",
         {At(50, 10, 10, 0), At(0, 10, 10, 0), At(0, 20, 10, 0)},
         {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(fixui::ReadingOrder(c.places), c.expected);
    }
}

} // namespace
