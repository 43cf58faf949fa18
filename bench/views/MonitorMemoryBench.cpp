// Memory that the monitor drawer's log holds after a day of sentences at 1 Hz:
// 86,400 lines of a SiRF receiver's capture, appended as the GPS controller
// appends them (the line without its checksum, then its line end, each with the
// recognised flag) and shown one line per refresh. The log keeps the newest
// GPSMonitorController::kMaxLines lines, so this is what a monitor left running
// for a day (or longer) costs.

#include "GPSMonitorController.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLinesPerDay = 86400;
// A SiRF receiver sending GGA, GSA, GSV and RMC, the mix the monitor sees most.
constexpr const char* kCapture = FIX_CORPUS_DIR "/bu353s4.pgl";

struct Line {
    QString text;
    bool recognised;
};

// The capture's "$" sentences as the controller hands them to the monitor: cut at
// the checksum's "*", recognised when the program decodes the sentence type.
std::vector<Line> captureLines() {
    std::vector<Line> lines;
    std::ifstream in(kCapture);
    std::string raw;
    while (std::getline(in, raw)) {
        if (raw.empty() || raw[0] != '$') continue;
        const std::string body = raw.substr(0, raw.find_first_of("*\r"));
        const std::string type = body.size() >= 6 ? body.substr(3, 3) : std::string();
        const bool recognised = type == "RMC" || type == "GGA" || type == "GLL" || type == "VTG" ||
                                type == "GSV" || type == "GSA";
        lines.push_back({QString::fromLatin1(body), recognised});
    }
    return lines;
}

// Bytes the heap holds now (small blocks and mapped ones).
double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

void BM_MonitorDayAt1Hz(benchmark::State& state) {
    const std::vector<Line> lines = captureLines();
    if (lines.empty()) {
        state.SkipWithError("capture bu353s4.pgl not found");
        return;
    }
    double growth = 0;
    double characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget drawer;
        QWidget panel;
        QPlainTextEdit textView(&panel);
        QPushButton start(&panel);
        QPushButton clear(&panel);
        GPSMonitorController monitor;
        monitor.setOutlets(&drawer, &panel, &textView, &start, &clear);
        monitor.awakeFromNib();
        const double before = heapBytes();
        state.ResumeTiming();

        for (int i = 0; i < kLinesPerDay; ++i) {
            const Line& line = lines[std::size_t(i) % lines.size()];
            monitor.append(line.text, line.recognised);
            monitor.append(QStringLiteral("\n"), line.recognised);
            monitor.flushPending();
        }

        state.PauseTiming();
        growth = heapBytes() - before;
        characters = double(textView.document()->characterCount());
        state.ResumeTiming();
    }
    state.counters["heap_growth_bytes"] = growth;
    state.counters["bytes_per_line"] = growth / kLinesPerDay;
    state.counters["log_characters"] = characters;
}

BENCHMARK(BM_MonitorDayAt1Hz)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A widget program without a display: the text view needs a QApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
