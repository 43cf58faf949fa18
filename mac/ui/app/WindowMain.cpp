// fixwatch's window program, started by the fixwatch command (main.cpp) with
// exec, which answers --decode and --help itself without loading a window
// library. Run directly it answers them too.
#include "Alert.h"
#include "FixwatchCommandLine.h"
#include "FixwatchLayout.h"
#include "GPSDecode.h"
#include "QuitOnSignals.h"
#include "SessionReport.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The no-position warning comes after 90 s without a valid position, looked at
// every 15 s. A developer (or an end-to-end test) can shorten both through the
// environment; out-of-range values are clamped and anything else is ignored.
constexpr int kNoPositionSeconds = 90;
constexpr int kMinNoPositionSeconds = 5;
constexpr int kNoPositionChecks = 6; // 90 s / 15 s

// Test hooks, read once at start, for the end-to-end tests only (not in the
// help): FIXWATCH_NO_POSITION_MS, the no-position wait in milliseconds (500 ms
// at least); FIXWATCH_START_DELAY_MS, the wait before the automatic connection
// at start (2 s); FIXWATCH_NETWORK_RETRY_MS, between two attempts to reach a
// network receiver (2 s). None can be made longer than its default.
std::optional<std::chrono::milliseconds> millisecondsFromEnvironment(const char* name, int least,
                                                                     int most) {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue(name, &ok);
    if (!ok) return std::nullopt;
    return std::chrono::milliseconds(std::clamp(wanted, least, most));
}

void setNoPositionTimeout(GPSControllerTiming& timing, std::chrono::milliseconds timeout) {
    timing.noPositionTimeout = timeout;
    timing.positionTimerInterval = timeout / kNoPositionChecks;
}

GPSControllerTiming timingFromEnvironment() {
    GPSControllerTiming timing;
    if (const auto delay = millisecondsFromEnvironment("FIXWATCH_START_DELAY_MS", 0,
                                                       int(timing.startDelay.count())))
        timing.startDelay = *delay;
    if (const auto retry = millisecondsFromEnvironment("FIXWATCH_NETWORK_RETRY_MS", 100,
                                                       int(timing.networkRetry.count())))
        timing.networkRetry = *retry;
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("FIXWATCH_NO_POSITION_SECONDS", &ok);
    if (ok)
        setNoPositionTimeout(timing, std::chrono::seconds(std::clamp(wanted, kMinNoPositionSeconds,
                                                                     kNoPositionSeconds)));
    if (const auto timeout =
            millisecondsFromEnvironment("FIXWATCH_NO_POSITION_MS", 500, kNoPositionSeconds * 1000))
        setNoPositionTimeout(timing, *timeout);
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    const auto line =
        ParseFixwatchCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case FixwatchCommandLine::Action::Help:
        std::fputs(FixwatchHelpText(), stdout);
        return 0;
    case FixwatchCommandLine::Action::Version:
        // qVersion() is the Qt library loaded now, which may be newer than the one built against.
        std::printf("fixwatch %s\nQt %s (built with Qt %s)\n", FIX_VERSION, qVersion(),
                    QT_VERSION_STR);
        return 0;
    case FixwatchCommandLine::Action::Error:
        std::fprintf(stderr, "fixwatch: %s\nTry 'fixwatch --help'.\n", line.error.c_str());
        return 2;
    case FixwatchCommandLine::Action::Decode:
        return RunFixwatchDecode(line.decode.path.c_str(), line.decode.units, stdout, stderr,
                                 line.decode.positionFormat);
    case FixwatchCommandLine::Action::Report:
        return RunFixwatchReport(line.reportPath.c_str(), stdout, stderr);
    case FixwatchCommandLine::Action::Window:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fixwatch"));
    QApplication::setOrganizationName(QStringLiteral("fixwatch"));
    // The locale's language for the messages and, before any widget is made,
    // for the window, its menus and drawers.
    Alert::setLanguage(QString());
    FixwatchLayoutOptions options;
    options.timing = timingFromEnvironment();
    FixwatchLayout layout(std::move(options));
    // A log-out or Ctrl+C quits at once from any state, a start-up alert
    // included, and the settings are saved as at Ctrl+Q.
    QuitOnSignals quitOnSignals([&layout] { layout.quitOnSignal(); });
    layout.awakeFromNib();
    if (layout.quitBeforeStart()) return 0;
    return app.exec();
}
