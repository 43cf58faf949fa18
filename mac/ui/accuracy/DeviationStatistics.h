#pragma once
// The scatter of the last hour's fixes, in metres east and north of a local
// plane's origin, and what is measured from it: their mean, CEP50 and CEP95
// (the median and the 95th percentile of the horizontal distances from the
// mean) and 2DRMS (twice the root of the sum of the east and north variances).
// Pure: the times are given by the caller.
#include "LocalEastNorth.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

struct DeviationFigures {
    EastNorth mean;
    double cep50 = 0.0;
    double cep95 = 0.0;
    double twoDrms = 0.0;
    std::size_t count = 0;
};

class DeviationStatistics {
  public:
    struct Sample {
        double seconds = 0.0; // on the caller's clock
        EastNorth point;
    };

    // The fixes of the last hour count; at ten fixes a second that is 36,000.
    static constexpr double kWindowSeconds = 3600.0;
    static constexpr std::size_t kMaxSamples = 36000;

    // Adds a fix taken at `seconds`, and forgets those older than the window
    // (and the oldest beyond kMaxSamples).
    void add(double seconds, EastNorth point);
    void clear() { samples_.clear(); }
    const std::deque<Sample>& samples() const { return samples_; }
    // No value without a fix.
    std::optional<DeviationFigures> figures() const;

    // The nearest-rank percentile (0 < p <= 1) of the values: the smallest
    // value that at least p of them do not exceed. The values are reordered.
    static double percentile(std::vector<double>& values, double p);

  private:
    std::deque<Sample> samples_;
};
