// fixscope, the receiver console.
//   fixscope --decode FILE     no window: decodes FILE and prints the state
//   fixscope --export F FILE   no window: the track of FILE as GPX, KML or CSV
//   fixscope --help            the options
//   fixscope [OPTIONS]         the window (see WindowMain.cpp)
//
// The headless decode runs in this small program, which loads no window
// libraries, so it starts as quickly as any command-line decoder. For
// everything else this process becomes the window program with exec, keeping
// its process id and arguments.
#include "ExecutableFolder.h"
#include "FixscopeCommandLine.h"
#include "HeadlessDecode.h"
#include "PositionText.h"
#include "RecordingFolder.h"
#include "TrackExport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Beside this program in a build tree; under libexec once installed.
const char* const kWindowProgramPlaces[] = {"/fixscope-window",
                                            "/../libexec/fixscope/fixscope-window"};

} // namespace

int main(int argc, char** argv) {
    // A bad command line, --help and --decode are answered here, without loading
    // the window libraries. --version goes on to the window program, which
    // names the Qt it runs on.
    const auto line =
        fixui::ParseFixscopeCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case fixui::FixscopeCommandLine::Action::Help:
        std::fputs(fixui::FixscopeHelpText(), stdout);
        return 0;
    case fixui::FixscopeCommandLine::Action::Error:
        std::fprintf(stderr, "fixscope: %s\nTry 'fixscope --help'.\n", line.error.c_str());
        return 2;
    case fixui::FixscopeCommandLine::Action::Decode:
        return fixscope::RunHeadlessDecode(line.decodeFile.c_str(), stdout, stderr,
                                           line.positionFormat
                                               ? fixscope::ParsePositionFormat(*line.positionFormat)
                                               : std::nullopt);
    case fixui::FixscopeCommandLine::Action::Export:
        return fixscope::RunTrackExport(
            *fixscope::ParseTrackFormat(line.exportFormat), line.decodeFile.c_str(),
            line.output ? line.output->c_str() : nullptr, stdout, stderr);
    case fixui::FixscopeCommandLine::Action::Window:
    case fixui::FixscopeCommandLine::Action::Version:
        break;
    }

    const std::string folder = fixscope::ExecutableFolder();
    // The window program lives under libexec once installed; recordings
    // belong beside the command the user ran, so it is told where that is.
    if (!folder.empty()) ::setenv(fixscope::kProgramFolderVariable, folder.c_str(), 1);
    int error = ENOENT;
    for (const char* place : kWindowProgramPlaces) {
        const std::string path = folder + place;
        if (folder.empty() || ::access(path.c_str(), X_OK) != 0) continue;
        ::execv(path.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr,
                 "fixscope: cannot start the window program (fixscope-window beside %s): %s\n",
                 folder.empty() ? "this program" : folder.c_str(), std::strerror(error));
    return 1;
}
