#pragma once
// Line faults for robustness tests, applied to a burst on its way to the
// wire: noise bytes between sentences, a wrong checksum, a pause inside a
// sentence, an over-long line. Continuous faults strike now and then (seeded,
// so a run can be repeated); a fault injected once strikes the next burst for
// sure, at its first sentence.
#include "ReplayBurster.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gpssim {

enum class Fault { Noise, BadChecksum, Pause, LongLine };

struct FaultSet {
    bool noise = false, badChecksum = false, pause = false, longLine = false;
    void set(Fault f, bool on);
    bool any() const { return noise || badChecksum || pause || longLine; }
};

// Bytes to write after waiting `delayMs` since the chunk before.
struct OutputChunk {
    std::string bytes;
    int delayMs = 0;
    bool operator==(const OutputChunk&) const = default;
};

class FaultInjector {
  public:
    // Longer than the 100 ms a reader waits for one byte.
    static constexpr int kPauseMs = 150;
    // Longer than any line buffer of the two programs (511 and 255 bytes).
    static constexpr std::size_t kLongLineBytes = 600;

    explicit FaultInjector(std::uint32_t seed = 1) : rng_(seed) {}

    FaultSet continuous;
    void injectOnce(Fault f) { once_.set(f, true); }

    std::vector<OutputChunk> apply(const Burst& burst);

    // The line with its checksum digits replaced by wrong ones; unchanged when
    // it has none.
    static std::string withWrongChecksum(const std::string& line);
    static std::string longLine();

  private:
    bool chance(double p);
    std::string noise();

    std::mt19937 rng_;
    FaultSet once_;
};

} // namespace gpssim
