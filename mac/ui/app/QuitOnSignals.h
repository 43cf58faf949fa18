#pragma once
// SIGTERM (a desktop log-out, `kill`) and SIGINT (Ctrl+C in a terminal) quit
// the program the normal way: through the application's quit, so the settings
// are saved as at Ctrl+Q. A signal handler may do almost nothing, so it only
// writes a byte into a pipe; the event loop watches the pipe's other end and
// quits there. One instance at a time; user-interface thread only.
#include <QObject>
#include <csignal>

class QSocketNotifier;

class QuitOnSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; without a pipe (no descriptors left) the signals
    // keep their previous handling.
    explicit QuitOnSignals(QObject* parent = nullptr);
    // Restores the previous handlers and closes the pipe.
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    void onSignal();

    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};
