// End to end: the real fixscope program on a virtual X display (Xvfb), started
// on gpssim's pseudo-terminal. It must send the cold start, decode the stream
// and paint a fix: blue signal bars (satellites used in the fix) under the sky
// plot. The last screenshot is kept as fixscope-window.png in the build folder.
// The receiver's WAAS reply must check the box on screen, and a recording
// started like a user does (xdotool types the name and clicks "Log File") must
// hold exactly the lines gpssim put on the line while it ran and replay as
// them. Get Status, clicked, puts its command on the line. Installed and run
// by an ordinary user, fixscope records into that user's data folder.
// A receiver pulled out must vanish from the window within seconds, open no
// window while it is away, and be read again by itself when it is plugged back in.
// With large fonts on a laptop's screen the window must fit the screen and
// scroll to the signal bars. A gpsd that answers is offered in the port list
// and read from it; without one the list has no such entry.
#include "DisplayTool.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "QtTestApp.h"
#include "XvfbServer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kWindowWidth = 544;
constexpr int kScreenHeight = 720;
// A used GPS satellite's bar, in the GPS colour.
constexpr QRgb kBarBlue = 0xFF005AFF;
// The client area is fixed; the menu bar stands above it in the window.
constexpr int kClientHeight = 588;
// With --engineering the setup panel grows to hold the engineering rows.
constexpr int kEngineeringClientHeight = kClientHeight + 76;
// Setup panel controls, in client pixels (the panel sits at the client's
// top left; one dialog unit is two pixels).
const QRect kStartGpsButton(14, 60, 110, 26);
const QRect kColdStartButton(14, 92, 110, 26);
const QRect kWaasBox(250, 94, 124, 20);
// The engineering controls, where --engineering lays them out.
const QRect kLogFileBox(208, 190, 84, 20);
const QRect kRecordName(60, 188, 140, 26);
const QRect kGetStatus(400, 124, 132, 26);

// Blue pixels in the band of the signal bars (below the sky plot).
int BarPixels(const QImage& shot) {
    int n = 0;
    for (int y = shot.height() / 2 + 100; y < shot.height(); ++y)
        for (int x = 0; x < std::min(kWindowWidth, shot.width()); ++x)
            n += shot.pixel(x, y) == kBarBlue;
    return n;
}

// Pixels of dark text in an area of a screenshot.
int DarkPixels(const QImage& shot, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
        }
    return n;
}

