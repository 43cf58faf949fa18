// Draws fixscope's sky-plot background (155 x 155 pixels, 16 colours) and the
// program icon, and writes them as PNG files:
//     skyplot_gen OUTPUT_DIR
// The picture is a globe (light-blue sea, green land) on a black starry sky,
// with a white cross through the plot's centre and three white rings: the
// outer one (radius 63) is the horizon of the sky plot, the inner ones mark
// elevations of 30 and 60 degrees roughly. Everything is computed from fixed
// formulas and a fixed seed, so the output is the same on every run.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kSize = 155;
constexpr int kCrossX = 77;
constexpr int kCrossY = 78;
constexpr double kRingRadii[] = {26.0, 45.0, 63.0};
constexpr double kGlobeRadius = 74.0;
constexpr int kIconSize = 32;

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

QImage DrawSkyPlot() {
    QImage img(kSize, kSize, QImage::Format_Indexed8);
    img.setColorTable(Palette());
    img.fill(kBlack);

    uint32_t seed = 1946;
    for (int i = 0; i < 90; ++i) {
        int x = static_cast<int>(NextRandom(seed) % kSize);
        int y = static_cast<int>(NextRandom(seed) % kSize);
        uint32_t kind = NextRandom(seed) % 8;
        img.setPixel(x, y, kind == 0 ? kWhite : kind < 3 ? kYellow : kind < 5 ? kSilver : kDimStar);
    }

    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double dx = x - kCrossX, dy = y - kCrossY;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < kGlobeRadius - 0.5)
                img.setPixel(x, y, GlobeColour(dx, dy));
            else if (d < kGlobeRadius + 1.0)
                img.setPixel(x, y, kNight);
        }
    }

    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double dx = x - kCrossX, dy = y - kCrossY;
            double d = std::sqrt(dx * dx + dy * dy);
            for (double r : kRingRadii)
                if (std::abs(d - r) < 0.5) img.setPixel(x, y, kWhite);
        }
    }
    const int reach = static_cast<int>(kRingRadii[2]) + 4;
    for (int i = -reach; i <= reach; ++i) {
        img.setPixel(kCrossX, kCrossY + i, kWhite);
        img.setPixel(kCrossX + i, kCrossY, kWhite);
    }
    return img;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyplot_gen OUTPUT_DIR\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QImage sky = DrawSkyPlot();
    QImage icon = sky.convertToFormat(QImage::Format_ARGB32)
                      .scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_Indexed8, Palette());
    if (!sky.save(out.filePath("skyplot.png"), "PNG") ||
        !icon.save(out.filePath("fixscope.png"), "PNG")) {
        std::fprintf(stderr, "skyplot_gen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
