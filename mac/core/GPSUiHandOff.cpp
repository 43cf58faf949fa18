#include "GPSUiHandOff.h"

#include "GPSUiHandOffDelivery.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QThread>
#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

GPSUiHandOff::State::State() = default;

GPSUiHandOff::State::~State() {
    if (bell >= 0) ::close(bell);
}

bool GPSUiHandOff::State::runNext() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex);
        if (released || queue.empty()) return false;
        work = std::move(queue.front());
        queue.pop_front();
    }
    work();
    return true;
}

// The bell needs the context's thread to run an event dispatcher; without one
// (a headless decode makes no application) nothing is delivered until an event
// loop runs, and Qt's queued calls keep the work for it.
static int makeBell(const QObject* context) {
    if (!QAbstractEventDispatcher::instance(context->thread())) return -1;
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

GPSUiHandOff::GPSUiHandOff(QObject* context) : state_(std::make_shared<State>()) {
    state_->bell = makeBell(context);
    delivery_ = new GPSUiHandOffDelivery(state_, context);
}

GPSUiHandOff::~GPSUiHandOff() {
    release();
}

bool GPSUiHandOff::enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->released) return false;
        state_->queue.push_back(std::move(work));
    }
    if (state_->bell >= 0) {
        const std::uint64_t one = 1;
        while (::write(state_->bell, &one, sizeof one) < 0 && errno == EINTR) {
        }
    } else {
        QMetaObject::invokeMethod(delivery_, "runQueue", Qt::QueuedConnection);
    }
    return true;
}

void GPSUiHandOff::post(std::function<void()> work) {
    enqueue(std::move(work));
}

bool GPSUiHandOff::runAndWait(std::function<void()> work) {
    auto state = state_;
    auto done = std::make_shared<bool>(false);
    const bool queued = enqueue([state, done, work = std::move(work)] {
        work();
        std::lock_guard lock(state->mutex);
        *done = true;
        state->wake.notify_all();
    });
    if (!queued) return false;
    std::unique_lock lock(state->mutex);
    state->wake.wait(lock, [&] { return *done || state->released; });
    return *done;
}

void GPSUiHandOff::release() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        dropped.swap(state_->queue);
        state_->wake.notify_all();
    }
    // `dropped` is destroyed here, outside the lock: the captures of the
    // dropped work may be anything.
}

bool GPSUiHandOff::released() const {
    std::lock_guard lock(state_->mutex);
    return state_->released;
}