// Pixels of red text (the log view's red lines) in an area.
int RedPixels(const QImage& shot, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
        }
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
        xvfb_ = fixtest::XvfbServer::Program();
        import_ = QStandardPaths::findExecutable("import");
        xwininfo_ = QStandardPaths::findExecutable("xwininfo");
        if (xvfb_.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
        ASSERT_FALSE(import_.isEmpty())
            << "ImageMagick's import is missing (scripts/deps installs it)";
        ASSERT_FALSE(xwininfo_.isEmpty())
            << "xwininfo is missing (scripts/deps installs x11-utils)";
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is missing (scripts/deps installs it)";
        ASSERT_TRUE(server_.Start(xvfb_, screen_, 20000)) << "Xvfb did not start";
        display_ = server_.Display();
    }

    void TearDown() override {
        if (app_.state() != QProcess::NotRunning) {
            app_.terminate();
            if (!app_.waitForFinished(5000)) app_.kill();
            app_.waitForFinished(2000);
        }
        server_.Stop();
    }

    void StartFixscope(const QStringList& args, const QString& extraPorts) {
        StartProgram(QStringLiteral(FIXSCOPE_BINARY), args, extraPorts);
    }

    void StartProgram(const QString& program, const QStringList& args, const QString& extraPorts) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TZ", "UTC");
        // A configuration of the test's own: a developer's stored position
        // format or recent ports would change what the window shows.
        env.insert("XDG_CONFIG_HOME", config_.path());
        if (!extraPorts.isEmpty())
            env.insert("FIX_EXTRA_PORTS", extraPorts);
        else
            env.remove("FIX_EXTRA_PORTS");
        for (const QString& key : extraEnv_.keys())
            env.insert(key, extraEnv_.value(key));
        if (!fontDpi_.isEmpty()) env.insert("QT_FONT_DPI", fontDpi_);
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedChannels);
        app_.start(program, args);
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
    bool Xdotool(const QStringList& args) {
        return fixtest::RunOnDisplay(xdotool_, args, display_).has_value();
    }

    // Where the client area of fixscope's window starts on the screen: below
    // its menu bar. Empty until the window is shown.
    std::optional<QPoint> ClientOrigin(int clientHeight = kClientHeight) {
        const auto window = WindowGeometry();
        if (!window || window->height() < clientHeight) return std::nullopt;
        return QPoint(window->x(), window->y() + window->height() - clientHeight);
    }

    // A click on the middle of a panel control.
    bool Click(const QPoint& origin, const QRect& control) {
        const QPoint at = origin + control.center();
        // No --sync: it waits for a pointer motion that never comes when the
        // pointer already stands there. The X server keeps the order anyway.
        return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                        "0.2", "click", "1"});
    }

    // fixscope's window on the screen, frame included (none without a window
    // manager). Empty until the window is shown.
    std::optional<QRect> WindowGeometry() {
        const auto geometry = fixtest::RunOnDisplay(
            xdotool_,
            {"search", "--onlyvisible", "--name", "Fixscope", "getwindowgeometry", "--shell"},
            display_);
        if (!geometry) return std::nullopt;
        const QString out = QString::fromUtf8(*geometry);
        auto value = [&out](const char* key) {
            const QRegularExpression re(QStringLiteral("%1=(-?\\d+)").arg(key));
            const auto m = re.match(out);
            return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
        };
        const auto x = value("X"), y = value("Y"), w = value("WIDTH"), h = value("HEIGHT");
        if (!x || !y || !w || !h) return std::nullopt;
        return QRect(*x, *y, *w, *h);
    }

    // The open popup of a list (a window of its own named "fixscope", where
    // the main window is "Fixscope"): its place on the screen. Empty while
    // no list is open.
    std::optional<QRect> OpenPopup() {
        static const QRegularExpression row(QStringLiteral(
            R"(^\s+(0x[0-9a-f]+) "fixscope": \("fixscope" "fixscope"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))"));
        for (const QString& line : WindowTitles(xwininfo_, display_).split('\n')) {
            const auto m = row.match(line);
            if (!m.hasMatch()) continue;
            const QRect frame(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                              m.captured(3).toInt());
            if (frame.width() < 50 || frame.height() < 10) continue;
            QProcess info;
            info.start(xwininfo_, {"-display", display_, "-id", m.captured(1)});
            if (info.waitForFinished(10000) &&
                info.readAllStandardOutput().contains("Map State: IsViewable"))
                return frame;
        }
        return std::nullopt;
    }

    QSize screen_{640, kScreenHeight};
    QString fontDpi_;              // QT_FONT_DPI for fixscope; empty: Qt's own
    QProcessEnvironment extraEnv_; // more variables for fixscope
    QString xvfb_, import_, xwininfo_, xdotool_, display_;
    fixtest::XvfbServer server_;
    QTemporaryDir config_;
    QProcess app_;
};

// A laptop's screen with large fonts: 1366 x 768 pixels at 144 dpi (a scale
// of 1.5), where fixscope's window at its own size is taller than the screen.
class FixscopeOnLaptopScreenWithLargeFonts : public FixscopeOnXvfb {
  protected:
    FixscopeOnLaptopScreenWithLargeFonts() {
        screen_ = QSize(1366, 768);
        fontDpi_ = QStringLiteral("144");
    }
};

