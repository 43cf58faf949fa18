// fixscope's window on the offscreen platform, driven like a user: start and
// close on a pseudo-terminal, the command controls and what they put on the
// line, replies that change the panel, the log view's limits, the About box
// and the keyboard commands.
#include "CBaseWnd.h"
#include "Controls.h"
#include "DialogLayout.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "LogView.h"
#include "NmeaSentence.h"
#include "PtyPair.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "ResourceTables.h"
#include "Window.h"
#include "WindowCreation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace fixres;
using namespace std::chrono_literals;
using fixui::CBaseWnd;

// What a screen reader hears for a widget: its accessible name or description.
QString Accessible(QWidget* w, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(kind) : QString();
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixtest::TestApp();
        ASSERT_TRUE(pty.ok());
        // The recent ports are the test's own, never the user's.
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Open(fixui::MainWindowOptions options = {}) {
        options.quitOnDestroy = false;
        options.watchDevices = false;
        if (!options.listPorts)
            options.listPorts = [this] { return std::vector<std::string>{pty.slavePath()}; };
        // Never a real file dialog in a test: a replay choice is cancelled.
        if (!options.chooseReplay)
            options.chooseReplay = [] { return std::optional<std::string>(); };
        window = std::make_unique<CBaseWnd>(std::move(options));
        ASSERT_TRUE(window->Create());
        window->hwnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->hwnd));
    }

    fixui::HWND Panel() { return window->Setup().hwnd; }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(Panel()->Control(id)); }
    void Click(int id) {
        QAbstractButton* b = Button(id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    QString Log() { return window->Setup().Log()->Text(); }
    void Receiver(const std::string& bytes) { ASSERT_TRUE(pty.send(bytes)); }
    // Lets the event loop run until `done` holds or two seconds pass.
    template <typename F> bool WaitFor(F done) { return QTest::qWaitFor(done, 2000); }

    void StartOnPty() {
        Click(IDC_START_GPS);
        ASSERT_EQ(window->Setup().linkOpen, 1);
        ASSERT_NE(
            pty.receiveUntil("*1D\r\n", 2s).find("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"),
            std::string::npos)
            << "a serial port gets the cold start when it opens";
    }

    // Types `text` into the port list's field, as a user does over what it shows.
    void TypePort(const QString& text) {
        auto* ports = qobject_cast<QComboBox*>(Panel()->Control(IDC_PORT_LIST));
        ASSERT_NE(ports, nullptr);
        ASSERT_NE(ports->lineEdit(), nullptr) << "the port list takes no typing";
        // Keys go to the list, which has the focus and hands them to its field.
        ports->lineEdit()->selectAll();
        QTest::keyClick(ports, Qt::Key_Backspace);
        QTest::keyClicks(ports, text);
    }
    QStringList PortItems() {
        QStringList items;
        for (int i = 0; i < fixui::ComboGetCount(Panel(), IDC_PORT_LIST); ++i)
            items << fixui::ComboGetItemText(Panel(), IDC_PORT_LIST, i);
        return items;
    }

    QTemporaryDir config;
    fixtest::PtyPair pty;
    std::unique_ptr<CBaseWnd> window;
};

TEST_F(MainWindowTest, StartsWithTheListsAndDisabledCommands) {
    Open();
    fixui::HWND p = Panel();
    EXPECT_EQ(fixui::GetWindowText(window->hwnd), "Fixscope");
    EXPECT_EQ(fixui::ComboGetCount(p, IDC_PORT_LIST), 2);
    EXPECT_EQ(fixui::ComboGetItemText(p, IDC_PORT_LIST, 1), "Log File:");
    EXPECT_EQ(fixui::ComboGetCurSel(p, IDC_PORT_LIST), 0);
    EXPECT_EQ(fixui::GetDlgItemText(p, IDC_BAUD_LIST), "4800");
    EXPECT_EQ(fixui::ComboGetItemText(p, IDC_FILTER_FIELD, 0), "Height");
    EXPECT_EQ(fixui::ComboGetItemText(p, IDC_FILTER_OP, 0), "<");
    for (int id : {IDC_COLD_START, IDC_POWER_SAVE, IDC_WAAS, IDC_VTG})
        EXPECT_FALSE(fixui::IsDlgItemEnabled(p, id)) << id;
    EXPECT_FALSE(fixui::IsDlgItemVisible(p, IDC_SEND)) << "engineering controls hidden";
    EXPECT_FALSE(fixui::IsMenuItemEnabled(window->hwnd, IDM_SETTIME));
    EXPECT_TRUE(fixui::IsMenuItemEnabled(window->hwnd, IDM_ABOUT));
}

// --engineering shows every control that the template hides where a user can
// see and click it: inside the panel, under no other control or the log view,
// and enabled or not as the template says while the link is closed.
TEST_F(MainWindowTest, EngineeringControlsCanAllBeSeenAndClicked) {
    fixui::MainWindowOptions o;
    o.engineering = true;
    Open(std::move(o));
    QWidget* top = window->hwnd->window();
    QWidget* client = Panel()->Client();
    const QRect panelArea = QRect(QPoint(0, 0), Panel()->size());
    const fixres::DialogTemplate* tpl = fixres::FindDialog(IDD_SETUP);
    ASSERT_NE(tpl, nullptr);

    // Every widget of the panel that is shown, the log view included.
    std::vector<QWidget*> shown;
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) shown.push_back(w);
    auto name = [](QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
    };
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << name(shown[i]) << " overlaps " << name(shown[j]);

    for (const fixres::ControlTemplate& c : tpl->controls) {
        if (!c.hidden) continue;
        QWidget* w = nullptr;
        if (c.id != IDC_STATIC)
            w = Panel()->Control(c.id);
        else
            for (QWidget* s : shown)
                if (auto* l = qobject_cast<QLabel*>(s);
                    l && l->text() == QString::fromUtf8(c.caption))
                    w = l;
        SCOPED_TRACE(c.caption[0] ? c.caption : std::to_string(c.id).c_str());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // Whole, not cut by the panel's edge, and at least as large as the
        // template made it.
        EXPECT_TRUE(
            panelArea.contains(w->mapTo(Panel(), QRect(QPoint(0, 0), w->size()).topLeft())) &&
            panelArea.contains(w->mapTo(Panel(), QPoint(w->width() - 1, w->height() - 1))));
        EXPECT_GE(w->width(), c.width * fixui::kDialogUnitX) << "narrower than the template";
        // What a click at its centre reaches: the control itself (an editable
        // list's own text field counts as the list).
        const QPoint centre = w->mapTo(top, w->rect().center());
        QWidget* hit = top->childAt(centre);
        EXPECT_TRUE(hit == w || (hit && w->isAncestorOf(hit)))
            << "covered by " << (hit ? name(hit) : "nothing");
        EXPECT_EQ(w->isEnabled(), !c.disabled);
    }

    // The log view keeps room for several lines, and the status panel is
    // still below it, whole.
    fixui::LogView* log = window->Setup().Log();
    EXPECT_GE(log->height(), 100);
    EXPECT_TRUE(panelArea.contains(log->geometry()));
    EXPECT_EQ(window->Status().hwnd->y(), Panel()->height());
    EXPECT_GE(window->hwnd->Client()->height() - Panel()->height(), 588 - 324)
        << "status panel cut";
}

TEST_F(MainWindowTest, StartAndCloseOnAPty) {
    Open();
    fixui::HWND p = Panel();
    window->Setup().AppendLog("old text\r\n");

    StartOnPty();
    EXPECT_EQ(Log(), "") << "a successful start clears the log";
    EXPECT_EQ(fixui::GetDlgItemText(p, IDC_START_GPS), "Close GPS");
    for (int id : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_POWER_SAVE, IDC_WAAS, IDC_VTG,
                   IDC_GET_STATUS, IDC_SEND, IDC_SEND_TEXT})
        EXPECT_TRUE(fixui::IsDlgItemEnabled(p, id)) << id;
    for (int id : {IDC_PORT_LIST, IDC_BAUD_LIST, IDC_SCAN_PORTS})
        EXPECT_FALSE(fixui::IsDlgItemEnabled(p, id)) << id;

    // The first line only starts the time-to-fix clock; the next is decoded.
    Receiver("$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*03\r\n");
    Receiver("$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*03\r\n");
    ASSERT_TRUE(WaitFor([&] { return Log().count("$GPRMC") == 2; })) << Log().toStdString();
    EXPECT_EQ(std::u16string(window->Session().State().latText), u"48`07.0381'");

    Click(IDC_START_GPS);
    EXPECT_EQ(window->Setup().linkOpen, 0);
    EXPECT_FALSE(window->Session().IsLinkOpen());
    EXPECT_EQ(fixui::GetDlgItemText(p, IDC_START_GPS), "Start GPS");
    EXPECT_TRUE(fixui::IsDlgItemEnabled(p, IDC_PORT_LIST));
    EXPECT_FALSE(fixui::IsDlgItemEnabled(p, IDC_COLD_START));
    EXPECT_TRUE(Log().contains("$GPRMC")) << "closing keeps the log";
}

// --port names the port by a link to its device, as /dev/serial/by-id does.
TEST_F(MainWindowTest, PortOptionFollowsALinkToTheListedDevice) {
    const std::string link = ::testing::TempDir() + "fixscope-by-id-" + std::to_string(::getpid());
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    Open();
    EXPECT_FALSE(window->StartPort(QStringLiteral("/dev/nonexistent-ttyUSB9")));
    EXPECT_EQ(window->Setup().linkOpen, 0);
    EXPECT_TRUE(window->StartPort(QString::fromStdString(link)));
    EXPECT_EQ(window->Setup().linkOpen, 1);
    EXPECT_NE(pty.receiveUntil("*1D\r\n", 2s).find("$PSRF104,"), std::string::npos)
        << "the listed device was opened";
    ::unlink(link.c_str());
}

// A receiver that falls silent leaves its values on the panel, marked stale;
// its next line makes them live again. A receiver that goes away leaves no
// value behind, says so in red, drops the time to first fix from the title and
// keeps the link (and "Close GPS") for its return.
TEST_F(MainWindowTest, SilentReceiverGoesStaleAndAPulledOneIsReportedWithTheLinkKept) {
    fixui::MainWindowOptions options;
    options.silenceMs = 1500; // instead of five seconds
    Open(std::move(options));
    StartOnPty();
    Receiver("$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*03\r\n");
    Receiver("$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*03\r\n");
    ASSERT_TRUE(WaitFor([&] { return Log().count("$GPRMC") == 2; }));
    EXPECT_FALSE(window->Stale());
    QTest::qWait(900);
    EXPECT_FALSE(window->Stale()) << "stale before the silence time had passed";
    EXPECT_TRUE(WaitFor([&] { return window->Stale(); })) << "not stale after the silence time";
    EXPECT_EQ(std::u16string(window->Session().State().latText), u"48`07.0381'");
    Receiver("$GPRMC,123520.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*09\r\n");
    EXPECT_TRUE(WaitFor([&] { return !window->Stale(); })) << "a new line left the values stale";

    Receiver("$GPGSA,A,3,04,07,12,,,,,,,,,,2.3,1.4,1.8*3F\r\n"); // the first 3D fix
    ASSERT_TRUE(WaitFor([&] { return fixui::GetWindowText(window->hwnd).endsWith(" Sec"); }));
    const QString gone = "Receiver disconnected: " + QString::fromStdString(pty.slavePath());
    pty.releaseSlave();
    pty.hangUp();
    ASSERT_TRUE(WaitFor([&] { return Log().contains(gone); })) << Log().toStdString();
    EXPECT_EQ(window->Setup().Log()->ColourAt(static_cast<int>(Log().indexOf(gone))),
              QColor(255, 0, 0));
    EXPECT_EQ(std::u16string(window->Session().State().latText), u"")
        << "the old fix stayed on the panel";
    EXPECT_EQ(std::u16string(window->Session().State().speedText), u"");
    EXPECT_EQ(fixui::GetWindowText(window->hwnd), "Fixscope");
    EXPECT_TRUE(window->Session().IsLinkOpen());
    EXPECT_EQ(fixui::GetDlgItemText(Panel(), IDC_START_GPS), "Close GPS");
    EXPECT_FALSE(window->Stale()) << "a blank panel is not marked stale";
}

TEST_F(MainWindowTest, ComPortErrorSaysWhy) {
    struct Case {
        const char* legend;
        std::vector<std::string> ports;
        QString expected;
    };
    const Case cases[] = {
        {"missing device",
         {"/nonexistent/ttyUSB7"},
         "ComPort ERROR!!\n/nonexistent/ttyUSB7: no such device (is the receiver plugged in?)"},
        {"no port at all: only a replay, whose choice is cancelled",
         {},
         "ComPort ERROR!!\nNo replay file was chosen."},
    };
    for (const Case& c : cases) {
        fixui::MainWindowOptions o;
        o.listPorts = [&c] { return c.ports; };
        Open(std::move(o));
        Click(IDC_START_GPS);
        EXPECT_EQ(Log(), c.expected) << c.legend;
        EXPECT_EQ(fixui::GetDlgItemText(Panel(), IDC_START_GPS), "Start GPS") << c.legend;
        EXPECT_TRUE(fixui::IsDlgItemEnabled(Panel(), IDC_PORT_LIST)) << c.legend;
        EXPECT_TRUE(fixui::IsDlgItemEnabled(Panel(), IDC_START_GPS)) << c.legend;
        TearDown();
    }
}

// The reason under "ComPort ERROR!!" is read whole: it wraps at the log view's
// edge, however long the path; the next successful start shows lines unwrapped.
TEST_F(MainWindowTest, FailureReasonsWrapToBeReadWhole) {
    const std::string longDevice = "/nonexistent/" + std::string(70, 'd') + "/ttyUSB7";
    const std::string missingCapture = "/nonexistent/capture.pgl";
    struct Case {
        const char* legend;
        std::vector<std::string> ports;
        QString expected;
        int minLines; // on screen
    };
    const Case cases[] = {
        {"a long device path",
         {longDevice},
         QString::fromStdString("ComPort ERROR!!\n" + longDevice +
                                ": no such device (is the receiver plugged in?)"),
         3},
        {"a replay file that is not there",
         {},
         QString::fromStdString("ComPort ERROR!!\n" + missingCapture + ": no such file"),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        fixui::MainWindowOptions o;
        o.listPorts = [&c] { return c.ports; };
        o.chooseReplay = [&] { return std::optional<std::string>(missingCapture); };
        Open(std::move(o));
        Click(IDC_START_GPS);
        fixui::LogView* view = window->Setup().Log();
        EXPECT_EQ(Log(), c.expected);
        QCoreApplication::processEvents();
        const int room = view->viewport()->width();
        int lines = 0;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            ASSERT_NE(b.layout(), nullptr);
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                ++lines;
                EXPECT_LE(b.layout()->lineAt(i).naturalTextWidth(), room) << b.text().toStdString();
            }
        }
        EXPECT_GE(lines, c.minLines) << "a reason that does not fit one line is wrapped";
        TearDown();
    }
}

TEST_F(MainWindowTest, ReplayStartsWithoutAnyPortAndCancelIsAnError) {
    const std::string capture = std::string(FIX_CORPUS_DIR) + "/bu353s4.pgl";
    int asked = 0;
    fixui::MainWindowOptions o;
    o.listPorts = [] { return std::vector<std::string>{}; };
    o.chooseReplay = [&]() -> std::optional<std::string> {
        return ++asked == 1 ? std::nullopt : std::optional<std::string>(capture);
    };
    Open(std::move(o));
    Click(IDC_START_GPS);
    EXPECT_EQ(Log(), "ComPort ERROR!!\nNo replay file was chosen.");
    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_TRUE(WaitFor([&] { return window->Session().State().satsInView > 0; }));
    Click(IDC_START_GPS);
    EXPECT_FALSE(window->Session().IsLinkOpen());
}

// A replay whose file cannot be read on ends with a red line that says why,
// not with "End of file" as if it had been read to its end.
TEST_F(MainWindowTest, AReplayThatCannotBeReadOnSaysWhyInRed) {
    const std::string memory = "/proc/self/mem"; // opens, and its first read fails
    fixui::MainWindowOptions o;
    o.firstReplayFile = memory;
    Open(std::move(o));
    window->StartReplay();
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_TRUE(WaitFor([&] { return Log().contains("Cannot read"); })) << Log().toStdString();
    EXPECT_TRUE(Log().contains("Cannot read mem after 0 lines: Input/output error"))
        << Log().toStdString();
    EXPECT_FALSE(Log().contains("End of file")) << Log().toStdString();
}

TEST_F(MainWindowTest, ReplayOptionStartsAtOnceAndTheTitleShowsTimeToFix) {
    const std::string capture = std::string(FIX_CORPUS_DIR) + "/bu353s4.pgl";
    fixui::MainWindowOptions o;
    o.firstReplayFile = capture;
    Open(std::move(o));
    window->StartReplay();
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_TRUE(WaitFor([&] { return window->Session().State().fixReached; }));
    EXPECT_TRUE(fixui::GetWindowText(window->hwnd).startsWith("Fixscope  "))
        << fixui::GetWindowText(window->hwnd).toStdString();
}

// A replay has no receiver to command: every command control is off and says
// why (a Cold Start would otherwise answer "OK" for a line sent nowhere), and
// the log says where the file ended and how many lines it held.
TEST_F(MainWindowTest, AReplayTurnsTheCommandsOffAndSaysWhereItsFileEnded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("short drive.nmea");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"
                   "$GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62\r\n"
                   "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n");
    }
    fixui::MainWindowOptions o;
    o.firstReplayFile = path.toLocal8Bit().toStdString();
    Open(std::move(o));
    window->StartReplay();
    ASSERT_EQ(window->Setup().linkOpen, 1);
    fixui::HWND p = Panel();
    const int commands[] = {IDC_COLD_START, IDC_FACTORY_RESET, IDC_POWER_SAVE, IDC_WAAS,
                            IDC_VTG,        IDC_GET_STATUS,    IDC_SEND,       IDC_SEND_TEXT};
    for (int id : commands) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(fixui::IsDlgItemEnabled(p, id));
        EXPECT_TRUE(fixui::GetDlgItemToolTip(p, id).contains("during a replay"));
        EXPECT_TRUE(
            Accessible(Panel()->Control(id), QAccessible::Description).contains("during a replay"));
    }
    ASSERT_TRUE(WaitFor([&] { return Log().contains("End of file"); })) << Log().toStdString();
    EXPECT_TRUE(Log().trimmed().endsWith("\nEnd of file: short drive.nmea, 3 lines"))
        << Log().toStdString();
    EXPECT_EQ(Log().count("End of file"), 1);

    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 0);
    for (int id : commands)
        EXPECT_TRUE(fixui::GetDlgItemToolTip(p, id).isEmpty()) << id;
}

TEST_F(MainWindowTest, EveryCommandControlPutsItsLineOnTheWire) {
    fixui::MainWindowOptions o;
    o.engineering = true;
    Open(std::move(o));
    StartOnPty();
    fixui::SetDlgItemText(Panel(), IDC_SEND_TEXT, "PSRF test");
    struct Case {
        int control;
        const char* line;
        const char* ack;
    };
    const Case cases[] = {
        {IDC_COLD_START, "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", "$PSRF\n...OK\n"},
        {IDC_FACTORY_RESET, "$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n", "$PSRF\n...OK\n"},
        {IDC_GET_STATUS, "$PSRF153,1*3D\r\n", "$PSRF\n...OK\n"},
        {IDC_SEND, "PSRF test\r\n", "Send Message\n...OK\n"},
        {IDC_POWER_SAVE, "$PSRF150,0,300,1000,1*10\r\n", "$PSRF\n...OK\n"},
        {IDC_POWER_SAVE, "$PSRF150,0,1000,1000,0*23\r\n", "$PSRF\n...OK\n"},
        {IDC_WAAS, "$PSRF151,01*0F\r\n", "$PSRF\n...OK\n"},
        {IDC_WAAS, "$PSRF151,00*0E\r\n", "$PSRF\n...OK\n"},
        {IDC_VTG, "$PSRF103,05,00,01,01*20\r\n", "$PSRF\n...OK\n"},
        {IDC_VTG, "$PSRF103,05,00,00,01*21\r\n", "$PSRF\n...OK\n"},
    };
    for (const Case& c : cases) {
        window->Setup().ClearLog();
        pty.drain();
        const bool box =
            c.control == IDC_POWER_SAVE || c.control == IDC_WAAS || c.control == IDC_VTG;
        Click(c.control);
        if (box)
            EXPECT_EQ(Log(), "") << c.line << ": a check box posts, nothing ran inside the click";
        else
            EXPECT_EQ(Log(), c.ack) << c.line << ": a button sends at once";
        QCoreApplication::processEvents();
        EXPECT_EQ(pty.receiveUntil(c.line, 2s), c.line);
        EXPECT_EQ(Log(), c.ack) << c.line;
    }
}

TEST_F(MainWindowTest, ReplyChecksWaasWithoutSendingAndFillsVersions) {
    fixui::MainWindowOptions o;
    o.engineering = true;
    Open(std::move(o));
    StartOnPty();
    pty.drain();
    Receiver("first line starts the clock\r\n");
    Receiver("WAAS Enable\r\n");
    Receiver("Version:GSW3.2.4*3F\r\n");
    ASSERT_TRUE(WaitFor([&] { return fixui::IsDlgButtonChecked(Panel(), IDC_WAAS); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(pty.receiveFor(200ms), "") << "a box changed by a reply sends no command";
    ASSERT_TRUE(
        WaitFor([&] { return fixui::GetDlgItemText(Panel(), IDC_SIRF_VERSION) == "GSW3.2.4"; }));
    // A reply longer than its field shows its start, where the version is.
    const QString longReply =
        "GSW3.2.4_3.1.00.12-SDK003P1.00a build 2010-07-15 for the PS-3 firmware";
    Receiver(("FW Version 5:" + longReply + "*00\r\n").toStdString());
    ASSERT_TRUE(
        WaitFor([&] { return fixui::GetDlgItemText(Panel(), IDC_FW_VERSION) == longReply; }));
    auto* fwField = qobject_cast<QLineEdit*>(Panel()->Control(IDC_FW_VERSION));
    ASSERT_NE(fwField, nullptr);
    ASSERT_GT(fwField->fontMetrics().horizontalAdvance(longReply), fwField->width())
        << "the reply must not fit";
    EXPECT_EQ(fwField->cursorPosition(), 0);
    // The view stands at the reply's start.
    EXPECT_LT(fwField->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
              fwField->width() / 4);
    Receiver("WAAS Disable\r\n");
    ASSERT_TRUE(WaitFor([&] { return !fixui::IsDlgButtonChecked(Panel(), IDC_WAAS); }));
    Click(IDC_COLD_START);
    EXPECT_EQ(fixui::GetDlgItemText(Panel(), IDC_SIRF_VERSION), "")
        << "cold start empties the versions";
}

TEST_F(MainWindowTest, LogClearsAfter500LinesAndShowsLostDataWhenADecodeIsInterrupted) {
    Open();
    auto decode = [&](const char16_t* line) {
        return fixui::SendMessage(window->hwnd, fixui::kMsgLine,
                                  reinterpret_cast<fixui::WPARAM>(line), 0);
    };
    for (int i = 0; i < 500; ++i)
        decode(u"$GPTXT,line*00\r\n");
    EXPECT_EQ(window->Setup().LogLineCount(), 501) << "500 lines and the empty one after them";
    EXPECT_EQ(Log().count('\n'), 500);
    decode(u"$GPTXT,after*00\r\n");
    EXPECT_EQ(Log(), "$GPTXT,after*00\n") << "more than 500 lines: cleared before the append";

    // A line handed over while a decode is still running is refused. The
    // clearing of a full log is where the window can be re-entered.
    for (int i = 0; i < 499; ++i)
        decode(u"$GPTXT,line*00\r\n");
    ASSERT_EQ(window->Setup().LogLineCount(), 501);
    Log(); // on screen, so that clearing it changes the text
    fixui::LRESULT nested = -1;
    bool once = false;
    QObject::connect(window->Setup().Log(), &QPlainTextEdit::textChanged, [&] {
        if (once) return;
        once = true;
        nested = decode(u"$GPTXT,nested*00\r\n");
    });
    EXPECT_EQ(decode(u"$GPTXT,outer*00\r\n"), 1);
    EXPECT_EQ(nested, 0);
    EXPECT_TRUE(Log().startsWith("Lost Data")) << Log().toStdString();
    EXPECT_FALSE(Log().contains("nested"));
}

TEST_F(MainWindowTest, LogFollowsTheNewestLineUnlessScrolledBack) {
    Open();
    fixui::LogView* log = window->Setup().Log();
    QScrollBar* bar = log->verticalScrollBar();
    auto feed = [&](int lines) {
        for (int i = 0; i < lines; ++i)
            fixui::SendMessage(window->hwnd, fixui::kMsgLine,
                               reinterpret_cast<fixui::WPARAM>(u"$GPTXT,line*00\r\n"), 0);
        log->Flush();
        QTest::qWait(50); // the document's layout and the scroll range catch up
    };
    feed(100);
    const int firstEnd = bar->maximum();
    ASSERT_GT(firstEnd, 0);
    EXPECT_EQ(bar->value(), firstEnd) << "the newest line is not in view";

    // Scrolled back to read: new lines leave the view where the user put it.
    bar->setValue(10);
    feed(50);
    EXPECT_GT(bar->maximum(), firstEnd);
    EXPECT_EQ(bar->value(), 10);

    // Back at the end: the view follows again.
    bar->setValue(bar->maximum());
    const int secondEnd = bar->maximum();
    feed(50);
    EXPECT_GT(bar->maximum(), secondEnd);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(MainWindowTest, RepaintsAndLogUpdatesAreCoalesced) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return window->Status().PaintCount() > 0; }));
    QTest::qWait(50);
    const int paintsBefore = window->Status().PaintCount();
    QString expected;
    for (int i = 0; i < 300; ++i) {
        const std::u16string line =
            u"$GPTXT," + std::u16string(1, char16_t(u'a' + i % 26)) + u"*00\r\n";
        fixui::SendMessage(window->hwnd, fixui::kMsgLine,
                           reinterpret_cast<fixui::WPARAM>(line.c_str()), 0);
        expected += QString::fromStdU16String(line).replace("\r\n", "\n");
    }
    EXPECT_TRUE(window->Setup().Log()->toPlainText().isEmpty())
        << "nothing on screen before a refresh";
    // Text sentences change nothing on the panel: at most one repaint, none needed.
    QTest::qWait(100);
    EXPECT_LE(window->Status().PaintCount() - paintsBefore, 1) << "one repaint for 300 lines";
    EXPECT_EQ(window->Setup().Log()->toPlainText(), expected)
        << "the same text, put on screen at once";
}

// A receiver's second: the sentences of one burst, handed over one by one as
// the reader does, end in one repaint of the status panel and one insert into
// the log view; a burst that changes nothing on the panel repaints nothing.
TEST_F(MainWindowTest, OneBurstIsOneRepaintAndOneLogInsert) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return window->Status().PaintCount() > 0; }));
    QTest::qWait(50);
    int inserts = 0;
    QObject::connect(window->Setup().Log()->document(), &QTextDocument::contentsChange,
                     [&](int, int, int added) { inserts += added > 0; });
    auto sentence = [](const std::string& body) {
        const std::string line = fixtest::NmeaSentence(body);
        return line.substr(0, line.size() - 2); // without CR LF
    };
    auto second = [&](const std::string& time, const std::string& course) {
        return std::vector<std::string>{
            sentence("GPGGA," + time + ",3747.0877,S,17518.8936,E,1,08,1.1,60.6,M,23.7,M,,0000"),
            sentence("GPGSA,A,3,17,28,06,01,30,20,26,13,,,,,1.8,1.1,1.5"),
            sentence("GPGSV,3,1,12,17,72,207,32,28,59,095,30,06,35,347,25,01,29,132,23"),
            sentence("GPGSV,3,2,12,30,23,011,29,20,17,069,20,26,09,293,23,13,07,304,10"),
            sentence("GPGSV,3,3,12,11,12,132,04,08,38,008,,02,35,348,,03,14,091,"),
            sentence("GPRMC," + time + ",A,3747.0877,S,17518.8936,E,0.59," + course +
                     ",311214,,,A")};
    };
    // Feeds one burst as the reader hands it over, line by line, and answers
    // the status panel's repaints it caused.
    auto feed = [&](const std::vector<std::string>& burst) {
        const int paints = window->Status().PaintCount();
        inserts = 0;
        for (const std::string& line : burst) {
            const std::u16string text = QString::fromStdString(line + "\r\n").toStdU16String();
            fixui::SendMessage(window->hwnd, fixui::kMsgLine,
                               reinterpret_cast<fixui::WPARAM>(text.c_str()), 0);
            QCoreApplication::processEvents(); // the reader's next hand-off comes later
        }
        QTest::qWait(100); // several screen refreshes
        return window->Status().PaintCount() - paints;
    };
    const struct {
        const char* legend;
        std::vector<std::string> burst;
    } table[] = {
        {"the first second", second("030726.000", "181.39")},
        {"the next second", second("030727.000", "182.00")},
        {"the second after", second("030728.000", "183.00")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(feed(row.burst), 1);
        EXPECT_EQ(inserts, 1) << "the burst goes into the log at once";
    }
    // The same second over and over (a receiver without a new fix): once the
    // satellite table has settled, the panel is not repainted at all, while
    // the log still takes each burst at once.
    int paints = -1;
    for (int i = 0; i < 5 && paints != 0; ++i) {
        paints = feed(table[2].burst);
        EXPECT_LE(paints, 1);
        EXPECT_EQ(inserts, 1);
    }
    EXPECT_EQ(paints, 0) << "an unchanged picture is not painted again";
}

TEST_F(MainWindowTest, AboutOpensWithCtrlAAndClosesWithEsc) {
    Open();
    window->hwnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->hwnd));
    QString caption, version;
    bool escaped = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        caption = box->windowTitle();
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text().startsWith("Fixscope")) version = l->text();
        QTest::keyClick(box, Qt::Key_Escape);
        escaped = true;
    });
    QTest::keyClick(window->hwnd, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(escaped) << "the About box was not open";
    EXPECT_EQ(caption, "Dialog");
    EXPECT_EQ(version, "Fixscope Version S-0PC-07-1109151");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, CtrlQClosesTheLinkAndTheWindow) {
    Open();
    StartOnPty();
    window->hwnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->hwnd));
    QPointer<fixui::Window> frame(window->hwnd);
    QTest::keyClick(window->hwnd, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !window->Session().IsLinkOpen(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull()) << "the window is gone";
}

TEST_F(MainWindowTest, DeviceArrivalPausesAndArmsTimer4096Once) {
    std::vector<unsigned> sleeps;
    fixui::MainWindowOptions o;
    o.sleep = [&](unsigned ms) { sleeps.push_back(ms); };
    Open(std::move(o));
    EXPECT_EQ(fixui::SendMessage(window->hwnd, fixui::WM_DEVICECHANGE, fixui::DBT_DEVICEARRIVAL, 0),
              1);
    EXPECT_EQ(fixui::SendMessage(window->hwnd, fixui::WM_DEVICECHANGE, fixui::DBT_DEVICEARRIVAL, 0),
              1);
    EXPECT_EQ(fixui::SendMessage(window->hwnd, fixui::WM_DEVICECHANGE, 0x8004, 0), 1);
    EXPECT_EQ(sleeps, (std::vector<unsigned>{500, 500}));
    EXPECT_TRUE(window->ArrivalTimerArmed());
    EXPECT_TRUE(window->hwnd->TimerRunning(fixui::kArrivalTimer));
    fixui::SendMessage(window->hwnd, fixui::WM_TIMER, fixui::kArrivalTimer, 0);
    EXPECT_FALSE(window->ArrivalTimerArmed());
    EXPECT_FALSE(window->hwnd->TimerRunning(fixui::kArrivalTimer));
}

} // namespace

// Tab walks the setup panel as it stands on screen: the lists, Start GPS, then
// the row of Cold Start and the check boxes, left to right.
// Started from the keyboard, the link's button keeps the focus (it is off
// while the link opens, and Qt moves the focus of a control that goes off).
TEST_F(MainWindowTest, TabWalksThePanelInItsOrderOnScreen) {
    Open();
    QWidget* top = window->hwnd->window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    QWidget* start = Button(IDC_START_GPS);
    start->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == start; }));
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_NE(pty.receiveUntil("*1D\r\n", 2s).find("$PSRF104,"), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), start) << "the focus left Start GPS";
    std::vector<std::string> walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        walked.push_back(b ? b->text().toStdString() : std::string("(not a button)"));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Cold Start", "Power Save", "WAAS/EGNOS", "VTG"}));
}

// The status panel is one picture; its accessible description says what it
// shows after a decoded burst: date, time, fix, speed, and the satellites in
// view and used.
TEST_F(MainWindowTest, StatusPanelDescribesTheDecodedBurstToAssistiveTechnology) {
    Open();
    StartOnPty();
    QWidget* panel = window->Status().hwnd;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Accessible(panel, QAccessible::Name), "Status");
    // The first RMC starts the time-to-fix clock, the next is decoded; a GSA
    // marks the used ones among the satellites of the GSV before it.
    const std::string burst =
        "$GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*03\r\n"
        "$GPRMC,123520.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,,*09\r\n"
        "$GPGSV,1,1,03,04,40,120,45,17,90,000,,29,05,270,38*47\r\n"
        "$GPGSA,A,3,04,29,,,,,,,,,,,2.5,1.3,2.1*3B\r\n";
    Receiver(burst);
    QString text;
    const bool described = WaitFor([&] {
        text = Accessible(panel, QAccessible::Description);
        return text.contains("satellites in view, 2 used") && !text.contains("date none");
    });
    EXPECT_TRUE(described) << text.toStdString();
    EXPECT_TRUE(text.contains("3 satellites in view, 2 used")) << text.toStdString();
    EXPECT_TRUE(text.contains("04: elevation")) << text.toStdString();
    EXPECT_TRUE(text.contains("signal 38 dB-Hz, used")) << text.toStdString();
    EXPECT_TRUE(text.contains("speed ")) << text.toStdString();
}

// A gpsd chosen in the port list: the rate list is off as soon as it is
// chosen; once started, every command control is off and its tooltip says why;
// nobody answers on that port, so the log says so, and closing gives every
// control back. A tcp:// receiver keeps its commands.
TEST_F(MainWindowTest, NetworkReceiversTurnOffTheRateAndGpsdTheCommands) {
    const int port = fixtest::FreeLoopbackPort();
    const std::string gpsd = "gpsd://127.0.0.1:" + std::to_string(port);
    const std::string tcp = "tcp://127.0.0.1:" + std::to_string(port);
    fixui::MainWindowOptions o;
    o.listPorts = [&] { return std::vector<std::string>{pty.slavePath(), gpsd, tcp}; };
    Open(std::move(o));
    fixui::HWND p = Panel();
    EXPECT_TRUE(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST)) << "a serial port is chosen";
    fixui::ComboSetCurSel(p, IDC_PORT_LIST, 1);
    EXPECT_FALSE(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST)) << "the rate of a gpsd";
    fixui::ComboSetCurSel(p, IDC_PORT_LIST, 0);
    EXPECT_TRUE(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST));
    fixui::ComboSetCurSel(p, IDC_PORT_LIST, 1);

    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    EXPECT_EQ(fixui::GetDlgItemText(p, IDC_START_GPS), "Close GPS");
    for (int id : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_POWER_SAVE, IDC_WAAS, IDC_VTG,
                   IDC_GET_STATUS, IDC_SEND, IDC_SEND_TEXT}) {
        EXPECT_FALSE(fixui::IsDlgItemEnabled(p, id)) << id;
        EXPECT_TRUE(fixui::GetDlgItemToolTip(p, id).contains("through gpsd")) << id;
        // A screen reader hears the description, which says why as well.
        EXPECT_TRUE(
            Accessible(Panel()->Control(id), QAccessible::Description).contains("through gpsd"))
            << id;
    }
    EXPECT_TRUE(WaitFor([&] { return Log().contains("connection refused"); }))
        << Log().toStdString();
    EXPECT_TRUE(Log().contains(QString::fromStdString("Receiver disconnected: " + gpsd)));

    Click(IDC_START_GPS);
    EXPECT_EQ(window->Setup().linkOpen, 0);
    EXPECT_FALSE(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST)) << "the gpsd is still chosen";
    EXPECT_TRUE(fixui::GetDlgItemToolTip(p, IDC_COLD_START).isEmpty());
    const QString coldStart =
        Accessible(Panel()->Control(IDC_COLD_START), QAccessible::Description);
    EXPECT_FALSE(coldStart.isEmpty());
    EXPECT_FALSE(coldStart.contains("gpsd")) << coldStart.toStdString();

    fixui::ComboSetCurSel(p, IDC_PORT_LIST, 2);
    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    for (int id : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_VTG})
        EXPECT_TRUE(fixui::IsDlgItemEnabled(p, id)) << id;
    Click(IDC_START_GPS);
}

// A local gpsd asked about through a probe that answers only when the test
// lets it (or after a limit far beyond any wait of the window), as when the
// look-up of "localhost" hangs. It owns its state: its helper may outlive the test.
struct HeldProbe {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> calls{0};
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::function<bool()> Probe() const {
        return [gate = gate] {
            gate->calls.fetch_add(1);
            std::unique_lock lock(gate->mutex);
            gate->opened.wait_for(lock, 10s, [&] { return gate->open; });
            return true;
        };
    }
    void Answer() {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->opened.notify_all();
    }
    ~HeldProbe() { Answer(); }
};

// The gpsd probe never holds the window: it opens with its list while the
// probe has not answered, "gpsd (localhost)" joins the list when it answers
// (the chosen entry stays chosen), and a window closed while a probe runs goes
// at once, its late answer dropped.
TEST_F(MainWindowTest, TheGpsdProbeNeverHoldsTheWindow) {
    HeldProbe probe;
    fixui::MainWindowOptions o;
    o.probeLocalGpsd = probe.Probe();
    const auto opening = std::chrono::steady_clock::now();
    Open(std::move(o));
    EXPECT_LT(std::chrono::steady_clock::now() - opening, 2s) << "the window waited for the probe";
    fixui::HWND p = Panel();
    EXPECT_EQ(fixui::ComboGetCount(p, IDC_PORT_LIST), 2) << "the port and Log File:";
    ASSERT_TRUE(WaitFor([&] { return probe.gate->calls.load() == 1; })) << "no gpsd asked about";
    fixui::ComboSetCurSel(p, IDC_PORT_LIST, 1);

    probe.Answer();
    ASSERT_TRUE(WaitFor([&] { return fixui::ComboGetCount(p, IDC_PORT_LIST) == 3; }))
        << "the gpsd that answered is not offered";
    EXPECT_EQ(fixui::ComboGetItemText(p, IDC_PORT_LIST, 1), "gpsd (localhost)");
    EXPECT_EQ(fixui::ComboGetItemText(p, IDC_PORT_LIST, fixui::ComboGetCurSel(p, IDC_PORT_LIST)),
              "Log File:")
        << "the choice moved";
    EXPECT_EQ(window->Setup().portCount, 2);

    // A second window, closed while its probe has not answered.
    HeldProbe late;
    fixui::MainWindowOptions again;
    again.probeLocalGpsd = late.Probe();
    Open(std::move(again));
    ASSERT_TRUE(WaitFor([&] { return late.gate->calls.load() == 1; }));
    const auto closing = std::chrono::steady_clock::now();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 500ms)
        << "the close waited for the probe";
    late.Answer();
    QTest::qWait(50); // the late answer finds no window, and is dropped
}

// Mistyped network ports in the list (from FIX_EXTRA_PORTS): Start GPS refuses
// each with what is wrong, opens nothing, and the rate list is off for them.
TEST_F(MainWindowTest, AMistypedNetworkPortIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* legend;
        std::string entry;
        QString said;
    };
    const Case cases[] = {
        {"one slash", "gpsd:/localhost",
         "gpsd:/localhost: write gpsd:// (a colon and two slashes) before the host"},
        {"no port", "tcp://host", "tcp://host: no port: write tcp://HOST:PORT"},
        {"IPv6 without brackets", "tcp://::1:10110",
         "tcp://::1:10110: write IPv6 addresses in brackets: tcp://[::1]:10110"},
    };
    std::vector<std::string> entries;
    for (const Case& c : cases)
        entries.push_back(c.entry);
    fixui::MainWindowOptions o;
    o.listPorts = [&] { return entries; };
    Open(std::move(o));
    fixui::HWND p = Panel();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].legend);
        fixui::ComboSetCurSel(p, IDC_PORT_LIST, static_cast<int>(i));
        EXPECT_FALSE(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST)) << "a rate for a network port";
        Click(IDC_START_GPS);
        EXPECT_EQ(window->Setup().linkOpen, 0);
        EXPECT_FALSE(window->Session().IsLinkOpen());
        EXPECT_TRUE(Log().contains("ComPort ERROR!!")) << Log().toStdString();
        EXPECT_TRUE(Log().contains(cases[i].said)) << Log().toStdString();
    }
}

// Ports typed in the port list's field: a device path and a network port
// open as a chosen entry does (Enter in the field as Start GPS), a mistyped
// network port is refused with what is wrong, and only network ports that
// opened are offered again, after the serial ports, newest first.
TEST_F(MainWindowTest, ATypedPortOpensAndANetworkOneIsOfferedAgain) {
    const int free = fixtest::FreeLoopbackPort();
    const QString tcp = QStringLiteral("tcp://127.0.0.1:%1").arg(free);
    const QString gpsd = QStringLiteral("gpsd://127.0.0.1:%1").arg(free);
    fixui::MainWindowOptions o;
    o.listPorts = [] { return std::vector<std::string>{}; }; // no serial port at all
    Open(std::move(o));
    fixui::HWND p = Panel();
    ASSERT_EQ(PortItems(), QStringList{"Log File:"});

    const struct {
        const char* legend;
        QString typed;
        bool enter; // Enter in the field rather than a click on Start GPS
        bool opens;
        QString said; // under "ComPort ERROR!!" when it does not open
        bool rate;    // the rate list stays on
    } rows[] = {
        {"a device path", QString::fromStdString(pty.slavePath()), false, true, {}, true},
        {"tcp:// by Enter", tcp, true, true, {}, false},
        {"gpsd://", gpsd, false, true, {}, false},
        {"no port", "tcp://host", false, false, "tcp://host: no port: write tcp://HOST:PORT",
         false},
        {"one slash", "gpsd:/localhost", true, false,
         "gpsd:/localhost: write gpsd:// (a colon and two slashes) before the host", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        TypePort(row.typed);
        EXPECT_EQ(fixui::IsDlgItemEnabled(p, IDC_BAUD_LIST), row.rate);
        if (row.enter)
            QTest::keyClick(p->Control(IDC_PORT_LIST), Qt::Key_Return);
        else
            Click(IDC_START_GPS);
        EXPECT_EQ(window->Setup().linkOpen, row.opens ? 1 : 0) << Log().toStdString();
        EXPECT_EQ(window->Session().IsLinkOpen(), row.opens);
        if (!row.opens) {
            EXPECT_TRUE(Log().contains("ComPort ERROR!!")) << Log().toStdString();
            EXPECT_TRUE(Log().contains(row.said)) << Log().toStdString();
            continue;
        }
        EXPECT_EQ(window->Setup().ChosenPort(), row.typed) << "the field lost the open port";
        Click(IDC_START_GPS);
        EXPECT_EQ(window->Setup().linkOpen, 0);
    }
    // The network ports that opened, newest first; neither the device path
    // nor a mistyped port.
    EXPECT_EQ(PortItems(), (QStringList{gpsd, tcp, "Log File:"}));
    EXPECT_EQ(window->Setup().portCount, 2);

    // Offered again by the next window, after its serial port.
    Open();
    EXPECT_EQ(PortItems(),
              (QStringList{QString::fromStdString(pty.slavePath()), gpsd, tcp, "Log File:"}));
    // A recent port chosen again goes first.
    fixui::ComboSetCurSel(Panel(), IDC_PORT_LIST, 2);
    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    Click(IDC_START_GPS);
    EXPECT_EQ(PortItems(),
              (QStringList{QString::fromStdString(pty.slavePath()), tcp, gpsd, "Log File:"}));
}

// Home and End choose the first and last entry while the field shows an
// entry; in a port being typed they move the cursor.
TEST_F(MainWindowTest, HomeAndEndChooseAnEntryUnlessAPortIsBeingTyped) {
    Open();
    auto* ports = qobject_cast<QComboBox*>(Panel()->Control(IDC_PORT_LIST));
    ASSERT_NE(ports, nullptr);
    QTest::keyClick(ports, Qt::Key_End);
    EXPECT_EQ(ports->currentText(), "Log File:");
    QTest::keyClick(ports, Qt::Key_Home);
    EXPECT_EQ(ports->currentIndex(), 0);
    TypePort(QStringLiteral("tcp://a:1"));
    ports->lineEdit()->setCursorPosition(0);
    QTest::keyClick(ports, Qt::Key_End);
    EXPECT_EQ(ports->currentText(), QStringLiteral("tcp://a:1"));
    EXPECT_EQ(ports->lineEdit()->cursorPosition(), 9);

    // Keys that come to the list replace what it shows, as when they chose an
    // entry by its first letters; a click places the cursor instead.
    const struct {
        const char* legend;
        Qt::FocusReason reason;
        QString shown;
    } focusRows[] = {
        {"the window made active", Qt::ActiveWindowFocusReason, "/dev/pts/77"},
        {"Tab", Qt::TabFocusReason, "/dev/pts/77"},
        {"a click", Qt::MouseFocusReason, "tcp://a:1/dev/pts/77"},
    };
    for (const auto& row : focusRows) {
        SCOPED_TRACE(row.legend);
        ports->setEditText(QStringLiteral("tcp://a:1"));
        ports->lineEdit()->deselect();
        ports->lineEdit()->end(false);
        QFocusEvent in(QEvent::FocusIn, row.reason);
        QApplication::sendEvent(ports, &in);
        QTest::keyClicks(ports, QStringLiteral("/dev/pts/77"));
        EXPECT_EQ(ports->currentText(), row.shown);
    }

    // What a screen reader hears: the list's name (its field's too, as the
    // field holds the keys), and that a port can be typed.
    EXPECT_EQ(ports->accessibleName(), "COM Port");
    EXPECT_EQ(ports->lineEdit()->accessibleName(), "COM Port");
    EXPECT_TRUE(Accessible(ports, QAccessible::Description).contains("can also be typed"));
    EXPECT_TRUE(Accessible(ports->lineEdit(), QAccessible::Description).contains("typed"));
}

// At most five recent ports, the oldest dropped; each once.
TEST_F(MainWindowTest, RecentPortsKeepTheNewestFive) {
    Open();
    // Ports nothing listens on: each opens, and is then refused and retried.
    QStringList typed;
    for (int i = 1; i <= 6; ++i)
        typed << QStringLiteral("tcp://127.0.0.1:%1").arg(i);
    for (const QString& port : typed) {
        TypePort(port);
        Click(IDC_START_GPS);
        ASSERT_EQ(window->Setup().linkOpen, 1) << port.toStdString();
        Click(IDC_START_GPS);
    }
    // The last one again: not twice.
    TypePort(typed.back());
    Click(IDC_START_GPS);
    Click(IDC_START_GPS);
    QStringList expected{QString::fromStdString(pty.slavePath())};
    for (qsizetype i = typed.size() - 1; i >= 1; --i)
        expected << typed[i];
    expected << "Log File:";
    EXPECT_EQ(PortItems(), expected);
}

// A gpsd killed under an open link: a red "Receiver disconnected" line names
// it and why, the values go and the link stays open; a gpsd started again on
// its port is read again without a click.
TEST_F(MainWindowTest, AKilledGpsdIsShownInRedAndReadAgainWhenItReturns) {
    fixtest::GpsSimOptions options;
    options.speed = 2;
    options.ttffSeconds = 0;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    auto gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    const std::string name = "gpsd://127.0.0.1:" + std::to_string(port);
    fixui::MainWindowOptions o;
    o.listPorts = [&] { return std::vector<std::string>{name}; };
    o.link.network.retry = 300ms; // instead of two seconds
    Open(std::move(o));
    auto positionShown = [&] { return window->Session().State().latText[0] != u'\0'; };

    Click(IDC_START_GPS);
    ASSERT_EQ(window->Setup().linkOpen, 1);
    ASSERT_TRUE(QTest::qWaitFor(positionShown, 15000)) << Log().toStdString();

    gpsd->kill();
    const QString gone = QString::fromStdString("Receiver disconnected: " + name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Log().contains(gone); }, 3000))
        << Log().right(600).toStdString();
    const qsizetype at = Log().indexOf(gone);
    EXPECT_EQ(window->Setup().Log()->ColourAt(static_cast<int>(at)), QColor(255, 0, 0));
    EXPECT_TRUE(Log().mid(at).section('\n', 0, 0).contains("gpsd closed the connection"))
        << Log().mid(at).toStdString();
    EXPECT_TRUE(WaitFor([&] { return !positionShown(); })) << "the old fix stayed on the panel";
    EXPECT_TRUE(window->Session().IsLinkOpen());
    EXPECT_EQ(fixui::GetDlgItemText(Panel(), IDC_START_GPS), "Close GPS");

    gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    EXPECT_TRUE(QTest::qWaitFor(positionShown, 15000))
        << "not read again: " << Log().right(600).toStdString();
    EXPECT_EQ(Log().count(gone), 1);
    Click(IDC_START_GPS);
    EXPECT_EQ(window->Setup().linkOpen, 0);
}

// The reader found the receiver at another rate than the list's: the log says
// so and the list shows the rate found (one it holds); a rate it does not
// hold is only logged.
TEST_F(MainWindowTest, ARateFoundByTheReaderIsLoggedAndChosenInTheList) {
    Open();
    StartOnPty();
    ASSERT_EQ(fixui::ComboGetCurSel(Panel(), IDC_BAUD_LIST), 2) << "4800";
    const std::string rate = "9600";
    window->hwnd->Dispatch(fixscope::kMsgRateFound, reinterpret_cast<fixui::WPARAM>(&rate), 0);
    EXPECT_TRUE(Log().contains("Receiver found at 9600 bit/s")) << Log().toStdString();
    EXPECT_EQ(fixui::ComboGetCurSel(Panel(), IDC_BAUD_LIST), 3) << "9600";
    const std::string high = "460800";
    window->hwnd->Dispatch(fixscope::kMsgRateFound, reinterpret_cast<fixui::WPARAM>(&high), 0);
    EXPECT_TRUE(Log().contains("Receiver found at 460800 bit/s"));
    EXPECT_EQ(fixui::ComboGetCurSel(Panel(), IDC_BAUD_LIST), 3) << "not in the list: kept";
    Click(IDC_START_GPS);
}
