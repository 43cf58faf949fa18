#pragma once
// The hand-over of one received line from the reader thread to the main
// window (message 2726): the reader waits until the user-interface thread has
// handled the line. Release() frees a reader that waits, and every later one,
// without touching the line: used when the window goes, so that the readers
// can be joined while no event loop runs for them any more.
#include "LineHandOff.h"
#include "WinTypes.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace fixui {

class LineBridge : public QObject, public fixscope::LineHandOff {
    Q_OBJECT
  public:
    explicit LineBridge(QObject* parent = nullptr) : QObject(parent) {}
    ~LineBridge() override;

    void SetWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    int HandOverLine(const char16_t* line) override;
    // All the lines in one visit to the event loop: one wake-up of the window
    // per burst instead of one per line.
    void HandOverLines(const std::vector<std::u16string>& lines,
                       const std::function<bool()>& linkOpen) override;
    // Posted to the window as kMsgLinkLost / kMsgLinkRestored, in order with
    // the lines; the reader does not wait for them.
    void LinkLost(const std::string& port) override { PostLinkEvent(kMsgLinkLost, port); }
    void LinkRestored(const std::string& port) override { PostLinkEvent(kMsgLinkRestored, port); }
    // Posted as kMsgReplayEnded, after the replay's last lines were handled.
    void ReplayEnded() override { PostLinkEvent(kMsgReplayEnded, {}); }
    // Posted as kMsgReplayReadFailed with the reason, before kMsgReplayEnded.
    void ReplayReadFailed(int error) override {
        PostLinkEvent(kMsgReplayReadFailed, std::generic_category().message(error));
    }
    // Posted as kMsgRateFound with the rate as text, in order with the lines.
    void RateFound(std::uint32_t baud) override {
        PostLinkEvent(kMsgRateFound, std::to_string(baud));
    }
    void Release();
    bool Released() const { return released_; }

  private:
    void PostLinkEvent(UINT message, const std::string& port);

    // Runs `handle` on the user-interface thread and waits until it has run,
    // or until Release(); `handle` must not run after it was abandoned.
    template <typename Handle> int HandOver(Handle handle);

    struct Transfer {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        int result = 0;
    };

    HWND mainWindow_ = nullptr;
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::shared_ptr<Transfer> current_;
};

} // namespace fixui
