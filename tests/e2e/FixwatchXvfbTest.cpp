// End to end: the real fixwatch program on a virtual X display (Xvfb) against
// gpssim. fixwatch finds gpssim's device in its stored preferences and connects
// by itself; everything is checked from outside: the bytes gpssim received,
// screenshots of the display and the window list of the X server. The
// program's own waits are shortened through its test hooks (see WindowMain.cpp):
// it connects 200 ms after its start instead of 2 s, and retries a network
// receiver every 300 ms instead of every 2 s. Its CPU share while it waits is
// measured in bench/system (bench_receiver_pace); the tests of its controller
// count the reader's wake-ups.
//
// Every child (Xvfb, gpssim, fixwatch) is owned by the fixture, whose members
// end and reap them also when an assertion fails half-way.
#include "DisplayTool.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "XvfbServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1500;
constexpr int kScreenHeight = 1000;
constexpr int kPoll = 30000; // ms: generous, for a loaded two-core machine

// setNMEA: GGA, GLL, GSA, GSV, RMC and VTG once a second, checksum on, back to back.
constexpr const char* kSixSentences = "$PSRF103,00,00,01,01*25\r\n"
                                      "$PSRF103,01,00,01,01*24\r\n"
                                      "$PSRF103,02,00,01,01*27\r\n"
                                      "$PSRF103,03,00,01,01*26\r\n"
                                      "$PSRF103,04,00,01,01*21\r\n"
                                      "$PSRF103,05,00,01,01*20\r\n";

constexpr QRgb kGreen = 0xFF00FF00; // lamp "decoded", satellite columns with a signal

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct XWindow {
    QString id;
    QRect frame;
};

template <typename Match> int CountIf(const QImage& shot, const QRect& area, Match match) {
    int n = 0;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += match(shot.pixel(x, y));
    return n;
}

int Count(const QImage& shot, const QRect& area, QRgb colour) {
    return CountIf(shot, area, [colour](QRgb p) { return p == colour; });
}

// Black lines and texts, drawn antialiased: dark grey counts too.
int DarkPixels(const QImage& shot, const QRect& area) {
    return CountIf(shot, area,
                   [](QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; });
}

// Where dark text stands in a band: the number of words (ink separated by at
// least kWordGap blank columns; letters stand closer) and the last inked column.
struct TextLine {
    int words = 0;
    int lastInk = -1;
};

TextLine ReadTextLine(const QImage& shot, const QRect& band) {
    constexpr int kWordGap = 5;
    TextLine line;
    int blank = kWordGap;
    const QRect r = band.intersected(shot.rect());
    for (int x = r.left(); x <= r.right(); ++x) {
        if (DarkPixels(shot, QRect(x, r.top(), 1, r.height())) == 0) {
            ++blank;
            continue;
        }
        if (blank >= kWordGap) ++line.words;
        blank = 0;
        line.lastInk = x;
    }
    return line;
}

// The shortened network retry, and a time in which several retries (or
// several looks for a receiver that went away, every 500 ms) have passed.
constexpr int kNetworkRetryMs = 300;
constexpr int kSeveralRetriesMs = 900;

class FixwatchOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fixwatch_e2e_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        xvfb_ = fixtest::XvfbServer::Program();
        if (xvfb_.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
        import_ = QStandardPaths::findExecutable("import");
        xwininfo_ = QStandardPaths::findExecutable("xwininfo");
        ASSERT_FALSE(import_.isEmpty()) << "ImageMagick's import is missing (scripts/deps)";
        ASSERT_FALSE(xwininfo_.isEmpty()) << "xwininfo is missing (scripts/deps)";
        ASSERT_TRUE(config_.isValid());

        ASSERT_TRUE(server_.Start(xvfb_, screen_, kPoll)) << "Xvfb did not start";
        display_ = server_.Display();

        fixtest::GpsSimOptions options;
        options.ttffSeconds = 2;
        sim_ = std::make_unique<fixtest::GpsSimProcess>(options);
        ASSERT_TRUE(sim_->ok()) << sim_->error();
    }

    void TearDown() override {
        // fixwatch first, so it never sees its display or its receiver vanish.
        if (app_.state() != QProcess::NotRunning) {
            app_.terminate();
            if (!app_.waitForFinished(10000)) app_.kill();
            app_.waitForFinished(5000);
        }
        sim_.reset();
        server_.Stop();
    }

    // Starts fixwatch with preferences that name gpssim's device (or `port`).
    // `firstRun`: no stored preferences, as on a new user's first start.
    void StartFixwatch(const QProcessEnvironment& extra = {}, bool firstRun = false,
                       const QString& port = {}) {
        const QString device = port.isEmpty() ? QString::fromStdString(sim_->devicePath()) : port;
        if (!firstRun) {
            ASSERT_TRUE(QDir(config_.path()).mkpath("fixwatch"));
            QFile prefs(config_.filePath("fixwatch/preferences.json"));
            ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
            prefs.write(
                QStringLiteral("{\"serialPort\": \"%1\", \"rate\": \"4800\", \"units\": 1}\n")
                    .arg(device)
                    .toUtf8());
            prefs.close();
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_CONFIG_HOME", config_.path());
        env.insert("FIX_EXTRA_PORTS", device);
        env.insert("FIXWATCH_START_DELAY_MS", "200");
        env.insert("FIXWATCH_NETWORK_RETRY_MS", QString::number(kNetworkRetryMs));
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedChannels);
        app_.start(QStringLiteral(FIXWATCH_BINARY), {});
        ASSERT_TRUE(app_.waitForStarted(10000)) << "fixwatch did not start";
    }

    // The automatic connection: the six sentence-rate commands on the wire.
    bool Connected() { return sim_->waitForInput(kSixSentences, std::chrono::milliseconds(kPoll)); }

    // The windows the X server shows now (mapped and viewable); on this private
    // display they are all fixwatch's.
    std::vector<XWindow> ViewableWindows() {
        std::vector<XWindow> windows;
        const QString tree = RunTool(xwininfo_, {"-display", display_, "-root", "-children"});
        static const QRegularExpression line(QStringLiteral(R"(^\s+(0x[0-9a-f]+) )"));
        for (const QString& row : tree.split('\n')) {
            const auto m = line.match(row);
            if (!m.hasMatch()) continue;
            const QString info = RunTool(xwininfo_, {"-display", display_, "-id", m.captured(1)});
            if (!info.contains(QStringLiteral("Map State: IsViewable"))) continue;
            auto number = [&info](const char* label) {
                const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(label));
                return re.match(info).captured(1).toInt();
            };
            const QRect frame(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                              number("Width"), number("Height"));
            if (frame.width() > 10 && frame.height() > 10)
                windows.push_back({m.captured(1), frame});
        }
        return windows;
    }

    QImage Screenshot() {
        const QString path = QDir(config_.path()).filePath("screen.png");
        QProcess grab;
        grab.start(import_, {"-display", display_, "-window", "root", path});
        if (!grab.waitForFinished(15000) || grab.exitCode() != 0) return {};
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    qint64 Pid() const { return app_.processId(); }

    // The X window that has the keyboard focus, as xwininfo names windows.
    QString FocusedWindow() {
        const auto out = fixtest::RunOnDisplay(xdotool_, {"getwindowfocus"}, display_);
        if (!out) return {};
        return QStringLiteral("0x") + QString::number(out->trimmed().toULongLong(), 16);
    }

    // One xdotool command on the fixture's display, as a user's hand; true when
    // xdotool ended with status 0.
    bool Xdotool(const QStringList& args) {
        return fixtest::RunOnDisplay(xdotool_, args, display_).has_value();
    }

    QString xvfb_, import_, xwininfo_, xdotool_, display_;
    QSize screen_{kScreenWidth, kScreenHeight};
    QTemporaryDir config_;
    fixtest::XvfbServer server_;
    std::unique_ptr<fixtest::GpsSimProcess> sim_;
    QProcess app_;
};

// The window and its three drawers that open at start, found by where they sit:
// the satellites on the right of the main window, the monitor below it and the
// splash on its left.
struct Layout {
    QRect main, satellites, monitor, splash;
    bool complete() const {
        return !main.isNull() && !satellites.isNull() && !monitor.isNull() && !splash.isNull();
    }
    QRect all() const { return main | satellites | monitor | splash; }
};

Layout FindLayout(const std::vector<XWindow>& windows) {
    Layout layout;
    for (const XWindow& w : windows) {
        int neighbours = 0; // the main window touches all three drawers
        for (const XWindow& o : windows) {
            if (o.id == w.id) continue;
            const QRect f = o.frame;
            neighbours += f.left() == w.frame.right() + 1 || f.right() + 1 == w.frame.left() ||
                          f.top() == w.frame.bottom() + 1;
        }
        if (neighbours >= 3) layout.main = w.frame;
    }
    if (layout.main.isNull()) return layout;
    for (const XWindow& w : windows) {
        const QRect f = w.frame;
        if (f.left() == layout.main.right() + 1) layout.satellites = f;
        if (f.right() + 1 == layout.main.left()) layout.splash = f;
        if (f.top() == layout.main.bottom() + 1) layout.monitor = f;
    }
    return layout;
}

// Waits until the window and its three drawers are shown; an incomplete layout
// when they are not within kPoll.
Layout WaitForLayout(const std::function<std::vector<XWindow>()>& viewable) {
    Layout layout;
    // Whether it came in time is the layout's own completeness.
    [[maybe_unused]] const bool shown =
        QTest::qWaitFor([&] { return (layout = FindLayout(viewable())).complete(); }, kPoll);
    return layout;
}

// The X id of the main window of `layout` among `windows`; empty when it is not there.
QString MainWindowId(const std::vector<XWindow>& windows, const Layout& layout) {
    for (const XWindow& w : windows)
        if (w.frame == layout.main) return w.id;
    return {};
}

