// The player strip in fixscope's window on the offscreen platform: it comes
// with a replay and goes with it, and its keys pause, seek back to the start
// (the window starts again from nothing), step one receiver second and stop
// at the next event.
#include "ReplayStrip.h"
#include "CBaseWnd.h"
#include "Controls.h"
#include "Decoder.h"
#include "LogView.h"
#include "NmeaSentence.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "Window.h"
#include "WindowCreation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using fixui::CBaseWnd;
using fixui::ReplayStrip;

// Four receiver seconds of a GGA and an RMC each; the fix goes at 10:00:02.
//   lines 0-1 10:00:00, 2-3 10:00:01, 4-5 10:00:02 (fix lost on line 4), 6-7 10:00:03
std::string Capture() {
    std::string text;
    const std::pair<const char*, bool> epochs[] = {
        {"100000", true}, {"100001", true}, {"100002", false}, {"100003", false}};
    for (const auto& [time, fix] : epochs) {
        text += fixtest::NmeaSentence(std::string("GPGGA,") + time + ",4807.038,N,01131.000,E," +
                                      (fix ? "1" : "0") + ",08,0.9,545.4,M,46.9,M,,");
        text += fixtest::NmeaSentence(std::string("GPRMC,") + time + "," + (fix ? "A" : "V") +
                                      ",4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    }
    return text;
}

TEST(ReplayStrip, PausesSeeksBackStepsAndStopsAtTheNextEvent) {
    fixtest::TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drive.nmea");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Capture()));
    }
    fixui::MainWindowOptions o;
    o.quitOnDestroy = false;
    o.watchDevices = false;
    o.listPorts = [] { return std::vector<std::string>{}; };
    o.firstReplayFile = path.toLocal8Bit().toStdString();
    o.player = true;
    o.firstReplayPace = 0; // at once: nothing in this test waits for a receiver second
    auto window = std::make_unique<CBaseWnd>(std::move(o));
    ASSERT_TRUE(window->Create());
    window->hwnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->hwnd));
    window->hwnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->hwnd));
    const auto log = [&] { return window->Setup().Log()->Text(); };
    const auto wait = [](auto done) { return QTest::qWaitFor(done, 2000); };

    ReplayStrip* strip = window->Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isHidden()) << "no replay, no strip";
    const int height = window->hwnd->Client()->height();
    const int statusTop = window->Status().hwnd->y();

    window->StartReplay();
    ASSERT_EQ(window->Setup().linkOpen, 1);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(window->hwnd->Client()->height(), height + ReplayStrip::kHeight)
        << "the window grows by the strip: nothing is cut";
    EXPECT_EQ(window->Status().hwnd->y(), statusTop + ReplayStrip::kHeight);
    EXPECT_GE(strip->y(), window->Setup().hwnd->height() - 1) << "under the log view";
    ASSERT_TRUE(wait([&] { return log().contains("End of file"); })) << log().toStdString();
    strip->Refresh();
    EXPECT_EQ(strip->PositionText(), "line 8 of 8");
    EXPECT_EQ(strip->TimeText(), "10:00:03.0");

    auto* slider = strip->findChild<QSlider*>("replayPosition");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Name),
              "Position in the file");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Space);
    strip->Refresh();
    EXPECT_FALSE(strip->Gate()->Snapshot().playing) << "Space pauses";
    // Home seeks to the start: the window starts again from nothing.
    QTest::keyClick(slider, Qt::Key_Home);
    ASSERT_TRUE(wait([&] { return !log().contains("$GP"); })) << log().toStdString();
    EXPECT_FALSE(window->Session().State().fixReached);
    // Right: one receiver second, the first epoch.
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_TRUE(wait([&] { return log().count("$GP") == 2; })) << log().toStdString();
    EXPECT_TRUE(log().contains("$GPRMC,100000")) << log().toStdString();
    // N: up to and with the line where the fix is lost, and nothing more.
    QTest::keyClick(slider, Qt::Key_N);
    ASSERT_TRUE(wait([&] { return log().count("$GP") == 5; })) << log().toStdString();
    QTest::qWait(50);
    EXPECT_EQ(log().count("$GP"), 5) << log().toStdString();
    EXPECT_TRUE(strip->accessibleDescription().startsWith("Stopped at fix lost"))
        << strip->accessibleDescription().toStdString();
    EXPECT_EQ(strip->PositionText(), "line 5 of 8");

    // Closing the replay takes the strip away and gives the height back.
    qobject_cast<QAbstractButton*>(window->Setup().hwnd->Control(fixres::IDC_START_GPS))->click();
    ASSERT_EQ(window->Setup().linkOpen, 0);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(window->hwnd->Client()->height(), height);
    EXPECT_EQ(window->Status().hwnd->y(), statusTop);
    window.reset();
}

