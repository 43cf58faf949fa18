#pragma once
// Runs an X client program (xdotool and the like) on a test's private display,
// as a user's hand on that screen.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace fixtest {

// `program` with `args` on X display `display`: its standard output when it
// ended by itself with status 0 within `timeoutMs`, nothing otherwise.
inline std::optional<QByteArray> RunOnDisplay(const QString& program, const QStringList& args,
                                              const QString& display, int timeoutMs = 15000) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

} // namespace fixtest