TEST_F(FixwatchOnXvfb, ConnectsByItselfAndShowsTheFixWithTheDrawersOpen) {
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    EXPECT_TRUE(Connected()) << "no $PSRF103 set from the stored port; gpssim received: "
                             << sim_->inputRecord();

    Layout layout;
    QImage shot;
    int lampGreen = 0, columnsGreen = 0, skyBlack = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            layout = FindLayout(ViewableWindows());
            if (!layout.complete()) return false;
            shot = Screenshot();
            if (shot.isNull()) return false;
            // The lamp sits at the bottom right of the main window.
            const QRect lampArea(layout.main.right() - 60, layout.main.bottom() - 60, 60, 60);
            lampGreen = Count(shot, lampArea, kGreen);
            // Columns in the lower right part of the drawer, rings in its left part.
            const QRect s = layout.satellites;
            columnsGreen = Count(
                shot, QRect(s.center().x(), s.center().y(), s.width() / 2, s.height() / 2), kGreen);
            skyBlack = DarkPixels(shot, QRect(s.left(), s.top(), s.width() / 2, s.height()));
            // The HDOP, HPE and altitude values show once the receiver sent them.
            const int words =
                ReadTextLine(shot, QRect(s.center().x(), s.top(), s.width() / 2, 30)).words;
            return lampGreen > 30 && columnsGreen > 300 && skyBlack > 300 && words >= 5;
        },
        kPoll);
    EXPECT_TRUE(layout.complete())
        << "the main window with the satellite, monitor and splash drawers";
    EXPECT_TRUE(shown) << "lamp green pixels " << lampGreen << ", satellite columns "
                       << columnsGreen << ", sky rings " << skyBlack;

    // The HDOP, HPE and altitude line ("HDOP  1.4  HPE 10m  Altitude 527m")
    // stands whole inside the drawer: at least five words apart, and blank space
    // between its end and the drawer's edge.
    if (!shot.isNull() && layout.complete()) {
        const QRect s = layout.satellites;
        const TextLine line = ReadTextLine(shot, QRect(s.center().x(), s.top(), s.width() / 2, 30));
        EXPECT_GE(line.words, 5) << "the HDOP, HPE and altitude texts are not all there";
        EXPECT_GE(s.right() - line.lastInk, 20)
            << "the text line reaches the drawer's edge: it is cut off";
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-window.png"));
    }
}

// A laptop's screen: the window with its settings, satellite, monitor and
// Helmaro drawers must fit on it, every drawer whole and none over another.
class FixwatchOnLaptopScreen : public FixwatchOnXvfb {
  protected:
    FixwatchOnLaptopScreen() { screen_ = QSize(1366, 768); }
};

TEST_F(FixwatchOnLaptopScreen, EveryDrawerIsWholeOnTheScreen) {
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();

    Layout layout = WaitForLayout([this] { return ViewableWindows(); });
    ASSERT_TRUE(layout.complete());
    const QString mainId = MainWindowId(ViewableWindows(), layout);
    ASSERT_FALSE(mainId.isEmpty());

    // The drawers around the main window, known by its id: with the settings
    // drawer open, the drawer touches the other drawers as the window does.
    auto around = [&](const std::vector<XWindow>& windows) {
        Layout now;
        for (const XWindow& w : windows)
            if (w.id == mainId) now.main = w.frame;
        if (now.main.isNull()) return now;
        for (const XWindow& w : windows) {
            const QRect f = w.frame;
            if (f.left() == now.main.right() + 1) now.satellites = f;
            if (f.right() + 1 == now.main.left()) now.splash = f;
            if (f.top() == now.main.bottom() + 1) now.monitor = f;
        }
        return now;
    };
    // The settings drawer above the window; opening it may move the window,
    // so everything is looked at again until two looks agree.
    auto settingsOpen = [&] {
        const std::vector<XWindow> windows = ViewableWindows();
        const Layout now = around(windows);
        for (const XWindow& w : windows)
            if (now.complete() && w.frame.bottom() + 1 == now.main.top() &&
                w.frame.width() == now.main.width())
                return true;
        return false;
    };
    const bool opened = QTest::qWaitFor(
        [&] {
            if (settingsOpen()) return true;
            Xdotool({"windowfocus", "--sync", mainId});
            Xdotool({"key", "ctrl+1"});
            return QTest::qWaitFor(settingsOpen, 5000);
        },
        kPoll);
    ASSERT_TRUE(opened) << "no settings drawer above the main window after Ctrl+1";
    std::vector<XWindow> windows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<XWindow> first = ViewableWindows();
            std::this_thread::sleep_for(500ms);
            windows = ViewableWindows();
            if (windows.size() != first.size() || windows.size() != 5) return false;
            for (std::size_t i = 0; i < windows.size(); ++i)
                if (windows[i].frame != first[i].frame) return false;
            return true;
        },
        kPoll))
        << "the window and its four drawers did not settle; windows: " << windows.size();

    const QRect screen(QPoint(0, 0), screen_);
    for (const XWindow& w : windows) {
        EXPECT_TRUE(screen.contains(w.frame))
            << "window " << w.id.toStdString() << " at " << w.frame.x() << "," << w.frame.y() << " "
            << w.frame.width() << "x" << w.frame.height() << " leaves the screen";
        for (const XWindow& o : windows)
            if (o.id != w.id) {
                EXPECT_FALSE(w.frame.intersects(o.frame)) << "windows overlap";
            }
    }
    layout = around(windows);
    ASSERT_TRUE(layout.complete());

    // The monitor's Start/Stop and Clear buttons stand at its bottom left;
    // the satellite drawer's HDOP, HPE and altitude line ends inside it.
    // (The values of that line show once the receiver sent them.)
    QImage shot;
    const bool values = QTest::qWaitFor(
        [&] {
            if ((shot = Screenshot()).isNull()) return false;
            const QRect s = layout.satellites;
            return ReadTextLine(shot, QRect(s.center().x(), s.top(), s.width() / 2, 30)).words >= 5;
        },
        kPoll);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(values) << "no HDOP, HPE and altitude values came";
    const QRect m = layout.monitor;
    EXPECT_GT(DarkPixels(shot, QRect(m.left(), m.bottom() - 40, m.width() / 2, 40)), 50)
        << "no button texts at the bottom of the monitor drawer";
    const QRect s = layout.satellites;
    const TextLine line = ReadTextLine(shot, QRect(s.center().x(), s.top(), s.width() / 2, 30));
    EXPECT_GE(line.words, 5) << "the HDOP, HPE and altitude texts are not all there";
    EXPECT_GE(s.right() - line.lastInk, 20) << "the text line reaches the drawer's edge";
    QRect all = layout.all();
    for (const XWindow& w : windows)
        all |= w.frame;
    shot.copy(all).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-1366x768.png"));
}

