#pragma once
// Work handed from the reader thread to the user-interface thread, with or
// without waiting for it. Unlike a blocking queued call, a wait here can be
// released: at quit the user-interface thread releases the reader before it
// joins it, so a reader blocked in a hand-off ends instead of dead-locking.
//
// The reader never calls into Qt: the work goes into a queue under our own
// mutex and the reader rings an event descriptor, which a socket notifier of
// the user-interface thread answers by running the queue. Qt's cross-thread
// event posting would allocate on one thread and free on the other under
// locks the thread sanitizer cannot see, and bury real races in false ones.
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class GPSUiHandOffDelivery;

class GPSUiHandOff {
  public:
    // `context` lives on the user-interface thread and outlives every post and
    // runAndWait; work runs in its event loop.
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
    // Wakes a waiting runAndWait for good, drops the queued work and makes
    // every later post a no-op and every later runAndWait return false.
    void release();
    bool released() const;

    struct State {
        State();
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> queue;
        bool released = false;
        // Event descriptor the reader rings after queueing; -1 when there is
        // none, and Qt's queued calls ring instead.
        int bell = -1;

        // Runs the oldest queued work; false when there was none to run.
        bool runNext();
    };

  private:
    bool enqueue(std::function<void()> work);

    std::shared_ptr<State> state_;
    // Child of the context: it lives and is deleted on the context's thread.
    GPSUiHandOffDelivery* delivery_ = nullptr;
};
