// End to end: the real fixscope program on a virtual X display (Xvfb), started
// on gpssim's pseudo-terminal. It must send the cold start, decode the stream
// and paint a fix: blue signal bars (satellites used in the fix) under the sky
// plot. The last screenshot is kept as fixscope-window.png in the build folder.
#include "GpsSimProcess.h"
#include "QtTestApp.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int kWindowWidth = 544;
constexpr int kScreenHeight = 720;
constexpr QRgb kBarBlue = 0xFF0000FF;

// Blue pixels in the band of the signal bars (below the sky plot).
int BarPixels(const QImage& shot) {
    int n = 0;
    for (int y = shot.height() / 2 + 100; y < shot.height(); ++y)
        for (int x = 0; x < std::min(kWindowWidth, shot.width()); ++x) n += shot.pixel(x, y) == kBarBlue;
    return n;
}

QString FreeDisplay() {
    for (int n = 90; n < 190; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return {};
}

// The titles of the display's windows, as xwininfo lists them.
QString WindowTitles(const QString& xwininfo, const QString& display) {
    QProcess list;
    list.start(xwininfo, {"-display", display, "-root", "-tree"});
    if (!list.waitForFinished(10000)) return {};
    return QString::fromUtf8(list.readAllStandardOutput());
}

// One fixscope on its own Xvfb display; children are ended whatever happens.
class FixscopeOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        fixtest::TestApp();
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        import_ = QStandardPaths::findExecutable("import");
        xwininfo_ = QStandardPaths::findExecutable("xwininfo");
        if (xvfb_.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
        ASSERT_FALSE(import_.isEmpty()) << "ImageMagick's import is missing (scripts/deps installs it)";
        ASSERT_FALSE(xwininfo_.isEmpty()) << "xwininfo is missing (scripts/deps installs x11-utils)";
        display_ = FreeDisplay();
        ASSERT_FALSE(display_.isEmpty());
        server_.start(xvfb_, {display_, "-screen", "0", QStringLiteral("640x%1x24").arg(kScreenHeight),
                              "-nolisten", "tcp"});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000)) << "Xvfb did not start";
    }

    void TearDown() override {
        if (app_.state() != QProcess::NotRunning) {
            app_.terminate();
            if (!app_.waitForFinished(5000)) app_.kill();
            app_.waitForFinished(2000);
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

    void StartFixscope(const QStringList& args, const QString& extraPorts) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TZ", "UTC");
        if (!extraPorts.isEmpty()) env.insert("FIX_EXTRA_PORTS", extraPorts);
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedChannels);
        app_.start(QStringLiteral(FIXSCOPE_BINARY), args);
        ASSERT_TRUE(app_.waitForStarted(5000));
    }

    // Takes screenshots until the signal bars of satellites used in a fix show.
    bool WaitForBars(const QString& shotPath, QImage& shot) {
        return QTest::qWaitFor(
            [&] {
                QProcess grab;
                grab.start(import_, {"-display", display_, "-window", "root", shotPath});
                if (!grab.waitForFinished(10000) || grab.exitCode() != 0) return false;
                shot = QImage(shotPath);
                return !shot.isNull() && BarPixels(shot) > 200;
            },
            40000);
    }

    QString xvfb_, import_, xwininfo_, display_;
    QProcess server_, app_;
};

TEST_F(FixscopeOnXvfb, PaintsAFixFromGpssimAndTitlesTheTimeToFirstFix) {
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 4;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())}, QString::fromStdString(sim.devicePath()));

    EXPECT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";

    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-window.png");
    QImage shot;
    EXPECT_TRUE(WaitForBars(shotPath, shot)) << "no blue signal bars: no fix painted";
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);

    // The cold start reset the measurement; the first 3D fix puts the time to
    // first fix into the window's title.
    const QRegularExpression ttff(QStringLiteral("\"Fixscope  \\d+ Sec\""));
    QString titles;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (titles = WindowTitles(xwininfo_, display_)).contains(ttff); }, 30000))
        << "no title with the time to first fix among:\n" << titles.toStdString();
}

TEST_F(FixscopeOnXvfb, ReplaysACaptureWithoutAPort) {
    const QString capture = QStringLiteral(FIX_CORPUS_DIR "/bu353s4.pgl");
    if (!QFile::exists(capture)) GTEST_SKIP() << "no capture at " << capture.toStdString();
    StartFixscope({"--replay", capture}, {});
    QImage shot;
    EXPECT_TRUE(WaitForBars(QStringLiteral(FIX_BINARY_DIR "/fixscope-replay.png"), shot))
        << "the replayed capture's fix was not painted";
}

} // namespace
