// The history drawer in the whole layout: its menu item and key, the samples
// the GPS controller's sentences give it, the cursor the keys move and what a
// screen reader is told of it, and the two exports through a test's own file
// dialog.
#include "AppTestSupport.h"
#include "GPSHistoryController.h"
#include "HistoryPanel.h"
#include "HistoryView.h"
#include "MainWindow.h"
#include "NSSatelliteView.h"
#include "NmeaSentence.h"
#include "QStringPrinter.h"
#include "SatellitePanel.h"
#include "ui_main.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class HistoryDrawerTest : public AppFixture {
  protected:
    FixwatchLayout& started() {
        FixwatchLayout& layout = make({"/dev/ttyUSB0"});
        layout.awakeFromNib();
        return layout;
    }
    void feed(FixwatchLayout& layout, const std::string& body) {
        layout.gpsController().handleReceivedLine(fixtest::NmeaSentence(body.substr(1)));
    }
    // `seconds` receiver seconds from 12:00:00 of a GPS-only receiver:
    // GSV's count, GSA's dilutions, GGA's quality and altitude.
    void feedSeconds(FixwatchLayout& layout, int first, int seconds) {
        for (int s = first; s < first + seconds; ++s) {
            char utc[32];
            std::snprintf(utc, sizeof utc, "12%02d%02d.00", s / 60, s % 60);
            feed(layout, "$GPGSV,1,1,09,03,40,100,41,07,30,200,38,09,20,300,35");
            feed(layout, "$GPGSA,A,3,03,07,09,,,,,,,,,,2.1,1.1,1.8");
            feed(layout, std::string("$GPGGA,") + utc + ",4807.038,N,01131.000,E,1,07,1.1," +
                             std::to_string(500 + s) + ".0,M,46.9,M,,");
        }
    }
};

TEST_F(HistoryDrawerTest, OpensFromTheDrawersMenuWithCtrl6AndTakesTheLeftEdge) {
    FixwatchLayout& layout = started();
    Ui::MainWindow& ui = layout.window().form();
    EXPECT_TRUE(ui.drawersMenu->actions().contains(ui.historyMenuItem));
    EXPECT_EQ(ui.historyMenuItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+6")));
    EXPECT_FALSE(layout.historyDrawer().isVisible());
    ui.accuracyMenuItem->trigger();
    ui.historyMenuItem->trigger();
    EXPECT_TRUE(layout.historyDrawer().isOpen());
    EXPECT_EQ(layout.historyDrawer().edge(), Drawer::Edge::Left);
    EXPECT_FALSE(layout.accuracyDrawer().isVisible()) << "one drawer on the left edge";
    EXPECT_FALSE(layout.splashDrawer().isVisible());
    ui.splashMenuItem->trigger();
    EXPECT_FALSE(layout.historyDrawer().isVisible());
}

TEST_F(HistoryDrawerTest, TheKeysMoveTheCursorAndItsValuesAreReadOut) {
    FixwatchLayout& layout = started();
    layout.window().form().historyMenuItem->trigger();
    feedSeconds(layout, 0, 5);
    HistoryView* view = layout.historyPanel().chartView();
    ASSERT_EQ(view->state().samples.size(), 5u);
    EXPECT_EQ(view->state().cursor, std::optional<std::size_t>(4)) << "follows the newest";
    const QString newest = view->accessibleDescription();
    EXPECT_TRUE(newest.startsWith(QStringLiteral("12:00:04 UTC. In view/used: G 9/7. HDOP 1.10, "
                                                 "PDOP 2.10.")))
        << newest.toStdString();
    EXPECT_TRUE(newest.contains(QStringLiteral("Altitude 504.0 m"))) << newest.toStdString();
    EXPECT_EQ(layout.historyPanel().readout()->text(), newest);

    struct Step {
        const char* legend;
        Qt::Key key;
        const char* time;
    };
    const Step steps[] = {{"Home: the oldest", Qt::Key_Home, "12:00:00"},
                          {"Right: one on", Qt::Key_Right, "12:00:01"},
                          {"End: the newest", Qt::Key_End, "12:00:04"},
                          {"Left: one back", Qt::Key_Left, "12:00:03"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.legend);
        QTest::keyClick(view, step.key);
        EXPECT_TRUE(view->accessibleDescription().startsWith(QLatin1String(step.time)))
            << view->accessibleDescription().toStdString();
    }
    // A cursor the user moved stays on its second as samples come.
    feedSeconds(layout, 5, 2);
    EXPECT_TRUE(view->accessibleDescription().startsWith(QStringLiteral("12:00:03")));
}

TEST_F(HistoryDrawerTest, ExportsTheShownSpanAsCsvAndPng) {
    FixwatchLayout& layout = started();
    layout.window().form().historyMenuItem->trigger();
    feedSeconds(layout, 0, 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString next;
    layout.gpsHistoryController().setSaveDialog(
        [&](const QString&, const QString&) { return next; });

    next = QString();
    EXPECT_FALSE(layout.gpsHistoryController().exportCsv()) << "cancelled";
    next = dir.filePath(QStringLiteral("span.csv"));
    layout.historyPanel().csvButton()->click();
    QFile csv(next);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // header, three seconds, the last line's end
    EXPECT_TRUE(lines[1].startsWith("43200,12:00:00,9,7,")) << lines[1].toStdString();

    next = dir.filePath(QStringLiteral("charts.png"));
    layout.historyPanel().pngButton()->click();
    const QImage png(next);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), layout.historyPanel().chartView()->size());

    next = dir.filePath(QStringLiteral("no/such/folder/x.csv"));
    EXPECT_FALSE(layout.gpsHistoryController().exportCsv());
    EXPECT_FALSE(layout.historyPanel().readout()->text().startsWith(QStringLiteral("12:")))
        << "the readout says why";
}

