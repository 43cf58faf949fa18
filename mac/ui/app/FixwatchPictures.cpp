#include "FixwatchPictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fixwatch_pictures {
namespace {

// The icon's drawing is laid out on a square of this side, then scaled.
constexpr int kIconSize = 128;
// Pictures beyond this scale gain nothing on any screen.
constexpr double kLargestScale = 8;

struct SkySatellite {
    double azimuth;   // degrees clockwise from north
    double elevation; // degrees above the horizon
    bool tracked;
};

// A sky-plot position: the zenith at the centre, the horizon on the rim.
QPointF skyPoint(QPointF centre, double radius, double azimuth, double elevation) {
    const double r = radius * (90.0 - elevation) / 90.0;
    const double a = azimuth * std::numbers::pi / 180.0;
    return {centre.x() + r * std::sin(a), centre.y() - r * std::cos(a)};
}

void drawSplash(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient night(0, 0, 0, kSplashSize);
    night.setColorAt(0.0, QColor(8, 16, 48));
    night.setColorAt(0.7, QColor(28, 52, 110));
    night.setColorAt(1.0, QColor(70, 90, 140));
    p.fillRect(QRectF(0, 0, kSplashSize, kSplashSize), night);

    // Faint stars, placed by a fixed sequence so the picture never changes.
    unsigned seed = 12345;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % kSplashSize);
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % (kSplashSize * 3 / 4));
        p.setBrush(QColor(255, 255, 255, 60 + int((seed >> 4) % 120)));
        p.drawEllipse(QPointF(x, y), 0.8, 0.8);
    }

    // The sky plot: elevation rings at 0, 30 and 60 degrees and the two axes.
    const QPointF centre(kSplashSize / 2.0, kSplashSize * 0.44);
    const double radius = kSplashSize * 0.36;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 190, 255, 110), 1.2));
    for (int ring = 0; ring < 3; ++ring)
        p.drawEllipse(centre, radius * (3 - ring) / 3.0, radius * (3 - ring) / 3.0);
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    // North mark.
    QPainterPath north;
    north.moveTo(centre.x(), centre.y() - radius - 9);
    north.lineTo(centre.x() - 5, centre.y() - radius - 1);
    north.lineTo(centre.x() + 5, centre.y() - radius - 1);
    north.closeSubpath();
    p.fillPath(north, QColor(230, 80, 70));

    const SkySatellite satellites[] = {{40, 55, true},   {110, 30, true}, {200, 70, true},
                                       {250, 20, false}, {310, 45, true}, {160, 12, false},
                                       {15, 15, true}};
    for (const SkySatellite& s : satellites) {
        const QPointF at = skyPoint(centre, radius, s.azimuth, s.elevation);
        const QColor colour = s.tracked ? QColor(90, 230, 110) : QColor(240, 200, 60);
        p.setPen(QPen(QColor(colour.red(), colour.green(), colour.blue(), 90), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 7.5, 7.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, 4.0, 4.0);
    }

    // Hills in front of the sky, two ranges.
    QPainterPath far;
    far.moveTo(0, kSplashSize);
    far.lineTo(0, kSplashSize * 0.80);
    far.cubicTo(50, 140, 80, 175, 120, 155);
    far.cubicTo(150, 142, 175, 150, kSplashSize, 160);
    far.lineTo(kSplashSize, kSplashSize);
    far.closeSubpath();
    p.fillPath(far, QColor(34, 56, 64));
    QPainterPath near;
    near.moveTo(0, kSplashSize);
    near.lineTo(0, 178);
    near.cubicTo(40, 166, 90, 190, 140, 176);
    near.cubicTo(170, 168, 190, 172, kSplashSize, 176);
    near.lineTo(kSplashSize, kSplashSize);
    near.closeSubpath();
    p.fillPath(near, QColor(18, 32, 36));
}

void drawIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(4, 4, kIconSize - 8, kIconSize - 8);

    QLinearGradient back(0, 0, 0, kIconSize);
    back.setColorAt(0.0, QColor(30, 70, 140));
    back.setColorAt(1.0, QColor(10, 30, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(tile, 22, 22);

    // The dial with a tick every 30 degrees, longer at the cardinal points.
    const QPointF centre(kIconSize / 2.0, kIconSize / 2.0);
    const double radius = kIconSize * 0.36;
    QRadialGradient face(centre, radius);
    face.setColorAt(0.0, QColor(250, 250, 250));
    face.setColorAt(1.0, QColor(205, 215, 228));
    p.setBrush(face);
    p.setPen(QPen(QColor(20, 30, 50), 3));
    p.drawEllipse(centre, radius, radius);
    for (int a = 0; a < 360; a += 30) {
        const double rad = a * std::numbers::pi / 180.0;
        const double inner = radius * (a % 90 == 0 ? 0.72 : 0.84);
        const QPointF from(centre.x() + inner * std::sin(rad), centre.y() - inner * std::cos(rad));
        const QPointF to(centre.x() + radius * 0.95 * std::sin(rad),
                         centre.y() - radius * 0.95 * std::cos(rad));
        p.setPen(QPen(QColor(20, 30, 50), a % 90 == 0 ? 3 : 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }

    // The needle, red to the north.
    const double needle = radius * 0.66;
    const double half = radius * 0.16;
    QPainterPath northHalf;
    northHalf.moveTo(centre.x(), centre.y() - needle);
    northHalf.lineTo(centre.x() - half, centre.y());
    northHalf.lineTo(centre.x() + half, centre.y());
    northHalf.closeSubpath();
    p.fillPath(northHalf, QColor(215, 45, 40));
    QPainterPath southHalf;
    southHalf.moveTo(centre.x(), centre.y() + needle);
    southHalf.lineTo(centre.x() - half, centre.y());
    southHalf.lineTo(centre.x() + half, centre.y());
    southHalf.closeSubpath();
    p.fillPath(southHalf, QColor(60, 70, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 50));
    p.drawEllipse(centre, 4, 4);

    // The data-ready lamp, green, in the lower right corner.
    const QPointF lamp(kIconSize - 24, kIconSize - 24);
    p.setBrush(QColor(10, 30, 70));
    p.drawEllipse(lamp, 14, 14);
    QRadialGradient glow(lamp - QPointF(3, 3), 12);
    glow.setColorAt(0.0, QColor(190, 255, 190));
    glow.setColorAt(1.0, QColor(30, 190, 60));
    p.setBrush(glow);
    p.drawEllipse(lamp, 11, 11);
}

} // namespace

QImage splashPicture(double scale) {
    if (!(scale >= 1)) scale = 1;
    scale = std::min(scale, kLargestScale);
    const int side = static_cast<int>(std::ceil(kSplashSize * scale - 1e-9));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    drawSplash(p);
    p.end();
    return image;
}

QImage applicationIcon(int size) {
    size = std::max(size, 1);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(double(size) / kIconSize, double(size) / kIconSize);
    drawIcon(p);
    p.end();
    return image;
}

} // namespace fixwatch_pictures
