// The accuracy drawer in the whole layout: its menu item and key, the figures
// it shows from the sentences the GPS controller decodes, Clear, the
// reference and its setting, and what a screen reader is told.
#include "AccuracyPanel.h"
#include "AppTestSupport.h"
#include "DeviationMapView.h"
#include "GPSAccuracyController.h"
#include "MainWindow.h"
#include "NmeaSentence.h"
#include "QStringPrinter.h"
#include "Settings.h"
#include "ui_main.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using Figure = AccuracyPanel::Figure;

class AccuracyDrawerTest : public AppFixture {
  protected:
    FixwatchLayout& started() {
        FixwatchLayout& layout = make({"/dev/ttyUSB0"});
        layout.awakeFromNib();
        return layout;
    }
    void feed(FixwatchLayout& layout, const std::string& body) {
        // The bodies are written as sent, "$" first.
        layout.gpsController().handleReceivedLine(fixtest::NmeaSentence(body.substr(1)));
    }
    // An RTK receiver's fixes a centimetre or two apart, with its GST.
    void feedRtk(FixwatchLayout& layout) {
        const char* minutes[] = {"4807.0380000", "4807.0380054", "4807.0379946", "4807.0380108"};
        for (const char* m : minutes) {
            feed(layout, std::string("$GNGGA,123519.00,") + m +
                             ",N,01131.0000000,E,4,12,0.6,545.4,M,46.9,M,1.2,0031");
            feed(layout, "$GNGST,123519.00,0.9,0.012,0.008,35.2,0.010,0.009,0.020");
        }
    }
    static QString shown(FixwatchLayout& layout, Figure figure) {
        return layout.accuracyPanel().value(figure)->text();
    }
};

