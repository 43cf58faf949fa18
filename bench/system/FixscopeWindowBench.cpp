// Replay of the concatenated corpus through fixscope's real window on the
// offscreen platform: the reader thread, the blocking hand-off of every line
// into the event loop, DecodeLine, the log view and the status panel with its
// painting, exactly as "Log File:" and Start GPS run them. Lines per second of
// the whole replay, and the process's resident set while it ran.
#include "CorpusStream.h"

#include "CBaseWnd.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Two $GPRMC lines of a date no capture has, with a checksum that holds (a
// sentence that fails it is not decoded): when the status panel's date shows
// it, the replay has reached the end of the stream. Two, because the line
// after a first 3D fix only restarts the time-to-fix clock.
constexpr const char* kEndMark =
    "$GPRMC,235959.000,A,0000.0000,N,00000.0000,E,0.0,0.0,311299,,,A*6E\r\n";
constexpr std::u16string_view kEndDate = u"2099/12/31";
constexpr int kReplayTimeoutMs = 600000;

long SelfPeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// CPU seconds of the whole process: the user-interface and the reader thread.
double SelfCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

void BM_FixscopeWindowReplay(benchmark::State& state) {
    fixbench::CorpusStream stream = fixbench::LoadCorpusStream(FIX_CORPUS_DIR);
    if (stream.lines == 0) {
        state.SkipWithError("no captures in FIX_CORPUS_DIR");
        return;
    }
    stream.bytes += kEndMark;
    stream.bytes += kEndMark;
    stream.lines += 2;
    const std::string path = fixbench::WriteTempFile(stream.bytes, "fix-corpus-stream");
    if (path.empty()) {
        state.SkipWithError("cannot write the stream to a temporary file");
        return;
    }

    fixui::MainWindowOptions options;
    options.listPorts = [] { return std::vector<std::string>{}; };
    options.chooseReplay = [path] { return std::optional<std::string>(path); };
    options.quitOnDestroy = false;
    options.watchDevices = false;
    fixui::CBaseWnd window(std::move(options));
    if (!window.Create()) {
        state.SkipWithError("the window was not created");
        ::unlink(path.c_str());
        return;
    }
    window.hwnd->show();
    QCoreApplication::processEvents();
    const long rssBefore = SelfPeakRssKb();

    const auto ended = [&] {
        return std::u16string_view(window.Session().State().dateText) == kEndDate;
    };
    const double cpu0 = SelfCpuSeconds();
    for (auto _ : state) {
        window.StartReplay();
        QElapsedTimer timer;
        timer.start();
        while (!ended() && timer.elapsed() < kReplayTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!ended()) {
            state.SkipWithError("the replay did not reach the end of the stream");
            break;
        }
        window.StartReplay(); // Start GPS again closes the link
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double cpu = SelfCpuSeconds() - cpu0;
    ::unlink(path.c_str());
    // On a busy machine every hand-off waits for a core; lines per CPU second
    // of both threads show the program's own cost.
    state.counters["lines_per_cpu_s"] =
        cpu > 0 ? static_cast<double>(state.iterations() * stream.lines) / cpu : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.lines));
    state.counters["lines"] = static_cast<double>(stream.lines);
    state.counters["peak_rss_kb"] = static_cast<double>(SelfPeakRssKb());
    state.counters["rss_before_replay_kb"] = static_cast<double>(rssBefore);
}

BENCHMARK(BM_FixscopeWindowReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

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
