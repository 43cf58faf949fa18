#include "DrawReplay.h"
#include "NSCompassView.h"
#include "NSDataReadyView.h"
#include "NSSatelliteView.h"

#include "ViewsTestApp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QImage replayed(const DrawList& list, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    replayDrawList(painter, list, float(height));
    painter.end();
    return image;
}

// Rows of the image (top-down) in which some pixel is not white.
std::vector<int> inkedRows(const QImage& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(DrawReplay, BottomOfTheViewIsTheBottomOfTheImage) {
    ViewsTestApp app;
    // A band 10 high on the view's bottom edge fills image rows 40..49.
    const QImage image = replayed({FillRect{{0, 0, 100, 10}, Colour::red()}}, 100, 50);
    EXPECT_EQ(image.pixel(50, 49), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(50, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(50, 39), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 0), qRgb(255, 255, 255));
}

TEST(DrawReplay, PathsOvalsArcsAndTextFlipToo) {
    ViewsTestApp app;
    // A triangle standing on the bottom edge, pointing up.
    const QImage tri = replayed(
        {Path{{{10, 0}, {50, 40}, {90, 0}}, true, Paint::filled(Colour::black())}}, 100, 50);
    EXPECT_EQ(tri.pixel(50, 48), qRgb(0, 0, 0));
    EXPECT_EQ(tri.pixel(50, 5), qRgb(255, 255, 255));
    EXPECT_EQ(tri.pixel(12, 48), qRgb(0, 0, 0));

    // An oval in the lower-left quarter of the view lands in the image's lower left.
    const QImage oval = replayed({Oval{{0, 0, 50, 25}, Paint::filled(Colour::green())}}, 100, 50);
    EXPECT_EQ(oval.pixel(25, 37), qRgb(0, 255, 0));
    EXPECT_EQ(oval.pixel(25, 12), qRgb(255, 255, 255));
    EXPECT_EQ(oval.pixel(75, 37), qRgb(255, 255, 255));

    // A filled arc centred low in the view.
    const QImage arc = replayed({Arc{{50, 10}, 8, 0, 359, Paint::filled(Colour::red())}}, 100, 50);
    EXPECT_EQ(arc.pixel(50, 40), qRgb(255, 0, 0));
    EXPECT_EQ(arc.pixel(50, 10), qRgb(255, 255, 255));

    // A text standing on the bottom edge inks only the lower rows.
    const QImage text =
        replayed({Text{"Wg", {2, 0}, Font{Font::Face::Default, 12}, Colour::black()}}, 100, 50);
    const auto rows = inkedRows(text);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 50 - 16);
    EXPECT_LE(rows.back(), 49);
}

TEST(DrawReplay, FontSizesAreDevicePixels) {
    ViewsTestApp app;
    // At any resolution a 20-point drawing font is about 20 pixels tall.
    for (qreal dpi : {72.0, 96.0, 144.0}) {
        QImage device(10, 10, QImage::Format_ARGB32);
        device.setDotsPerMeterX(qRound(dpi / 0.0254));
        device.setDotsPerMeterY(qRound(dpi / 0.0254));
        const SizeF size = qtTextMeasure(&device)("Mg", Font{Font::Face::Default, 20});
        EXPECT_GT(size.height, 18) << "dpi " << dpi;
        EXPECT_LT(size.height, 30) << "dpi " << dpi;
    }
}

TEST(DrawReplay, ViewsRenderTheirPictures) {
    ViewsTestApp app;
    NSDataReadyView lamp;
    lamp.resize(20, 20);
    lamp.drawDataReady(DataReady::kDecoded);
    QImage lampImage(20, 20, QImage::Format_ARGB32);
    lampImage.fill(Qt::white);
    lamp.render(&lampImage);
    // Between the centre dot and the ring: green.
    EXPECT_EQ(lampImage.pixel(14, 10), qRgb(0, 255, 0));

    NSCompassView compass;
    compass.resize(180, 30);
    compass.setRange(90);
    compass.setHeading(0);
    QImage compassImage(180, 30, QImage::Format_ARGB32);
    compassImage.fill(Qt::red);
    compass.render(&compassImage);
    // The pointer at the centre of the bottom edge is black; the top corners white.
    EXPECT_EQ(compassImage.pixel(90, 27), qRgb(0, 0, 0));
    EXPECT_EQ(compassImage.pixel(60, 3), qRgb(255, 255, 255));

    NSSatelliteView sky;
    sky.resize(480, 216);
    QImage skyImage(480, 216, QImage::Format_ARGB32);
    skyImage.fill(Qt::white);
    sky.render(&skyImage);
    // The horizon circle's leftmost point (view (16, 108)) is drawn.
    EXPECT_LT(qGray(skyImage.pixel(16, 216 - 108)), 200);
}

// The rightmost column of the image with a pixel other than `background`.
int lastInkedColumn(const QImage& image, QRgb background) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background) return x;
    return -1;
}

