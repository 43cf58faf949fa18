// fixwatch, the receiver monitor.
//   fixwatch                          the status window; it connects by itself
//   fixwatch --decode FILE [--units N] no window: decode a capture, one JSON
//                                      object per sentence on standard output
//   fixwatch --report FILE             no window: one JSON object that sums
//                                      the capture up
//   fixwatch --help                    the options
//
// The headless decode runs in this small program, which loads QtCore and no
// window library, so it starts as quickly as any command-line decoder. For
// everything else this process becomes the window program with exec, keeping
// its process id and arguments. (fixscope's command does the same.)
#include "FixwatchCommandLine.h"
#include "GPSDecode.h"
#include "SessionReport.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Beside this program in a build tree; under libexec once installed.
const char* const kWindowProgramPlaces[] = {"/fixwatch-window",
                                            "/../libexec/fixwatch/fixwatch-window"};

// The folder of this program's file, links resolved; empty when unknown.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string file(path, static_cast<std::size_t>(n));
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    // A bad command line, --help, --decode and --report are answered here, without loading
    // the window libraries. --version goes on to the window program, which
    // names the Qt it runs on.
    const auto line =
        ParseFixwatchCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case FixwatchCommandLine::Action::Help:
        std::fputs(FixwatchHelpText(), stdout);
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
    case FixwatchCommandLine::Action::Version:
        break;
    }

    const std::string folder = ProgramFolder();
    int error = ENOENT;
    for (const char* place : kWindowProgramPlaces) {
        const std::string path = folder + place;
        if (folder.empty() || ::access(path.c_str(), X_OK) != 0) continue;
        ::execv(path.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr,
                 "fixwatch: cannot start the window program (fixwatch-window beside %s): %s\n",
                 folder.empty() ? "this program" : folder.c_str(), std::strerror(error));
    return 1;
}
