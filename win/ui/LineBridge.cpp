#include "LineBridge.h"

#include "Window.h"

#include <QThread>

namespace fixui {

LineBridge::~LineBridge() {
    Release();
}

template <typename Handle> int LineBridge::HandOver(Handle handle) {
    if (QThread::currentThread() == thread()) return handle();

    auto transfer = std::make_shared<Transfer>();
    {
        std::lock_guard lock(mutex_);
        if (released_) return 0;
        current_ = transfer;
    }
    QMetaObject::invokeMethod(
        this,
        [transfer, handle] {
            std::unique_lock lock(transfer->mutex);
            // The reader has gone on; what `handle` reads is freed.
            if (transfer->abandoned) return;
            lock.unlock();
            // Runs on the user-interface thread, where Release() also runs,
            // so the transfer cannot be abandoned while the lines are handled.
            const int result = handle();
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

int LineBridge::HandOverLine(const char16_t* line) {
    if (released_ || !mainWindow_) return 0;
    HWND window = mainWindow_;
    return HandOver([window, line] {
        return static_cast<int>(window->Dispatch(kMsgLine, reinterpret_cast<WPARAM>(line), 0));
    });
}

void LineBridge::HandOverLines(const std::vector<std::u16string>& lines,
                               const std::function<bool()>& linkOpen) {
    if (lines.empty() || released_ || !mainWindow_) return;
    HWND window = mainWindow_;
    HandOver([window, &lines, &linkOpen] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0 && !linkOpen()) break;
            window->Dispatch(kMsgLine, reinterpret_cast<WPARAM>(lines[i].c_str()), 0);
        }
        return 0;
    });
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
