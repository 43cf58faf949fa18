#pragma once
// What the application-frame tests share: a workspace that records what it
// was asked, waiting on the event loop, and a layout with fake ports, short
// waits and no modal alert.
#include "Alert.h"
#include "Drawer.h"
#include "FakePortList.h"
#include "FixwatchLayout.h"
#include "GPSMonitorController.h"
#include "MacUiTestSupport.h"
#include "MonitorPanel.h"
#include "RecordingAlertDisplay.h"
#include "Settings.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSet>
#include <QThread>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

class FakeWorkspace : public Workspace {
  public:
    bool isExecutableFileAtPath(const QString& path) const override {
        tested << path;
        return executables.contains(path);
    }
    bool isLaunchableOnVolume(const QString& path, const QString&) const override {
        return isExecutableFileAtPath(path);
    }
    std::optional<QStringList> mountedRemovableMedia() const override {
        ++volumeQueries;
        return volumes;
    }
    bool launchApplication(const QString& path) override {
        launched << path;
        return launchSucceeds;
    }
    bool openURL(const QUrl& url) override {
        opened << url;
        return true;
    }

    QSet<QString> executables;
    std::optional<QStringList> volumes = QStringList{};
    bool launchSucceeds = true;
    mutable QStringList tested;
    mutable int volumeQueries = 0;
    QStringList launched;
    QList<QUrl> opened;
};

// Runs the event loop until `done` answers true or `timeout` passes.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// The waits of the controller, shortened: the automatic connection comes
// after 50 ms instead of 2 s.
inline GPSControllerTiming shortTiming() {
    GPSControllerTiming timing;
    timing.startDelay = std::chrono::milliseconds(50);
    timing.unconnectedPoll = std::chrono::milliseconds(20);
    timing.switchDelay = std::chrono::milliseconds(50);
    return timing;
}

inline QString monitorText(FixwatchLayout& layout) {
    layout.gpsMonitorController().flushPending();
    return layout.monitorPanel().monitorTextView()->toPlainText();
}

// One application, settings in a temporary folder, alerts recorded instead of
// shown, drawers that open at once, and closing a window never quits.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        testApp().setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(configHome_.isValid());
        Settings::reload();
        previous_ = Alert::setDisplay(&display_);
        Drawer::setSlideDuration(0);
    }
    void TearDown() override {
        layout_.reset();
        // A quit signal stops every alert for the rest of a program's run.
        Alert::setQuitting(false);
        Alert::setDisplay(previous_);
        Settings::reload();
    }

    // A layout offering `ports`; the test's own terminate function unless
    // `normalQuit`. The automatic connection waits an hour unless `timing` says.
    FixwatchLayout& make(const QStringList& ports, std::optional<GPSControllerTiming> timing = {},
                         bool normalQuit = false) {
        FixwatchLayoutOptions options;
        options.listPorts = fakePorts(ports);
        if (timing)
            options.timing = *timing;
        else
            options.timing.startDelay = std::chrono::hours(1);
        options.workspace = &workspace_;
        if (!normalQuit) options.terminate = [this] { ++terminations_; };
        layout_ = std::make_unique<FixwatchLayout>(std::move(options));
        return *layout_;
    }

    ScopedConfigHome configHome_;
    RecordingAlertDisplay display_;
    AlertDisplay* previous_ = nullptr;
    FakeWorkspace workspace_;
    int terminations_ = 0;
    std::unique_ptr<FixwatchLayout> layout_;
};
