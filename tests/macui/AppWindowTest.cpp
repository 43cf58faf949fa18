// The main window and the drawers around it, as the layout builds and wires
// them, on the offscreen platform with fake serial ports.
#include "Alert.h"
#include "AppController.h"
#include "AppTestSupport.h"
#include "FakePortList.h"
#include "FormattedField.h"
#include "MacUiTestSupport.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "RecordingAlertDisplay.h"
#include "Settings.h"
#include "SettingsDrawer.h"
#include "SplashPanel.h"
#include "ui_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

class AppWindowTest : public AppFixture {
  protected:
    Ui::MainWindow& form() { return layout_->window().form(); }
};

TEST_F(AppWindowTest, ConnectMenuItemIsEnabledOnlyWhenAPortExists) {
    const struct {
        const char* legend;
        QStringList ports;
        bool enabled;
    } table[] = {{"no port", {}, false},
                 {"one port", {"/dev/ttyUSB0"}, true},
                 {"two ports", {"/dev/ttyUSB0", "/dev/ttyACM0"}, true}};
    for (const auto& row : table) {
        FixwatchLayout& layout = make(row.ports);
        layout.awakeFromNib();
        EXPECT_EQ(form().gpsConnectMenuItem->isEnabled(), row.enabled) << row.legend;
        form().gpsConnectMenuItem->setEnabled(!row.enabled);
        emit form().gpsMenu->aboutToShow();
        EXPECT_EQ(form().gpsConnectMenuItem->isEnabled(), row.enabled)
            << row.legend << ": checked again when the menu opens";
        EXPECT_TRUE(form().quitMenuItem->isEnabled()) << row.legend;
    }
}

TEST_F(AppWindowTest, NoSerialPortShowsNoGPSAndQuitsWithoutAWindow) {
    FixwatchLayout& layout = make({});
    layout.awakeFromNib();
    EXPECT_EQ(display_.panelMessages(), QStringList{*Alert::localizedStringWithKey("NSNoGPS")});
    ASSERT_FALSE(display_.shown.empty());
    EXPECT_EQ(display_.shown.front().kind, QStringLiteral("beep"));
    EXPECT_EQ(terminations_, 1);
    EXPECT_TRUE(layout.terminating());
    EXPECT_FALSE(layout.window().isVisible());
    EXPECT_EQ(layout.gpsController().threadCommand(), GPSController::kCommandNone);
}

// No serial port, but a network port stored or opened before: the window
// opens and offers it; "no serial port" and the quit come only when nothing
// at all can be opened.
TEST_F(AppWindowTest, NoSerialPortButANetworkPortOpensTheWindow) {
    const struct {
        const char* legend;
        QString stored;     // "serialPort"
        QStringList recent; // "recentPorts"
        bool quits;
    } rows[] = {
        {"a stored gpsd:// port", QStringLiteral("gpsd://gpsbox"), {}, false},
        {"a recent tcp:// port", {}, {QStringLiteral("tcp://10.0.0.5:10110")}, false},
        {"a stored device that is not there", QStringLiteral("/dev/ttyUSB0"), {}, true},
        {"nothing", {}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        display_.shown.clear();
        terminations_ = 0;
        Settings::reload();
        QFile::remove(Settings::path());
        Settings::reload();
        if (!row.stored.isEmpty()) Settings::setItem(QStringLiteral("serialPort"), row.stored);
        if (!row.recent.isEmpty())
            Settings::setItem(QStringLiteral("recentPorts"),
                              QJsonArray::fromStringList(row.recent));
        ASSERT_TRUE(Settings::save());
        Settings::reload();
        FixwatchLayout& layout = make({});
        layout.awakeFromNib();
        EXPECT_EQ(terminations_, row.quits ? 1 : 0);
        EXPECT_EQ(display_.panelMessages().contains(*Alert::localizedStringWithKey("NSNoGPS")),
                  row.quits);
        EXPECT_EQ(layout.window().isVisible(), !row.quits);
        EXPECT_EQ(form().gpsConnectMenuItem->isEnabled(), !row.quits);
        if (!row.quits) {
            QStringList offered;
            const QComboBox* ports = layout.settingsDrawer().portComboBox();
            for (int i = 0; i < ports->count(); ++i)
                offered << ports->itemText(i);
            EXPECT_EQ(offered, row.recent.isEmpty() ? QStringList{row.stored} : row.recent);
        }
        layout_.reset();
    }
}

TEST_F(AppWindowTest, ConnectWithoutAChosenPortOpensTheSettingsDrawer) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    ASSERT_TRUE(layout.window().isVisible());
    EXPECT_FALSE(layout.settingsDrawerFrame().isVisible());
    form().gpsConnectMenuItem->trigger();
    EXPECT_TRUE(layout.settingsDrawer().isOpen());
    EXPECT_TRUE(layout.settingsDrawerFrame().isVisible());
    EXPECT_EQ(layout.gpsController().threadCommand(), GPSController::kCommandNone);
    // It opened to ask for a port: the keys go there, not to the window behind it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && layout.settingsDrawer().isAncestorOf(focus);
        },
        2000))
        << "focus: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
}

