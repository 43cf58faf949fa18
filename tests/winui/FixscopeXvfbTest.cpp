// End to end: the real fixscope program on a virtual X display (Xvfb), started
// on gpssim's pseudo-terminal. It must send the cold start, decode the stream
// and paint a fix: blue signal bars (satellites used in the fix) under the sky
// plot. The last screenshot is kept as fixscope-window.png in the build folder.
// The receiver's WAAS reply must check the box on screen, and a recording
// started like a user does (xdotool types the name and clicks "Log File") must
// hold exactly the lines gpssim put on the line while it ran.
#include "DisplayTool.h"
#include "GpsSimProcess.h"
#include "QtTestApp.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <optional>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kWindowWidth = 544;
constexpr int kScreenHeight = 720;
constexpr QRgb kBarBlue = 0xFF0000FF;
// The client area is fixed; the menu bar stands above it in the window.
constexpr int kClientHeight = 588;
// Setup panel controls, in client pixels (the panel sits at the client's
// top left; one dialog unit is two pixels).
const QRect kWaasBox(250, 94, 124, 20);
const QRect kLogFileBox(362, 122, 72, 20);
const QRect kRecordName(434, 118, 94, 26);

// Blue pixels in the band of the signal bars (below the sky plot).
int BarPixels(const QImage& shot) {
    int n = 0;
    for (int y = shot.height() / 2 + 100; y < shot.height(); ++y)
        for (int x = 0; x < std::min(kWindowWidth, shot.width()); ++x) n += shot.pixel(x, y) == kBarBlue;
    return n;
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
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is missing (scripts/deps installs it)";
        // Xvfb picks a free display itself and writes its number on standard
        // output: tests running at the same time never share a display.
        server_.start(xvfb_, {"-displayfd", "1", "-screen", "0", QStringLiteral("640x%1x24").arg(kScreenHeight),
                              "-nolisten", "tcp"});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                server_.waitForReadyRead(100);
                return server_.canReadLine() || server_.state() == QProcess::NotRunning;
            },
            20000));
        const QByteArray number = server_.readLine().trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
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

    QImage Screenshot(const QString& path) {
        QProcess grab;
        grab.start(import_, {"-display", display_, "-window", "root", path});
        if (!grab.waitForFinished(10000) || grab.exitCode() != 0) return {};
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // Runs xdotool on the test's display; true when it succeeded.
    bool Xdotool(const QStringList& args) { return fixtest::RunOnDisplay(xdotool_, args, display_).has_value(); }

    // Where the client area of fixscope's window starts on the screen: below
    // its menu bar. Empty until the window is shown.
    std::optional<QPoint> ClientOrigin() {
        const auto geometry = fixtest::RunOnDisplay(
            xdotool_, {"search", "--onlyvisible", "--name", "Fixscope", "getwindowgeometry", "--shell"}, display_);
        if (!geometry) return std::nullopt;
        const QString out = QString::fromUtf8(*geometry);
        auto value = [&out](const char* key) {
            const QRegularExpression re(QStringLiteral("%1=(-?\\d+)").arg(key));
            const auto m = re.match(out);
            return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
        };
        const auto x = value("X"), y = value("Y"), height = value("HEIGHT");
        if (!x || !y || !height || *height < kClientHeight) return std::nullopt;
        return QPoint(*x, *y + *height - kClientHeight);
    }

    // A click on the middle of a panel control.
    bool Click(const QPoint& origin, const QRect& control) {
        const QPoint at = origin + control.center();
        // No --sync: it waits for a pointer motion that never comes when the
        // pointer already stands there. The X server keeps the order anyway.
        return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.2", "click", "1"});
    }

    QString xvfb_, import_, xwininfo_, xdotool_, display_;
    QProcess server_, app_;
};

// Dark pixels (a check mark) inside a check box's square: the square stands at
// the control's left, as tall as the text.
int CheckMarkPixels(const QImage& shot, const QPoint& origin, const QRect& box) {
    const QRect square(origin + box.topLeft() + QPoint(3, 4), QSize(box.height() - 8, box.height() - 8));
    int n = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
        }
    return n;
}

// Removes a file the test made, however the test ends.
struct RemovedAtEnd {
    QString path;
    ~RemovedAtEnd() { QFile::remove(path); }
};

