// The whole layout on pseudo-terminals that play the receiver: the automatic
// connection, closing the window, a new port and rate from the settings
// drawer, a port that cannot be opened, and the speed unit.
#include "Alert.h"
#include "AppTestSupport.h"
#include "FakePortList.h"
#include "GPSSatelliteController.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "MacUiTestSupport.h"
#include "MainWindow.h"
#include "NSSatelliteView.h"
#include "NmeaSentence.h"
#include "PtyPair.h"
#include "QStringPrinter.h"
#include "RecordingAlertDisplay.h"
#include "SatellitePanel.h"
#include "Settings.h"
#include "SettingsDrawer.h"
#include "ui_main.h"

#include <QAccessible>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

using namespace std::chrono_literals;

// A sentence body ("$GPRMC,...") with its checksum and line end, as a
// receiver sends it.
std::string sentence(const std::string& body) {
    return fixtest::NmeaSentence(body.substr(1));
}

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W";
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1";
const std::string kLastSetNmea = "$PSRF103,05,00,01,01*20\r\n";

class AppLinkTest : public AppFixture {
  protected:
    // Starts the program with `ports` offered and `stored` remembered from
    // the last run, at 4800 bit/s.
    FixwatchLayout& start(const QStringList& ports, const QString& stored,
                          GPSControllerTiming timing = shortTiming()) {
        Settings::setItem(QStringLiteral("serialPort"), stored);
        Settings::setItem(QStringLiteral("rate"), QStringLiteral("4800"));
        EXPECT_TRUE(Settings::save());
        Settings::reload();
        make(ports, std::move(timing));
        layout_->awakeFromNib();
        return *layout_;
    }

    // Waits for the program to open `pty` at `rate`, answers its wait for the
    // receiver's version line and waits until it switched the sentences on.
    ::testing::AssertionResult connected(fixtest::PtyPair& pty, const QString& rate) {
        const QString opened =
            QStringLiteral("#### Open %1 at %2").arg(QString::fromStdString(pty.slavePath()), rate);
        if (!waitFor([&] { return monitorText(*layout_).contains(opened); }))
            return ::testing::AssertionFailure() << "no \"" << opened.toStdString() << "\" line";
        pty.send("$Version GSW3.5.0 test receiver\r\n");
        const std::string out = pty.receiveUntil(kLastSetNmea, 5000ms);
        if (out.find(kLastSetNmea) == std::string::npos)
            return ::testing::AssertionFailure() << "sentences not switched on, got: " << out;
        if (!waitFor([&] { return layout_->gpsController().hasConnection(); }))
            return ::testing::AssertionFailure() << "no connection";
        return ::testing::AssertionSuccess();
    }

    // Runs the event loop while `pty` sends a sentence every 100 ms, as a
    // receiver does (a silent line would hold the reader in a read for
    // seconds), and collects what the program writes to it, until `done`.
    bool whileReceiving(fixtest::PtyPair& pty, std::string& written,
                        const std::function<bool()>& done) {
        auto last = std::chrono::steady_clock::now() - 1s;
        return waitFor([&] {
            if (std::chrono::steady_clock::now() - last > 100ms) {
                pty.send(sentence(kRmc));
                last = std::chrono::steady_clock::now();
            }
            written += pty.receiveFor(5ms); // under 2 ms it would not even poll
            return done();
        });
    }

    Ui::MainWindow& form() { return layout_->window().form(); }
};

TEST_F(AppLinkTest, ConnectsByItselfAndClosingTheWindowEndsTheLink) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString port = QString::fromStdString(pty.slavePath());
    FixwatchLayout& layout = start({port}, port);
    ASSERT_TRUE(connected(pty, "4800"));

    layout.window().close();
    std::string written;
    EXPECT_TRUE(whileReceiving(pty, written, [&] {
        return !layout.gpsController().hasConnection();
    })) << "the link is still open after the window closed";
    EXPECT_FALSE(layout.satelliteDrawer().isVisible()) << "drawers go with their window";
    EXPECT_FALSE(layout.monitorDrawer().isVisible());
    // Nothing opens it again behind the closed window.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(layout.gpsController().hasConnection());
    EXPECT_EQ(monitorText(layout).count(QStringLiteral("#### Open")), 1);
}