TEST_F(HistoryDrawerTest, AClickOnASatelliteInTheSkyPlotPicksItsSignal) {
    FixwatchLayout& layout = started();
    layout.window().form().satellitesMenuItem->trigger();
    layout.window().form().historyMenuItem->trigger();
    NSSatelliteView* sky = layout.satellitePanel().satelliteView();
    auto second = [&](int s) {
        const std::string utc = "1200" + std::string(s < 10 ? "0" : "") + std::to_string(s);
        feed(layout, "$GPGSV,1,1,02,03,40,100,41,07,30,200,38");
        feed(layout, "$GLGSV,1,1,01,70,60,300,33");
        feed(layout, "$GNGSA,A,3,03,07,,,,,,,,,,,2.1,1.1,1.8,1");
        feed(layout, "$GNGSA,A,3,70,,,,,,,,,,,,2.1,1.1,1.8,2");
        feed(layout, "$GNGGA," + utc + ",4807.038,N,01131.000,E,1,03,1.1,500.0,M,46.9,M,,");
    };
    second(0);
    // The label R70 in the sky plot's picture, clicked in its middle.
    const DrawList& list = sky->drawList();
    const auto label = std::find_if(list.begin(), list.end(), [](const Primitive& p) {
        const auto* t = std::get_if<Text>(&p);
        return t && t->text == QStringLiteral("R70");
    });
    ASSERT_NE(label, list.end()) << "the sky plot labels GLONASS 70";
    const Text& text = std::get<Text>(*label);
    const QPoint middle(int(text.at.x + 6), int(float(sky->height()) - text.at.y - 5));
    QTest::mouseClick(sky, Qt::LeftButton, {}, middle);
    const QString title =
        layout.gpsHistoryController().chartState().titles[HistoryChartState::signal];
    EXPECT_TRUE(title.endsWith(QStringLiteral("R70 (black)"))) << title.toStdString();
    second(1);
    const auto& samples = layout.gpsHistoryController().chartState().samples;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].pickedSignal, GPSHistorySample::kNoSignal) << "before the click";
    EXPECT_EQ(samples[1].pickedSignal, 33);
    // A second click lets it go.
    QTest::mouseClick(sky, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(layout.gpsHistoryController().chartState().picked);
}

} // namespace
