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

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;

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

// A local gpsd asked about through a probe that answers only when the test
// lets it (or after a limit far beyond any wait of the window), as when the
// look-up of "localhost" hangs. It owns its state: its helper may outlive the test.
struct HeldProbe {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool answer = true;
        std::atomic<int> calls{0};
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::function<bool()> probe() const {
        return [gate = gate] {
            gate->calls.fetch_add(1);
            std::unique_lock lock(gate->mutex);
            gate->opened.wait_for(lock, 10s, [&] { return gate->open; });
            return gate->answer;
        };
    }
    void answer(bool answers) {
        std::lock_guard lock(gate->mutex);
        gate->answer = answers;
        gate->open = true;
        gate->opened.notify_all();
    }
    bool asked() const {
        return QTest::qWaitFor([this] { return gate->calls.load() == 1; }, 2000);
    }
    ~HeldProbe() { answer(false); }
};

// The gpsd probe never holds the window: the drawer is filled while the probe
// has not answered, "gpsd (localhost)" joins the list when it answers (the
// chosen port stays chosen), and a controller gone meanwhile drops the answer.
TEST_F(SettingsDrawerTest, TheGpsdProbeNeverHoldsTheWindow) {
    HeldProbe held;
    SettingsDrawer drawer;
    GPSSettingsController controller(&drawer, fakePorts(ports(1)));
    controller.setGpsdProbe(held.probe());
    const auto started = std::chrono::steady_clock::now();
    controller.awakeFromNib();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the window waited for the probe";
    EXPECT_EQ(items(drawer.portComboBox()), ports(1));
    ASSERT_TRUE(held.asked()) << "no gpsd asked about";
    drawer.portComboBox()->setCurrentIndex(0);

    held.answer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer.portComboBox()->count() == 2; }, 2000))
        << "the gpsd that answered is not offered";
    EXPECT_EQ(items(drawer.portComboBox()), ports(1) << "gpsd (localhost)");
    EXPECT_EQ(drawer.portComboBox()->currentIndex(), 0) << "the choice moved";

    HeldProbe late;
    {
        SettingsDrawer other;
        GPSSettingsController gone(&other, fakePorts(ports(1)));
        gone.setGpsdProbe(late.probe());
        gone.awakeFromNib();
        ASSERT_TRUE(late.asked());
    }
    late.answer(true);
    QTest::qWait(50); // the late answer finds no controller, and is dropped
}

// No serial port: the program waits for the gpsd's answer before it says
// "NSNoGPS" and quits; a gpsd that answers is a port to connect to.
TEST_F(SettingsDrawerTest, NoPortButAGpsdThatAnswersIsNoReasonToQuit) {
    const struct {
        const char* legend;
        bool answers;
        QStringList listed;
        int terminations;
    } rows[] = {
        {"a gpsd answers", true, {"gpsd (localhost)"}, 0},
        {"none answers", false, {}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        display_.shown.clear();
        HeldProbe held;
        SettingsDrawer drawer;
        GPSSettingsController controller(&drawer, fakePorts({}));
        int terminations = 0;
        controller.setTerminator([&] { ++terminations; });
        controller.setGpsdProbe(held.probe());
        controller.awakeFromNib();
        ASSERT_TRUE(held.asked());
        EXPECT_EQ(terminations, 0) << "ended before the gpsd answered";
        EXPECT_TRUE(display_.panelMessages().isEmpty());
        held.answer(row.answers);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return drawer.portComboBox()->count() > 0 || terminations > 0; }, 2000));
        EXPECT_EQ(items(drawer.portComboBox()), row.listed);
        EXPECT_EQ(drawer.portComboBox()->currentIndex(), -1) << "a port chosen for the user";
        EXPECT_EQ(controller.canConnect(), row.answers);
        EXPECT_EQ(terminations, row.terminations);
        EXPECT_EQ(display_.panelMessages().size(), row.terminations);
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
