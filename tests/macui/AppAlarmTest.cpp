// The window's alarms: a fix that goes silent is told lost once, and back once
// when a fix comes again, on every way out: the notifier, a monitor line, the
// events log and the status lamp's accessible description.
#include "AlarmCenter.h"
#include "AppTestSupport.h"
#include "GPSController.h"
#include "MainWindow.h"
#include "MonitorPanel.h"
#include "ui_main.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class AppAlarmTest : public AppFixture {};

const char kFix[] = "$GPGGA,120000.00,4807.0381,N,01131.0005,E,1,08,0.9,545.4,M,46.9,M,,\r\n";

TEST_F(AppAlarmTest, SilenceIsToldLostOnceAndTheNextFixBack) {
    FixwatchLayout& layout = make({QStringLiteral("/dev/ttyUSB0")});
    layout.awakeFromNib();
    AlarmCenter& alarms = layout.alarmCenter();
    QStringList told;
    alarms.setNotifier([&told](const QString&, const QString& body) { told << body; });
    alarms.setSilenceSeconds(0.2);

    layout.gpsController().handleReceivedLine(kFix);
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); })) << "no fix lost after the silence";
    EXPECT_EQ(told, QStringList{QStringLiteral("Fix lost: no sentence for 0.2 s")});
    // Still silent: not told again.
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() > 600; });
    EXPECT_EQ(told.size(), 1);

    layout.gpsController().handleReceivedLine(kFix);
    ASSERT_TRUE(waitFor([&] { return told.size() == 2; }));
    EXPECT_EQ(told[1], QStringLiteral("Fix back: GPS"));
    EXPECT_EQ(layout.window().form().dataReadyView->accessibleDescription(), told[1]);

    QPlainTextEdit* monitor = layout.monitorPanel().monitorTextView();
    EXPECT_TRUE(waitFor([&] {
        return monitor->toPlainText().contains(QStringLiteral("Alarm: Fix lost")) &&
               monitor->toPlainText().contains(QStringLiteral("Alarm: Fix back: GPS"));
    })) << monitor->toPlainText().toStdString();

    QFile log(QString::fromStdString(alarms.log().path()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << alarms.log().path();
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_EQ(lines.count(QLatin1Char('\n')), 2) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  Fix lost: no sentence for 0.2 s\n")));
    EXPECT_TRUE(lines.endsWith(QStringLiteral("  Fix back: GPS\n")));
}

} // namespace