TEST_F(AppWindowTest, ResizingKeepsTheProportionsAndFitsTheFonts) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    MainWindow& window = layout.window();
    ASSERT_EQ(window.minimumSize(), QSize(360, 330)) << "the rows below assume this minimum";
    const int smallFont = form().latitudeField->font().pixelSize();

    const struct {
        const char* legend;
        QSize proposed;
        QSize expected;
    } table[] = {
        {"twice as wide, short", {720, 200}, {720, 660}},
        {"only taller", {360, 900}, {360, 330}},
        {"half as wide again", {540, 100}, {540, 495}},
        {"back to the minimum", {360, 330}, {360, 330}},
    };
    for (const auto& row : table) {
        window.resize(row.proposed);
        EXPECT_TRUE(
            waitFor([&] { return window.size() == row.expected; }, std::chrono::milliseconds(2000)))
            << row.legend << ": ended at " << window.width() << "x" << window.height();
        for (QWidget* field : {static_cast<QWidget*>(form().latitudeField),
                               static_cast<QWidget*>(form().utcLabelField)}) {
            // The height's size at most: a narrower field takes a smaller one.
            EXPECT_LE(field->font().pixelSize(), field->height() - 8)
                << row.legend << ": " << field->objectName().toStdString();
            EXPECT_GT(field->font().pixelSize(), 0) << row.legend;
            EXPECT_TRUE(field->font().bold()) << row.legend;
        }
        if (row.expected.width() == 720) {
            EXPECT_GT(form().latitudeField->font().pixelSize(), smallFont) << row.legend;
        }
    }
}

// The pixels a line edit scrolled its text by to keep the end in view: a text
// wider than the field loses its first characters ("5.0 KM/H" for 185.0).
int scrolledPixels(QLineEdit* field) {
    field->setCursorPosition(0);
    field->grab(); // the scroll is worked out when the field paints
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    field->end(false);
    field->grab();
    const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    return start + QFontMetrics(field->font()).horizontalAdvance(field->text()) - end;
}

// The room a frameless line edit has for its text: two pixels kept free on
// each side, and one after the text for the cursor.
int lineEditRoom(const QLineEdit* field) {
    const QMargins margins = field->textMargins();
    return field->contentsRect().width() - margins.left() - margins.right() - 4 - 1;
}

TEST_F(AppWindowTest, ValuesAndCaptionsAreShownWholeAtEverySizeAndFontsComeBack) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    MainWindow& window = layout.window();
    ASSERT_EQ(window.minimumSize(), QSize(360, 330)) << "the widths below assume this minimum";

    const struct {
        const char* text;
        QLineEdit* field;
    } texts[] = {{"185.0 KM/H", form().sogField},
                 {"359º TRUE", form().cogField},
                 {"011º31.00'E", form().longitudeField},
                 {"DGPS-Manual-2D", form().fixField},
                 {"Ungültig-Kein Fix", form().fixField}};
    const QLabel* captions[] = {form().utcLabelField,       form().latitudeLabelField,
                                form().longitudeLabelField, form().cogLabelField,
                                form().sogLabelField,       form().fixLabelField};
    const struct {
        const char* legend;
        int width;
    } sizes[] = {
        {"minimum", 360}, {"380", 380}, {"440", 440}, {"720", 720}, {"back to minimum", 360}};

    std::map<std::string, int> fontAtStart;
    for (const auto& size : sizes) {
        window.resize(size.width, 100);
        ASSERT_TRUE(
            waitFor([&] { return window.width() == size.width; }, std::chrono::milliseconds(2000)))
            << size.legend;
        QCoreApplication::processEvents();
        for (const auto& row : texts) {
            const QString text = QString::fromUtf8(row.text);
            const std::string legend = std::string(size.legend) + ", " + row.text;
            SCOPED_TRACE(legend);
            qobject_cast<FormattedField*>(row.field)->setStringValue(text);
            QCoreApplication::processEvents();
            const QFontMetrics metrics(row.field->font());
            EXPECT_LE(metrics.horizontalAdvance(text), lineEditRoom(row.field))
                << "font " << row.field->font().pixelSize() << " px, field " << row.field->width()
                << " px wide";
            EXPECT_LE(scrolledPixels(row.field), 1) << "the text is cut at the left";
            EXPECT_LE(row.field->font().pixelSize(), row.field->height() - 8);
            if (std::string(size.legend) == "minimum") {
                fontAtStart[row.text] = row.field->font().pixelSize();
            } else if (std::string(size.legend) == "back to minimum") {
                EXPECT_EQ(row.field->font().pixelSize(), fontAtStart[row.text])
                    << "the same size gives back the same font";
            }
        }
        for (const QLabel* caption : captions) {
            SCOPED_TRACE(std::string(size.legend) + ", caption " + caption->text().toStdString());
            EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                      caption->contentsRect().width());
            if (std::string(size.legend) == "minimum") {
                fontAtStart[caption->objectName().toStdString()] = caption->font().pixelSize();
            } else if (std::string(size.legend) == "back to minimum") {
                EXPECT_EQ(caption->font().pixelSize(),
                          fontAtStart[caption->objectName().toStdString()]);
            }
        }
    }
    // Captions and values share the width: neither column starves the other.
    EXPECT_GT(form().longitudeLabelField->font().pixelSize(), 10);
    EXPECT_GT(form().longitudeField->font().pixelSize(), 10);
}

