#include "LineBridge.h"

#include "Window.h"

#include <QThread>

namespace fixui {

LineBridge::~LineBridge() {
    Release();
}

int LineBridge::HandOverLine(const char16_t* line) {
    if (released_ || !mainWindow_) return 0;
    if (QThread::currentThread() == thread())
        return static_cast<int>(mainWindow_->Dispatch(kMsgLine, reinterpret_cast<WPARAM>(line), 0));

    auto transfer = std::make_shared<Transfer>();
    transfer->line = line;
    {
        std::lock_guard lock(mutex_);
        if (released_) return 0;
        current_ = transfer;
    }
    HWND window = mainWindow_;
    QMetaObject::invokeMethod(
        this,
        [transfer, window] {
            std::unique_lock lock(transfer->mutex);
            if (transfer->abandoned) return; // the reader has gone on; its line is freed
            const char16_t* line = transfer->line;
            lock.unlock();
            // Runs on the user-interface thread, where Release() also runs,
            // so the transfer cannot be abandoned while the line is handled.
            const int result =
                static_cast<int>(window->Dispatch(kMsgLine, reinterpret_cast<WPARAM>(line), 0));
            lock.lock();
            transfer->result = result;
            transfer->finished = true;
            transfer->done.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(transfer->mutex);
    transfer->done.wait(lock, [&] { return transfer->finished || transfer->abandoned; });
    const int result = transfer->result;
    lock.unlock();
    std::lock_guard guard(mutex_);
    if (current_ == transfer) current_.reset();
    return result;
}

void LineBridge::PostLinkEvent(UINT message, const std::string& port) {
    if (released_ || !mainWindow_) return;
    HWND window = mainWindow_;
    QMetaObject::invokeMethod(
        this,
        [this, window, message, port] {
            if (released_) return;
            window->Dispatch(message, reinterpret_cast<WPARAM>(&port), 0);
        },
        Qt::QueuedConnection);
}

void LineBridge::Release() {
    std::shared_ptr<Transfer> waiting;
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        waiting = current_;
    }
    if (!waiting) return;
    std::lock_guard lock(waiting->mutex);
    waiting->abandoned = true;
    waiting->done.notify_all();
}

} // namespace fixui
