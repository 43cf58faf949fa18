// Seeks in fixscope's real window (offscreen) on the generated 100 MB
// capture: the replay opens with the player at x1, the gate's thread indexes
// the file and keeps its checkpoints meanwhile (how long that takes while the
// window runs), then each seek goes across the file to the last line before a
// checkpoint, the worst case: the reader's restart line, the checkpoint put
// back, and every line from it through the hand-off, DecodeLine, the log view
// and the status panel. Timed from the seek until the log view shows the
// target's line.
#include "CBaseWnd.h"
#include "LogView.h"
#include "ReplayFile.h"
#include "ReplayStrip.h"
#include "SyntheticCapture.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTimeoutMs = 600000;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_FixscopeWindowSeek(benchmark::State& state) {
    const std::string& path = fixbench::CapturePath();
    if (path.empty()) {
        state.SkipWithError("cannot write the capture");
        return;
    }
    fixui::MainWindowOptions options;
    options.listPorts = [] { return std::vector<std::string>{}; };
    options.firstReplayFile = path;
    options.player = true;
    options.firstReplayPace = 1;
    options.quitOnDestroy = false;
    options.watchDevices = false;
    fixui::CBaseWnd window(std::move(options));
    if (!window.Create()) {
        state.SkipWithError("the window was not created");
        return;
    }
    window.hwnd->show();
    QCoreApplication::processEvents();
    // The generated file is written before: its writing is no part of the window.
    const double rssBefore = PeakRssMb();
    QElapsedTimer timer;
    timer.start();
    window.StartReplay();
    const auto gate = window.Strip()->Gate();
    if (!gate) {
        state.SkipWithError("no player");
        return;
    }
    // The event loop runs (the replay plays at x1) without spinning, which
    // would take a core from the indexing thread.
    while (gate->Snapshot().indexing && timer.elapsed() < kTimeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double indexMs = static_cast<double>(timer.elapsed());
    gate->Pause();

    // The last line before the second checkpoint and before the last one:
    // each seek crosses almost the whole file, backwards or forwards.
    const auto& index = gate->Index();
    std::vector<std::size_t> checkpoints;
    for (std::size_t line = 1; line < index.LineCount(); ++line)
        if (gate->CheckpointAt(line)) checkpoints.push_back(line);
    if (checkpoints.size() < 3) {
        state.SkipWithError("too few checkpoints");
        return;
    }
    const std::size_t targets[] = {checkpoints.back() - 1, checkpoints[1] - 1};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    QString shown[2];
    for (int k = 0; k < 2; ++k)
        shown[k] =
            QString::fromStdString(fixscope::ReadReplayLines(fd, index, targets[k] - 1, targets[k]))
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ::close(fd);

    int k = 0;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer seek;
        seek.start();
        gate->Seek(targets[k]);
        while (!window.Setup().Log()->Text().endsWith(shown[k]) && seek.elapsed() < kTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worstMs = std::max(worstMs, static_cast<double>(seek.elapsed()));
        k = 1 - k;
    }
    state.counters["index_and_checkpoints_ms"] = indexMs;
    state.counters["worst_seek_ms"] = worstMs;
    state.counters["checkpoints"] = static_cast<double>(checkpoints.size());
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["rss_before_replay_mb"] = rssBefore;
    window.StartReplay(); // closes the replay
    QCoreApplication::processEvents();
}

BENCHMARK(BM_FixscopeWindowSeek)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::setenv("TZ", "UTC", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
