// fixscope, the receiver console.
//   fixscope                   the window
//   fixscope --engineering     the window with the engineering controls shown
//   fixscope --replay FILE     the window, replaying FILE at once
//   fixscope --port ENTRY      the window, started at once on that port-list
//                              entry: its text, or its device's path
//                              (/dev/ttyUSB0, /dev/serial/by-id/...)
//   fixscope --decode FILE     no window: decodes FILE and prints the state
#include "CBaseWnd.h"
#include "HeadlessDecode.h"
#include "Window.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: fixscope [--engineering] [--replay FILE | --port ENTRY]\n"
                         "       fixscope --decode FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool engineering = false;
    std::optional<std::string> replay;
    std::optional<std::string> port;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--engineering") == 0) {
            engineering = true;
        } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = argv[++i];
        } else {
            return Usage();
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fixscope"));
    fixui::MainWindowOptions options;
    options.engineering = engineering;
    options.firstReplayFile = replay;
    fixui::CBaseWnd mainWindow(std::move(options));
    if (!mainWindow.Create()) return 0;
    mainWindow.hwnd->show();
    if (replay) mainWindow.StartReplay();
    if (port && !mainWindow.StartPort(QString::fromLocal8Bit(port->c_str())))
        std::fprintf(stderr, "fixscope: %s is not in the port list\n", port->c_str());
    return app.exec();
}
