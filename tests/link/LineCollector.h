#pragma once
// The window's side of the hand-off for tests: keeps every line handed over,
// and can hold the reader inside a hand-off until released.
#include "LineHandOff.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fixtest {

class LineCollector : public fixscope::LineHandOff {
  public:
    int HandOverLine(const char16_t* line) override {
        std::unique_lock lock(mutex_);
        lines_.emplace_back(line);
        inHandOff_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !hold_; });
        inHandOff_ = false;
        if (onLine) {
            lock.unlock();
            onLine(line);
        }
        return 1;
    }
    // Notes how many lines came in each hand-over, then hands them on one by one.
    void HandOverLines(const std::vector<std::u16string>& lines,
                       const std::function<bool()>& linkOpen) override {
        {
            std::lock_guard lock(mutex_);
            batches_.push_back(lines.size());
        }
        LineHandOff::HandOverLines(lines, linkOpen);
    }
    std::vector<std::size_t> Batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    void ReplayEnded() override {
        std::lock_guard lock(mutex_);
        ++ended_;
        wake_.notify_all();
    }
    // "lost <port>" and "restored <port>", in the order the reader reported them.
    void LinkLost(const std::string& port) override { AddEvent("lost " + port); }
    void LinkRestored(const std::string& port) override { AddEvent("restored " + port); }

    bool WaitForEvents(std::size_t n, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, timeout, [&] { return events_.size() >= n; });
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    bool WaitForLines(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, timeout, [&] { return lines_.size() >= n; });
    }
    bool WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, timeout, [&] { return ended_ > 0; });
    }
    void Hold(bool hold) {
        std::lock_guard lock(mutex_);
        hold_ = hold;
        wake_.notify_all();
    }
    std::vector<std::u16string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    std::function<void(const char16_t*)> onLine; // runs on the reader, after the hold

  private:
    void AddEvent(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        wake_.notify_all();
    }

    std::vector<std::string> events_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::u16string> lines_;
    std::vector<std::size_t> batches_;
    bool hold_ = false;
    bool inHandOff_ = false;
    int ended_ = 0;
};

} // namespace fixtest
