// One repaint of the accuracy drawer's deviation map with an hour of fixes at
// one a second (3,600 dots), its rings and the receiver's two ellipses: the
// draw list is built afresh from the state and replayed onto an image of the
// map's size, as the widget does after each fix. It must stay within 2 ms.

#include "DeviationMap.h"
#include "DrawReplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kFixesPerHour = 3600;
constexpr int kSide = 300;

DeviationMapState hourOfFixes() {
    DeviationMapState state;
    // A receiver's scatter of about a metre, the same every run.
    std::mt19937 random(29);
    std::normal_distribution<double> east(0.0, 0.8), north(0.0, 1.2);
    for (int i = 0; i < kFixesPerHour; ++i)
        state.points.push_back({east(random), north(random)});
    state.mean = EastNorth{0.01, -0.02};
    state.ellipse = ErrorEllipse{1.3, 0.7, 20.0};
    state.texts = {QStringLiteral("N"), QStringLiteral("E"),
                   QStringLiteral("Receiver's estimate (GST): 1 σ and 95 %"),
                   QStringLiteral("Fixes of the last hour: %1"), QStringLiteral("No fix yet")};
    return state;
}

void BM_DeviationMapRepaint3600(benchmark::State& state) {
    const DeviationMapState map = hourOfFixes();
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const TextMeasure measure = qtTextMeasure(&image);
    for (auto _ : state) {
        const DrawList list = DeviationMap::draw(map, SizeF{float(kSide), float(kSide)}, measure);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        replayDrawList(painter, list, float(kSide));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["dots"] = double(map.points.size());
}
BENCHMARK(BM_DeviationMapRepaint3600)->Unit(benchmark::kMillisecond);

// The share of the draw list alone, to tell building from painting.
void BM_DeviationMapDrawList3600(benchmark::State& state) {
    const DeviationMapState map = hourOfFixes();
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const TextMeasure measure = qtTextMeasure(&image);
    for (auto _ : state) {
        const DrawList list = DeviationMap::draw(map, SizeF{float(kSide), float(kSide)}, measure);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_DeviationMapDrawList3600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Fonts and images need a GUI application; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
