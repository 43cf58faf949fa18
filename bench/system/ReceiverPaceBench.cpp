// Both programs at a receiver's pace: 4800 bit/s, one burst of sentences a second.
// Also their CPU share while they wait: for a receiver pulled out, and (fixwatch)
// for a gpsd that refuses the connection. The tests prove that nothing spins by
// counting the readers' wake-ups; the share itself is measured here.
//
// CPU: the receiver is gpssim. fixscope runs in this process (its real window,
// link and reader thread on the offscreen platform, started on gpssim's port as
// the user would), and its CPU time is this process's; fixwatch runs as the real
// program in a child process, connecting by itself to gpssim through its stored
// settings, and its CPU time is read from /proc.
//
// Latency, from a sentence's last byte to the decoded state: the receiver is
// played here on a pseudo-terminal, byte by byte at the line's pace, noting when
// each sentence's line feed went out. fixscope's moment is when the hand-off of
// the line into the event loop has returned from DecodeLine (the window's
// message 2726); fixwatch's is when the sentence's handler sets the data-ready
// lamp. Both run with their real reader threads and hand-offs.
//
// Length of each run: FIX_BENCH_SECONDS (default 60; a fraction such as 0.3 is
// allowed, for the smoke run, which then also cuts the settling waits to it).
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "PacedReceiver.h"
#include "ProcessProbe.h"
#include "PtyPair.h"

#include "CBaseWnd.h"
#include "LineBridge.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using fixbench::Clock;

constexpr int kLineRate = 4800;
// A SiRF receiver's once-a-second output, cut into its seconds at each $GPGGA.
constexpr const char* kCapture = FIX_CORPUS_DIR "/bu353s4.pgl";

std::chrono::milliseconds RunLength() {
    const char* text = std::getenv("FIX_BENCH_SECONDS");
    const double seconds = text ? std::atof(text) : 60;
    return std::chrono::milliseconds(seconds > 0 ? std::lround(seconds * 1000) : 60000);
}

// A wait for the programs to settle before a measurement: never longer than
// the run itself, so that a smoke run stays short.
std::chrono::milliseconds Settle(std::chrono::milliseconds wanted) {
    return std::min(wanted, RunLength());
}

// Notes the moment every line handed to fixscope's window has been handled:
// the hand-off is a queued call into the bridge, which returns after DecodeLine.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool lineHandOff =
            event->type() == QEvent::MetaCall && qobject_cast<fixui::LineBridge*>(receiver);
        const bool result = QApplication::notify(receiver, event);
        if (lineHandOff && recording) handled.push_back(Clock::now());
        return result;
    }
    bool recording = false;
    std::vector<Clock::time_point> handled;
};

TimedApplication& App() {
    return *static_cast<TimedApplication*>(QCoreApplication::instance());
}

// Runs the event loop for `span`, sleeping while it has nothing to do, as the
// program's own loop would: this process's CPU time is then the program's.
void RunEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

double SelfCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

fixui::MainWindowOptions WindowOn(const std::string& device) {
    fixui::MainWindowOptions options;
    options.listPorts = [device] { return std::vector<std::string>{device}; };
    options.quitOnDestroy = false;
    options.watchDevices = false;
    return options;
}

