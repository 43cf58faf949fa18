// fixscope.exe, the Windows build: the headless commands of the fixscope
// command (--decode, --export, --help, --version) over the shared link and
// decoder. The window is not in this build yet: without a headless option
// the program says so and ends.
//
// Arguments arrive as UTF-16 (wmain) and go on as UTF-8, the form the shared
// code keeps paths in; the link opens every path through the wide calls.
// Standard input and output are binary, so the output is byte for byte the
// Linux program's (LF line ends, no CR added).
#include "FixscopeCommandLine.h"
#include "HeadlessDecode.h"
#include "PositionText.h"
#include "TrackExport.h"

#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <vector>

#ifndef FIX_VERSION
#define FIX_VERSION "unknown"
#endif

int wmain(int argc, wchar_t** argv) {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Numbers are printed with a point whatever the user's region says.
    std::setlocale(LC_ALL, "C");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(fixscope::win32::Narrow(argv[i]));
    const auto line =
        fixui::ParseFixscopeCommandLine(std::vector<std::string_view>(args.begin(), args.end()));
    switch (line.action) {
    case fixui::FixscopeCommandLine::Action::Help:
        std::fputs(fixui::FixscopeHelpText(), stdout);
        return 0;
    case fixui::FixscopeCommandLine::Action::Error:
        std::fprintf(stderr, "fixscope: %s\nTry 'fixscope --help'.\n", line.error.c_str());
        return 2;
    case fixui::FixscopeCommandLine::Action::Decode: {
        const auto format = line.positionFormat
                                ? fixscope::ParsePositionFormat(*line.positionFormat)
                                : std::nullopt;
        if (format == fixscope::PositionFormat::Utm || format == fixscope::PositionFormat::Mgrs) {
            std::fprintf(stderr,
                         "fixscope: --position-format %s is not in the Windows build yet; "
                         "ddm, dd, dms and maidenhead are\n",
                         line.positionFormat->c_str());
            return 2;
        }
        return fixscope::RunHeadlessDecode(line.decodeFile.c_str(), stdout, stderr, format);
    }
    case fixui::FixscopeCommandLine::Action::Export:
        return fixscope::RunTrackExport(
            *fixscope::ParseTrackFormat(line.exportFormat), line.decodeFile.c_str(),
            line.output ? line.output->c_str() : nullptr, stdout, stderr);
    case fixui::FixscopeCommandLine::Action::Version:
        std::printf("fixscope %s (Windows build: headless commands only)\n", FIX_VERSION);
        return 0;
    case fixui::FixscopeCommandLine::Action::Window:
        break;
    }
    std::fprintf(stderr,
                 "fixscope: the window is not in the Windows build yet; this build runs the "
                 "headless commands:\n"
                 "  fixscope --decode FILE\n"
                 "  fixscope --export gpx|kml|csv FILE [-o OUT]\n"
                 "See 'fixscope --help'.\n");
    return 1;
}
