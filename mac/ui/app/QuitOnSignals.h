#pragma once
// SIGTERM (a desktop log-out, `kill`) and SIGINT (Ctrl+C in a terminal) quit
// the program from any state, an open alert included: the function given
// quits it (fixwatch's saves the settings as at Ctrl+Q). A signal handler may
// do almost nothing, so it only writes a byte into a pipe; the event loop
// watches the pipe's other end (also the event loop of an open alert) and
// calls the function there. One instance at a time; user-interface thread
// only.
#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

class QuitOnSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; without a pipe (no descriptors left) the signals
    // keep their previous handling. `quit` runs once per signal received.
    explicit QuitOnSignals(std::function<void()> quit, QObject* parent = nullptr);
    // Restores the previous handlers and closes the pipe.
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    void onSignal();

    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};
