// The settings drawer's combo boxes as the controller fills them, on the
// offscreen platform.
#include "SettingsDrawer.h"
#include "FakePortList.h"
#include "GPSSettingsController.h"
#include "MacUiTestSupport.h"
#include "QStringPrinter.h"
#include "RecordingAlertDisplay.h"
#include "Settings.h"

#include "Alert.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList items(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

QStringList ports(int n) {
    QStringList result;
    for (int i = 0; i < n; ++i)
        result << QStringLiteral("/dev/ttyUSB%1").arg(i);
    return result;
}

class SettingsDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(configHome_.isValid());
        Settings::reload();
        previous_ = Alert::setDisplay(&display_);
    }
    void TearDown() override {
        Alert::setDisplay(previous_);
        Settings::reload();
    }

    ScopedConfigHome configHome_;
    RecordingAlertDisplay display_;
    AlertDisplay* previous_ = nullptr;
};

TEST_F(SettingsDrawerTest, ComboBoxesHoldTheirItems) {
    SettingsDrawer drawer;
    GPSSettingsController controller(&drawer, fakePorts(ports(2)));
    controller.awakeFromNib();
    EXPECT_EQ(items(drawer.rateComboBox()), (QStringList{"4800", "9600", "19200", "38400"}));
    EXPECT_EQ(items(drawer.unitsComboBox()), (QStringList{"Miles", "Kilometer", "Nautical Miles"}));
    EXPECT_EQ(items(drawer.portComboBox()), ports(2));
    EXPECT_GE(drawer.typeComboBox()->count(), 1) << "receiver types come from the layout";
    EXPECT_EQ(drawer.rateComboBox()->currentIndex(), 0);
    EXPECT_EQ(drawer.unitsComboBox()->currentIndex(), 0);
    EXPECT_EQ(drawer.portComboBox()->currentIndex(), -1);
    EXPECT_EQ(static_cast<uint32_t>(controller.units()), 0u);
}

TEST_F(SettingsDrawerTest, PortListShowsAtMostFourRows) {
    const struct {
        int ports;
        int rows;
    } table[] = {{1, 1}, {3, 3}, {4, 4}, {6, 4}};
    for (const auto& row : table) {
        SettingsDrawer drawer;
        GPSSettingsController controller(&drawer, fakePorts(ports(row.ports)));
        controller.awakeFromNib();
        EXPECT_EQ(drawer.portComboBox()->maxVisibleItems(), row.rows) << row.ports << " ports";
        EXPECT_EQ(drawer.portComboBox()->count(), row.ports);
    }
}

TEST_F(SettingsDrawerTest, UnitsCodeFollowsTheSelection) {
    SettingsDrawer drawer;
    GPSSettingsController controller(&drawer, fakePorts(ports(1)));
    controller.awakeFromNib();
    const uint32_t codes[] = {0, 1, 2};
    for (uint32_t code : codes) {
        drawer.unitsComboBox()->setCurrentIndex(static_cast<int>(code));
        EXPECT_EQ(static_cast<uint32_t>(controller.units()), code);
    }
    drawer.unitsComboBox()->setCurrentIndex(-1);
    EXPECT_EQ(static_cast<uint32_t>(controller.units()), 0xFFFFFFFFu);
}

TEST_F(SettingsDrawerTest, UserChoiceOfPortOrRateAsksForASettingsChange) {
    SettingsDrawer drawer;
    GPSSettingsController controller(&drawer, fakePorts(ports(2)));
    controller.awakeFromNib();
    QSignalSpy changes(&controller, &GPSSettingsController::settingsChanged);
    // The controller's own selections are no user choice.
    drawer.portComboBox()->setCurrentIndex(1);
    EXPECT_EQ(changes.count(), 0);

    emit drawer.portComboBox()->activated(1);
    emit drawer.rateComboBox()->activated(2);
    emit drawer.unitsComboBox()->activated(1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(SettingsDrawerTest, OpensAndClosesInsideItsWindow) {
    QWidget window;
    auto* drawer = new SettingsDrawer(&window);
    GPSSettingsController controller(drawer, fakePorts(ports(1)));
    window.show();
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_FALSE(drawer->isVisible());
    QSignalSpy opened(drawer, &SettingsDrawer::openChanged);
    controller.open();
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_TRUE(drawer->isVisible());
    controller.open();
    controller.close();
    EXPECT_FALSE(drawer->isOpen());
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened[0][0].toBool(), true);
    EXPECT_EQ(opened[1][0].toBool(), false);
}

} // namespace