TEST_F(AppWindowTest, DrawersOpenAtStartAndFollowTheirButtons) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    EXPECT_TRUE(layout.satelliteDrawer().isVisible());
    EXPECT_TRUE(layout.monitorDrawer().isVisible());
    EXPECT_TRUE(layout.splashDrawer().isVisible());
    EXPECT_FALSE(layout.settingsDrawerFrame().isVisible());

    const struct {
        const char* legend;
        QPushButton* button;
        Drawer* drawer;
    } buttons[] = {{"satellites", form().satellitesButton, &layout.satelliteDrawer()},
                   {"monitor", form().monitorButton, &layout.monitorDrawer()},
                   {"settings", form().settingsButton, &layout.settingsDrawerFrame()}};
    for (const auto& row : buttons) {
        const bool before = row.drawer->isVisible();
        row.button->click();
        EXPECT_EQ(row.drawer->isVisible(), !before) << row.legend;
        EXPECT_EQ(row.drawer->isOpen(), !before) << row.legend;
        row.button->click();
        EXPECT_EQ(row.drawer->isVisible(), before) << row.legend;
    }
    form().splashMenuItem->trigger();
    EXPECT_FALSE(layout.splashDrawer().isVisible()) << "the menu closes the splash drawer";
}

TEST_F(AppWindowTest, DrawersStayDockedToTheirEdges) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    layout.settingsDrawerFrame().open();
    MainWindow& window = layout.window();
    window.move(400, 300);
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == QPoint(400, 300); }));
    for (int round = 0; round < 2; ++round) {
        const QRect frame = window.frameGeometry();
        const QString at = QStringLiteral("window at %1,%2").arg(frame.x()).arg(frame.y());
        const std::string at8 = at.toStdString();
        EXPECT_EQ(layout.satelliteDrawer().geometry().left(), frame.right() + 1) << at8;
        EXPECT_EQ(layout.satelliteDrawer().geometry().top(), frame.top()) << at8;
        EXPECT_EQ(layout.monitorDrawer().geometry().top(), frame.bottom() + 1) << at8;
        EXPECT_EQ(layout.monitorDrawer().geometry().width(), frame.width()) << at8;
        EXPECT_EQ(layout.splashDrawer().geometry().right(), frame.left() - 1) << at8;
        EXPECT_EQ(layout.settingsDrawerFrame().geometry().bottom(), frame.top() - 1) << at8;
        window.move(500, 420);
        ASSERT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == QPoint(500, 420); }));
    }
}

TEST_F(AppWindowTest, SplashDrawerShowsThePictureAndItsButtonsAct) {
    workspace_.executables.insert(QStringLiteral("/opt/Helmaro/Helmaro"));
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    EXPECT_FALSE(layout.splashPanel().splashImageView()->pixmap().isNull());
    layout.splashPanel().learnMoreButton()->click();
    EXPECT_EQ(workspace_.opened.size(), 1);
    layout.splashPanel().helmaroButton()->click();
    EXPECT_EQ(workspace_.launched, QStringList{"/opt/Helmaro/Helmaro"});
    EXPECT_EQ(terminations_, 1);
}

TEST_F(AppWindowTest, ApplicationIconIsSet) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(AppWindowTest, EveryMenuItemButConnectIsEnabled) {
    // The application's menu items are always enabled; only Connect follows
    // the controller's state, and the two copies whether there is a position.
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    int seen = 0;
    for (QMenu* menu : layout.window().findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu() || action == form().gpsConnectMenuItem ||
                action == layout.window().copyPositionAction() ||
                action == layout.window().copyGeoUriAction())
                continue;
            ++seen;
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    EXPECT_GE(seen, 6) << "the menus were not found";
}

} // namespace
