// One update of the satellite drawer's table at the receiver's pace: 64
// satellites on 3 bands each, every strength changed since the last second,
// through the sorting proxy into a shown table view sorted by a band column,
// with a satellite selected. The update must stay within 1 ms.

#include "SatellitePanel.h"
#include "SatelliteTableModel.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kSatellites = 64;

// A second of a receiver tracking GPS, Galileo and BeiDou on three bands
// each; `second` shifts every strength so that each update changes every row.
GPSSkyTable secondOf(int second) {
    struct System {
        char talker[2];
        GPSSatelliteSystem system;
        std::array<char, 3> ids;
    };
    const System systems[] = {
        {{'G', 'P'}, GPSSatelliteSystem::gps, {'1', '6', '8'}},
        {{'G', 'A'}, GPSSatelliteSystem::galileo, {'7', '1', '2'}},
        {{'G', 'B'}, GPSSatelliteSystem::beidou, {'1', '5', '3'}},
    };
    GPSSkyTable sky;
    for (int band = 0; band < 3; ++band) {
        for (int s = 0; s < 3; ++s) {
            const System& system = systems[s];
            const std::uint32_t source =
                GPSSkyTable::sourceOf(system.talker[0], system.talker[1], system.ids[band]);
            sky.beginCycle(source);
            for (int i = s; i < kSatellites; i += 3) {
                GPSSkySatellite sat;
                sat.system = system.system;
                sat.number = 1 + i / 3;
                sat.placed = true;
                sat.elevation = (i * 7) % 90;
                sat.degrees = (i * 37) % 360;
                sat.strength = 20 + (i * 5 + band * 3 + second) % 30;
                sky.report(source, sat);
            }
            sky.endCycle(source);
        }
    }
    return sky;
}

void BM_SatelliteTableUpdate64x3(benchmark::State& state) {
    SatellitePanel panel;
    panel.resize(600, 400);
    panel.show();
    panel.setShowsTable(true);
    QTableView& view = *panel.tableView();
    const std::array<GPSSkyTable, 2> seconds = {secondOf(0), secondOf(1)};
    panel.tableModel()->setSky(seconds[0]);
    view.sortByColumn(SatelliteTableModel::kFirstBand, Qt::DescendingOrder);
    view.selectRow(10);
    QApplication::processEvents();
    int next = 1;
    for (auto _ : state) {
        panel.tableModel()->setSky(seconds[static_cast<std::size_t>(next)]);
        next ^= 1;
    }
    state.counters["rows"] = panel.tableModel()->rowCount();
    state.counters["columns"] = panel.tableModel()->columnCount();
}
BENCHMARK(BM_SatelliteTableUpdate64x3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // A widget program without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
