// The resources as the window layer lays them out, and the generated picture.
#include "DialogLayout.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "ResourceImages.h"
#include "ResourceTables.h"
#include "Window.h"

#include <QAbstractButton>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace fixres;

fixui::LRESULT NoProc(fixui::HWND, fixui::UINT, fixui::WPARAM, fixui::LPARAM) {
    return 0;
}

TEST(Resources, SetupPanelControlsPlacedHiddenAndDisabledAsTheTemplateSays) {
    fixtest::TestApp();
    const DialogTemplate* tpl = FindDialog(IDD_SETUP);
    ASSERT_NE(tpl, nullptr);
    fixui::Window panel(NoProc, nullptr);
    fixui::LayOutDialog(panel, *tpl);
    struct Row {
        int id;
        QRect pixels;
        bool hidden, disabled;
    };
    const Row rows[] = {
        {IDC_START_GPS, {16, 60, 118, 26}, false, false},
        {IDC_FACTORY_RESET, {172, 60, 110, 26}, true, true},
        {IDC_COLD_START, {14, 92, 110, 26}, false, true},
        {IDC_WAAS, {250, 94, 124, 20}, false, true},
        {IDC_LOG_FILE, {362, 122, 72, 20}, true, false},
        {IDC_SIGNAL_OFFSET, {434, 308, 94, 26}, true, true},
        {IDC_PORT_LIST, {108, 2, 304, 24}, false, false},
    };
    for (const Row& r : rows) {
        QWidget* w = panel.Control(r.id);
        ASSERT_NE(w, nullptr) << r.id;
        EXPECT_EQ(w->geometry(), r.pixels) << r.id;
        EXPECT_EQ(w->isHidden(), r.hidden) << r.id;
        EXPECT_EQ(w->isEnabled(), !r.disabled) << r.id;
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus) << r.id;
    }
    int ids = 0;
    for (const ControlTemplate& c : tpl->controls)
        ids += c.id != IDC_STATIC;
    EXPECT_EQ(ids, 23);
    auto* start = qobject_cast<QAbstractButton*>(panel.Control(IDC_START_GPS));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), "Start GPS");

    fixui::ShowEngineeringControls(panel);
    for (const ControlTemplate& c : tpl->controls) {
        if (c.id != IDC_STATIC) {
            EXPECT_FALSE(panel.Control(c.id)->isHidden()) << c.id;
        }
    }
}

TEST(Resources, MenuAcceleratorsAndString) {
    const auto menu = MenuBar(IDR_MENU);
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_STREQ(menu[0].caption, "Set Time");
    EXPECT_TRUE(menu[0].grayed);
    EXPECT_EQ(menu[1].id, IDM_ABOUT);
    // File > Export track..., a drop-down menu that stands before the bar's items.
    EXPECT_EQ(menu[2].id, IDM_EXPORT_TRACK);
    EXPECT_STREQ(menu[2].popup, "&File");
    EXPECT_NE(menu[2].description, nullptr);
    // View > Position format: a radio item per format, in the formats' order.
    for (int i = 0; i <= IDM_POSITION_FORMAT_LAST - IDM_POSITION_FORMAT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu[3 + i].id, IDM_POSITION_FORMAT + i);
        EXPECT_STREQ(menu[3 + i].popup, "&View/&Position format");
        EXPECT_STREQ(menu[3 + i].radioGroup, "position");
        EXPECT_NE(menu[3 + i].description, nullptr);
    }
    // View > Satellites, after the position formats, a plain item on Ctrl+T.
    EXPECT_EQ(menu[9].id, IDM_SATELLITES);
    EXPECT_STREQ(menu[9].popup, "&View");
    EXPECT_EQ(menu[9].radioGroup, nullptr);
    EXPECT_NE(menu[9].description, nullptr);
    const auto acc = Accelerators(IDR_ACCELERATORS);
    ASSERT_EQ(acc.size(), 5u);
    EXPECT_EQ(acc[4].key, 'T');
    EXPECT_EQ(acc[4].command, IDM_SATELLITES);
    EXPECT_FALSE(acc[4].shift);
    EXPECT_EQ(acc[1].key, 'Q');
    EXPECT_EQ(acc[1].command, IDM_QUIT);
    EXPECT_EQ(acc[2].command, IDM_COPY_POSITION);
    EXPECT_FALSE(acc[2].shift);
    EXPECT_EQ(acc[3].command, IDM_COPY_GEO_URI);
    EXPECT_TRUE(acc[3].shift);
    EXPECT_STREQ(LoadString(IDS_APP_TITLE), "Fixscope");
    EXPECT_EQ(LoadString(999), nullptr);
}

TEST(Resources, SkyPlotPictureHasItsCrossAndRings) {
    fixtest::TestApp();
    ASSERT_TRUE(ImagesPresent());
    const QImage sky(QString::fromUtf8(kSkyPlotBitmapPath));
    ASSERT_EQ(sky.size(), QSize(155, 155));
    QSet<QRgb> colours;
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x)
            colours.insert(sky.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    const QRgb white = qRgb(255, 255, 255);
    struct Point {
        const char* legend;
        int x, y;
    };
    const Point points[] = {
        {"cross, vertical", 77, 20}, {"cross, horizontal", 130, 78},
        {"inner ring", 77 + 26, 78}, {"middle ring", 77, 78 - 45},
        {"outer ring", 77 - 63, 78}, {"outer ring, bottom", 77, 78 + 63},
    };
    for (const Point& p : points)
        EXPECT_EQ(sky.pixel(p.x, p.y), white) << p.legend;
    EXPECT_EQ(sky.pixel(0, 0) & 0xFFFFFF, 0u) << "sky corner is black";
}

} // namespace
