// The fix quality on the status panel and in its description: "3D RTK fixed",
// whole, in the fixed layout; a plain GPS receiver's panel as it always was.
#include "StatusPanelDescription.h"
#include "StatusPanelPainting.h"

#include "FixedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using fixui::DrawPrimitive;
using fixui::RECT;

constexpr RECT kClient{0, 0, 544, 588};
constexpr RECT kPlainFixRect{250, 85, 330, 105};

fixscope::DisplayState WithFix(const char16_t* fix, int quality) {
    fixscope::DisplayState s;
    for (auto& r : s.satellites)
        fixscope::CopyText(r.prn, u"00");
    fixscope::CopyText(s.dateText, u"2011/03/23");
    fixscope::CopyText(s.fixText, fix);
    s.fixQuality.quality = static_cast<std::int8_t>(quality);
    return s;
}

// The draw list's text in the status value's place (the fifth value, after
// the background and the nine labels).
const DrawPrimitive& FixPrimitive(const std::vector<DrawPrimitive>& list) {
    return list.at(1 + 9 + 4);
}

TEST(FixQualityPanel, TheFixCarriesTheQualityWhereItIsMoreThanGps) {
    struct Row {
        const char* legend;
        const char16_t* fix;
        int quality;
        const char16_t* shown;
    };
    const Row rows[] = {
        {"RTK fixed", u"3D", 4, u"3D RTK fixed"},
        {"RTK float", u"3D", 5, u"3D RTK float"},
        {"DGPS in 2D", u"2D", 2, u"2D DGPS"},
        {"PPS", u"3D", 3, u"3D PPS"},
        {"estimated", u"2D", 6, u"2D estimated"},
        {"manual", u"3D", 7, u"3D manual"},
        {"simulated", u"3D", 8, u"3D simulated"},
        {"plain GPS adds nothing", u"3D", 1, u"3D"},
        {"no quality known", u"3D", -1, u"3D"},
        {"quality 0 adds nothing", u"No Fix", 0, u"No Fix"},
        {"No Fix is never given a quality", u"No Fix", 4, u"No Fix"},
        {"without a GSA: the quality alone", u"", 5, u"RTK float"},
        {"without a GSA, plain GPS: nothing", u"", 1, u""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const fixscope::DisplayState s = WithFix(r.fix, r.quality);
        EXPECT_EQ(fixui::FixWithQuality(s), r.shown);
        const auto list = fixui::PaintStatusPanel(s, false, 0, kClient);
        const DrawPrimitive& drawn = FixPrimitive(list);
        EXPECT_EQ(drawn.text, r.shown);
        // Widened to the legend only where the quality is added.
        const bool named = std::u16string(r.shown) != r.fix;
        EXPECT_EQ(drawn.rect, named ? fixui::kFixWithQualityRect : kPlainFixRect);
        const std::string said = fixscope::ToUtf8(fixui::DescribeStatusPanel(s));
        const std::string expected =
            ", fix " + (r.shown[0] ? fixscope::ToUtf8(r.shown) : std::string("none")) + ", ";
        EXPECT_NE(said.find(expected), std::string::npos) << said;
    }
}

// A GPS-only receiver that says quality 1 (or none) is drawn exactly as before
// the quality was read: the same list, primitive for primitive.
TEST(FixQualityPanel, PlainGpsPanelIsUnchanged) {
    const fixscope::DisplayState before = WithFix(u"3D", -1);
    for (const int quality : {1, 0}) {
        SCOPED_TRACE(quality);
        fixscope::DisplayState s = before;
        s.fixQuality.quality = static_cast<std::int8_t>(quality);
        fixscope::CopyText(s.fixQuality.altitudeMsl, u"545.4");
        s.fixQuality.gstSeen = true;
        EXPECT_EQ(fixui::PaintStatusPanel(s, false, 0, kClient),
                  fixui::PaintStatusPanel(before, false, 0, kClient));
        EXPECT_EQ(fixui::DescribeStatusPanel(s), fixui::DescribeStatusPanel(before));
    }
}

// The widened rectangle ends where the legend begins: the text never covers it.
TEST(FixQualityPanel, WidenedFixEndsAtTheLegend) {
    fixscope::DisplayState s = WithFix(u"3D", 5);
    s.multiSystem = true; // the legend of several systems reaches the status row
    const auto list = fixui::PaintStatusPanel(s, false, 0, kClient);
    int legendLeft = kClient.right;
    for (const DrawPrimitive& p : list)
        if (p.rect.left > fixui::kFixWithQualityRect.left && p.rect.top < 150)
            legendLeft = std::min(legendLeft, static_cast<int>(p.rect.left));
    EXPECT_EQ(fixui::kFixWithQualityRect.right, legendLeft);
}

} // namespace
