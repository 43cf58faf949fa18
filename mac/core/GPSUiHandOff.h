#pragma once
// Work handed from the reader thread to the user-interface thread, with or
// without waiting for it. Unlike a blocking queued call, a wait here can be
// released: at quit the user-interface thread releases the reader before it
// joins it, so a reader blocked in a hand-off ends instead of dead-locking.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class GPSUiHandOff {
  public:
    // `context` lives on the user-interface thread; work runs in its event loop.
    explicit GPSUiHandOff(QObject* context);
    ~GPSUiHandOff();
    GPSUiHandOff(const GPSUiHandOff&) = delete;
    GPSUiHandOff& operator=(const GPSUiHandOff&) = delete;

    // Queues `work` and returns at once; work queued earlier runs first.
    void post(std::function<void()> work);
    // Queues `work` and waits until it has run. Returns false, without
    // waiting, once release() was called; work not yet started is then dropped.
    // `work` must own whatever it reads: after a release it may outlive the wait.
    bool runAndWait(std::function<void()> work);
    // Wakes a waiting runAndWait for good and makes every later one return false.
    void release();
    bool released() const;

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
    };
    QObject* context_;
    std::shared_ptr<State> state_;
};