// Dark pixels (a check mark) inside a check box's square: the square stands at
// the control's left, as tall as the text.
int CheckMarkPixels(const QImage& shot, const QPoint& origin, const QRect& box) {
    const QRect square(origin + box.topLeft() + QPoint(3, 4),
                       QSize(box.height() - 8, box.height() - 8));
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

// The lines of the recording at `path` so far (0 while it is not readable).
qsizetype RecordedLines(const QString& path) {
    const auto recorded = ReadRecording(path);
    return recorded ? recorded->count('\n') : 0;
}

// Waits until the file at `path` has not grown for 300 ms: a recording that was
// stopped. False when it still grows after `limitMs`.
bool WaitUntilItStopsGrowing(const QString& path, int limitMs) {
    return QTest::qWaitFor(
        [&] {
            const qint64 before = QFileInfo(path).size();
            QTest::qWait(300);
            return QFileInfo(path).size() == before;
        },
        limitMs);
}

// `fixscope --decode FILE` run as `program` `prefixArgs`: its JSON lines, or
// nothing when it failed.
std::optional<QByteArray> DecodeHeadless(const QString& program, QStringList prefixArgs,
                                         const QString& file) {
    QProcess decode;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "UTC");
    decode.setProcessEnvironment(env);
    if (prefixArgs.isEmpty())
        decode.start(program, {"--decode", file});
    else
        decode.start(program, prefixArgs << "--decode" << file);
    if (!decode.waitForFinished(20000) || decode.exitStatus() != QProcess::NormalExit ||
        decode.exitCode() != 0) {
        ADD_FAILURE() << "--decode " << file.toStdString() << ": "
                      << decode.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return decode.readAllStandardOutput();
}

// The seconds in the title "Fixscope  N Sec", once it shows them.
std::optional<int> TitleSeconds(const QString& titles) {
    static const QRegularExpression ttff(QStringLiteral("\"Fixscope  (\\d+) Sec\""));
    const auto match = ttff.match(titles);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toInt();
}

TEST_F(FixscopeOnXvfb, PaintsAFixFromGpssimAndTitlesTheTimeToFirstFix) {
    // One receiver second a second, so that the time to first fix fixscope
    // measures on its clock is gpssim's --ttff.
    constexpr int kTtff = 3;
    constexpr int kTolerance = 2;
    fixtest::GpsSimOptions options;
    options.ttffSeconds = kTtff;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));

    // gpssim powered up cold when fixscope opened it; the first 3D fix puts
    // the time to first fix into the window's title. gpssim's control input
    // stays quiet meanwhile: each command wakes it, which changes when it
    // notices the open and so whether its first burst reaches fixscope.
    QString titles;
    std::optional<int> seconds;
    auto waitForTitle = [&] {
        return QTest::qWaitFor(
            [&] {
                titles = WindowTitles(xwininfo_, display_);
                return (seconds = TitleSeconds(titles)).has_value();
            },
            (kTtff + 20) * 1000);
    };
    {
        SCOPED_TRACE("Start GPS on a receiver that powers up");
        ASSERT_TRUE(waitForTitle()) << "no title with the time to first fix among:\n"
                                    << titles.toStdString();
        EXPECT_NEAR(*seconds, kTtff, kTolerance) << titles.toStdString();
    }
    EXPECT_NE(sim.inputRecord().find("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"),
              std::string::npos)
        << "fixscope did not send the cold start when it opened the port";

    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-window.png");
    QImage shot;
    EXPECT_TRUE(WaitForBars(shotPath, shot)) << "no blue signal bars: no fix painted";
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);

    {
        SCOPED_TRACE("the Cold Start button");
        std::optional<QPoint> origin;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 20000));
        ASSERT_TRUE(sim.clearInputRecord());
        ASSERT_TRUE(Click(*origin, kColdStartButton));
        EXPECT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
            << "the button sent no cold start";
        // The reset clears the measurement at once, so the old title goes first.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !TitleSeconds(WindowTitles(xwininfo_, display_)); }, 5000))
            << "the title kept the last time to first fix";
        ASSERT_TRUE(waitForTitle()) << "no title with the time to first fix among:\n"
                                    << titles.toStdString();
        EXPECT_NEAR(*seconds, kTtff, kTolerance) << titles.toStdString();
    }
}