// Next to gpsd: the stored port is a gpsd of the test's own that reads gpssim's
// line; fixwatch connects by itself, shows the fix, and sends the receiver nothing.
TEST_F(FixwatchOnXvfb, ReadsTheReceiverThroughGpsdAndShowsTheFix) {
    const int port = fixtest::FreeLoopbackPort();
    fixtest::GpsdProcess gpsd(port, sim_->slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();
    ASSERT_NO_FATAL_FAILURE(
        StartFixwatch({}, false, QStringLiteral("gpsd://127.0.0.1:%1").arg(port)));

    Layout layout;
    QImage shot;
    int lampGreen = 0, columnsGreen = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            layout = FindLayout(ViewableWindows());
            if (!layout.complete()) return false;
            shot = Screenshot();
            if (shot.isNull()) return false;
            const QRect lampArea(layout.main.right() - 60, layout.main.bottom() - 60, 60, 60);
            lampGreen = Count(shot, lampArea, kGreen);
            const QRect s = layout.satellites;
            columnsGreen = Count(
                shot, QRect(s.center().x(), s.center().y(), s.width() / 2, s.height() / 2), kGreen);
            return lampGreen > 30 && columnsGreen > 300;
        },
        kPoll);
    EXPECT_TRUE(shown) << "lamp green pixels " << lampGreen << ", satellite columns "
                       << columnsGreen;
    if (!shot.isNull() && layout.complete())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-gpsd.png"));
    // gpsd is started with -b and fixwatch writes nothing to it: no set-up reached the receiver.
    EXPECT_EQ(sim_->inputRecord().find("$PSRF"), std::string::npos) << sim_->inputRecord();
}

int RedPixels(const QImage& shot, const QRect& area) {
    return CountIf(shot, area,
                   [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
}

// The data-ready lamp at the bottom right of the main window.
QRect LampArea(const Layout& layout) {
    return QRect(layout.main.right() - 60, layout.main.bottom() - 60, 60, 60);
}

// Pulled out: the lamp turns red within 3 s, fixwatch then shows no window
// while the receiver is away; plugged back in, it is read again within 3 s
// without any input. (Its CPU share while away: bench_receiver_pace.)
TEST_F(FixwatchOnXvfb, PulledReceiverShowsAtOnceOpensNoWindowAndIsReadAgainWhenItReturns) {
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();
    Layout layout;
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            layout = FindLayout(ViewableWindows());
            if (!layout.complete()) return false;
            shot = Screenshot();
            return !shot.isNull() && Count(shot, LampArea(layout), kGreen) > 30;
        },
        kPoll))
        << "the lamp never turned green";
    std::set<QString> shownBefore;
    for (const XWindow& w : ViewableWindows())
        shownBefore.insert(w.id);

    ASSERT_TRUE(sim_->hangUp());
    int red = 0, green = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            if (shot.isNull()) return false;
            red = RedPixels(shot, LampArea(layout));
            green = Count(shot, LampArea(layout), kGreen);
            return red > 30 && green == 0;
        },
        3000);
    EXPECT_TRUE(shown) << "3 s after the hang-up the lamp has " << red << " red and " << green
                       << " green pixels";
    if (!shot.isNull())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-receiver-gone.png"));

    // Away for several looks for its return.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSeveralRetriesMs));
    ASSERT_EQ(app_.state(), QProcess::Running) << "fixwatch is gone after the hang-up";
    std::set<QString> shownAway;
    for (const XWindow& w : ViewableWindows())
        shownAway.insert(w.id);
    EXPECT_EQ(shownAway, shownBefore)
        << "a window (an alert?) appeared while the receiver was away";

    ASSERT_TRUE(sim_->clearInputRecord());
    ASSERT_TRUE(sim_->comeBack());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && Count(shot, LampArea(layout), kGreen) > 30;
        },
        3000))
        << "no decoded sentence on screen 3 s after the receiver returned";
    // The lines are shown from the first one on; the receiver set-up goes out
    // when the receiver has answered the version query (or 15 lines later).
    EXPECT_TRUE(Connected()) << "not connected as at start-up: " << sim_->inputRecord();
    if (!shot.isNull())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-receiver-back.png"));
}

