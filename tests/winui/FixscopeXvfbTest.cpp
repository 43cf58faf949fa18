// End to end: the real fixscope program on a virtual X display (Xvfb), started
// on gpssim's pseudo-terminal. It must send the cold start, decode the stream
// and paint a fix: blue signal bars (satellites used in the fix) under the sky
// plot. The last screenshot is kept as fixscope-window.png in the build folder.
#include "GpsSimProcess.h"
#include "QtTestApp.h"

#include <QFile>
#include <QImage>
#include <QProcess>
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

TEST(FixscopeOnXvfb, PaintsAFixFromGpssim) {
    fixtest::TestApp();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString import = QStandardPaths::findExecutable("import");
    if (xvfb.isEmpty() || import.isEmpty()) GTEST_SKIP() << "needs Xvfb and ImageMagick's import";
    const QString display = FreeDisplay();
    ASSERT_FALSE(display.isEmpty());

    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 4;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();

    QProcess server;
    server.start(xvfb, {display, "-screen", "0", QStringLiteral("640x%1x24").arg(kScreenHeight),
                        "-nolisten", "tcp"});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000)) << "Xvfb did not start";

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("FIX_EXTRA_PORTS", QString::fromStdString(sim.devicePath()));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(FIXSCOPE_BINARY), {"--port", QString::fromStdString(sim.devicePath())});
    ASSERT_TRUE(app.waitForStarted(5000));

    EXPECT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";

    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-window.png");
    QImage shot;
    const bool painted = QTest::qWaitFor(
        [&] {
            QProcess grab;
            grab.start(import, {"-display", display, "-window", "root", shotPath});
            if (!grab.waitForFinished(10000) || grab.exitCode() != 0) return false;
            shot = QImage(shotPath);
            return !shot.isNull() && BarPixels(shot) > 200;
        },
        40000);
    EXPECT_TRUE(painted) << "no blue signal bars: no fix painted";
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);

    app.terminate();
    if (!app.waitForFinished(5000)) app.kill();
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace
