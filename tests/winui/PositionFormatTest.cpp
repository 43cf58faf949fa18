// View > Position format and the position on the clipboard, in fixscope's
// window on the offscreen platform: the choice kept between runs, Ctrl+C and
// Ctrl+Shift+C through Qt's clipboard, the context menu of the position
// line, copying from the log and the port field left as it was, and every
// format shown whole in the panel's fixed line.
#include "CBaseWnd.h"
#include "Controls.h"
#include "GdiPainter.h"
#include "LogView.h"
#include "PositionFormatSetting.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "StatusPanelPainting.h"
#include "Window.h"
#include "WindowCreation.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace fixres;
using fixscope::PositionFormat;
using fixui::CBaseWnd;

constexpr PositionFormat kAllFormats[] = {PositionFormat::Ddm,  PositionFormat::Dd,
                                          PositionFormat::Dms,  PositionFormat::Utm,
                                          PositionFormat::Mgrs, PositionFormat::Maidenhead};

class PositionFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixtest::TestApp();
        // The stored choice is the test's own, never the user's.
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override { Close(); }

    void Open() {
        fixui::MainWindowOptions options;
        options.quitOnDestroy = false;
        options.watchDevices = false;
        options.listPorts = [] { return std::vector<std::string>{}; };
        options.chooseReplay = [] { return std::optional<std::string>(); };
        window = std::make_unique<CBaseWnd>(std::move(options));
        ASSERT_TRUE(window->Create());
        window->hwnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->hwnd));
        window->hwnd->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->hwnd));
    }
    void Close() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAction* MenuItem(int id) {
        return window->hwnd->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    }
    void Choose(PositionFormat format) {
        QAction* item = MenuItem(IDM_POSITION_FORMAT + static_cast<int>(format));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    // Lines as the receiver sends them; the first after a reset is only shown.
    void Receive(const char16_t* line) { ASSERT_EQ(window->Session().DecodeLine(line), 1); }
    void ReceiveFix() {
        Receive(u"$GPTXT,first line\r\n");
        Receive(u"$GPRMC,123519.000,A,4807.03810,N,01131.00000,E,022.4,084.4,230311,003.1,W*"
                u"78\r\n");
        ASSERT_TRUE(window->Session().State().position.has_value());
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    std::string StoredText() {
        QFile f(QString::fromStdString(fixui::PositionFormatPath()));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    // The position line's last text as the panel draws it now.
    std::u16string PanelPosition() {
        std::u16string text;
        for (const auto& p : window->Status().CurrentPicture())
            if (p.kind == fixui::DrawPrimitive::Kind::Text && p.rect.top == 157 &&
                p.rect.left < 345)
                text = p.text;
        return text;
    }

    QTemporaryDir config;
    std::unique_ptr<CBaseWnd> window;
};

// The choice is written when made and read at the next start; the radio
// items show it. A missing or damaged file starts in degrees and decimal minutes.
TEST_F(PositionFormatTest, TheChoiceIsKeptBetweenRuns) {
    Open();
    EXPECT_EQ(window->PositionFormat(), PositionFormat::Ddm);
    EXPECT_TRUE(fixui::IsMenuItemChecked(window->hwnd, IDM_POSITION_FORMAT));
    for (const PositionFormat format : kAllFormats) {
        const std::string name(fixscope::PositionFormatName(format));
        SCOPED_TRACE(name);
        Choose(format);
        EXPECT_EQ(window->PositionFormat(), format);
        // Ddm is the default: choosing it again from ddm writes nothing.
        if (format != PositionFormat::Ddm) {
            EXPECT_EQ(StoredText(), name + "\n");
        }
        Close();
        Open();
        EXPECT_EQ(window->PositionFormat(), format);
        for (const PositionFormat other : kAllFormats)
            EXPECT_EQ(fixui::IsMenuItemChecked(window->hwnd,
                                               IDM_POSITION_FORMAT + static_cast<int>(other)),
                      other == format);
    }
    Close();

    const struct {
        const char* legend;
        std::string text;
        PositionFormat expected;
    } files[] = {
        {"a format", "mgrs\n", PositionFormat::Mgrs},
        {"without its line end", "dms", PositionFormat::Dms},
        {"an unknown name", "utm2\n", PositionFormat::Ddm},
        {"another case", "UTM\n", PositionFormat::Ddm},
        {"two lines", "utm\ndd\n", PositionFormat::Ddm},
        {"empty", "", PositionFormat::Ddm},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.legend);
        QFile file(QString::fromStdString(fixui::PositionFormatPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(f.text.data(), static_cast<qint64>(f.text.size()));
        file.close();
        Open();
        EXPECT_EQ(window->PositionFormat(), f.expected);
        Close();
    }
    ASSERT_TRUE(QFile::remove(QString::fromStdString(fixui::PositionFormatPath())));
    Open();
    EXPECT_EQ(window->PositionFormat(), PositionFormat::Ddm);
}

// Ctrl+C copies the position in the chosen format, the text the panel shows
// for every format but ddm (where the panel keeps the receiver's texts);
// Ctrl+Shift+C copies the geo: URI. Both to the receiver's five decimals.
// The texts are GeoConvert's for this point, as in HeadlessDecodeTest.
TEST_F(PositionFormatTest, CtrlCCopiesThePositionAsShownAndCtrlShiftCAGeoUri) {
    Open();
    // No position yet: the clipboard keeps what it held.
    QTest::keyClick(window->hwnd, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "before");
    ReceiveFix();
    const struct {
        PositionFormat format;
        const char* copied;
    } rows[] = {
        {PositionFormat::Ddm, "48\u00B007.03810'N 011\u00B031.00000'E"},
        {PositionFormat::Dd, "48.1173017, 11.5166667"},
        {PositionFormat::Dms, "48\u00B007'02.2860\"N 011\u00B031'00.0000\"E"},
        {PositionFormat::Utm, "32n 687299.57 5332401.43"},
        {PositionFormat::Mgrs, "32U PU 8729956 3240143"},
        {PositionFormat::Maidenhead, "JN58sc"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(fixscope::PositionFormatName(r.format)));
        Choose(r.format);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(window->hwnd, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), QString::fromUtf8(r.copied));
        if (r.format != PositionFormat::Ddm) {
            EXPECT_EQ(QString::fromStdU16String(PanelPosition()), Clipboard());
        }
        QTest::keyClick(window->hwnd, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Clipboard(), "geo:48.1173017,11.5166667");
    }
    // Once a GGA gave the height above sea level, the URI carries it.
    Receive(u"$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D\r\n");
    QTest::keyClick(window->hwnd, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), "geo:48.1173017,11.5166667,545.4");
}

// A right click on the position line offers both copies; elsewhere on the
// panel there is no such menu.
TEST_F(PositionFormatTest, TheContextMenuOfThePositionCopiesBoth) {
    Open();
    ReceiveFix();
    Choose(PositionFormat::Utm);
    fixui::HWND panel = window->Status().hwnd;
    ASSERT_NE(panel, nullptr);
    const auto menuAt = [&](QPoint at) -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
        QCoreApplication::sendEvent(panel, &event);
        for (QMenu* m : panel->findChildren<QMenu*>(QStringLiteral("positionMenu")))
            if (m->isVisible()) return m;
        return nullptr;
    };
    EXPECT_EQ(menuAt({200, 60}), nullptr) << "a menu off the position line";
    const struct {
        int command;
        const char* copied;
    } items[] = {
        {IDM_COPY_POSITION, "32n 687299.57 5332401.43"},
        {IDM_COPY_GEO_URI, "geo:48.1173017,11.5166667"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.command);
        QGuiApplication::clipboard()->clear();
        QMenu* menu = menuAt({100, 165});
        ASSERT_NE(menu, nullptr);
        auto* action = menu->findChild<QAction*>(QStringLiteral("menu%1").arg(item.command));
        ASSERT_NE(action, nullptr);
        action->trigger();
        menu->close();
        EXPECT_EQ(Clipboard(), item.copied);
    }
}

// Ctrl+C in the log view or the port field with a selection copies the
// selection, as it always did; without one, the position.
TEST_F(PositionFormatTest, ASelectionInTheLogOrThePortFieldKeepsCtrlC) {
    Open();
    ReceiveFix();
    Choose(PositionFormat::Dd);
    fixui::LogView* log = window->Setup().Log();
    ASSERT_NE(log, nullptr);
    log->Flush();
    ASSERT_TRUE(log->toPlainText().startsWith("$GPTXT")) << log->toPlainText().toStdString();
    log->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->hasFocus(); }, 2000));
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 6);
    log->setTextCursor(cursor);
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "$GPTXT");
    cursor.clearSelection();
    log->setTextCursor(cursor);
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "48.1173017, 11.5166667");

    auto* ports = qobject_cast<QComboBox*>(window->Setup().hwnd->Control(IDC_PORT_LIST));
    ASSERT_NE(ports, nullptr);
    ASSERT_NE(ports->lineEdit(), nullptr);
    ports->lineEdit()->setText(QStringLiteral("tcp://host:2947"));
    ports->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports->lineEdit()->hasFocus(); }, 2000));
    ports->lineEdit()->setSelection(0, 3);
    QTest::keyClick(ports->lineEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "tcp");
    ports->lineEdit()->deselect();
    QTest::keyClick(ports->lineEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "48.1173017, 11.5166667");
}

// The longest texts each format gives for a receiver's eight decimals of a
// minute (the most any receiver sends), near the antimeridian and the poles,
// fit their rectangles in the panel's font: nothing is cut. The panel keeps
// its size whatever the window's (a small screen scrolls the window's client
// area instead), so this holds at the default and the smallest sizes.
TEST_F(PositionFormatTest, EveryFormatFitsThePanelsLineWhole) {
    Open();
    const QFontMetrics metrics(fixui::GdiPainter::PanelFont());
    const fixscope::GeoPoint points[] = {
        {-89.99999999, -179.99999999, 8}, {-79.99999999, -179.99999999, 8},
        {89.99999999, 179.99999999, 8},   {-33.85200001, -151.20833333, 8},
        {-0.00000001, -100.00000001, 8},  {83.99999999, -0.00000001, 8},
    };
    fixscope::DisplayState state;
    const fixui::RECT client = window->Status().hwnd->ClientRect();
    EXPECT_GE(client.right, fixui::kPositionRect.right) << "the panel is narrower than its line";
    for (const PositionFormat format : kAllFormats) {
        for (const auto& point : points) {
            state.position = point;
            const std::string name(fixscope::PositionFormatName(format));
            const auto picture = fixui::PaintStatusPanel(state, false, 0, client, false, format);
            for (const auto& p : picture) {
                if (p.kind != fixui::DrawPrimitive::Kind::Text || p.rect.top != 157) continue;
                const QString text = QString::fromStdU16String(p.text);
                SCOPED_TRACE(name + ": " + text.toStdString());
                EXPECT_FALSE(text.isEmpty() && format != PositionFormat::Ddm);
                EXPECT_LE(metrics.horizontalAdvance(text), p.rect.right - p.rect.left);
            }
        }
    }
}

} // namespace
