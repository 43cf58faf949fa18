// The history drawer's figures: the memory a week of 1 Hz samples holds (it
// must stay within 20 MB: the store keeps an hour at 1 Hz and a day in
// ten-second samples, and forgets the rest), and one repaint of the drawer's
// charts (the draw list built afresh and replayed onto an image of the
// drawer's size) for each span, full of samples of four systems.

#include "DrawReplay.h"
#include "GPSHistory.h"
#include "HistoryChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;
constexpr int kWidth = 900;
constexpr int kHeight = 460;
constexpr double kLimitBytes = 20.0 * 1024 * 1024;

GPSHistorySample sampleAt(std::int64_t second) {
    GPSHistorySample s;
    s.second = second;
    for (std::size_t k = 0; k < 4; ++k) {
        s.inView[k] = static_cast<std::uint8_t>(8 + (second / 600 + k) % 5);
        s.used[k] = static_cast<std::uint8_t>(s.inView[k] - 2);
        s.meanSignal[k] = static_cast<std::uint8_t>(36 + (second / 60 + k * 3) % 9);
    }
    s.pickedSignal = static_cast<std::uint8_t>(40 + second % 5);
    s.hdop = static_cast<std::uint16_t>(80 + second % 30);
    s.pdop = static_cast<std::uint16_t>(150 + second % 40);
    s.quality = second % 900 < 30 ? 0 : second % 900 < 300 ? 5 : 4;
    s.altitude = static_cast<std::int32_t>(5450 + second % 50);
    s.speed = static_cast<std::uint16_t>(second % 700);
    return s;
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Fills a week at 1 Hz; reports the heap the store holds afterwards (measured
// by malloc) and the store's own count of its bytes.
void BM_HistoryWeekAtOneHertz(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto history = std::make_unique<GPSHistory>();
        for (std::int64_t s = 0; s < kWeek; ++s)
            history->add(sampleAt(s));
        const std::size_t after = heapInUse();
        const double heap = double(after - before);
        state.counters["heap_bytes"] = heap;
        state.counters["store_bytes"] = double(history->memoryBytes());
        state.counters["sample_bytes"] = double(sizeof(GPSHistorySample));
        state.counters["within_20MB"] = heap <= kLimitBytes ? 1 : 0;
        if (heap > kLimitBytes) state.SkipWithError("a week of history holds more than 20 MB");
        benchmark::DoNotOptimize(history.get());
    }
}
BENCHMARK(BM_HistoryWeekAtOneHertz)->Unit(benchmark::kMillisecond)->Iterations(1);

HistoryChartState chartOf(GPSHistorySpan span);

// The share of the draw list alone, to tell building from painting.
void BM_HistoryDrawListDay(benchmark::State& state) {
    const HistoryChartState chart = chartOf(GPSHistorySpan::day);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const TextMeasure measure = qtTextMeasure(&image);
    for (auto _ : state) {
        const DrawList list =
            HistoryChart::draw(chart, SizeF{float(kWidth), float(kHeight)}, measure);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_HistoryDrawListDay)->Unit(benchmark::kMillisecond);

HistoryChartState chartOf(GPSHistorySpan span) {
    GPSHistory history;
    for (std::int64_t s = 0; s < 2 * 24 * 3600; ++s)
        history.add(sampleAt(s));
    HistoryChartState chart;
    chart.samples = history.samples(span);
    chart.spanSeconds = GPSHistorySpanSeconds(span);
    chart.step = chart.spanSeconds > GPSHistory::kFineSeconds ? GPSHistory::kCoarseStep : 1;
    chart.endSecond = *history.lastSecond();
    chart.picked = true;
    chart.cursor = chart.samples.size() - 1;
    chart.titles = {QStringLiteral("Satellites in view (thin) and used (thick)"),
                    QStringLiteral("HDOP (black) and PDOP (grey)"),
                    QStringLiteral("Mean signal per system, dB-Hz"),
                    QStringLiteral("Fix quality"),
                    QStringLiteral("Altitude, m"),
                    QStringLiteral("Speed, kn")};
    return chart;
}

void repaint(benchmark::State& state, GPSHistorySpan span) {
    const HistoryChartState chart = chartOf(span);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const TextMeasure measure = qtTextMeasure(&image);
    for (auto _ : state) {
        const DrawList list =
            HistoryChart::draw(chart, SizeF{float(kWidth), float(kHeight)}, measure);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        replayDrawList(painter, list, float(kHeight));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["samples"] = double(chart.samples.size());
}

void BM_HistoryRepaintTenMinutes(benchmark::State& state) {
    repaint(state, GPSHistorySpan::tenMinutes);
}
void BM_HistoryRepaintHour(benchmark::State& state) {
    repaint(state, GPSHistorySpan::hour);
}
void BM_HistoryRepaintDay(benchmark::State& state) {
    repaint(state, GPSHistorySpan::day);
}
BENCHMARK(BM_HistoryRepaintTenMinutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryRepaintHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryRepaintDay)->Unit(benchmark::kMillisecond);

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