// A log view for the reference decode: the log as the window's view keeps
// it (its lines, one break each), nothing else.
class ReferenceWindow final : public fixscope::WindowEffects {
  public:
    void SetLogColour(fixscope::Colour) override {}
    void AppendLog(std::u16string_view text) override {
        log += QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        ++lines;
    }
    void ClearLog() override {
        log.clear();
        lines = 1;
    }
    int LogLineCount() override { return lines; }
    void ReplaceLog(std::u16string_view text) override {
        ClearLog();
        AppendLog(text);
    }
    void SetCheckBox(int, bool) override {}
    void SetFieldText(int, std::u16string_view) override {}
    std::u16string GetFieldText(int, std::size_t) override { return {}; }
    void EnableControl(int, bool) override {}
    void RepaintStatus() override {}
    void SetTitle(std::u16string_view) override {}
    void StartTimer(int, std::uint32_t) override {}
    void KillTimer(int) override {}
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }
    QString log;
    int lines = 1;
};

// Ten minutes of GGA, GSA, two GSV and RMC a second, the fix lost for 20 s.
std::vector<std::string> LongDrive() {
    std::vector<std::string> lines;
    for (int s = 0; s < 600; ++s) {
        char time[16];
        std::snprintf(time, sizeof time, "10%02d%02d", s / 60, s % 60);
        const bool fix = s < 100 || s >= 120;
        char pos[48];
        std::snprintf(pos, sizeof pos, "4807.%03d,N,01131.000,E", s);
        lines.push_back(fixtest::NmeaSentence(std::string("GPGGA,") + time + "," + pos + "," +
                                              (fix ? "1" : "0") + ",08,0.9,545.4,M,46.9,M,,"));
        lines.push_back(fixtest::NmeaSentence(std::string("GPGSA,A,") + (fix ? "3" : "1") +
                                              ",04,05,09,12,,,,,,,,,2.5,1.3,2.1"));
        lines.push_back(fixtest::NmeaSentence("GPGSV,2,1,05,04,15,270," + std::to_string(s % 50) +
                                              ",05,01,010,33,09,06,292,41,12,20,170,38"));
        lines.push_back(fixtest::NmeaSentence("GPGSV,2,2,05,24,57,208,39"));
        lines.push_back(fixtest::NmeaSentence(std::string("GPRMC,") + time + "," +
                                              (fix ? "A" : "V") + "," + pos +
                                              ",022.4,084.4,230394,003.1,W"));
    }
    return lines;
}

