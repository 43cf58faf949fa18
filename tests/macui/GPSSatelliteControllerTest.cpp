#include "GPSSatelliteController.h"
#include "NSSatelliteView.h"
#include "SatellitePanel.h"

#include "ViewsTestApp.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class SatelliteDrawerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        drawer.hide();
        controller.setOutlets(&drawer, panel.satelliteView());
        controller.awakeFromNib();
        view().drawList();
        redraws = view().rebuildCount();
    }

    NSSatelliteView& view() { return *panel.satelliteView(); }
    // How many times the view redrew since the last call.
    int newRedraws() {
        view().drawList();
        const int n = view().rebuildCount() - redraws;
        redraws = view().rebuildCount();
        return n;
    }
    // Satellite labels in the picture (markers and columns), not the
    // legend's smaller names of the colours.
    int satelliteLabels() {
        int n = 0;
        for (const Primitive& p : view().drawList())
            if (const Text* t = std::get_if<Text>(&p))
                n += t->font.face == Font::Face::Label && t->font.size == 12;
        return n;
    }

    ViewsTestApp app;
    QWidget drawer;
    SatellitePanel panel;
    GPSSatelliteController controller;
    int redraws = 0;
};

TEST_F(SatelliteDrawerTest, OpensEmptyAtStart) {
    EXPECT_FALSE(drawer.isHidden());
    EXPECT_EQ(satelliteLabels(), 0);
    EXPECT_EQ(controller.hDop(), 0);
    EXPECT_FALSE(controller.meters());
}

TEST_F(SatelliteDrawerTest, AGsvCycleRedrawsOnceAtItsEnd) {
    // Message 1 of 2: clear, fill; message 2 of 2: fill, update.
    controller.clear();
    for (int j = 0; j < 4; ++j)
        controller.satellite(j)->set(j + 1, 40, 90 * j, 30);
    EXPECT_TRUE(controller.setSatellite(4, 20, 10, 200, 0));
    EXPECT_FALSE(controller.setSatellite(12, 21, 10, 200, 0)); // a fourth message: no slot
    EXPECT_EQ(controller.satellite(-1), nullptr);
    EXPECT_EQ(newRedraws(), 0);
    controller.update();
    EXPECT_EQ(newRedraws(), 1);
    EXPECT_EQ(satelliteLabels(), 2 * 5); // marker and column of each
}

TEST_F(SatelliteDrawerTest, ValuesRedrawOnlyWhenTheyChange) {
    controller.setDop(2.1f, 1.2f, 1.7f);
    EXPECT_EQ(newRedraws(), 1);
    controller.setDop(2.1f, 1.2f, 1.7f); // every GSA repeats them
    EXPECT_EQ(newRedraws(), 0);
    controller.setAltitude(328.1f);
    EXPECT_EQ(newRedraws(), 1);
    controller.setMeters(true); // the texts change with the unit
    EXPECT_EQ(newRedraws(), 1);
    controller.setMeters(true); // every GSA sets it again
    EXPECT_EQ(newRedraws(), 0);
    EXPECT_FLOAT_EQ(controller.epe(), 29.4f);
}

TEST_F(SatelliteDrawerTest, ResetEmptiesAndRedrawsEvenWithZeroValues) {
    controller.satellite(0)->set(7, 45, 45, 40);
    controller.update();
    EXPECT_EQ(satelliteLabels(), 2);
    newRedraws();
    controller.reset(); // altitude and dilution were 0 already
    EXPECT_EQ(newRedraws(), 1);
    EXPECT_EQ(satelliteLabels(), 0);
}

TEST_F(SatelliteDrawerTest, FeetOrMetresInThePicture) {
    controller.setDop(1.0f, 1.2f, 1.0f);
    auto positionError = [this] {
        for (const Primitive& p : view().drawList())
            if (const Text* t = std::get_if<Text>(&p); t && t->text.startsWith("NSHPE"))
                return t->text;
        return QString();
    };
    EXPECT_EQ(positionError(), "NSHPE 29'"); // keys shown until texts are supplied
    controller.setMeters(true);
    controller.update();
    EXPECT_EQ(positionError(), "NSHPE 8m");
}

// A unit change with steady dilution and altitude and no GSV cycle: the next
// GSA (which sets the unit, then the same dilution) shows the new unit.
TEST_F(SatelliteDrawerTest, TheNextGsaShowsAChangedUnitWithSteadyValues) {
    controller.setAltitude(328.1f);
    const auto lengths = [this] {
        QStringList shown;
        for (const Primitive& p : view().drawList())
            if (const Text* t = std::get_if<Text>(&p);
                t && (t->text.startsWith("NSHPE") || t->text.startsWith("NSALT")))
                shown << t->text;
        return shown;
    };
    const auto gsa = [this](bool meters) {
        controller.setMeters(meters);
        controller.setDop(1.0f, 1.2f, 1.0f);
    };
    gsa(false);
    const struct {
        const char* legend;
        bool meters;
        QStringList shown;
    } steps[] = {
        {"same unit again", false, {"NSHPE 29'", "NSALT 328'"}},
        {"to metres", true, {"NSHPE 8m", "NSALT 100m"}},
        {"metres again", true, {"NSHPE 8m", "NSALT 100m"}},
        {"back to feet", false, {"NSHPE 29'", "NSALT 328'"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.legend);
        gsa(step.meters);
        EXPECT_EQ(lengths(), step.shown);
    }
}

TEST_F(SatelliteDrawerTest, CloseResetsAndHidesTheDrawer) {
    controller.satellite(2)->set(9, 10, 10, 10);
    controller.setAltitude(100);
    controller.close();
    EXPECT_TRUE(drawer.isHidden());
    EXPECT_EQ(controller.altitude(), 0);
    EXPECT_EQ(*controller.satellite(2), Satellite{});
}

TEST_F(SatelliteDrawerTest, TransparencyOfTheDrawerWindow) {
    panel.show();
    controller.setTransparent(false);
    // The window keeps its opacity in 8 bits.
    EXPECT_NEAR(panel.window()->windowOpacity(), 0.7, 0.005);
    controller.setTransparent(true);
    EXPECT_DOUBLE_EQ(panel.window()->windowOpacity(), 1.0);
}

} // namespace