TEST_F(FixscopeOnXvfb, ReplaysACaptureWithoutAPort) {
    const QString capture = QStringLiteral(FIX_CORPUS_DIR "/bu353s4.pgl");
    ASSERT_TRUE(QFile::exists(capture)) << "no capture at " << capture.toStdString();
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
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";

    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 20000));
    const QString shotPath =
        QDir(QDir::tempPath()).filePath(QStringLiteral("fixscope-waas-%1.png").arg(getpid()));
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
    EXPECT_TRUE(boxShows(true)) << "the reply \"WAAS Enable\" did not check the box: " << marks
                                << " dark pixels";
    ASSERT_TRUE(sim.sendLine("WAAS Disable"));
    EXPECT_TRUE(boxShows(false)) << "the reply \"WAAS Disable\" did not clear the box: " << marks
                                 << " dark pixels";
    // A reply only shows the receiver's state: nothing goes back to it.
    EXPECT_EQ(sim.inputRecord().find("$PSRF151"), std::string::npos) << sim.inputRecord();
}

TEST_F(FixscopeOnXvfb, RecordingHoldsExactlyTheLinesReceivedWhileItRan) {
    const QString outputRecord =
        QDir(QDir::tempPath()).filePath(QStringLiteral("gpssim-output-%1.bin").arg(getpid()));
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
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (origin = ClientOrigin(kEngineeringClientHeight)).has_value(); }, 20000));

    // The recording goes beside the program, named after the text in the field.
    const QString name = QStringLiteral("e2e%1").arg(getpid());
    const QString recording =
        QFileInfo(QStringLiteral(FIXSCOPE_BINARY)).dir().filePath(name + "_log.txt");
    QFile::remove(recording);
    const RemovedAtEnd recordingGone{recording};
    ASSERT_TRUE(Click(*origin, kRecordName));
    ASSERT_TRUE(Xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(Xdotool({"type", "--delay", "20", name}));
    ASSERT_TRUE(Click(*origin, kLogFileBox));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recording); }, 20000))
        << "no recording at " << recording.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return RecordedLines(recording) > 20; }, 20000))
        << "several bursts did not reach the recording";
    ASSERT_TRUE(Click(*origin, kLogFileBox)); // stops it: the file is complete
    EXPECT_TRUE(WaitUntilItStopsGrowing(recording, 10000)) << "the recording did not stop";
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
    EXPECT_GE(at, 0) << "the recording is not a run of the lines gpssim sent:\n"
                     << recorded->toStdString();
    if (at > 0) {
        EXPECT_EQ(sent[at - 1], '\n') << "the recording starts inside a line";
    }

    // The recording replays as the lines it holds: the decoded state after
    // each line is the one that the same bytes as a plain capture give.
    const QString plain =
        QDir(QDir::tempPath()).filePath(QStringLiteral("fixscope-plain-%1.pgl").arg(getpid()));
    const RemovedAtEnd plainGone{plain};
    QFile plainFile(plain);
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.write(*recorded);
    plainFile.close();
    const auto fromRecording = DecodeHeadless(QStringLiteral(FIXSCOPE_BINARY), {}, recording);
    const auto fromCapture = DecodeHeadless(QStringLiteral(FIXSCOPE_BINARY), {}, plain);
    ASSERT_TRUE(fromRecording && fromCapture);
    EXPECT_EQ(fromRecording->count('\n'), recorded->count('\n')) << "one state per recorded line";
    EXPECT_EQ(*fromRecording, *fromCapture);
}

TEST_F(FixscopeOnXvfb, GetStatusClickedWithTheMousePutsItsCommandOnTheWire) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--engineering", "--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";
    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (origin = ClientOrigin(kEngineeringClientHeight)).has_value(); }, 20000));
    ASSERT_TRUE(sim.clearInputRecord());
    ASSERT_TRUE(Click(*origin, kGetStatus));
    EXPECT_TRUE(sim.waitForInput("$PSRF153,1*3D\r\n", 10s)) << "on the wire: " << sim.inputRecord();
}

