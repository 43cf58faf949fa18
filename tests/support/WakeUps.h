#pragma once
// The tests' "no spin" measure: how often a reader woke up over a period,
// from a counter the reader keeps (CSerialLink::ReaderWakeUps,
// GPSController::readerWakeUps). A reader that waits as it should wakes once
// per poll interval; one that retries without a pause wakes thousands of times.
// The CPU share of the same waits is measured in bench/system.
#include <chrono>
#include <cstdint>
#include <thread>

namespace fixtest {

// Wake-ups counted by `count` over `period`.
template <typename Count>
std::uint64_t WakeUpsOver(const Count& count, std::chrono::milliseconds period) {
    const std::uint64_t before = count();
    std::this_thread::sleep_for(period);
    return count() - before;
}

// The most a reader that wakes every `interval` may wake in `period`: one per
// interval, and a few more for the wake-ups at either end and a late timer.
inline std::uint64_t MostWakeUps(std::chrono::milliseconds period,
                                 std::chrono::milliseconds interval) {
    return static_cast<std::uint64_t>(period / interval) + 3;
}

} // namespace fixtest
