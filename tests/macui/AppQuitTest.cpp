// The quit sequence of the real application: however the program quits, the
// event loop ends and the settings are stored and written to disk. Each test
// runs the application's event loop until the quit.
#include "Alert.h"
#include "AppTestSupport.h"
#include "FakePortList.h"
#include "MacUiTestSupport.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "QuitOnSignals.h"
#include "RecordingAlertDisplay.h"
#include "Settings.h"
#include "SettingsDrawer.h"
#include "SplashPanel.h"
#include "ui_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

class AppQuitTest : public AppFixture {
  protected:
    // Runs the event loop; false when it did not end by itself.
    static bool runUntilQuit() {
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        guard.start(10000);
        QCoreApplication::exec();
        return !timedOut;
    }

    // What the settings file holds now.
    static std::optional<QJsonValue> stored(const char* key, Settings::Type type) {
        Settings::reload();
        return Settings::item(QString::fromLatin1(key), type);
    }
};

TEST_F(AppQuitTest, HelmaroQuitsThroughTheNormalQuitWhichSavesTheSettings) {
    workspace_.executables.insert(QStringLiteral("/opt/Helmaro/Helmaro"));
    FixwatchLayout* layout = &make({"/dev/ttyUSB3", "/dev/ttyUSB4"}, {}, true);
    layout->awakeFromNib();
    SettingsDrawer& drawer = layout->settingsDrawer();
    drawer.portComboBox()->setCurrentIndex(1);
    drawer.rateComboBox()->setCurrentIndex(drawer.rateComboBox()->findText("19200"));
    ASSERT_TRUE(layout->gpsSettingsController().getGPSSettingsSelection());
    drawer.unitsComboBox()->setCurrentIndex(2);

    QTimer::singleShot(0, [&] { layout->splashPanel().helmaroButton()->click(); });
    ASSERT_TRUE(runUntilQuit()) << "the program did not quit after starting Helmaro";
    EXPECT_EQ(workspace_.launched, QStringList{"/opt/Helmaro/Helmaro"});

    layout_.reset();
    EXPECT_EQ(stored("serialPort", Settings::Type::String), QJsonValue("/dev/ttyUSB4"));
    EXPECT_EQ(stored("rate", Settings::Type::String), QJsonValue("19200"));
    EXPECT_EQ(stored("units", Settings::Type::Number), QJsonValue(2));
}

TEST_F(AppQuitTest, NoSerialPortQuitsAfterTheMessageAndStillSavesTheUnits) {
    Settings::setItem(QStringLiteral("serialPort"), QStringLiteral("/dev/ttyUSB9"));
    Settings::setItem(QStringLiteral("units"), 1);
    ASSERT_TRUE(Settings::save());
    Settings::reload();

    FixwatchLayout* layout = &make({}, {}, true);
    layout->awakeFromNib();
    EXPECT_EQ(display_.panelMessages(), QStringList{*Alert::localizedStringWithKey("NSNoGPS")});
    ASSERT_TRUE(runUntilQuit()) << "the program did not quit without a serial port";

    layout_.reset();
    EXPECT_EQ(stored("serialPort", Settings::Type::String), QJsonValue("/dev/ttyUSB9"))
        << "no port was accepted, so the stored one stays";
    EXPECT_EQ(stored("units", Settings::Type::Number), QJsonValue(1));
}

// A log-out (SIGTERM) or Ctrl+C (SIGINT) ends the event loop, and the chosen
// settings are written as at Ctrl+Q.
TEST_F(AppQuitTest, TermAndInterruptSignalsQuitTheNormalWayAndSaveTheSettings) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        Settings::reload();
        FixwatchLayout* layout = &make({"/dev/ttyUSB3", "/dev/ttyUSB4"}, {}, true);
        QuitOnSignals quitOnSignals([layout] { layout->quitOnSignal(); });
        ASSERT_TRUE(quitOnSignals.installed());
        layout->awakeFromNib();
        SettingsDrawer& drawer = layout->settingsDrawer();
        drawer.portComboBox()->setCurrentIndex(1);
        ASSERT_TRUE(layout->gpsSettingsController().getGPSSettingsSelection());
        const int units = signal == SIGTERM ? 1 : 2;
        drawer.unitsComboBox()->setCurrentIndex(units);

        QTimer::singleShot(0, [signal] { ::raise(signal); });
        ASSERT_TRUE(runUntilQuit()) << "the program did not quit on the signal";

        layout_.reset();
        Alert::setQuitting(false);
        EXPECT_EQ(stored("serialPort", Settings::Type::String), QJsonValue("/dev/ttyUSB4"));
        EXPECT_EQ(stored("units", Settings::Type::Number), QJsonValue(units));
    }
}