// The stored port is a gpsd:// port where nothing listens: an alert comes up
// over the window, the retries behind it raise no other, and a gpsd started
// there later is read by itself, the alert still open. (The CPU share of the
// retries: bench_receiver_pace.)
TEST_F(FixwatchOnXvfb, GpsdThatRefusesRaisesAnAlertAndIsReadOnceItAnswers) {
    const int port = fixtest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    ASSERT_NO_FATAL_FAILURE(
        StartFixwatch({}, false, QStringLiteral("gpsd://127.0.0.1:%1").arg(port)));
    Layout layout = WaitForLayout([this] { return ViewableWindows(); });
    ASSERT_TRUE(layout.complete());
    // The alert: a window of its own over the main window.
    std::optional<XWindow> alert;
    auto findAlert = [&] {
        for (const XWindow& w : ViewableWindows())
            if (w.frame != layout.main && w.frame != layout.satellites &&
                w.frame != layout.monitor && w.frame != layout.splash &&
                w.frame.intersects(layout.main))
                alert = w;
        return alert.has_value();
    };
    ASSERT_TRUE(QTest::qWaitFor(findAlert, kPoll)) << "no alert for the refused connection";
    QImage shot = Screenshot();
    if (!shot.isNull())
        shot.copy(layout.all() | alert->frame)
            .save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-gpsd-refused.png"));
    EXPECT_GT(DarkPixels(shot, alert->frame), 100) << "an alert without text";

    // Several retries: still this one alert.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSeveralRetriesMs));
    ASSERT_EQ(app_.state(), QProcess::Running) << "fixwatch ended";
    int alerts = 0;
    for (const XWindow& w : ViewableWindows())
        alerts += w.frame != layout.main && w.frame != layout.satellites &&
                  w.frame != layout.monitor && w.frame != layout.splash;
    EXPECT_EQ(alerts, 1) << "a retry raised another alert";

    fixtest::GpsdProcess gpsd(port, sim_->slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();
    int green = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && (green = Count(shot, LampArea(layout), kGreen)) > 30;
        },
        kPoll))
        << "no sentence on screen after the gpsd came up (" << green << " green lamp pixels)";
}

// A gpsd killed with SIGKILL while fixwatch reads it: the lamp turns red
// within 3 s, the wait for its return raises no alert, the window
// still answers the keyboard (Ctrl+1 opens the settings drawer), and a gpsd
// started again on the port is read again by itself.
TEST_F(FixwatchOnXvfb, GpsdKilledMidStreamTurnsTheLampRedRaisesNoAlertAndIsReadAgain) {
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    const int port = fixtest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    auto gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim_->slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    ASSERT_NO_FATAL_FAILURE(
        StartFixwatch({}, false, QStringLiteral("gpsd://127.0.0.1:%1").arg(port)));
    Layout layout;
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            layout = FindLayout(ViewableWindows());
            if (!layout.complete()) return false;
            shot = Screenshot();
            return !shot.isNull() && Count(shot, LampArea(layout), kGreen) > 30;
        },
        kPoll))
        << "the lamp never turned green";
    std::set<QString> shownBefore;
    QString mainId;
    for (const XWindow& w : ViewableWindows()) {
        shownBefore.insert(w.id);
        if (w.frame == layout.main) mainId = w.id;
    }
    ASSERT_FALSE(mainId.isEmpty());

    gpsd->kill();
    int red = 0, green = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            if (shot.isNull()) return false;
            red = RedPixels(shot, LampArea(layout));
            green = Count(shot, LampArea(layout), kGreen);
            return red > 30 && green == 0;
        },
        3000))
        << "3 s after gpsd was killed the lamp has " << red << " red and " << green
        << " green pixels";
    if (!shot.isNull())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-gpsd-killed.png"));

    std::this_thread::sleep_for(std::chrono::milliseconds(kSeveralRetriesMs));
    ASSERT_EQ(app_.state(), QProcess::Running) << "fixwatch ended after gpsd was killed";
    std::set<QString> shownAway;
    for (const XWindow& w : ViewableWindows())
        shownAway.insert(w.id);
    EXPECT_EQ(shownAway, shownBefore) << "a window (an alert?) appeared while gpsd was away";

    // Ctrl+1 toggles the drawer: pressed again only when it has not come after
    // a while (the key came before the window could take it).
    auto drawerShown = [&] { return ViewableWindows().size() > shownBefore.size(); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (drawerShown()) return true;
            Xdotool({"windowfocus", "--sync", mainId});
            Xdotool({"key", "ctrl+1"});
            return QTest::qWaitFor(drawerShown, 3000);
        },
        10000))
        << "the window did not answer Ctrl+1 while gpsd was away";

    gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim_->slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && Count(shot, LampArea(layout), kGreen) > 30;
        },
        10000))
        << "no sentence on screen 10 s after gpsd came back";
    if (!shot.isNull())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-gpsd-back.png"));
}

// GPS > Disconnect while the receiver is away: it stays unread when it comes
// back, until GPS > Connect (Ctrl+K) connects it.
TEST_F(FixwatchOnXvfb, DisconnectWhileAwayKeepsTheReturnUnreadUntilConnect) {
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();
    Layout layout = WaitForLayout([this] { return ViewableWindows(); });
    ASSERT_TRUE(layout.complete());
    const QString mainId = MainWindowId(ViewableWindows(), layout);
    ASSERT_FALSE(mainId.isEmpty());

    ASSERT_TRUE(sim_->hangUp());
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && RedPixels(shot, LampArea(layout)) > 30;
        },
        3000));
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", mainId}));
    ASSERT_TRUE(Xdotool({"key", "ctrl+d"}));
    std::this_thread::sleep_for(500ms);

    ASSERT_TRUE(sim_->clearInputRecord());
    ASSERT_TRUE(sim_->comeBack());
    // A reopen would come within one look for the receiver (500 ms).
    std::this_thread::sleep_for(std::chrono::milliseconds(kSeveralRetriesMs));
    EXPECT_EQ(sim_->inputRecord(), "") << "reopened after GPS > Disconnect";
    shot = Screenshot();
    EXPECT_EQ(Count(shot, LampArea(layout), kGreen), 0) << "sentences read after GPS > Disconnect";

    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", mainId}));
    ASSERT_TRUE(Xdotool({"key", "ctrl+k"}));
    EXPECT_TRUE(Connected()) << "GPS > Connect did not connect: " << sim_->inputRecord();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && Count(shot, LampArea(layout), kGreen) > 30;
        },
        kPoll))
        << "no decoded sentence after GPS > Connect";
}

