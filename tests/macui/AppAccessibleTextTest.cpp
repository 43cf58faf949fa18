// fixwatch's window and its drawers as assistive technology reads them: every
// control, value field and picture has a name and a description, and every
// menu entry a name, with every drawer open.
#include "AccessibleGaps.h"
#include "AppTestSupport.h"
#include "MainWindow.h"
#include "NSSatelliteView.h"
#include "SatellitePanel.h"
#include "SettingsDrawer.h"
#include "SplashPanel.h"
#include "ui_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class AppAccessibleTextTest : public AppFixture {};

TEST_F(AppAccessibleTextTest, EveryControlFieldAndPictureHasANameAndADescription) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    for (Drawer* drawer : {&layout.settingsDrawerFrame(), &layout.satelliteDrawer(),
                           &layout.monitorDrawer(), &layout.splashDrawer()})
        if (!drawer->isOpen()) drawer->open();
    ASSERT_TRUE(waitFor([&] { return layout.settingsDrawerFrame().isVisible(); }));

    const fixtest::AccessibleWalk walk = fixtest::WalkAccessibleTexts(&layout.window());
    EXPECT_TRUE(walk.gaps.isEmpty()) << walk.gaps.join('\n').toStdString();

    // The walk reached the window's fields, buttons and views, and the
    // controls and pictures of every drawer.
    Ui::MainWindow& ui = layout.window().form();
    const QWidget* reached[] = {ui.utcField,
                                ui.fixField,
                                ui.compassView,
                                ui.dataReadyView,
                                ui.settingsButton,
                                layout.settingsDrawer().portComboBox(),
                                layout.settingsDrawer().unitsComboBox(),
                                layout.satellitePanel().satelliteView(),
                                layout.monitorPanel().monitorTextView(),
                                layout.monitorPanel().clearButton(),
                                layout.splashPanel().splashImageView(),
                                layout.splashPanel().learnMoreButton()};
    for (const QWidget* w : reached)
        EXPECT_EQ(walk.checked.count(w), 1u) << w->objectName().toStdString();
    EXPECT_EQ(walk.checked.count(ui.quitMenuItem), 1u) << "menu entry";
}

} // namespace