// A signal while a start-up alert waits for its OK (a damaged settings file,
// no serial port) ends the alert at once; no other alert follows, the window
// is never shown and the program ends without running its event loop, having
// saved what it read and chose until then.
TEST_F(AppQuitTest, SignalDuringAStartUpAlertQuitsAtOnceAndSavesWhatWasRead) {
    struct Case {
        const char* legend;
        QByteArray fileBefore; // empty: no file
        QStringList ports;
        int signal;
        QJsonObject saved;
        bool damagedKeptAside;
    };
    const Case cases[] = {
        {"a damaged file, SIGTERM",
         "{\"units\": 1,",
         {"/dev/ttyUSB3"},
         SIGTERM,
         {{"units", 0}},
         true},
        {"a key of the wrong type, SIGINT: the keys after it are still read",
         R"({"serialPort":5,"units":2,"theirs":"kept"})",
         {"/dev/ttyUSB3"},
         SIGINT,
         {{"units", 2}, {"theirs", "kept"}},
         false},
        {"no serial port, SIGTERM", R"({"units":1})", {}, SIGTERM, {{"units", 1}}, false},
        {"a damaged file and no serial port: the second alert does not come",
         "not json",
         {},
         SIGINT,
         {{"units", 0}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Alert::setQuitting(false);
        display_.shown.clear();
        display_.panelCloses = display_.panelsTimedOut = 0;
        QFile::remove(Settings::path());
        QFile::remove(Settings::path() + ".corrupt");
        {
            QFile file(Settings::path());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.fileBefore);
        }
        Settings::reload();
        // The panel waits as a real one does; the signal comes while it waits.
        display_.modalPanels = true;
        const int signal = c.signal;
        display_.onPanelShown = [signal] { ::raise(signal); };

        FixwatchLayout* layout = &make(c.ports, {}, true);
        QuitOnSignals quitOnSignals([layout] { layout->quitOnSignal(); });
        ASSERT_TRUE(quitOnSignals.installed());
        layout->awakeFromNib();
        display_.modalPanels = false;

        EXPECT_EQ(display_.panelsTimedOut, 0) << "the alert waited for its OK after the signal";
        EXPECT_EQ(display_.panelMessages().size(), 1)
            << display_.panelMessages().join('|').toStdString();
        EXPECT_TRUE(layout->quitBeforeStart());
        EXPECT_TRUE(layout->terminating());
        EXPECT_FALSE(layout->window().isVisible());

        layout_.reset();
        Alert::setQuitting(false);
        QFile file(Settings::path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object(), c.saved);
        EXPECT_EQ(QFile::exists(Settings::path() + ".corrupt"), c.damagedKeptAside);
    }
}

// Settings that cannot be written, at a quit: the reason goes to standard
// error and to the monitor, and no dialog asks for an OK (a log-out would wait
// for it). Here the settings folder's place is taken by a file.
TEST_F(AppQuitTest, AFailedSaveAtAQuitIsLoggedAndNeverAskedAbout) {
    const struct {
        const char* legend;
        std::function<void(FixwatchLayout&)> quit;
    } rows[] = {
        {"SIGTERM", [](FixwatchLayout&) { ::raise(SIGTERM); }},
        {"SIGINT", [](FixwatchLayout&) { ::raise(SIGINT); }},
        {"the quit menu item",
         [](FixwatchLayout& layout) { layout.window().form().quitMenuItem->trigger(); }},
    };
    const QString folder = QFileInfo(Settings::path()).absolutePath();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        Alert::setQuitting(false);
        display_.shown.clear();
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        Settings::reload();

        FixwatchLayout* layout = &make({"/dev/ttyUSB3"}, {}, true);
        QuitOnSignals quitOnSignals([layout] { layout->quitOnSignal(); });
        layout->awakeFromNib();

        // Standard error into a file while the program quits.
        QTemporaryFile errors;
        ASSERT_TRUE(errors.open());
        std::fflush(stderr);
        const int savedError = ::dup(STDERR_FILENO);
        ASSERT_GE(savedError, 0);
        ::dup2(errors.handle(), STDERR_FILENO);
        QTimer::singleShot(0, [&] { row.quit(*layout); });
        const bool quit = runUntilQuit();
        std::fflush(stderr);
        ::dup2(savedError, STDERR_FILENO);
        ::close(savedError);
        ASSERT_TRUE(quit) << "the program did not quit";

        EXPECT_TRUE(display_.panelMessages().isEmpty())
            << display_.panelMessages().join('|').toStdString();
        errors.seek(0);
        const QString said = QString::fromLocal8Bit(errors.readAll());
        EXPECT_TRUE(said.contains("fixwatch: ") && said.contains(folder)) << said.toStdString();
        const QString monitor = monitorText(*layout);
        EXPECT_TRUE(monitor.contains("#### ") && monitor.contains(folder)) << monitor.toStdString();
        layout_.reset();
        QFile::remove(folder);
    }
    Alert::setQuitting(false);
}

// The quit without a serial port writes the file as every quit does: settings
// held only in memory reach the disk, and a damaged file is replaced (and kept
// aside). Before the fix this quit returned before anything was saved.
TEST_F(AppQuitTest, NoSerialPortQuitWritesTheSettingsFile) {
    struct Case {
        const char* legend;
        QByteArray fileBefore; // empty: no file
    };
    const Case cases[] = {
        {"no settings file yet", {}},
        {"a damaged settings file", "{\"units\": 1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QFile::remove(Settings::path());
        QFile::remove(Settings::path() + ".corrupt");
        if (!c.fileBefore.isEmpty()) {
            QFile file(Settings::path());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.fileBefore);
        }
        Settings::reload();
        // Known only in memory until a save writes it.
        Settings::setItem(QStringLiteral("units"), 2);

        FixwatchLayout* layout = &make({}, {}, true);
        layout->awakeFromNib();
        ASSERT_TRUE(layout->terminating());
        ASSERT_TRUE(runUntilQuit()) << "the program did not quit without a serial port";
        layout_.reset();

        EXPECT_EQ(stored("units", Settings::Type::Number), QJsonValue(2));
        EXPECT_EQ(QFile::exists(Settings::path() + ".corrupt"), !c.fileBefore.isEmpty());
    }
}

} // namespace