// With the keys alone, in the panel's order on screen: the port typed into its
// list, Tab Tab to Start GPS and Space; then Tab to Cold Start and Space; then
// Tab past Power Save and WAAS/EGNOS to VTG and Space. Each step's command must
// reach the receiver.
TEST_F(FixscopeOnXvfb, KeysAloneStartTheLinkSendAColdStartAndCheckVtg) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    const QString device = QString::fromStdString(sim.devicePath());
    StartFixscope({}, device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ClientOrigin().has_value(); }, 20000));
    const std::string coldStart = "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n";

    // A window manager gives a new window the focus; without one, the test does.
    ASSERT_TRUE(
        Xdotool({"search", "--onlyvisible", "--name", "Fixscope", "windowfocus", "--sync"}));
    ASSERT_TRUE(Xdotool({"type", "--delay", "60", device}));
    ASSERT_TRUE(Xdotool({"key", "--delay", "150", "Tab", "Tab", "space"}));
    ASSERT_TRUE(sim.waitForInput(coldStart, 10s))
        << "Start GPS did not open the typed port; gpssim received: " << sim.inputRecord();

    ASSERT_TRUE(sim.clearInputRecord());
    ASSERT_TRUE(Xdotool({"key", "--delay", "150", "Tab", "space"}));
    EXPECT_TRUE(sim.waitForInput(coldStart, 10s))
        << "Tab and Space did not send a cold start; gpssim received: " << sim.inputRecord();

    ASSERT_TRUE(sim.clearInputRecord());
    ASSERT_TRUE(Xdotool({"key", "--delay", "150", "Tab", "Tab", "Tab", "space"}));
    EXPECT_TRUE(sim.waitForInput("$PSRF103,05,00,01,01*20\r\n", 10s))
        << "three Tabs and Space did not check VTG; gpssim received: " << sim.inputRecord();
}

// Installed into a prefix that only root may write and run by an ordinary
// user: a recording goes to that user's ~/.local/share/fixscope and replays.
TEST_F(FixscopeOnXvfb, InstalledForAnOrdinaryUserRecordsIntoTheDataFolderAndReplays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to install into a root-owned prefix and to run as nobody";
    const QString runuser =
        QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin", "/usr/bin"});
    if (runuser.isEmpty()) GTEST_SKIP() << "runuser is missing";
    struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";

    QTemporaryDir prefix(QDir(QDir::tempPath()).filePath("fixscope-prefix-XXXXXX"));
    QTemporaryDir home(QDir(QDir::tempPath()).filePath("fixscope-home-XXXXXX"));
    ASSERT_TRUE(prefix.isValid() && home.isValid());
    // The prefix is root's and only readable by others; the home is nobody's.
    ASSERT_EQ(::chmod(prefix.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(home.path().toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(::chown(home.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QProcess install;
    install.start(QStringLiteral(CMAKE_PROGRAM),
                  {"--install", QStringLiteral(FIX_BINARY_DIR), "--prefix", prefix.path(),
                   "--component", "fixscope"});
    ASSERT_TRUE(install.waitForFinished(60000) && install.exitCode() == 0)
        << install.readAllStandardError().toStdString();
    const QString installed = prefix.filePath("bin/fixscope");
    ASSERT_TRUE(QFile::exists(installed));
    ASSERT_TRUE(QFile::exists(prefix.filePath("libexec/fixscope/fixscope-window")));

    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    options.speed = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    // The user may use this receiver, as a member of its device's group would.
    ASSERT_EQ(::chmod(sim.slavePath().c_str(), 0666), 0);

    // runuser keeps the environment; HOME is set and XDG_DATA_HOME and
    // XDG_CONFIG_HOME unset by env, so the data and configuration folders
    // are the default ones under the home folder.
    const QStringList asUser = {"-u",
                                "nobody",
                                "--",
                                "env",
                                "-u",
                                "XDG_DATA_HOME",
                                "-u",
                                "XDG_CONFIG_HOME",
                                "HOME=" + home.path()};
    QStringList args = asUser;
    args << installed << "--engineering"
         << "--port" << QString::fromStdString(sim.slavePath());
    StartProgram(runuser, args, QString::fromStdString(sim.slavePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "the installed fixscope did not open gpssim's port";
    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (origin = ClientOrigin(kEngineeringClientHeight)).has_value(); }, 20000));

    const QString recording =
        home.filePath(".local/share/fixscope/_log.txt"); // the name field is empty
    ASSERT_TRUE(Click(*origin, kLogFileBox));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recording); }, 20000))
        << "no recording at " << recording.toStdString();
    // Four bursts or more: the receiver's fix (its second burst) is among them
    // whenever the recording started.
    EXPECT_TRUE(QTest::qWaitFor([&] { return RecordedLines(recording) > 40; }, 20000))
        << "nothing reached the recording";
    ASSERT_TRUE(Click(*origin, kLogFileBox));
    EXPECT_TRUE(WaitUntilItStopsGrowing(recording, 10000)) << "the recording did not stop";
    const auto recorded = ReadRecording(recording);
    ASSERT_TRUE(recorded.has_value()) << "not a UTF-16 recording with a byte order mark";
    EXPECT_GE(recorded->count('\n'), 40);
    EXPECT_EQ(QFileInfo(recording).ownerId(), nobody->pw_uid);
    EXPECT_FALSE(QFile::exists(prefix.filePath("bin/_log.txt")));

    // The same user replays it with the installed program.
    const auto replayed = DecodeHeadless(runuser, QStringList(asUser) << installed, recording);
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->count('\n'), recorded->count('\n'));
    EXPECT_TRUE(replayed->contains("\"fix\":\"3D\"")) << replayed->left(2000).toStdString();
}

