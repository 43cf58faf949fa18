// The position in the main window: the Position list of the settings drawer
// chooses what the latitude and longitude fields show, to the digits the
// receiver sent, whole at every window size; Edit > Copy Position (Ctrl+C)
// and Copy as geo: URI (Ctrl+Shift+C), also in the fields' context menu, go
// through Qt's clipboard (the offscreen platform has one of its own).
#include "AppTestSupport.h"
#include "FormattedField.h"
#include "GPSController.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "SettingsDrawer.h"
#include "ui_main.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Munich to five decimals of a minute, 545.4 m above sea level; the texts
// are GeographicLib's GeoConvert's for the same point (-p 2).
const char kMunichGga[] = "$GPGGA,123519,4807.03812,N,01131.00047,E,1,08,0.9,545.4,M,46.9,M,,\r\n";
// Sydney to four decimals, without an altitude of its own.
const char kSydneyRmc[] = "$GPRMC,123520,A,3351.4072,S,15112.9178,E,022.4,084.4,230394,003.1,W\r\n";

class AppPositionTest : public AppFixture {
  protected:
    FixwatchLayout& start() {
        FixwatchLayout& layout = make({QStringLiteral("/dev/ttyUSB0")});
        layout.awakeFromNib();
        return layout;
    }
    void receive(FixwatchLayout& layout, const char* line) {
        layout.gpsController().handleReceivedLine(line);
    }
    // Picks the format in the settings drawer's Position list, as the user does.
    void choose(FixwatchLayout& layout, GPSPositionFormat format) {
        QComboBox* list = layout.settingsDrawer().positionFormatComboBox();
        const int index = list->findData(QString::fromLatin1(GPSPositionFormatName(format)));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
    }
    Ui::MainWindow& form() { return layout_->window().form(); }
};

TEST_F(AppPositionTest, FieldsShowTheChosenFormatToTheReceiversDigits) {
    FixwatchLayout& layout = start();
    EXPECT_EQ(form().latitudeField->text(), QString()) << "no position yet";
    receive(layout, kMunichGga);
    const struct {
        GPSPositionFormat format;
        const char *latitudeCaption, *latitude, *longitudeCaption, *longitude;
    } rows[] = {
        {GPSPositionFormat::Ddm, "Latitude", "  48º07.03812'N", "Longitude", "011º31.00047'E"},
        {GPSPositionFormat::Dd, "Latitude", "48.1173020", "Longitude", "11.5166745"},
        {GPSPositionFormat::Dms, "Latitude", "  48º07'02.2872\"N", "Longitude",
         "011º31'00.0282\"E"},
        {GPSPositionFormat::Utm, "UTM", "32n 687300.15 5332401.49", "", ""},
        {GPSPositionFormat::Mgrs, "MGRS", "32U PU 8730015 3240148", "", ""},
        {GPSPositionFormat::Maidenhead, "Locator", "JN58sc", "", ""},
        {GPSPositionFormat::Ddm, "Latitude", "  48º07.03812'N", "Longitude", "011º31.00047'E"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(GPSPositionFormatName(row.format)));
        choose(layout, row.format);
        EXPECT_EQ(layout.window().positionFormat(), row.format);
        EXPECT_EQ(form().latitudeLabelField->text(), QString::fromUtf8(row.latitudeCaption));
        EXPECT_EQ(form().latitudeField->text(), QString::fromUtf8(row.latitude));
        EXPECT_EQ(form().longitudeLabelField->text(), QString::fromUtf8(row.longitudeCaption));
        EXPECT_EQ(form().longitudeField->text(), QString::fromUtf8(row.longitude));
    }
    // The next position comes in the chosen format at its own digits.
    choose(layout, GPSPositionFormat::Mgrs);
    receive(layout, kSydneyRmc);
    EXPECT_EQ(form().latitudeField->text(), QStringLiteral("56H LH 349002 522902"));
    // The link closing clears the position: nothing shown, nothing to copy.
    layout.gpsController().connectionClosed();
    EXPECT_EQ(form().latitudeField->text(), QString());
    EXPECT_FALSE(layout.window().copyPositionAction()->isEnabled());
}

