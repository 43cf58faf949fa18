// fixwatch, the receiver monitor.
//   fixwatch                          the status window; it connects by itself
//   fixwatch --decode FILE [--units N] no window: decode a capture, one JSON
//                                      object per sentence on standard output
#include "FixwatchLayout.h"
#include "GPSDecode.h"
#include "QuitOnSignals.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr const char* kUsage =
    "usage: fixwatch [Qt options]\n"
    "       fixwatch --decode FILE [--units N]\n"
    "  --decode FILE  read FILE as the serial line would deliver it and print, for\n"
    "                 every sentence that passes the checksum test, one JSON line\n"
    "                 with what the window would show\n"
    "  --units N      speed unit for --decode: 0 Miles (default), 1 Kilometer,\n"
    "                 2 Nautical Miles\n"
    "Extra serial ports (a simulator's pseudo-terminal) can be offered with\n"
    "FIX_EXTRA_PORTS=/dev/pts/N[:...].\n"
    "FIXWATCH_NO_POSITION_SECONDS=N (5 to 90, default 90) shortens the wait before\n"
    "the no-position warning, for trying it out; the check then runs every N/6 s.\n";

// The no-position warning comes after 90 s without a valid position, looked at
// every 15 s. A developer (or an end-to-end test) can shorten both through the
// environment; out-of-range values are clamped and anything else is ignored.
constexpr int kNoPositionSeconds = 90;
constexpr int kMinNoPositionSeconds = 5;
constexpr int kNoPositionChecks = 6; // 90 s / 15 s

GPSControllerTiming timingFromEnvironment() {
    GPSControllerTiming timing;
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("FIXWATCH_NO_POSITION_SECONDS", &ok);
    if (!ok) return timing;
    const int seconds = std::clamp(wanted, kMinNoPositionSeconds, kNoPositionSeconds);
    timing.noPositionTimeout = std::chrono::seconds(seconds);
    timing.positionTimerInterval = std::chrono::milliseconds(seconds * 1000 / kNoPositionChecks);
    return timing;
}

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    if (const auto request = ParseFixwatchDecodeArgs(argc, argv, &error))
        return RunFixwatchDecode(request->path.c_str(), request->units, stdout, stderr);
    if (error.empty() && hasArgument(argc, argv, "--units"))
        error = "--units is used only with --decode";
    if (!error.empty()) {
        std::fprintf(stderr, "fixwatch: %s\n%s", error.c_str(), kUsage);
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fixwatch"));
    QApplication::setOrganizationName(QStringLiteral("fixwatch"));
    FixwatchLayoutOptions options;
    options.timing = timingFromEnvironment();
    FixwatchLayout layout(std::move(options));
    // A log-out or Ctrl+C quits as Ctrl+Q does: the settings are saved.
    QuitOnSignals quitOnSignals;
    layout.awakeFromNib();
    return app.exec();
}