TEST_F(AppLinkTest, NewPortAndRateFromTheSettingsDrawerReconnect) {
    fixtest::PtyPair first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    const QString firstPort = QString::fromStdString(first.slavePath());
    const QString secondPort = QString::fromStdString(second.slavePath());
    FixwatchLayout& layout = start({firstPort, secondPort}, firstPort);
    ASSERT_TRUE(connected(first, "4800"));

    // The user picks another rate and then another port.
    SettingsDrawer& drawer = layout.settingsDrawer();
    drawer.rateComboBox()->setCurrentIndex(drawer.rateComboBox()->findText("9600"));
    drawer.portComboBox()->setCurrentIndex(1);
    emit drawer.portComboBox()->activated(1);

    // The receiver is told over the old link to switch to the new rate.
    const std::string rateSwitch = "$PSRF100,1,9600,8,1,0*0D\r\n";
    std::string toFirst;
    EXPECT_TRUE(whileReceiving(first, toFirst, [&] {
        return toFirst.find(rateSwitch) != std::string::npos;
    })) << toFirst;
    ASSERT_TRUE(connected(second, "9600"));
    EXPECT_EQ(layout.gpsSettingsController().port(), secondPort);
    EXPECT_EQ(layout.gpsSettingsController().rate(), QStringLiteral("9600"));
    const termios settings = second.slaveSettings();
    EXPECT_EQ(cfgetospeed(&settings), speed_t(B9600));

    // The new link carries sentences to the window.
    second.send(sentence(kRmc));
    EXPECT_TRUE(waitFor([&] { return !form().latitudeField->text().isEmpty(); }))
        << "no position shown from the new port";
    EXPECT_EQ(form().utcField->text(), QStringLiteral("12:35:19"));
}

TEST_F(AppLinkTest, PortThatCannotBeOpenedShowsASheetWithItsName) {
    const QString port = QStringLiteral("/nonexistent/ttyGONE0");
    FixwatchLayout& layout = start({port}, port);
    ASSERT_TRUE(waitFor([&] {
        for (const auto& shown : display_.shown)
            if (shown.kind == QStringLiteral("sheet")) return true;
        return false;
    })) << "no sheet";
    const auto& sheet = display_.shown.back();
    EXPECT_EQ(sheet.kind, QStringLiteral("sheet"));
    EXPECT_EQ(sheet.message, *Alert::localizedStringWithKey("NSUnableToOpenPort"));
    EXPECT_EQ(sheet.informative, port);
    EXPECT_EQ(sheet.buttons, QStringList{*Alert::localizedStringWithKey("NSOK")});
    EXPECT_EQ(sheet.window, &layout.window());
    EXPECT_FALSE(layout.gpsController().hasConnection());
    EXPECT_FALSE(monitorText(layout).contains(QStringLiteral("#### Open")));
}