// Plays the receiver at the line's pace for the run's length while the event
// loop runs, then sets the program's handled moments against the line ends.
// The program's CPU share is this process's, less the sender thread's own.
void PacedRun(benchmark::State& state, fixtest::PtyPair& pty,
              const std::vector<Clock::time_point>& handled) {
    fixbench::PacedReceiver receiver(pty.masterFd(), fixbench::CaptureBursts(kCapture, "$GPGGA"),
                                     kLineRate);
    const double cpu0 = SelfCpuSeconds();
    const auto wall0 = Clock::now();
    receiver.Start();
    RunEventsFor(RunLength());
    receiver.Stop();
    RunEventsFor(100ms); // the last line's hand-off
    const double cpu = SelfCpuSeconds() - cpu0 - receiver.SenderCpuSeconds();
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const fixbench::Latency latency = fixbench::MatchLatency(receiver.LineEnds(), handled);
    state.counters["sentences"] = double(latency.matched + latency.missed);
    state.counters["missed"] = double(latency.missed);
    state.counters["latency_median_ms"] = latency.medianMs;
    state.counters["latency_p95_ms"] = latency.p95Ms;
    state.counters["latency_max_ms"] = latency.maxMs;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

void BM_FixscopeCpuOnGpssim(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::GpsSimProcess sim;
        if (!sim.ok()) {
            state.SkipWithError(sim.error().c_str());
            return;
        }
        fixui::CBaseWnd window(WindowOn(sim.devicePath()));
        if (!window.Create() || !window.StartPort(QString::fromStdString(sim.devicePath()))) {
            state.SkipWithError("fixscope could not start on gpssim's port");
            return;
        }
        App().handled.clear();
        App().recording = true;
        RunEventsFor(Settle(2s)); // the receiver's start-up text and the cold start reply
        const double cpu0 = SelfCpuSeconds();
        const std::size_t lines0 = App().handled.size();
        const auto wall0 = Clock::now();
        RunEventsFor(RunLength());
        const double cpu = SelfCpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        App().recording = false;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["lines"] = double(App().handled.size() - lines0);
        state.counters["seconds"] = wall;
    }
}

// fixscope's CPU share while its receiver is pulled out: the window and the
// link wait for its return (the end-to-end test proves that it is read again).
void BM_FixscopeCpuWhileReceiverAway(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::GpsSimProcess sim;
        if (!sim.ok()) {
            state.SkipWithError(sim.error().c_str());
            return;
        }
        fixui::CBaseWnd window(WindowOn(sim.devicePath()));
        if (!window.Create() || !window.StartPort(QString::fromStdString(sim.devicePath()))) {
            state.SkipWithError("fixscope could not start on gpssim's port");
            return;
        }
        RunEventsFor(Settle(2s));
        if (!sim.hangUp()) {
            state.SkipWithError("gpssim could not hang up");
            return;
        }
        RunEventsFor(Settle(1s)); // the loss is noticed and shown
        const double cpu0 = SelfCpuSeconds();
        const auto wall0 = Clock::now();
        RunEventsFor(RunLength());
        const double cpu = SelfCpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["seconds"] = wall;
    }
}

void BM_FixscopeLatency(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::PtyPair pty;
        if (!pty.ok()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        fixui::CBaseWnd window(WindowOn(pty.slavePath()));
        if (!window.Create() || !window.StartPort(QString::fromStdString(pty.slavePath()))) {
            state.SkipWithError("fixscope could not open the pseudo-terminal");
            return;
        }
        RunEventsFor(300ms);
        App().handled.clear();
        App().recording = true;
        PacedRun(state, pty, App().handled);
        App().recording = false;
    }
}

void BM_FixwatchLatency(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::PtyPair pty;
        if (!pty.ok()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        FakeOutlets fake;
        fake.settings.acceptedPort = QString::fromStdString(pty.slavePath());
        fake.settings.acceptedRate = QStringLiteral("4800");
        // The data-ready lamp notes when a received sentence's handler set it.
        std::vector<Clock::time_point> handled;
        fake.dataReady.onDraw = [&handled](DataReady s) {
            if (s != DataReady::kNoData) handled.push_back(Clock::now());
        };
        GPSControllerTiming timing;
        timing.startDelay = 100ms;
        GPSController gps(fake.outlets(), timing);
        gps.awakeFromNib();
        // The connection: once it is open, the receiver's start-up text ends
        // the controller's wait for it, then the six message rates go out.
        std::string wire;
        bool versionSent = false;
        const auto limit = Clock::now() + 10s;
        while (wire.find("$PSRF103,05") == std::string::npos && Clock::now() < limit) {
            RunEventsFor(20ms);
            wire += pty.receiveFor(20ms);
            if (!versionSent && gps.hasConnection()) {
                versionSent = pty.send("$Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n");
            }
        }
        RunEventsFor(100ms);
        if (wire.find("$PSRF103,05") == std::string::npos) {
            state.SkipWithError("fixwatch did not connect to the pseudo-terminal");
            return;
        }
        handled.clear();
        PacedRun(state, pty, handled);
        gps.stopReader();
    }
}

