#include "GPSMonitorController.h"
#include "MonitorPanel.h"

#include "ViewsTestApp.h"
#include <QAbstractButton>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// The monitor drawer as the program builds it, started and open.
class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        monitor.setOutlets(&drawer, &panel, panel.monitorTextView(), panel.startButton(),
                           panel.clearButton());
        monitor.setTextLookup([](const QString& key) {
            if (key == "NSStart") return QStringLiteral("Go");
            if (key == "NSStop") return QStringLiteral("Halt");
            return QString();
        });
        monitor.awakeFromNib();
    }

    // Both halves of a line, as the controller sends them.
    void line(const QString& text, bool recognised) {
        monitor.append(text, recognised);
        monitor.append("\n", recognised);
    }

    QString shown() {
        monitor.flushPending();
        return panel.monitorTextView()->toPlainText();
    }

    // Each line of the log with the colours of its pieces of text.
    std::vector<std::pair<QString, std::vector<QColor>>> colouredLines() {
        monitor.flushPending();
        std::vector<std::pair<QString, std::vector<QColor>>> out;
        QTextDocument* doc = panel.monitorTextView()->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            std::vector<QColor> colours;
            for (auto it = block.begin(); !it.atEnd(); ++it)
                colours.push_back(it.fragment().charFormat().foreground().color());
            out.push_back({block.text(), colours});
        }
        return out;
    }

    ViewsTestApp app;
    QWidget drawer;
    MonitorPanel panel;
    GPSMonitorController monitor;
};

TEST_F(MonitorTest, StartsRunningWithItsDrawerOpen) {
    EXPECT_TRUE(monitor.isStarted());
    EXPECT_EQ(panel.startButton()->text(), "Halt");
    EXPECT_FALSE(drawer.isHidden());
    EXPECT_TRUE(panel.monitorTextView()->isReadOnly());
}

TEST_F(MonitorTest, StartButtonTogglesAndRestoresTheFont) {
    const QFont monitorFont = panel.monitorTextView()->font();
    QTest::mouseClick(panel.startButton(), Qt::LeftButton);
    EXPECT_FALSE(monitor.isStarted());
    EXPECT_EQ(panel.startButton()->text(), "Go");

    QFont other = monitorFont; // any font that is not the monitor's
    other.setPointSizeF(monitorFont.pointSizeF() * 3);
    panel.monitorTextView()->setFont(other);
    QTest::mouseClick(panel.startButton(), Qt::LeftButton);
    EXPECT_TRUE(monitor.isStarted());
    EXPECT_EQ(panel.startButton()->text(), "Halt");
    EXPECT_EQ(panel.monitorTextView()->font(), monitorFont);
}

TEST_F(MonitorTest, RecognisedLinesAreGreenOthersYellowLineEndsIncluded) {
    line("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", true);
    line("$PSRF150,1", false);
    line("#### Open /dev/ttyUSB0 at 4800", false);
    line("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", true);

    // A line end is a block separator in the view's document, which has no colour
    // of its own: each block's text carries the colour of its line.
    const auto lines = colouredLines();
    ASSERT_EQ(lines.size(), 5u); // four lines and the empty one after the last line end
    EXPECT_EQ(lines[1].first, "$PSRF150,1");
    EXPECT_EQ(lines[4].first, "");
    const QColor want[] = {kGreen, kYellow, kYellow, kGreen};
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(lines[size_t(i)].second.empty()) << "line " << i;
        for (const QColor& c : lines[size_t(i)].second)
            EXPECT_EQ(c, want[i]) << "line " << i;
    }
}

TEST_F(MonitorTest, StoppedMonitorDropsLinesForGood) {
    line("$GPGGA,first", true);
    panel.startButton()->click();
    line("$GPGGA,while stopped", true);
    panel.startButton()->click();
    line("$GPGGA,after restart", true);
    EXPECT_EQ(shown(), "$GPGGA,first\n$GPGGA,after restart\n");
}

