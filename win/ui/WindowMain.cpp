// fixscope, the receiver console.
//   fixscope                   the window
//   fixscope --engineering     the window with the engineering controls shown
//   fixscope --replay FILE     the window, replaying FILE at once, with the
//                              player strip (--pace N: at N times the
//                              receiver's pace)
//   fixscope --port ENTRY      the window, started at once on that port-list
//                              entry: its text, or its device's path
//                              (/dev/ttyUSB0, /dev/serial/by-id/...)
//   fixscope --decode FILE     no window: decodes FILE and prints the state
//   fixscope --help, --version
#include "CBaseWnd.h"
#include "FixscopeCommandLine.h"
#include "HeadlessDecode.h"
#include "TrackExport.h"
#include "Window.h"

#include <QApplication>

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const auto line =
        fixui::ParseFixscopeCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case fixui::FixscopeCommandLine::Action::Help:
        std::fputs(fixui::FixscopeHelpText(), stdout);
        return 0;
    case fixui::FixscopeCommandLine::Action::Version:
        // qVersion() is the Qt library loaded now, which may be newer than the one built against.
        std::printf("fixscope %s\nQt %s (built with Qt %s)\n", FIX_VERSION, qVersion(),
                    QT_VERSION_STR);
        return 0;
    case fixui::FixscopeCommandLine::Action::Error:
        std::fprintf(stderr, "fixscope: %s\nTry 'fixscope --help'.\n", line.error.c_str());
        return 2;
    case fixui::FixscopeCommandLine::Action::Decode:
        return fixscope::RunHeadlessDecode(line.decodeFile.c_str(), stdout, stderr);
    case fixui::FixscopeCommandLine::Action::Export:
        return fixscope::RunTrackExport(
            *fixscope::ParseTrackFormat(line.exportFormat), line.decodeFile.c_str(),
            line.output ? line.output->c_str() : nullptr, stdout, stderr);
    case fixui::FixscopeCommandLine::Action::Window:
        break;
    }
    const bool engineering = line.engineering;
    const std::optional<std::string>& replay = line.replay;
    const std::optional<std::string>& port = line.port;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fixscope"));
    fixui::MainWindowOptions options;
    options.engineering = engineering;
    options.firstReplayFile = replay;
    options.player = true;
    options.firstReplayPace = line.pace.value_or(0);
    fixui::CBaseWnd mainWindow(std::move(options));
    if (!mainWindow.Create()) return 0;
    mainWindow.hwnd->show();
    if (replay) mainWindow.StartReplay();
    if (port && !mainWindow.StartPort(QString::fromLocal8Bit(port->c_str())))
        std::fprintf(stderr, "fixscope: %s is not in the port list\n", port->c_str());
    return app.exec();
}