TEST_F(FixwatchOnXvfb, WarnsWhenTheReceiverFallsSilent) {
    QProcessEnvironment env;
    // Positions come once a second; the warning after 2 s without one, looked
    // at every third of a second.
    constexpr int kNoPositionMs = 2000;
    env.insert("FIXWATCH_NO_POSITION_MS", QString::number(kNoPositionMs));
    // A receiver with its fix from the start: no wait without positions
    // before the first one.
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 0;
    sim_ = std::make_unique<fixtest::GpsSimProcess>(options);
    ASSERT_TRUE(sim_->ok()) << sim_->error();
    ASSERT_NO_FATAL_FAILURE(StartFixwatch(env));
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();

    Layout layout = WaitForLayout([this] { return ViewableWindows(); });
    ASSERT_TRUE(layout.complete());
    // While positions arrive, twice the shortened time-out passes without a
    // warning: gpssim's clock tells when.
    const int second0 = std::atoi(sim_->stateValue("second").c_str());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::atoi(sim_->stateValue("second").c_str()) >=
                   second0 + 2 * kNoPositionMs / 1000;
        },
        kPoll))
        << "gpssim's clock stands still";
    std::set<QString> shownBefore;
    for (const XWindow& w : ViewableWindows())
        shownBefore.insert(w.id);
    EXPECT_EQ(shownBefore.size(), 4u) << "a window besides the main window and its three drawers "
                                         "appeared while positions arrived";

    ASSERT_TRUE(sim_->silent());
    std::optional<XWindow> warning;
    const bool warned = QTest::qWaitFor(
        [&] {
            for (const XWindow& w : ViewableWindows())
                if (!shownBefore.count(w.id)) warning = w;
            return warning.has_value();
        },
        kPoll);
    EXPECT_TRUE(warned) << "no warning window within " << kPoll / 1000 << " s of silence";
    if (warning) {
        // A sheet of the main window: it stands over or beside it, not elsewhere.
        const QRect f = warning->frame;
        EXPECT_TRUE(f.intersects(layout.all())) << "warning window far from the main window";
        // A message box with its text and button, not a tool tip or a popup.
        EXPECT_TRUE(f.width() >= 150 && f.height() >= 60)
            << "warning window " << f.width() << "x" << f.height() << " at " << f.x() << ","
            << f.y();
    }
}

