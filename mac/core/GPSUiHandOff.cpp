#include "GPSUiHandOff.h"

#include <QMetaObject>

GPSUiHandOff::GPSUiHandOff(QObject* context)
    : context_(context), state_(std::make_shared<State>()) {}

GPSUiHandOff::~GPSUiHandOff() {
    release();
}

void GPSUiHandOff::post(std::function<void()> work) {
    auto state = state_;
    // Posted to the context object: if it is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(
        context_,
        [state, work = std::move(work)] {
            {
                std::lock_guard lock(state->mutex);
                if (state->released) return;
            }
            work();
        },
        Qt::QueuedConnection);
}

bool GPSUiHandOff::runAndWait(std::function<void()> work) {
    auto state = state_;
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard lock(state->mutex);
        if (state->released) return false;
    }
    QMetaObject::invokeMethod(
        context_,
        [state, done, work = std::move(work)] {
            {
                std::lock_guard lock(state->mutex);
                if (state->released) return;
            }
            work();
            std::lock_guard lock(state->mutex);
            *done = true;
            state->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->wake.wait(lock, [&] { return *done || state->released; });
    return *done;
}

void GPSUiHandOff::release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->wake.notify_all();
}

bool GPSUiHandOff::released() const {
    std::lock_guard lock(state_->mutex);
    return state_->released;
}
