#include "GPSUiHandOffDelivery.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

GPSUiHandOffDelivery::GPSUiHandOffDelivery(std::shared_ptr<GPSUiHandOff::State> state,
                                           QObject* parent)
    : QObject(parent), state_(std::move(state)) {
    if (state_->bell < 0) return;
    notifier_ = new QSocketNotifier(state_->bell, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &GPSUiHandOffDelivery::runQueue);
}

void GPSUiHandOffDelivery::runQueue() {
    if (notifier_) {
        // Silence the bell before running: work queued from here on rings again.
        std::uint64_t rings = 0;
        while (::read(state_->bell, &rings, sizeof rings) < 0 && errno == EINTR) {
        }
    }
    // Work that runs a nested event loop may have the rest run from there;
    // either way each item runs once, oldest first.
    while (state_->runNext()) {
    }
}
