// fixwatch, the receiver monitor.
//   fixwatch                          the status window; it connects by itself
//   fixwatch --decode FILE [--units N] no window: decode a capture, one JSON
//                                      object per sentence on standard output
#include "FixwatchLayout.h"
#include "GPSDecode.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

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
    "FIX_EXTRA_PORTS=/dev/pts/N[:...].\n";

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
    FixwatchLayout layout;
    layout.awakeFromNib();
    return app.exec();
}