TEST_F(FixwatchOnXvfb, RatePickedInTheSettingsDrawerSwitchesTheReceiverAndReconnects) {
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();

    Layout layout = WaitForLayout([this] { return ViewableWindows(); });
    ASSERT_TRUE(layout.complete());
    const QString mainId = MainWindowId(ViewableWindows(), layout);
    ASSERT_FALSE(mainId.isEmpty());
    EXPECT_EQ(sim_->stateValue("line"), "4800");
    // From here on, every byte fixwatch sends belongs to the switch.
    ASSERT_TRUE(sim_->clearInputRecord());

    // The settings drawer slides out of the main window's top edge, as wide as
    // the window. Its full height is reached when two looks agree.
    auto settingsDrawer = [&]() -> std::optional<XWindow> {
        for (const XWindow& w : ViewableWindows())
            if (w.frame.bottom() + 1 == layout.main.top() && w.frame.left() == layout.main.left() &&
                w.frame.width() == layout.main.width())
                return w;
        return std::nullopt;
    };
    std::optional<XWindow> drawer;
    auto drawerSettled = [&] {
        const auto first = settingsDrawer();
        if (!first) return false;
        std::this_thread::sleep_for(500ms);
        drawer = settingsDrawer();
        return drawer && drawer->frame == first->frame;
    };
    // There is no window manager: the main window gets the keyboard from
    // xdotool. Ctrl+1 toggles the drawer, so it is pressed again only when the
    // drawer has not come after a while (the key came before the window could
    // take it).
    const bool opened = QTest::qWaitFor(
        [&] {
            if (settingsDrawer()) return drawerSettled();
            Xdotool({"windowfocus", "--sync", mainId});
            Xdotool({"key", "ctrl+1"});
            return QTest::qWaitFor([&] { return settingsDrawer().has_value(); }, 5000) &&
                   drawerSettled();
        },
        kPoll);
    ASSERT_TRUE(opened) << "no settings drawer above the main window after Ctrl+1";

    // The rate combo box is the second of the drawer's four rows, on the right
    // of its label. A click opens its list; Down and Return pick the rate after
    // 4800, as a user does. A click that lands on another row does no harm: the
    // gpssim device is the last port, and Down stays on it.
    const QRect f = drawer->frame;
    const QPoint rateBox(f.right() - 40, f.top() + f.height() * 3 / 8);
    std::set<QString> shown;
    for (const XWindow& w : ViewableWindows())
        shown.insert(w.id);
    auto popupShown = [&] {
        for (const XWindow& w : ViewableWindows())
            if (!shown.count(w.id)) return true;
        return false;
    };
    // A second click would close a list that came late: look before clicking.
    const bool listOpen = QTest::qWaitFor(
        [&] {
            if (popupShown()) return true;
            // No --sync: it waits for a pointer motion that never comes when
            // the pointer already stands there, as on a second try.
            Xdotool({"mousemove", QString::number(rateBox.x()), QString::number(rateBox.y()),
                     "sleep", "0.2", "click", "1"});
            return QTest::qWaitFor(popupShown, 5000);
        },
        kPoll);
    ASSERT_TRUE(listOpen) << "no list opened on a click at " << rateBox.x() << "," << rateBox.y()
                          << " in the drawer at " << f.x() << "," << f.y() << " " << f.width()
                          << "x" << f.height();
    ASSERT_TRUE(Xdotool({"key", "Down"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));

    // fixwatch tells the receiver to switch over the old link, then opens the
    // port again at the new rate and sends the sentence rates again.
    const std::string rateSwitch = "$PSRF100,1,9600,8,1,0*0D\r\n";
    std::string record;
    const bool reconnected = QTest::qWaitFor(
        [&] {
            record = sim_->inputRecord();
            const auto at = record.find(rateSwitch);
            return at != std::string::npos &&
                   record.find(kSixSentences, at + rateSwitch.size()) != std::string::npos;
        },
        kPoll);
    EXPECT_NE(record.find(rateSwitch), std::string::npos)
        << "no switch to 9600; gpssim received: " << record;
    EXPECT_TRUE(reconnected) << "no $PSRF103 set after the switch; gpssim received: " << record;
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim_->stateValue("baud") == "9600"; }, kPoll))
        << "gpssim's state: " << sim_->state();
    // gpssim set its line to 9600 on the switch; had fixwatch opened the port
    // again at its old rate, the line would stand at 4800 now.
    EXPECT_EQ(sim_->stateValue("line"), "9600") << "gpssim's state: " << sim_->state();
    EXPECT_EQ(app_.state(), QProcess::Running);
}

// A new user's first start, done with the keyboard alone: the settings drawer
// opens by itself with the focus in it; Tab reaches the port, End picks the
// receiver's (the last one listed), then Shift+Tab goes back to the rate and
// Down picks 9600, which fixwatch tells the receiver before it reconnects.
// Esc gives the focus back to the main window.
TEST_F(FixwatchOnXvfb, FirstRunPicksThePortAndTheRateWithKeysAlone) {
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xdotool_.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    ASSERT_NO_FATAL_FAILURE(StartFixwatch({}, true));

    // The main window has the settings drawer right above it and the monitor
    // drawer right below, both as wide as it. (The drawer above has the
    // satellite and Helmaro drawers beside it too, so it is not told apart by
    // its neighbours.)
    QString mainId, drawerId;
    const bool shown = QTest::qWaitFor(
        [&] {
            const std::vector<XWindow> windows = ViewableWindows();
            for (const XWindow& w : windows) {
                QString above, below;
                for (const XWindow& o : windows) {
                    if (o.frame.left() != w.frame.left() || o.frame.width() != w.frame.width())
                        continue;
                    if (o.frame.bottom() + 1 == w.frame.top()) above = o.id;
                    if (o.frame.top() == w.frame.bottom() + 1) below = o.id;
                }
                if (!above.isEmpty() && !below.isEmpty()) {
                    mainId = w.id;
                    drawerId = above;
                    return true;
                }
            }
            return false;
        },
        kPoll);
    if (!shown)
        for (const XWindow& w : ViewableWindows())
            ADD_FAILURE() << "window " << w.id.toStdString() << " at " << w.frame.x() << ","
                          << w.frame.y() << " " << w.frame.width() << "x" << w.frame.height();
    ASSERT_TRUE(shown) << "no settings drawer above the main window on the first run";
    // No key has been pressed yet: the drawer took the focus by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedWindow() == drawerId; }, kPoll))
        << "focus in " << FocusedWindow().toStdString() << ", the drawer is "
        << drawerId.toStdString();
    EXPECT_EQ(sim_->inputRecord(), "") << "fixwatch connected before a port was chosen";

    // Receiver, Rate, Port: the port is two Tabs from the first control.
    ASSERT_TRUE(Xdotool({"key", "--delay", "150", "Tab", "Tab", "End"}));
    ASSERT_TRUE(Connected()) << "no $PSRF103 set after the port was picked; gpssim received: "
                             << sim_->inputRecord();
    EXPECT_EQ(sim_->stateValue("line"), "4800");
    ASSERT_TRUE(sim_->clearInputRecord());

    ASSERT_TRUE(Xdotool({"key", "--delay", "150", "shift+Tab", "Down"}));
    const std::string rateSwitch = "$PSRF100,1,9600,8,1,0*0D\r\n";
    std::string record;
    const bool switched = QTest::qWaitFor(
        [&] {
            record = sim_->inputRecord();
            const auto at = record.find(rateSwitch);
            return at != std::string::npos &&
                   record.find(kSixSentences, at + rateSwitch.size()) != std::string::npos;
        },
        kPoll);
    EXPECT_TRUE(switched) << "no switch to 9600 and $PSRF103 set; gpssim received: " << record;
    EXPECT_EQ(record.rfind(rateSwitch, 0), 0u)
        << "the switch is not the first thing sent: " << record;
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim_->stateValue("line") == "9600"; }, kPoll))
        << "gpssim's state: " << sim_->state();

    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedWindow() == mainId; }, kPoll))
        << "focus in " << FocusedWindow().toStdString() << " after Esc, the main window is "
        << mainId.toStdString();
    EXPECT_EQ(app_.state(), QProcess::Running);
}

} // namespace