// The status panel's value column (date, time, direction, speed, status,
// HDOP, PDOP) in client pixels: the panel starts halfway down plus 30.
const QRect kStatusValues(250, 324 + 5, 80, 140);
// The setup panel with the log view.
const QRect kSetupPanel(0, 0, kWindowWidth, 324);

TEST_F(FixscopeOnXvfb, PulledReceiverVanishesFromTheWindowAndIsReadAgainWhenItReturns) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));
    ASSERT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 10s))
        << "fixscope did not open gpssim's port and send the cold start";
    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 20000));
    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-receiver-gone.png");
    QImage shot;
    ASSERT_TRUE(WaitForBars(shotPath, shot)) << "no fix painted before the receiver was pulled";
    shot = shot.convertToFormat(QImage::Format_RGB32);
    const int redBefore = RedPixels(shot, kSetupPanel.translated(*origin));
    const QString windowsBefore = WindowTitles(xwininfo_, display_);

    // Pulled: within 3 s no bars and no values are left, and a red line says so.
    ASSERT_TRUE(sim.hangUp());
    const auto pulled = std::chrono::steady_clock::now();
    int bars = -1, values = -1, red = -1;
    const bool gone = QTest::qWaitFor(
        [&] {
            shot = Screenshot(shotPath);
            if (shot.isNull()) return false;
            bars = BarPixels(shot);
            values = DarkPixels(shot, kStatusValues.translated(*origin));
            red = RedPixels(shot, kSetupPanel.translated(*origin));
            return bars == 0 && values == 0 && red > redBefore + 30;
        },
        3000);
    const auto shownAfter = std::chrono::steady_clock::now() - pulled;
    EXPECT_TRUE(gone) << "3 s after the hang-up: bar pixels " << bars << ", value pixels " << values
                      << ", red log pixels " << red << " (before " << redBefore << ")";
    EXPECT_LT(shownAfter, 3500ms);
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);
    QString titles = WindowTitles(xwininfo_, display_);
    EXPECT_TRUE(titles.contains(QStringLiteral("\"Fixscope\"")) &&
                !titles.contains(QStringLiteral(" Sec\"")))
        << "the time to first fix stayed in the title:\n"
        << titles.toStdString();

    // Away for several looks for its return (one every 500 ms): no new window.
    // The CPU share of the wait is measured by bench_receiver_pace, and the
    // link's tests count its reader's wake-ups (LinkLoss).
    QTest::qWait(900);
    ASSERT_EQ(app_.state(), QProcess::Running) << "fixscope ended while the receiver was away";
    auto windowCount = [](const QString& tree) { return tree.count(QStringLiteral("\n     0x")); };
    titles = WindowTitles(xwininfo_, display_);
    EXPECT_EQ(windowCount(titles), windowCount(windowsBefore))
        << "a window appeared while the receiver was away:\n"
        << titles.toStdString();

    // Back: read again within 3 s without a click, and without a cold start.
    ASSERT_TRUE(sim.clearInputRecord());
    ASSERT_TRUE(sim.comeBack());
    const QString backPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-receiver-back.png");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot(backPath);
            return !shot.isNull() &&
                   (values = DarkPixels(shot, kStatusValues.translated(*origin))) > 30;
        },
        3000))
        << "no decoded values on screen 3 s after the receiver returned (" << values
        << " dark pixels)";
    // A cold start would have gone out when the port was opened again, before
    // anything was read; gpssim is given a moment to note its input.
    EXPECT_FALSE(sim.waitForInput("$PSRF104", 500ms)) << "a returning receiver was cold-started";
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(backPath);
}