TEST_F(AccuracyDrawerTest, OpensFromTheDrawersMenuWithCtrl5) {
    FixwatchLayout& layout = started();
    Ui::MainWindow& ui = layout.window().form();
    EXPECT_FALSE(layout.accuracyDrawer().isVisible()) << "closed at start";
    EXPECT_TRUE(ui.drawersMenu->actions().contains(ui.accuracyMenuItem));
    EXPECT_EQ(ui.accuracyMenuItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+5")));
    EXPECT_TRUE(layout.splashDrawer().isVisible());
    ui.accuracyMenuItem->trigger();
    EXPECT_TRUE(layout.accuracyDrawer().isOpen());
    // It shares the left edge with Helmaro's drawer: one at a time.
    EXPECT_EQ(layout.accuracyDrawer().edge(), Drawer::Edge::Left);
    EXPECT_FALSE(layout.splashDrawer().isVisible());
    ui.splashMenuItem->trigger();
    EXPECT_TRUE(layout.splashDrawer().isOpen());
    EXPECT_FALSE(layout.accuracyDrawer().isVisible());
    ui.accuracyMenuItem->trigger();
    ui.accuracyMenuItem->trigger();
    EXPECT_FALSE(layout.accuracyDrawer().isVisible());
}

// On a screen too narrow for the window with the accuracy drawer on its left
// and the satellites drawer on its right, the one opened last stays (the
// other would be pushed off the screen's edge).
TEST_F(AccuracyDrawerTest, OnANarrowScreenTheDrawerOpenedLastStays) {
    FixwatchLayout& layout = started();
    Ui::MainWindow& ui = layout.window().form();
    const QRect screen = layout.window().screen()->availableGeometry();
    ASSERT_LT(screen.width(), layout.window().frameGeometry().width() +
                                  layout.accuracyDrawer().layout()->minimumSize().width() +
                                  layout.satelliteDrawer().layout()->minimumSize().width())
        << "the test needs a screen narrower than both drawers beside the window";
    ASSERT_TRUE(layout.satelliteDrawer().isOpen());
    ui.accuracyMenuItem->trigger();
    EXPECT_TRUE(layout.accuracyDrawer().isOpen());
    EXPECT_FALSE(layout.satelliteDrawer().isOpen());
    ui.satellitesMenuItem->trigger();
    EXPECT_TRUE(layout.satelliteDrawer().isOpen());
    EXPECT_FALSE(layout.accuracyDrawer().isOpen());
}

TEST_F(AccuracyDrawerTest, ShowsWhatTheReceiverSaysAndWhatTheScatterMeasures) {
    FixwatchLayout& layout = started();
    EXPECT_EQ(shown(layout, Figure::cep50), QStringLiteral("–"));
    feedRtk(layout);
    const struct {
        Figure figure;
        QString text;
    } rows[] = {
        {Figure::quality, "RTK Fixed"},
        {Figure::altitudeMsl, "545.4 m"},
        {Figure::geoidSeparation, "46.9 m"},
        {Figure::altitudeEllipsoid, "592.3 m"},
        {Figure::diffAge, "1.2 s"},
        {Figure::diffStation, "0031"},
        {Figure::estimate, QString::fromUtf8("1.20 cm × 0.80 cm (1 σ), 35.2°")},
        {Figure::reference, "Mean of the fixes"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(shown(layout, r.figure), r.text) << int(r.figure);
    const auto figures = layout.gpsAccuracyController().statistics().figures();
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->count, 4u);
    // 0.0000054 minutes of latitude are 1.0 cm: the fixes lie within 2 cm.
    EXPECT_GT(figures->cep95, 0.005);
    EXPECT_LT(figures->cep95, 0.02);
    EXPECT_EQ(shown(layout, Figure::cep95).right(3), QStringLiteral(" cm"));
    const DeviationMapState& map = layout.accuracyPanel().mapView()->state();
    EXPECT_EQ(map.points.size(), 4u);
    ASSERT_TRUE(map.ellipse);
    EXPECT_DOUBLE_EQ(map.ellipse->semiMajor, 0.012);
    EXPECT_TRUE(layout.accuracyPanel().mapView()->accessibleDescription().startsWith(
        QStringLiteral("4 fixes; CEP50 ")));

    layout.accuracyPanel().clearButton()->click();
    EXPECT_FALSE(layout.gpsAccuracyController().statistics().figures());
    EXPECT_EQ(shown(layout, Figure::cep50), QStringLiteral("–"));
    EXPECT_TRUE(layout.accuracyPanel().mapView()->state().points.empty());
    EXPECT_EQ(shown(layout, Figure::quality), QStringLiteral("RTK Fixed")) << "not a statistic";
    feed(layout, "$GNGGA,123520.00,4807.038,N,01131.000,E,5,12,0.6,545.4,M,46.9,M,1.2,0031");
    EXPECT_EQ(layout.gpsAccuracyController().statistics().samples().size(), 1u);
    EXPECT_EQ(shown(layout, Figure::quality), QStringLiteral("RTK Float"));
}

TEST_F(AccuracyDrawerTest, ReferenceFromTheLastFixOrTypedIsKeptInTheSettings) {
    FixwatchLayout& layout = started();
    AccuracyPanel& panel = layout.accuracyPanel();
    GPSAccuracyController& accuracy = layout.gpsAccuracyController();
    EXPECT_FALSE(accuracy.useThisPosition()) << "no fix yet";
    feedRtk(layout);
    panel.useThisPositionButton()->click();
    ASSERT_TRUE(accuracy.reference());
    EXPECT_NEAR(accuracy.reference()->latitude, 48.0 + 7.0380108 / 60.0, 1e-12);
    EXPECT_EQ(
        Settings::item(QStringLiteral("accuracyReference"), Settings::Type::String)->toString(),
        QStringLiteral("point"));
    // The newest fix is at the centre of the map.
    const EastNorth newest = panel.mapView()->state().points.back();
    EXPECT_NEAR(newest.east, 0.0, 1e-6);
    EXPECT_NEAR(newest.north, 0.0, 1e-6);

    panel.latitudeEdit()->setText(QStringLiteral("north"));
    panel.longitudeEdit()->setText(QStringLiteral("11.5"));
    panel.setReferenceButton()->click();
    EXPECT_NEAR(accuracy.reference()->latitude, 48.0 + 7.0380108 / 60.0, 1e-12) << "unchanged";
    panel.latitudeEdit()->setText(QStringLiteral("48.1173 N"));
    panel.longitudeEdit()->setText(QStringLiteral("11,5"));
    panel.setReferenceButton()->click();
    ASSERT_TRUE(accuracy.reference());
    EXPECT_EQ(*accuracy.reference(), (ReferencePoint{48.1173, 11.5}));
    EXPECT_DOUBLE_EQ(
        Settings::item(QStringLiteral("accuracyReferenceLatitude"), Settings::Type::Number)
            ->toDouble(),
        48.1173);

    // A new start reads the point back.
    ASSERT_TRUE(Settings::save());
    layout_.reset();
    Settings::reload();
    FixwatchLayout& again = started();
    ASSERT_TRUE(again.gpsAccuracyController().reference());
    EXPECT_EQ(*again.gpsAccuracyController().reference(), (ReferencePoint{48.1173, 11.5}));
    again.accuracyPanel().useMeanButton()->click();
    EXPECT_FALSE(again.gpsAccuracyController().reference());
    EXPECT_EQ(shown(again, Figure::reference), QStringLiteral("Mean of the fixes"));
}

TEST_F(AccuracyDrawerTest, EveryControlIsNamedAndDescribed) {
    FixwatchLayout& layout = started();
    AccuracyPanel& panel = layout.accuracyPanel();
    const std::pair<QWidget*, const char*> controls[] = {
        {panel.latitudeEdit(), "latitude"},
        {panel.longitudeEdit(), "longitude"},
        {panel.setReferenceButton(), "set"},
        {panel.useThisPositionButton(), "use this position"},
        {panel.useMeanButton(), "use the mean"},
        {panel.clearButton(), "clear"},
        {panel.mapView(), "map"}};
    for (const auto& [widget, legend] : controls) {
        SCOPED_TRACE(legend);
        const QString name = widget->accessibleName().isEmpty()
                                 ? widget->property("text").toString()
                                 : widget->accessibleName();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(widget->accessibleDescription().isEmpty());
        EXPECT_FALSE(name.startsWith(QStringLiteral("NS"))) << "a key without its text";
    }
    for (std::size_t i = 0; i < AccuracyPanel::kFigures; ++i) {
        QLabel* value = panel.value(static_cast<Figure>(i));
        EXPECT_FALSE(value->accessibleName().isEmpty()) << i;
        EXPECT_EQ(panel.caption(static_cast<Figure>(i))->buddy(), value) << i;
    }
}

} // namespace