TEST_F(MonitorTest, EmptyTextIsIgnored) {
    monitor.append(QString(), true);
    monitor.append("", false);
    EXPECT_EQ(shown(), "");
}

TEST_F(MonitorTest, ClearEmptiesTheLogIncludingTextNotYetShown) {
    line("$GPVTG,shown", true);
    EXPECT_FALSE(shown().isEmpty());
    line("$GPVTG,waiting", true); // collected, not yet written
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(monitor.isStarted());
    // The next line is coloured by its own flag, not by anything cleared.
    line("$PSRF,next", false);
    const auto lines = colouredLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, std::vector<QColor>{kYellow});
}

TEST_F(MonitorTest, CloseStopsAndEmptiesWhetherRunningOrNot) {
    for (bool running : {true, false}) {
        if (monitor.isStarted() != running) monitor.onGPSMonitorStart();
        drawer.show();
        line("$GPGLL,x", true);
        monitor.close();
        EXPECT_FALSE(monitor.isStarted()) << "running " << running;
        EXPECT_EQ(panel.startButton()->text(), "Go") << "running " << running;
        EXPECT_EQ(shown(), "") << "running " << running;
        EXPECT_TRUE(drawer.isHidden()) << "running " << running;
    }
}

TEST_F(MonitorTest, TextAppearsWithinARefreshWithoutBeingAsked) {
    line("$GPRMC,later", true);
    // Not written at once: many lines can share one update of the view.
    EXPECT_EQ(panel.monitorTextView()->toPlainText(), "");
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return panel.monitorTextView()->toPlainText() == "$GPRMC,later\n"; }, 2000));
}

// The lines of one burst are written as soon as the burst has been handled,
// in one write, so that they are painted with the rest of the window: the
// event loop's next pass writes them, with no time passing.
TEST_F(MonitorTest, ABurstIsWrittenInTheNextPassOfTheEventLoop) {
    line("$GPGGA,one", true);
    line("$GPRMC,two", true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(panel.monitorTextView()->toPlainText(), "$GPGGA,one\n$GPRMC,two\n");
}

// A monitor left running keeps the newest lines only, whether they arrive in
// one refresh or one per refresh, and also after the log has been cleared.
TEST_F(MonitorTest, KeepsExactlyTheNewestLinesWhenMoreArrive) {
    constexpr int kBound = GPSMonitorController::kMaxLines;
    struct Case {
        const char* legend;
        bool flushEachLine;
        bool clearFirst;
    };
    const Case cases[] = {
        {"all lines in one refresh", false, false},
        {"one refresh per line", true, false},
        {"after a clear", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        monitor.onGPSMonitorClear();
        if (c.clearFirst) {
            line("$GPGGA,before clear", true);
            monitor.flushPending();
            monitor.onGPSMonitorClear();
        }
        constexpr int kExtra = 7;
        for (int i = 0; i < kBound + kExtra; ++i) {
            line(QString("$GPGSV,%1").arg(i), i % 2 == 0);
            if (c.flushEachLine) monitor.flushPending();
        }
        const auto lines = colouredLines();
        ASSERT_EQ(lines.size(), std::size_t(kBound) + 1); // and the empty one after the last
        EXPECT_EQ(lines.front().first, QString("$GPGSV,%1").arg(kExtra));
        EXPECT_EQ(lines[lines.size() - 2].first, QString("$GPGSV,%1").arg(kBound + kExtra - 1));
        EXPECT_EQ(lines.back().first, "");
        // The oldest line kept keeps its own colour: line 7 was unrecognised.
        EXPECT_EQ(lines.front().second, std::vector<QColor>{kYellow});
    }
}

TEST_F(MonitorTest, FollowsTheNewestLine) {
    panel.resize(400, 120);
    panel.show();
    for (int i = 0; i < 200; ++i)
        line(QString("$GPGSV,line %1").arg(i), true);
    monitor.flushPending();
    QScrollBar* bar = panel.monitorTextView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

} // namespace
