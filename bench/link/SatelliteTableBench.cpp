// One update of the Satellites window's table model: 64 satellites of four
// systems on three bands each, every signal changed from the last epoch, as a
// busy receiver sends them once a second. The model is updated in place.
#include "SatelliteTableModel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

fixscope::SkyTable Epoch(int second) {
    using fixscope::SatelliteSystem;
    constexpr SatelliteSystem kSystems[] = {SatelliteSystem::Gps, SatelliteSystem::Glonass,
                                            SatelliteSystem::Galileo, SatelliteSystem::BeiDou};
    constexpr char16_t kTalkers[] = {u'P', u'L', u'A', u'B'};
    constexpr char16_t kBands[] = {u'1', u'5', u'7'};
    fixscope::SkyTable sky;
    for (char16_t band : kBands)
        for (int i = 0; i < 64; ++i) {
            fixscope::SkySatellite s;
            s.system = kSystems[i % 4];
            s.number = (s.system == SatelliteSystem::Glonass ? 65 : 1) + i / 4;
            s.elevation = 5 + (i * 7) % 85;
            s.azimuth = (i * 37) % 360;
            s.placed = true;
            s.snr = 20 + (i + second + band) % 30;
            sky.Report(fixscope::SkyTable::SourceOf(u'G', kTalkers[i % 4], band), s);
        }
    return sky;
}

void BM_SatelliteTableUpdate64x3(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    fixscope::SatelliteTableModel model;
    const fixscope::SkyTable a = Epoch(0), b = Epoch(1);
    model.Update(a); // rows and band columns made once
    bool flip = false;
    for (auto _ : state) {
        model.Update(flip ? a : b);
        flip = !flip;
    }
    state.counters["rows"] = model.rowCount();
    state.counters["columns"] = model.columnCount();
}
BENCHMARK(BM_SatelliteTableUpdate64x3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
