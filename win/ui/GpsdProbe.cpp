// Twin of fixwatch's mac/core/GPSGpsdProbe.cpp.
#include "GpsdProbe.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace fixui {

// What the helpers and the window thread share. A helper holds its own
// reference, so this lives on after the probe object; `owner` is cleared
// (under the mutex) when that object goes, and no answer is posted after.
struct GpsdProbe::Shared {
    std::mutex mutex;
    GpsdProbe* owner = nullptr;
    std::function<void(bool)> answered;
    unsigned question = 0;
};

GpsdProbe::GpsdProbe(std::function<bool()> probe, std::function<void(bool)> answered)
    : probe_(std::move(probe)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    shared_->answered = std::move(answered);
}

GpsdProbe::~GpsdProbe() {
    std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    shared_->answered = nullptr;
}

void GpsdProbe::Start() {
    unsigned question = 0;
    {
        std::lock_guard lock(shared_->mutex);
        question = ++shared_->question;
    }
    try {
        std::thread([shared = shared_, probe = probe_, question] {
            const bool answers = probe();
            std::lock_guard lock(shared->mutex);
            if (!shared->owner || shared->question != question) return;
            // Posted while the owner is known to be there; a posted call
            // dies with its receiver if the owner goes before it runs.
            QMetaObject::invokeMethod(
                shared->owner,
                [shared, question, answers] {
                    std::function<void(bool)> answered;
                    {
                        std::lock_guard inner(shared->mutex);
                        if (!shared->owner || shared->question != question) return;
                        answered = shared->answered;
                    }
                    if (answered) answered(answers);
                },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: no gpsd is offered, as when none answers.
    }
}

} // namespace fixui