// The real fixwatch program, with a settings file that names gpssim's port.
struct FixwatchChild {
    QTemporaryDir config;
    pid_t pid = -1;

    bool Start(const std::string& device) {
        if (!config.isValid() || !QDir(config.path()).mkpath(QStringLiteral("fixwatch")))
            return false;
        QFile prefs(config.path() + QStringLiteral("/fixwatch/preferences.json"));
        if (!prefs.open(QIODevice::WriteOnly)) return false;
        prefs.write(QStringLiteral("{\"serialPort\": \"%1\", \"rate\": \"4800\", \"units\": 0}\n")
                        .arg(QString::fromStdString(device))
                        .toUtf8());
        prefs.close();
        pid = fixbench::StartChild({FIXWATCH_BINARY},
                                   {{"QT_QPA_PLATFORM", "offscreen"},
                                    {"XDG_CONFIG_HOME", config.path().toStdString()},
                                    {"FIX_EXTRA_PORTS", device},
                                    // connects after 0.2 s instead of 2 s
                                    {"FIXWATCH_START_DELAY_MS", "200"},
                                    {"TZ", "UTC"}});
        return pid > 0;
    }
    ~FixwatchChild() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            fixbench::WaitChild(pid);
        }
    }
};

// Starts fixwatch on gpssim's port and waits until it has connected: soon after
// its start (FIXWATCH_START_DELAY_MS) it switches on the six sentences.
bool StartOnGpssim(benchmark::State& state, fixtest::GpsSimProcess& sim, FixwatchChild& fixwatch) {
    if (!sim.ok() || !fixwatch.Start(sim.devicePath())) {
        state.SkipWithError("gpssim or fixwatch did not start");
        return false;
    }
    if (!sim.waitForInput("$PSRF103,05", 10s)) {
        state.SkipWithError("fixwatch did not connect to gpssim");
        return false;
    }
    return true;
}

void BM_FixwatchCpuOnGpssim(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::GpsSimProcess sim;
        FixwatchChild fixwatch;
        if (!StartOnGpssim(state, sim, fixwatch)) return;
        std::this_thread::sleep_for(Settle(1s));
        const double cpu0 = fixbench::ProcessCpuSeconds(fixwatch.pid);
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(RunLength());
        const double cpu = fixbench::ProcessCpuSeconds(fixwatch.pid) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["rss_kb"] = double(fixbench::ProcessMemoryKb(fixwatch.pid));
        state.counters["seconds"] = wall;
    }
}

// fixwatch's CPU share while it waits: for a receiver that was pulled out, and
// for a gpsd that refuses the connection (retried every two seconds).
void BM_FixwatchCpuWhileReceiverAway(benchmark::State& state) {
    for (auto _ : state) {
        fixtest::GpsSimProcess sim;
        FixwatchChild fixwatch;
        if (!StartOnGpssim(state, sim, fixwatch)) return;
        if (!sim.hangUp()) {
            state.SkipWithError("gpssim could not hang up");
            return;
        }
        std::this_thread::sleep_for(Settle(1s));
        const double cpu0 = fixbench::ProcessCpuSeconds(fixwatch.pid);
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(RunLength());
        const double cpu = fixbench::ProcessCpuSeconds(fixwatch.pid) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["seconds"] = wall;
    }
}

void BM_FixwatchCpuRetryingARefusedGpsd(benchmark::State& state) {
    for (auto _ : state) {
        const int port = fixtest::FreeLoopbackPort();
        FixwatchChild fixwatch;
        if (port <= 0 || !fixwatch.Start("gpsd://127.0.0.1:" + std::to_string(port))) {
            state.SkipWithError("no free port, or fixwatch did not start");
            return;
        }
        std::this_thread::sleep_for(Settle(3s)); // started, and the first attempts refused
        const double cpu0 = fixbench::ProcessCpuSeconds(fixwatch.pid);
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(RunLength());
        const double cpu = fixbench::ProcessCpuSeconds(fixwatch.pid) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["seconds"] = wall;
    }
}

