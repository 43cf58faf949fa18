// The picture is a globe (light-blue sea, green land) on a black starry sky,
// with a white cross through the plot's centre and three white rings: the
// outer one (radius 63) is the horizon of the sky plot, the inner ones mark
// elevations of 30 and 60 degrees roughly. Each device pixel takes the colour
// of the point of the 155-unit picture at its centre, so a larger scale gives
// finer rings, coast lines and globe edge rather than bigger blocks.
#include "SkyPlotPicture.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fixres {
namespace {

constexpr double kCrossX = 77;
constexpr double kCrossY = 78;
constexpr double kRingRadii[] = {26.0, 45.0, 63.0};
constexpr double kGlobeRadius = 74.0;
constexpr int kStars = 90;
// Pictures beyond this scale gain nothing on any screen.
constexpr double kLargestScale = 8;

enum Colour : uint8_t {
    kBlack,
    kNight,
    kDeepSea,
    kSea,
    kLightSea,
    kShore,
    kDarkLand,
    kLand,
    kLightLand,
    kDesert,
    kIce,
    kDimStar,
    kGrey,
    kSilver,
    kYellow,
    kWhite
};

QList<QRgb> Palette() {
    return {qRgb(0, 0, 0),       qRgb(0, 0, 64),      qRgb(0, 64, 160),    qRgb(64, 128, 224),
            qRgb(128, 192, 255), qRgb(160, 224, 255), qRgb(0, 96, 0),      qRgb(0, 160, 0),
            qRgb(64, 208, 64),   qRgb(160, 176, 64),  qRgb(224, 240, 240), qRgb(96, 96, 96),
            qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 255, 128), qRgb(255, 255, 255)};
}

// Small deterministic generator for the stars.
uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Land where a sum of waves over the sphere's surface rises above a level:
// gives continents of irregular outline without any map data.
bool IsLand(double lon, double lat) {
    double v = std::sin(2.1 * lon + 0.6) * std::cos(1.7 * lat - 0.3) +
               0.55 * std::sin(3.7 * lon - 1.9 * lat + 1.1) +
               0.35 * std::cos(5.3 * lat + 2.9 * lon) + 0.25 * std::sin(7.9 * lon + 0.4);
    return v > 0.45;
}

uint8_t GlobeColour(double dx, double dy) {
    double r2 = (dx * dx + dy * dy) / (kGlobeRadius * kGlobeRadius);
    double z = std::sqrt(1.0 - r2);
    double lat = std::asin(-dy / kGlobeRadius);
    double lon = std::atan2(dx / kGlobeRadius, z) + 0.8;
    // Light from the upper left: the rim and the lower right are darker.
    double light = 0.55 * z + 0.45 * (-(dx + dy) / (2.0 * kGlobeRadius) + 0.5);
    if (std::abs(lat) > 1.25) return kIce;
    if (IsLand(lon, lat)) {
        if (light > 0.75) return kLightLand;
        if (light < 0.35) return kDarkLand;
        return std::fmod(std::abs(lon * 3.0 + lat), 1.0) < 0.15 ? kDesert : kLand;
    }
    if (light > 0.8) return kShore;
    if (light > 0.5) return kLightSea;
    if (light > 0.3) return kSea;
    return kDeepSea;
}

} // namespace

QImage SkyPlotPicture(double scale) {
    if (!(scale >= 1)) scale = 1;
    scale = std::min(scale, kLargestScale);
    const int size = static_cast<int>(std::ceil(kSkyPlotSize * scale - 1e-9));
    QImage img(size, size, QImage::Format_Indexed8);
    img.setColorTable(Palette());
    img.fill(kBlack);
    // Where device pixel `i` lies in the picture's units: its centre, so that
    // at scale 1 pixel i is unit i.
    auto unit = [scale](int i) { return (i + 0.5) / scale - 0.5; };

    // A star is one unit: a block of device pixels.
    uint32_t seed = 1946;
    for (int i = 0; i < kStars; ++i) {
        const int x = static_cast<int>(NextRandom(seed) % kSkyPlotSize);
        const int y = static_cast<int>(NextRandom(seed) % kSkyPlotSize);
        const uint32_t kind = NextRandom(seed) % 8;
        const uint8_t colour = kind == 0  ? kWhite
                               : kind < 3 ? kYellow
                               : kind < 5 ? kSilver
                                          : kDimStar;
        for (int py = static_cast<int>(std::ceil(y * scale)); py < (y + 1) * scale && py < size;
             ++py)
            for (int px = static_cast<int>(std::ceil(x * scale)); px < (x + 1) * scale && px < size;
                 ++px)
                img.setPixel(px, py, colour);
    }

    const double reach = kRingRadii[2] + 4;
    for (int py = 0; py < size; ++py) {
        const double dy = unit(py) - kCrossY;
        for (int px = 0; px < size; ++px) {
            const double dx = unit(px) - kCrossX;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < kGlobeRadius - 0.5)
                img.setPixel(px, py, GlobeColour(dx, dy));
            else if (d < kGlobeRadius + 1.0)
                img.setPixel(px, py, kNight);
            for (double r : kRingRadii)
                if (std::abs(d - r) < 0.5) img.setPixel(px, py, kWhite);
            // The cross: one unit wide, through the centre's unit.
            const bool onVertical = std::abs(dx) < 0.5 && std::abs(dy) <= reach + 0.5;
            const bool onHorizontal = std::abs(dy) < 0.5 && std::abs(dx) <= reach + 0.5;
            if (onVertical || onHorizontal) img.setPixel(px, py, kWhite);
        }
    }
    img.setDevicePixelRatio(scale);
    return img;
}

QImage SkyPlotIcon(int size) {
    // Drawn at twice the icon's size or more, then scaled down smoothly.
    const double scale = std::max(1.0, std::ceil(2.0 * size / kSkyPlotSize));
    QImage sky = SkyPlotPicture(scale).convertToFormat(QImage::Format_ARGB32);
    sky.setDevicePixelRatio(1);
    return sky.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace fixres
