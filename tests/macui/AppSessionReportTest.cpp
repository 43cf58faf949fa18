// GPS > Session Report: the report of every verified line the window has
// taken, in words and as the JSON object `fixwatch --report` prints; a line
// that fails the checksum test is not in it.
#include "AppTestSupport.h"
#include "GPSController.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "SessionReportDialog.h"
#include "ui_main.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class AppSessionReportTest : public AppFixture {};

TEST_F(AppSessionReportTest, MenuItemShowsTheRunningSessionsReport) {
    FixwatchLayout& layout = make({QStringLiteral("/dev/ttyUSB0")});
    layout.awakeFromNib();
    Ui::MainWindow& ui = layout.window().form();
    // In the GPS menu, right after Disconnect.
    const QList<QAction*> items = ui.gpsMenu->actions();
    const qsizetype disconnect = items.indexOf(ui.gpsDisconnectMenuItem);
    ASSERT_GE(disconnect, 0);
    ASSERT_LT(disconnect + 1, items.size());
    EXPECT_EQ(items[disconnect + 1], &layout.sessionReportMenuItem());

    GPSController& gps = layout.gpsController();
    gps.handleReceivedLine("$GPGGA,120000.00,0000.0000,N,00000.000,E,1,06,1.5,12.0,M,0.0,M,,\r\n");
    gps.handleReceivedLine("$GPGSA,A,3,,,,,,,,,,,,,2.0,1.5,1.3\r\n");
    gps.handleReceivedLine("$GPGSV,1,1,01,05,40,100,40\r\n");
    gps.handleReceivedLine("$GPGGA,120002.00,0000.0000,N,00000.000,E,2,08,0.5,12.0,M,0.0,M,,\r\n");
    // A wrong checksum: not counted.
    gps.handleReceivedLine("$GPGGA,120030.00,0000.0000,N,00000.000,E,0,00,,,M,,M,,*00\r\n");

    layout.sessionReportMenuItem().trigger();
    SessionReportDialog* dialog = layout.sessionReportDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->text()->accessibleName().isEmpty());
    const QString text = dialog->text()->toPlainText();
    const std::string shown = text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Receiver time covered: 2.0 s"))) << shown;
    EXPECT_TRUE(text.contains(QStringLiteral("Time to first 3D fix: 0.0 s"))) << shown;
    EXPECT_TRUE(text.contains(QStringLiteral("Epochs of quality DGPS: 50.0 %"))) << shown;
    EXPECT_TRUE(text.contains(QStringLiteral("Mean signal GP: 40.0 dB-Hz"))) << shown;
    EXPECT_TRUE(text.contains(QStringLiteral("HDOP: min 0.5, median 0.5, max 1.5"))) << shown;
    EXPECT_TRUE(text.contains(
        QStringLiteral("{\"seconds\":2,\"ttffSeconds\":0,\"fixShare\":{\"none\":0,\"GPS\":0.5,")))
        << shown;
}

} // namespace