// A seek, back or forward, restores the nearest checkpoint and decodes from
// there: the log view and the panel show what decoding the file from its
// start up to the target shows.
TEST(ReplayStrip, ASeekShowsWhatDecodingFromTheStartShows) {
    fixtest::TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("long.nmea");
    const auto lines = LongDrive();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto& line : lines)
            file.write(QByteArray::fromStdString(line));
    }
    fixui::MainWindowOptions o;
    o.quitOnDestroy = false;
    o.watchDevices = false;
    o.listPorts = [] { return std::vector<std::string>{}; };
    o.firstReplayFile = path.toLocal8Bit().toStdString();
    o.player = true;
    o.firstReplayPace = 0;
    o.replayCheckpointInterval = 1; // one at every emptying of the log
    auto window = std::make_unique<CBaseWnd>(std::move(o));
    ASSERT_TRUE(window->Create());
    const auto log = [&] { return window->Setup().Log()->Text(); };
    const auto wait = [](auto done) { return QTest::qWaitFor(done, 10000); };
    window->StartReplay();
    ReplayStrip* strip = window->Strip();
    ASSERT_NE(strip->Gate(), nullptr);
    ASSERT_TRUE(wait([&] { return log().contains("End of file"); })) << log().toStdString();
    ASSERT_TRUE(wait([&] { return !strip->Gate()->Snapshot().indexing; }));
    ASSERT_GE(strip->Gate()->Snapshot().checkpoints, 4u);
    strip->Gate()->Pause();

    const auto shown = [](const std::string& line) {
        return QString::fromStdString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    struct Case {
        const char* legend;
        std::size_t target;
    } cases[] = {
        {"back, past checkpoints", 1700},
        {"back, before the first checkpoint", 300},
        {"forward, past checkpoints", 2600},
        {"forward, short of the next checkpoint", 2650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        strip->Gate()->Seek(c.target);
        ASSERT_TRUE(wait([&] { return log().endsWith(shown(lines[c.target - 1])); }))
            << log().right(300).toStdString();
        QTest::qWait(20); // nothing more comes: the replay is paused
        ReferenceWindow reference;
        fixscope::CDecoder decoder(reference, nullptr);
        decoder.MeasurementReset();
        for (std::size_t i = 0; i < c.target; ++i) {
            const std::u16string line(lines[i].begin(), lines[i].end());
            decoder.DecodeLine(line.c_str());
        }
        EXPECT_EQ(log().toStdString(), shown(reference.log.toStdString()).toStdString());
        const fixscope::ReceiverState& got = window->Session().State();
        const fixscope::ReceiverState& want = decoder.State();
        const auto text = [](const char16_t* t) { return QString::fromUtf16(t).toStdString(); };
        EXPECT_EQ(text(got.timeText), text(want.timeText));
        EXPECT_EQ(text(got.latText), text(want.latText));
        EXPECT_EQ(text(got.fixText), text(want.fixText));
        EXPECT_EQ(got.noFix, want.noFix);
        EXPECT_EQ(got.fixReached, want.fixReached);
        EXPECT_EQ(got.satsInView, want.satsInView);
        for (int k = 0; k < fixscope::kSatelliteSlots; ++k) {
            EXPECT_EQ(text(got.satellites[k].prn), text(want.satellites[k].prn)) << k;
            EXPECT_EQ(got.satellites[k].snr, want.satellites[k].snr) << k;
            EXPECT_EQ(got.satellites[k].used, want.satellites[k].used) << k;
        }
        EXPECT_EQ(strip->Gate()->Snapshot().position, c.target);
    }
    window.reset();
}

// Closing a replay whose large file is still being indexed, then opening
// another: the first indexing stops part-way, and the second replay plays.
TEST(ReplayStrip, ClosingWhileIndexingStopsItAndTheNextReplayPlays) {
    fixtest::TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString large = folder.filePath("large.nmea");
    const QString small = folder.filePath("small.nmea");
    {
        QByteArray drive;
        for (const auto& line : LongDrive())
            drive += QByteArray::fromStdString(line);
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        while (file.size() < (24 << 20))
            file.write(drive);
        QFile second(small);
        ASSERT_TRUE(second.open(QIODevice::WriteOnly));
        second.write(QByteArray::fromStdString(Capture()));
    }
    fixui::MainWindowOptions o;
    o.quitOnDestroy = false;
    o.watchDevices = false;
    o.listPorts = [] { return std::vector<std::string>{}; };
    o.firstReplayFile = large.toLocal8Bit().toStdString();
    o.chooseReplay = [small] {
        return std::optional<std::string>(small.toLocal8Bit().toStdString());
    };
    o.player = true;
    o.firstReplayPace = 1;
    auto window = std::make_unique<CBaseWnd>(std::move(o));
    ASSERT_TRUE(window->Create());
    const auto log = [&] { return window->Setup().Log()->Text(); };

    window->StartReplay();
    ReplayStrip* strip = window->Strip();
    const auto first = strip->Gate();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Snapshot().indexing);
    strip->Refresh();
    EXPECT_TRUE(strip->PositionText().contains("indexing")) << strip->PositionText().toStdString();
    window->StartReplay(); // Close GPS
    ASSERT_EQ(window->Setup().linkOpen, 0);
    ASSERT_TRUE(first->AwaitIndexed(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    const auto view = first->Snapshot();
    EXPECT_LT(view.indexedBytes, view.fileBytes) << "the indexing went on after the close";

    window->StartReplay(); // the small file, at x1
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_NE(strip->Gate(), first);
    strip->Gate()->SetPace(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains("End of file"); }, 10000))
        << log().toStdString();
    EXPECT_TRUE(log().contains("$GPRMC,100003")) << log().toStdString();
    window.reset();
}