TEST_F(AppPositionTest, CopyPutsThePositionAsShownAndAGeoUriOnTheClipboard) {
    FixwatchLayout& layout = start();
    MainWindow& window = layout.window();
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before")) << "no position: nothing is copied";

    receive(layout, kMunichGga);
    const struct {
        const char* legend;
        GPSPositionFormat format;
        Qt::KeyboardModifiers keys;
        const char* copied;
    } rows[] = {
        {"Ctrl+C, ddm", GPSPositionFormat::Ddm, Qt::ControlModifier,
         "48\u00B007.03812'N 011\u00B031.00047'E"},
        {"Ctrl+C, dd", GPSPositionFormat::Dd, Qt::ControlModifier, "48.1173020, 11.5166745"},
        {"Ctrl+C, mgrs", GPSPositionFormat::Mgrs, Qt::ControlModifier, "32U PU 8730015 3240148"},
        {"Ctrl+C, utm", GPSPositionFormat::Utm, Qt::ControlModifier, "32n 687300.15 5332401.49"},
        {"Ctrl+Shift+C, with the altitude", GPSPositionFormat::Mgrs,
         Qt::ControlModifier | Qt::ShiftModifier, "geo:48.1173020,11.5166745,545.4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        choose(layout, row.format);
        clipboard->clear();
        QTest::keyClick(&window, Qt::Key_C, row.keys);
        EXPECT_EQ(clipboard->text(), QString::fromUtf8(row.copied));
    }

    // An RMC brings no altitude: the last GGA's stays with the position.
    receive(layout, kSydneyRmc);
    clipboard->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("geo:-33.856787,151.215297,545.4"));

    // The same two entries in the Edit menu and in each position field's
    // context menu.
    for (QWidget* field : {static_cast<QWidget*>(form().latitudeField),
                           static_cast<QWidget*>(form().longitudeField)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->contextMenuPolicy(), Qt::ActionsContextMenu);
        const QList<QAction*> actions = field->actions();
        ASSERT_EQ(actions.size(), 2);
        choose(layout, GPSPositionFormat::Maidenhead);
        clipboard->clear();
        actions[0]->trigger();
        EXPECT_EQ(clipboard->text(), QStringLiteral("QF56od"));
        clipboard->clear();
        actions[1]->trigger();
        EXPECT_EQ(clipboard->text(), QStringLiteral("geo:-33.856787,151.215297,545.4"));
    }
    QMenu* edit = window.findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->actions().contains(window.copyPositionAction()));
    EXPECT_TRUE(edit->actions().contains(window.copyGeoUriAction()));
    EXPECT_EQ(window.copyPositionAction()->shortcut(), QKeySequence(QKeySequence::Copy));
}

// The pixels of room a frameless line edit has for its text.
int lineEditRoom(const QLineEdit* field) {
    const QMargins margins = field->textMargins();
    return field->contentsRect().width() - margins.left() - margins.right() - 4 - 1;
}

// The longest texts of every format, from a receiver of eight decimals of a
// minute, near the south pole (UPS) and at a two-digit UTM zone in the west,
// fit the fields at the smallest window and at larger ones.
TEST_F(AppPositionTest, EveryFormatIsShownWholeAtEverySize) {
    FixwatchLayout& layout = start();
    MainWindow& window = layout.window();
    window.show();
    const char* places[] = {
        "$GPGGA,123519,8807.03812345,S,17831.00047123,W,1,08,0.9,545.4,M,46.9,M,,\r\n",
        "$GPGGA,123519,4807.03812345,S,17831.00047123,W,1,08,0.9,545.4,M,46.9,M,,\r\n"};
    for (const int width : {360, 440, 720, 360}) {
        window.resize(width, 100);
        ASSERT_TRUE(waitFor([&] { return window.width() == width; })) << width;
        QCoreApplication::processEvents();
        for (const char* place : places) {
            receive(layout, place);
            for (const auto format :
                 {GPSPositionFormat::Ddm, GPSPositionFormat::Dd, GPSPositionFormat::Dms,
                  GPSPositionFormat::Utm, GPSPositionFormat::Mgrs, GPSPositionFormat::Maidenhead}) {
                choose(layout, format);
                QCoreApplication::processEvents();
                EXPECT_FALSE(form().latitudeField->text().isEmpty());
                for (QLineEdit* field : {static_cast<QLineEdit*>(form().latitudeField),
                                         static_cast<QLineEdit*>(form().longitudeField)}) {
                    SCOPED_TRACE(std::to_string(width) + " " +
                                 std::string(GPSPositionFormatName(format)) + " " +
                                 field->text().toStdString());
                    EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()),
                              lineEditRoom(field));
                    EXPECT_LE(field->font().pixelSize(), field->height() - 8);
                }
            }
        }
    }
}

} // namespace
