#pragma once
// A private X display for the end-to-end tests. Xvfb picks a free display
// number itself and writes it on its standard output (-displayfd), so tests
// running at the same time never share a display or race for one. -noreset:
// by default the server resets when its last client leaves (a program, or an
// xdotool run, that ends) and refuses connections meanwhile, so the next
// program to start could not connect.
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace fixtest {

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The Xvfb program, or empty when it is not installed.
    static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

    // Starts `program` with one screen of `screen` pixels and waits up to
    // `limitMs` for its display number; false when none came.
    bool Start(const QString& program, QSize screen, int limitMs) {
        process_.start(program,
                       {"-displayfd", "1", "-screen", "0",
                        QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                        "-nolisten", "tcp", "-noreset"});
        const bool answered = QTest::qWaitFor(
            [&] {
                process_.waitForReadyRead(100);
                return process_.canReadLine() || process_.state() == QProcess::NotRunning;
            },
            limitMs);
        const QByteArray number = answered ? process_.readLine().trimmed() : QByteArray();
        if (number.isEmpty()) return false;
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    // ":N" once started.
    const QString& Display() const { return display_; }

    // Ends the server (killed when it does not end within 5 s). Safe to call twice.
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

  private:
    QProcess process_;
    QString display_;
};

} // namespace fixtest