// Next to gpsd, on real loopback sockets. Nothing listening on the stored
// gpsd:// port: an alert on the window and a monitor line name it and say
// "connection refused"; a gpsd started there later is read by itself. A gpsd
// killed mid-stream: a monitor line says so, the values go, no alert comes;
// started again, it is read again. The monitor says once that the receiver
// set-up is skipped, although the first connection was a retry.
TEST_F(AppLinkTest, GpsdRefusedOrKilledIsShownAndReadAgainWhenItAnswers) {
    const int port = fixtest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const QString source = QStringLiteral("gpsd://127.0.0.1:%1").arg(port);
    GPSControllerTiming timing = shortTiming();
    timing.networkRetry = 300ms; // instead of two seconds
    FixwatchLayout& layout = start({source}, source, std::move(timing));
    const QString opened = QStringLiteral("#### Open ") + source;
    auto sheets = [&] {
        std::vector<RecordingAlertDisplay::Shown> found;
        for (const auto& shown : display_.shown)
            if (shown.kind == QStringLiteral("sheet")) found.push_back(shown);
        return found;
    };
    auto positionShown = [&] { return !form().latitudeField->text().isEmpty(); };

    {
        SCOPED_TRACE("nothing listens");
        ASSERT_TRUE(waitFor([&] { return !sheets().empty(); })) << "no alert";
        const auto sheet = sheets().front();
        EXPECT_EQ(sheet.message, *Alert::localizedStringWithKey("NSUnableToReachReceiver"));
        EXPECT_EQ(sheet.informative, source + QStringLiteral(": connection refused"));
        EXPECT_EQ(sheet.window, &layout.window());
        EXPECT_TRUE(monitorText(layout).contains(QStringLiteral("#### ") + source +
                                                 QStringLiteral(": connection refused")))
            << monitorText(layout).toStdString();
        EXPECT_FALSE(layout.gpsController().hasConnection());
    }

    fixtest::GpsSimOptions options;
    options.ttffSeconds = 1;
    options.speed = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    auto gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    {
        SCOPED_TRACE("a gpsd starts");
        EXPECT_TRUE(waitFor(positionShown, 20s)) << monitorText(layout).toStdString();
        EXPECT_EQ(monitorText(layout).count(opened), 1);
        EXPECT_EQ(sheets().size(), 1u);
    }

    gpsd->kill();
    const QString gone = QStringLiteral("#### Receiver disconnected: ") + source +
                         QStringLiteral(": gpsd closed the connection");
    {
        SCOPED_TRACE("the gpsd is killed");
        EXPECT_TRUE(waitFor([&] { return monitorText(layout).contains(gone); }, 3s))
            << monitorText(layout).right(600).toStdString();
        EXPECT_TRUE(waitFor([&] { return !positionShown(); }, 1s)) << "the old position stayed";
        EXPECT_FALSE(layout.gpsController().hasConnection());
        waitFor([] { return false; }, 500ms);
        EXPECT_EQ(sheets().size(), 1u) << "an alert while gpsd is away";
    }

    gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    {
        SCOPED_TRACE("the gpsd starts again");
        EXPECT_TRUE(waitFor(positionShown, 20s)) << monitorText(layout).right(600).toStdString();
        const QString monitor = monitorText(layout);
        EXPECT_EQ(monitor.count(opened), 2);
        EXPECT_EQ(monitor.count(gone), 1);
        EXPECT_EQ(monitor.count(*Alert::localizedStringWithKey("NSGpsdNoSetUp")), 1)
            << monitor.toStdString();
        EXPECT_EQ(sheets().size(), 1u);
    }
    EXPECT_EQ(sim.inputRecord().find("$PSRF"), std::string::npos) << "a command reached gpsd";
}

TEST_F(AppLinkTest, UnitsSwitchTheSpeedTextAndTheAltitudeUnit) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString port = QString::fromStdString(pty.slavePath());
    FixwatchLayout& layout = start({port}, port);
    ASSERT_TRUE(connected(pty, "4800"));

    const struct {
        int units;
        const char* speed;
        bool meters;
    } table[] = {{1, "18.5 KM/H", true}, {2, "10.0 KNOTS", false}, {0, "11.5 MPH", false}};
    for (const auto& row : table) {
        layout.settingsDrawer().unitsComboBox()->setCurrentIndex(row.units);
        pty.send(sentence(kRmc));
        pty.send(sentence(kGsa));
        EXPECT_TRUE(waitFor([&] { return form().sogField->text() == QString(row.speed); }))
            << "units " << row.units << ": speed shows \"" << form().sogField->text().toStdString()
            << "\"";
        EXPECT_TRUE(waitFor([&] { return layout.gpsSatelliteController().meters() == row.meters; }))
            << "units " << row.units;
    }
}