// File > Export track... writes the track of the replayed file where the user
// says; a failure (a folder that is not there) and a replay-less window are
// said in the log view.
TEST(ReplayStrip, ExportTrackWritesTheReplayedFileAndSaysAFailure) {
    fixtest::TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drive.nmea");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Capture()));
    }
    std::string target;
    std::string exportedFrom;
    fixui::MainWindowOptions o;
    o.quitOnDestroy = false;
    o.watchDevices = false;
    o.listPorts = [] { return std::vector<std::string>{}; };
    o.firstReplayFile = path.toLocal8Bit().toStdString();
    o.chooseExportFile = [&](const std::string& source) {
        exportedFrom = source;
        return std::optional<std::string>(target);
    };
    auto window = std::make_unique<CBaseWnd>(std::move(o));
    ASSERT_TRUE(window->Create());
    const auto log = [&] { return window->Setup().Log()->Text(); };
    auto* exportItem =
        window->hwnd->findChild<QAction*>(QStringLiteral("menu%1").arg(fixres::IDM_EXPORT_TRACK));
    ASSERT_NE(exportItem, nullptr);
    EXPECT_EQ(exportItem->text(), "&Export track...");
    EXPECT_FALSE(exportItem->statusTip().isEmpty()) << "a screen reader says what it does";

    exportItem->trigger();
    EXPECT_TRUE(log().contains("Export track: nothing to export")) << log().toStdString();

    window->StartReplay();
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains("End of file"); }, 2000));
    struct Row {
        const char* legend;
        QString target;
        bool written;
        QString said;
        QString inFile;
    };
    const Row rows[] = {
        {"GPX", folder.filePath("drive.gpx"), true, "Track written to", "<trkpt"},
        {"CSV", folder.filePath("drive.csv"), true, "Track written to", "time,lat,lon"},
        {"a folder that is not there", folder.filePath("none/drive.kml"), false,
         "Export track failed", ""},
        {"no track ending", folder.filePath("drive.txt"), false, "name a .gpx, .kml or .csv", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        target = r.target.toLocal8Bit().toStdString();
        exportItem->trigger();
        EXPECT_EQ(exportedFrom, path.toLocal8Bit().toStdString());
        const QString last = log().trimmed().section(u'\n', -1);
        EXPECT_TRUE(last.contains(r.said)) << last.toStdString();
        QFile file(r.target);
        EXPECT_EQ(file.exists(), r.written);
        if (r.written) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains(r.inFile.toUtf8()));
        }
    }
    window.reset();
}

} // namespace