// fixwatch's memory over many receiver hours: gpssim runs FIX_BENCH_SPEED
// (default 60) times faster than a receiver, so a run of N seconds feeds about
// N x speed seconds of sentences. The receiver hours are the GGA sentences
// gpssim put on the line (its output record), one a receiver second; set
// against its own count of bursts made they show whether fixwatch kept up, as
// the simulator drops what a full line does not take. The resident set is read
// after the connection, after the first receiver hour (the monitor's log is
// full by then) and at the end; the growth after the first hour is what a
// monitor left running for days costs.
double HoursSpeed() {
    const char* text = std::getenv("FIX_BENCH_SPEED");
    const double speed = text ? std::atof(text) : 60;
    return speed >= 1 ? speed : 60;
}

long ReceiverSecond(fixtest::GpsSimProcess& sim) {
    const std::string second = sim.stateValue("second");
    return second.empty() ? -1 : std::atol(second.c_str());
}

long CountInFile(const std::string& path, const std::string& needle) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return long(file.readAll().count(QByteArray::fromStdString(needle)));
}

void BM_FixwatchMemoryGrowth(benchmark::State& state) {
    const double speed = HoursSpeed();
    for (auto _ : state) {
        QTemporaryDir recordDir;
        fixtest::GpsSimOptions options;
        options.speed = speed;
        options.recordOutputFile = recordDir.filePath(QStringLiteral("sent.nmea")).toStdString();
        fixtest::GpsSimProcess sim(options);
        FixwatchChild fixwatch;
        if (!StartOnGpssim(state, sim, fixwatch)) return;
        std::this_thread::sleep_for(Settle(2s));
        const long rss0 = fixbench::ProcessMemoryKb(fixwatch.pid);
        const long second0 = ReceiverSecond(sim);
        const long gga0 = CountInFile(options.recordOutputFile, "$GPGGA");
        const auto end = Clock::now() + RunLength();
        long rssHour = -1;
        long ggaHour = -1;
        long second = second0;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(200ms);
            second = ReceiverSecond(sim);
            if (rssHour < 0 && second - second0 >= 3600) {
                rssHour = fixbench::ProcessMemoryKb(fixwatch.pid);
                ggaHour = CountInFile(options.recordOutputFile, "$GPGGA");
            }
        }
        const long rss1 = fixbench::ProcessMemoryKb(fixwatch.pid);
        second = ReceiverSecond(sim);
        sim.stop();
        const long gga1 = CountInFile(options.recordOutputFile, "$GPGGA");
        if (second0 < 0 || second <= second0 || gga0 < 0 || gga1 <= gga0) {
            state.SkipWithError("gpssim reported no receiver seconds or sent nothing");
            return;
        }
        // The hours are those fixwatch was sent (one GGA a receiver second); the
        // share of the bursts made that reached the line says whether it kept
        // up (the simulator drops what a full line does not take).
        const double hours = double(gga1 - gga0) / 3600;
        state.counters["rss_start_kb"] = double(rss0);
        state.counters["rss_end_kb"] = double(rss1);
        state.counters["receiver_hours"] = hours;
        state.counters["gga_share"] = double(gga1 - gga0) / double(second - second0);
        state.counters["growth_kb_per_hour"] = double(rss1 - rss0) / hours;
        if (rssHour >= 0 && gga1 > ggaHour) {
            state.counters["rss_first_hour_kb"] = double(rssHour);
            state.counters["growth_after_first_hour_kb_per_hour"] =
                double(rss1 - rssHour) / (double(gga1 - ggaHour) / 3600);
        }
    }
}

BENCHMARK(BM_FixscopeCpuOnGpssim)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixwatchCpuOnGpssim)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixscopeLatency)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixwatchLatency)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixscopeCpuWhileReceiverAway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixwatchCpuWhileReceiverAway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FixwatchCpuRetryingARefusedGpsd)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_FixwatchMemoryGrowth)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::setenv("TZ", "UTC", 1);
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