// A recording: UTF-16 little-endian behind a byte order mark, one unit per
// byte received. Empty when the file is not that.
std::optional<QByteArray> ReadRecording(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray raw = file.readAll();
    if (!raw.startsWith("\xFF\xFE") || raw.size() % 2 != 0) return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = 2; i < raw.size(); i += 2) {
        if (raw[i + 1] != 0) return std::nullopt; // gpssim sends no unit above 255
        bytes += raw[i];
    }
    return bytes;
}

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

TEST_F(FixscopeOnXvfb, ReceiverWaasRepliesCheckAndClearTheBox) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())}, QString::fromStdString(sim.devicePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";

    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 20000));
    const QString shotPath = QDir(QDir::tempPath()).filePath(QStringLiteral("fixscope-waas-%1.png").arg(getpid()));
    const RemovedAtEnd shotGone{shotPath};
    int marks = -1;
    auto boxShows = [&](bool checked) {
        return QTest::qWaitFor(
            [&] {
                const QImage shot = Screenshot(shotPath);
                if (shot.isNull()) return false;
                marks = CheckMarkPixels(shot, *origin, kWaasBox);
                return checked ? marks >= 6 : marks == 0;
            },
            30000);
    };
    // gpssim came up with WAAS off and said so in its start-up text.
    EXPECT_TRUE(boxShows(false)) << "WAAS box not clear at the start: " << marks << " dark pixels";

    ASSERT_TRUE(sim.clearInputRecord());
    ASSERT_TRUE(sim.sendLine("WAAS Enable"));
    EXPECT_TRUE(boxShows(true)) << "the reply \"WAAS Enable\" did not check the box: " << marks << " dark pixels";
    ASSERT_TRUE(sim.sendLine("WAAS Disable"));
    EXPECT_TRUE(boxShows(false)) << "the reply \"WAAS Disable\" did not clear the box: " << marks << " dark pixels";
    // A reply only shows the receiver's state: nothing goes back to it.
    EXPECT_EQ(sim.inputRecord().find("$PSRF151"), std::string::npos) << sim.inputRecord();
}

TEST_F(FixscopeOnXvfb, RecordingHoldsExactlyTheLinesReceivedWhileItRan) {
    const QString outputRecord = QDir(QDir::tempPath()).filePath(QStringLiteral("gpssim-output-%1.bin").arg(getpid()));
    const RemovedAtEnd outputRecordGone{outputRecord};
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    options.speed = 2;
    options.recordOutputFile = outputRecord.toStdString();
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--engineering", "--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";
    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 20000));

    // The recording goes beside the program, named after the text in the field.
    const QString name = QStringLiteral("e2e%1").arg(getpid());
    const QString recording = QFileInfo(QStringLiteral(FIXSCOPE_BINARY)).dir().filePath(name + "_log.txt");
    QFile::remove(recording);
    const RemovedAtEnd recordingGone{recording};
    ASSERT_TRUE(Click(*origin, kRecordName));
    ASSERT_TRUE(Xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(Xdotool({"type", "--delay", "20", name}));
    ASSERT_TRUE(Click(*origin, kLogFileBox));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recording); }, 20000))
        << "no recording at " << recording.toStdString();
    QTest::qWait(4000); // several bursts
    ASSERT_TRUE(Click(*origin, kLogFileBox)); // stops it: the file is complete
    QTest::qWait(1000);
    const auto recorded = ReadRecording(recording);
    sim.stop();

    ASSERT_TRUE(recorded.has_value()) << "not a UTF-16 recording with a byte order mark";
    QFile out(outputRecord);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray sent = out.readAll();
    out.close();

    // Whole lines, the first one from its start and the last one to its line
    // end, one after the other as gpssim sent them: nothing lost, added or cut.
    EXPECT_GE(recorded->count('\n'), 20) << "too few lines recorded: " << recorded->toStdString();
    EXPECT_TRUE(recorded->endsWith("\r\n"));
    const qsizetype at = sent.indexOf(*recorded);
    EXPECT_GE(at, 0) << "the recording is not a run of the lines gpssim sent:\n" << recorded->toStdString();
    if (at > 0) {
        EXPECT_EQ(sent[at - 1], '\n') << "the recording starts inside a line";
    }
}

} // namespace