// A view as tall as a tall window's drawer must still show the sky plot, the
// HDOP/HPE/altitude line and all twelve signal columns inside itself.
TEST(NSSatelliteView, PictureStaysInsideTheViewAtEveryHeight) {
    ViewsTestApp app;
    SatelliteTable table;
    for (int i = 0; i < SatelliteTable::kSlots; ++i)
        table.satellite(i)->set(i + 21, 10 + 6 * i, 30 * i, 40 + i);
    table.setAltitude(1234.0f * kFeetPerMetre);
    table.setDop(2.1f, 1.2f, 1.7f);
    NSSatelliteView view;
    view.setTable(&table);
    view.setTextLookup([](const QString& key) {
        return key == QLatin1String("NSALT") ? QStringLiteral("Altitude") : key.mid(2);
    });
    constexpr int kWidth = 600; // the drawer's view, as satellites.ui makes it
    const struct {
        const char* legend;
        int height;
    } rows[] = {{"minimum", 216}, {"330", 330}, {"642", 642}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        view.resize(kWidth, row.height);
        QImage image(kWidth, row.height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int last = lastInkedColumn(image, qRgb(255, 255, 255));
        EXPECT_GT(last, kWidth / 2) << "the columns are drawn";
        EXPECT_LT(last, kWidth - 4) << "nothing runs into the right edge";

        // Each of the twelve columns (a filled label box standing on the
        // picture's bottom edge) and each text lies inside the view.
        const TextMeasure measure = qtTextMeasure(&view);
        float bottom = float(row.height);
        for (const Primitive& primitive : view.drawList())
            if (const auto* fill = std::get_if<FillRect>(&primitive))
                bottom = std::min(bottom, fill->rect.y);
        int columns = 0;
        for (const Primitive& primitive : view.drawList()) {
            if (const auto* fill = std::get_if<FillRect>(&primitive)) {
                EXPECT_LE(fill->rect.x + fill->rect.width, kWidth) << *fill;
                EXPECT_LE(fill->rect.y + fill->rect.height, row.height) << *fill;
                if (fill->rect.y == bottom) ++columns;
            } else if (const auto* text = std::get_if<Text>(&primitive)) {
                EXPECT_LE(text->at.x + measure(text->text, text->font).width, kWidth) << *text;
                EXPECT_LE(text->at.y, row.height) << *text;
            }
        }
        EXPECT_EQ(columns, SatelliteTable::kSlots);
    }
}

// With a dark theme the painted views take their texts, lines and backgrounds
// from the palette; the lamp's colours and the satellites' stay as they are.
TEST(DrawListWidget, TextsAndBackgroundsFollowADarkPalette) {
    ViewsTestApp app;
    const QColor window(30, 30, 30), base(20, 20, 20), text(230, 230, 230);
    QPalette dark;
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Text, text);

    NSSatelliteView sky;
    sky.setPalette(dark);
    sky.resize(480, 216);
    QImage skyImage(480, 216, QImage::Format_ARGB32);
    skyImage.fill(window);
    sky.render(&skyImage, QPoint(), QRegion(), QWidget::DrawChildren);
    // The horizon circle's leftmost point (view (16, 108)) is drawn light, and
    // nothing of the empty plot is drawn black on the background (the black
    // frame of the legend's "used" swatch stands on white).
    EXPECT_GT(qGray(skyImage.pixel(16, 216 - 108)), 120);
    int black = 0;
    for (int y = 1; y + 1 < skyImage.height(); ++y)
        for (int x = 1; x + 1 < skyImage.width(); ++x) {
            if (qGray(skyImage.pixel(x, y)) >= 15) continue;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QRgb next = skyImage.pixel(x + d.x(), y + d.y());
                black += qGray(next) >= 15 && qGray(next) < 60; // the dark background
            }
        }
    EXPECT_EQ(black, 0) << "black on a dark background";

    NSCompassView compass;
    compass.setPalette(dark);
    compass.resize(180, 30);
    compass.setRange(90);
    compass.setHeading(0);
    QImage compassImage(180, 30, QImage::Format_ARGB32);
    compassImage.fill(Qt::red);
    compass.render(&compassImage, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(compassImage.pixel(60, 3), base.rgb()) << "the tape's background";
    EXPECT_GT(qGray(compassImage.pixel(90, 27)), 200) << "the pointer";

    NSDataReadyView lamp;
    lamp.setPalette(dark);
    lamp.resize(20, 20);
    lamp.drawDataReady(DataReady::kDecoded);
    QImage lampImage(20, 20, QImage::Format_ARGB32);
    lampImage.fill(window);
    lamp.render(&lampImage, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(lampImage.pixel(14, 10), qRgb(0, 255, 0)) << "the lamp keeps its green";
}

// A view that changes is repainted in the event loop's next pass, with the
// window's other changes of the same burst, not a refresh later.
TEST(DrawListWidget, AChangeIsPaintedInTheNextPassOfTheEventLoop) {
    ViewsTestApp app;
    NSDataReadyView lamp;
    lamp.resize(20, 20);
    lamp.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lamp));
    QTest::qWait(40); // more than a refresh since it was first painted
    const int before = lamp.rebuildCount();
    lamp.drawDataReady(DataReady::kDecoded);
    QCoreApplication::sendPostedEvents(); // no timer runs here, and no time passes
    EXPECT_EQ(lamp.rebuildCount(), before + 1);
}

TEST(DrawListWidget, RedrawsOnlyWhenThePictureChanges) {
    ViewsTestApp app;
    NSDataReadyView lamp;
    lamp.resize(20, 20);
    lamp.drawList();
    const int before = lamp.rebuildCount();
    // Two sentences of the same kind in a row: one redraw.
    lamp.drawDataReady(DataReady::kDecoded);
    lamp.drawList();
    lamp.drawDataReady(DataReady::kDecoded);
    lamp.drawList();
    EXPECT_EQ(lamp.rebuildCount(), before + 1);

    NSCompassView compass;
    compass.resize(180, 30);
    compass.setHeading(10);
    compass.drawList();
    const int compassBefore = compass.rebuildCount();
    compass.setHeading(10);
    compass.drawList();
    EXPECT_EQ(compass.rebuildCount(), compassBefore);
    compass.disable();
    EXPECT_TRUE(compass.drawList().empty());
    compass.setHeading(10);
    EXPECT_FALSE(compass.drawList().empty());
    EXPECT_EQ(compass.rebuildCount(), compassBefore + 2);
}

} // namespace