// The COM Port list with the local gpsd probed at a port of the test's own
// (FIX_GPSD_PROBE), once with nothing listening there and once with a gpsd
// that reads gpssim. Opened from the keyboard, the list is one row taller with
// the gpsd; its second-last entry (the last is "Log File:", and no extra port
// is given) then reads the fix through gpsd, and no command reaches the receiver.
TEST_F(FixscopeOnXvfb, PortListOffersTheLocalGpsdOnlyWhileOneAnswersAndReadsTheFixFromIt) {
    const int port = fixtest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    extraEnv_.insert("FIX_GPSD_PROBE", QStringLiteral("127.0.0.1:%1").arg(port));
    auto openList = [&](const QString& shotPath) -> std::optional<QRect> {
        std::optional<QRect> popup;
        if (!QTest::qWaitFor([&] { return ClientOrigin().has_value(); }, 20000)) return popup;
        // Without a window manager the test gives the window the focus; the
        // port list is the panel's first control.
        if (!Xdotool({"search", "--onlyvisible", "--name", "Fixscope", "windowfocus", "--sync"}) ||
            !Xdotool({"key", "F4"}))
            return popup;
        if (QTest::qWaitFor([&] { return (popup = OpenPopup()).has_value(); }, 5000))
            Screenshot(shotPath).copy(0, 0, kWindowWidth, 120).save(shotPath);
        return popup;
    };

    std::optional<QRect> without;
    {
        SCOPED_TRACE("no gpsd answers");
        StartFixscope({}, {});
        without = openList(QStringLiteral(FIX_BINARY_DIR "/fixscope-ports-without-gpsd.png"));
        ASSERT_TRUE(without.has_value()) << "F4 opened no list";
        app_.terminate();
        ASSERT_TRUE(app_.waitForFinished(10000));
    }

    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    fixtest::GpsdProcess gpsd(port, sim.slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();
    SCOPED_TRACE("a gpsd answers");
    StartFixscope({}, {});
    const auto with = openList(QStringLiteral(FIX_BINARY_DIR "/fixscope-ports-with-gpsd.png"));
    ASSERT_TRUE(with.has_value()) << "F4 opened no list";
    const int row = with->height() - without->height();
    EXPECT_TRUE(row >= 14 && row <= 40) << "not one row more with the gpsd: " << without->height()
                                        << " then " << with->height() << " pixels";
    EXPECT_EQ(with->width(), without->width());

    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "End", "Up", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !OpenPopup().has_value(); }, 5000));
    ASSERT_TRUE(sim.clearInputRecord());
    std::optional<QPoint> origin;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (origin = ClientOrigin()).has_value(); }, 5000));
    ASSERT_TRUE(Click(*origin, kStartGpsButton));
    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-gpsd.png");
    QImage shot;
    EXPECT_TRUE(WaitForBars(shotPath, shot)) << "no fix painted from the gpsd entry";
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);
    // A serial port would have had the cold start on Start GPS; gpsd passes nothing on.
    EXPECT_EQ(sim.inputRecord().find("$PSRF"), std::string::npos) << sim.inputRecord();
}

} // namespace