// A receiver of four systems (gpssim --all-systems): the satellite drawer marks
// satellites of GPS, GLONASS, Galileo and BeiDou, each in its colour, in the
// sky plot and in the columns, and the lamp shows decoded sentences.
TEST_F(FixwatchOnXvfb, ReceiverOfFourSystemsShowsEverySystemInTheDrawer) {
    fixtest::GpsSimOptions options;
    options.ttffSeconds = 0;
    options.extraArgs = {"--all-systems"};
    sim_ = std::make_unique<fixtest::GpsSimProcess>(options);
    ASSERT_TRUE(sim_->ok()) << sim_->error();
    ASSERT_NO_FATAL_FAILURE(StartFixwatch());
    EXPECT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();

    // The systems' colours of the drawer (GPS, GLONASS, Galileo, BeiDou),
    // the same as fixscope's.
    const QRgb colours[] = {0xFF005AFF, 0xFFFF8C00, 0xFF00AA00, 0xFFD200D2};
    Layout layout;
    QImage shot;
    int sky[4] = {}, columns[4] = {}, lampGreen = 0, usedFrames = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            layout = FindLayout(ViewableWindows());
            if (!layout.complete()) return false;
            shot = Screenshot();
            if (shot.isNull()) return false;
            const QRect s = layout.satellites;
            const QRect plot(s.left(), s.top(), s.height(), s.height());
            const QRect right(s.left() + s.height(), s.top(), s.width() - s.height(), s.height());
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                sky[i] = Count(shot, plot, colours[i]);
                columns[i] = Count(shot, right, colours[i]);
                all = all && sky[i] > 50 && columns[i] > 50;
            }
            // Used satellites wear a black frame, the plot's only pure black:
            // about 1,800 such pixels for gpssim's 26 or so used satellites,
            // under 300 before the first GSA marks any.
            usedFrames = Count(shot, plot, 0xFF000000);
            lampGreen = Count(
                shot, QRect(layout.main.right() - 60, layout.main.bottom() - 60, 60, 60), kGreen);
            return all && lampGreen > 30 && usedFrames > 1000;
        },
        kPoll);
    EXPECT_TRUE(shown) << "sky GPS " << sky[0] << " GLONASS " << sky[1] << " Galileo " << sky[2]
                       << " BeiDou " << sky[3] << "; columns " << columns[0] << " " << columns[1]
                       << " " << columns[2] << " " << columns[3] << "; lamp " << lampGreen
                       << "; black frame pixels " << usedFrames;
    if (!shot.isNull() && layout.complete())
        shot.copy(layout.all()).save(QStringLiteral(FIX_BINARY_DIR "/fixwatch-all-systems.png"));
}

// The alarms on the desktop: under a session bus of its own (ctest runs this
// case under dbus-run-session) with the tests' notification server, gpssim's
// silence gives one "Fix lost" notification and its talk again a "Fix back".
TEST_F(FixwatchOnXvfb, AlarmsReachTheDesktopLostAndBack) {
    if (qEnvironmentVariable("FIXWATCH_E2E_NOTIFY") != QLatin1String("1"))
        GTEST_SKIP() << "run by e2e.fixwatch_alarms_on_the_desktop under dbus-run-session";
    const QString notices = config_.filePath(QStringLiteral("notifications.log"));
    QProcess server;
    server.start(QStringLiteral(NOTIFY_SERVER), {notices});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.readAllStandardOutput().contains("ready"); }, 10000))
        << "the notification server did not take its name";
    auto told = [&notices] {
        QFile file(notices);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    QProcessEnvironment env;
    env.insert("FIXWATCH_ALARM_SILENCE_MS", "2000"); // bursts come once a second
    env.insert("XDG_STATE_HOME", config_.path());
    StartFixwatch(env);
    ASSERT_TRUE(Connected()) << "gpssim received: " << sim_->inputRecord();
    // gpssim has a fix after its two seconds to first fix; fixwatch must have
    // seen one before a silence is a loss.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::atoi(sim_->stateValue("second").c_str()) >= 5; }, kPoll))
        << sim_->state();
    ASSERT_TRUE(sim_->silent());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told().contains(QStringLiteral("Fix lost")); }, kPoll))
        << "notifications: " << told().toStdString();
    ASSERT_TRUE(sim_->talk());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told().contains(QStringLiteral("Fix back")); }, kPoll))
        << "notifications: " << told().toStdString();
    EXPECT_EQ(told().count(QStringLiteral("Fix lost")), 1) << told().toStdString();
    QFile log(config_.filePath(QStringLiteral("fixwatch/events.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Fix lost")) &&
                logged.contains(QStringLiteral("Fix back")))
        << logged.toStdString();
    server.terminate();
    server.waitForFinished(5000);
}
