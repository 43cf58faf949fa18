// The reader-to-interface hand-off: order and thread of delivery, a wait that
// ends when its work has run, and a release that frees a waiting reader and
// drops what is still queued. Runs under the thread sanitizer too.
#include "GPSUiHandOff.h"
#include "GPSFakeOutlets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(UiHandOff, RunsWorkOnTheInterfaceThreadInOrderAndWaitsForIt) {
    testApp();
    QObject context;
    GPSUiHandOff handOff(&context);
    const auto uiThread = std::this_thread::get_id();
    std::vector<int> ran; // touched on the interface thread only
    bool allOnUiThread = true;

    std::atomic<bool> waitReturned{false};
    bool waitResult = false;
    std::thread reader([&] {
        for (int i = 0; i < 100; ++i)
            handOff.post([&, i] {
                allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
                ran.push_back(i);
            });
        waitResult = handOff.runAndWait([&] { ran.push_back(100); });
        waitReturned = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return waitReturned.load(); }));
    reader.join();

    EXPECT_TRUE(waitResult);
    EXPECT_TRUE(allOnUiThread);
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(ran[i], i);
}

TEST(UiHandOff, ReleaseFreesAWaitingReaderAndDropsQueuedWork) {
    testApp();
    QObject context;
    GPSUiHandOff handOff(&context);
    std::atomic<int> ran{0};

    // The event loop is not run, so the wait can only end through release().
    auto waited = std::async(std::launch::async, [&] {
        handOff.post([&] { ++ran; });
        return handOff.runAndWait([&] { ++ran; });
    });
    EXPECT_EQ(waited.wait_for(200ms), std::future_status::timeout);
    handOff.release();
    ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(waited.get());

    handOff.post([&] { ++ran; });
    EXPECT_FALSE(handOff.runAndWait([&] { ++ran; }));
    pumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(handOff.released());
}

} // namespace