// A receiver of four systems (gpssim --all-systems, GN talkers): the fix is
// decoded (the time to first fix reaches the title, which takes a 3D GNGSA)
// and the panel marks satellites of GPS, GLONASS, Galileo and BeiDou in their
// colours. Used satellites have filled bars (18 by some 40 pixels) and filled
// marks; before the first GSA marks any, a system shows only outlines, its
// legend swatch and dashed rings, under 1,500 pixels of its colour.
TEST_F(FixscopeOnXvfb, ReceiverOfFourSystemsShowsEverySystemAndTheFix) {
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 4;
    options.extraArgs = {"--all-systems"};
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));

    const QRegularExpression ttff(QStringLiteral("\"Fixscope  \\d+ Sec\""));
    QString titles;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (titles = WindowTitles(xwininfo_, display_)).contains(ttff); }, 30000))
        << "no 3D fix from the GN talker's GSA; titles:\n"
        << titles.toStdString();

    // GPS, GLONASS, Galileo, BeiDou as the panel paints them.
    const QRgb colours[] = {0xFF005AFF, 0xFFFF8C00, 0xFF00AA00, 0xFFD200D2};
    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-all-systems.png");
    QImage shot;
    int counts[4] = {};
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = Screenshot(shotPath);
            if (shot.isNull()) return false;
            const QRect window(0, 0, kWindowWidth, shot.height());
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                counts[i] = 0;
                for (int y = window.top(); y <= window.bottom(); ++y)
                    for (int x = window.left(); x <= window.right(); ++x)
                        counts[i] += shot.pixel(x, y) == colours[i];
                all = all && counts[i] > 2000;
            }
            return all;
        },
        30000);
    EXPECT_TRUE(shown) << "pixels of GPS " << counts[0] << ", GLONASS " << counts[1] << ", Galileo "
                       << counts[2] << ", BeiDou " << counts[3];
    if (!shot.isNull()) shot.copy(0, 0, kWindowWidth, shot.height()).save(shotPath);
}

TEST_F(FixscopeOnLaptopScreenWithLargeFonts, WindowFitsTheScreenAndTheSignalBarsCanBeScrolledTo) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 2;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    StartFixscope({"--port", QString::fromStdString(sim.devicePath())},
                  QString::fromStdString(sim.devicePath()));

    std::optional<QRect> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = WindowGeometry()).has_value(); }, 10000))
        << "no fixscope window";
    EXPECT_GT(window->width(), kWindowWidth * 14 / 10)
        << "the large fonts did not scale the window";
    EXPECT_TRUE(QRect(QPoint(0, 0), screen_).contains(*window))
        << "window " << window->width() << "x" << window->height() << "+" << window->x() << "+"
        << window->y() << " on a screen of " << screen_.width() << "x" << screen_.height();

    // The wheel over the status panel's texts (bottom right of the window,
    // clear of the log view) scrolls to the bottom, where the signal bars are.
    const QPoint over(window->x() + window->width() * 2 / 3, window->bottom() - 40);
    QStringList wheel{"mousemove", QString::number(over.x()), QString::number(over.y())};
    for (int i = 0; i < 15; ++i)
        wheel << "click"
              << "5";
    ASSERT_TRUE(Xdotool(wheel));
    const QString shotPath = QStringLiteral(FIX_BINARY_DIR "/fixscope-large-fonts.png");
    QImage shot;
    EXPECT_TRUE(WaitForBars(shotPath, shot))
        << "no signal bars in view; see " << shotPath.toStdString();
}