// A screen reader learns from the painted views what they show: after a
// decoded burst the compass says the heading, the lamp its state and the sky
// plot the satellites in view with their place and signal; the fix field is
// named by its caption.
TEST_F(AppLinkTest, PaintedViewsDescribeTheDecodedBurstToAssistiveTechnology) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString port = QString::fromStdString(pty.slavePath());
    FixwatchLayout& layout = start({port}, port);
    ASSERT_TRUE(connected(pty, "4800"));
    auto text = [](QWidget* w, QAccessible::Text kind) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(kind) : QString();
    };
    QWidget* sky = layout.satellitePanel().satelliteView();
    auto burst = [&] {
        pty.send(sentence("$GPGSV,1,1,03,04,40,120,45,17,90,000,,29,05,270,38"));
        pty.send(sentence(kGsa));
        pty.send(sentence(kRmc));
    };
    const bool described = waitFor([&] {
        burst();
        return text(form().compassView, QAccessible::Description).contains("084") &&
               text(sky, QAccessible::Description).startsWith("3 satellites in view");
    });
    EXPECT_TRUE(described) << text(form().compassView, QAccessible::Description).toStdString()
                           << " / " << text(sky, QAccessible::Description).toStdString();
    EXPECT_EQ(text(form().compassView, QAccessible::Name), "Compass");
    EXPECT_EQ(text(form().compassView, QAccessible::Description),
              QString::fromUtf8("Heading 084°"));
    EXPECT_EQ(text(form().dataReadyView, QAccessible::Name), "Data-ready lamp");
    EXPECT_EQ(text(form().dataReadyView, QAccessible::Description), "Decoded data");
    EXPECT_EQ(text(sky, QAccessible::Name), "Satellites");
    EXPECT_EQ(text(sky, QAccessible::Description),
              QString::fromUtf8("3 satellites in view, 2 with a signal; "
                                "04: elevation 40°, azimuth 120°, signal 45 dB-Hz; "
                                "17: elevation 90°, azimuth 0°, signal 0 dB-Hz; "
                                "29: elevation 5°, azimuth 270°, signal 38 dB-Hz"));
    EXPECT_EQ(text(form().fixField, QAccessible::Name), form().fixLabelField->text());
    EXPECT_FALSE(text(form().fixField, QAccessible::Name).isEmpty());
}

// A port typed in the settings drawer: a gpsd:// port opens with Return and
// is read, and joins the recent ports (listed and stored); a mistyped one is
// refused with the alert that says what is wrong, and opens nothing.
TEST_F(AppLinkTest, ATypedNetworkPortOpensAndAMistypedOneIsRefused) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 0;
    options.speed = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    fixtest::GpsdProcess gpsd(port, sim.slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();
    const QString source = QStringLiteral("gpsd://127.0.0.1:%1").arg(port);
    const QString absent = QStringLiteral("/nonexistent/ttyUSB9");
    FixwatchLayout& layout = start({absent}, QString());
    QComboBox* ports = layout.settingsDrawer().portComboBox();
    auto typeAndReturn = [&](const QString& text) {
        ports->lineEdit()->clear();
        // Keys go to the list, which has the focus and hands them to its field.
        QTest::keyClicks(ports, text);
        QTest::keyClick(ports, Qt::Key_Return);
    };

    typeAndReturn(source);
    ASSERT_TRUE(waitFor([&] { return !form().latitudeField->text().isEmpty(); }, 20s))
        << monitorText(layout).toStdString();
    EXPECT_TRUE(monitorText(layout).contains(QStringLiteral("#### Open ") + source));
    QStringList offered;
    for (int i = 0; i < ports->count(); ++i)
        offered << ports->itemText(i);
    EXPECT_EQ(offered, (QStringList{absent, source}));
    EXPECT_EQ(ports->currentText(), source);
    const auto stored = Settings::item(QStringLiteral("recentPorts"), Settings::Type::StringList);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toArray(), QJsonArray{source});

    display_.shown.clear();
    typeAndReturn(QStringLiteral("tcp://host"));
    ASSERT_TRUE(waitFor([&] {
        for (const auto& shown : display_.shown)
            if (shown.kind == QStringLiteral("sheet")) return true;
        return false;
    })) << "no alert";
    const auto sheet = std::find_if(display_.shown.begin(), display_.shown.end(),
                                    [](auto& s) { return s.kind == QStringLiteral("sheet"); });
    EXPECT_EQ(sheet->message, *Alert::localizedStringWithKey("NSUnableToOpenPort"));
    EXPECT_EQ(sheet->informative, QStringLiteral("tcp://host: no port: write tcp://HOST:PORT"));
    EXPECT_FALSE(layout.gpsController().hasConnection());
    offered.clear();
    for (int i = 0; i < ports->count(); ++i)
        offered << ports->itemText(i);
    EXPECT_EQ(offered, (QStringList{absent, source})) << "a mistyped port was kept";
}

} // namespace
