#include "GPSHistory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDopScale = 100.0;
constexpr double kAltitudeScale = 10.0;
constexpr double kSpeedScale = 100.0;
// The quality numbers of GGA the ranks speak of.
constexpr std::uint8_t kQualityCount = 9;

std::int64_t bucketOf(std::int64_t second) {
    // Floor division: receiver seconds are never negative, but a test may be.
    const std::int64_t step = GPSHistory::kCoarseStep;
    return (second >= 0 ? second / step : (second - step + 1) / step) * step;
}

template <typename T> T clamped(double value, double low, double high) {
    return static_cast<T>(std::lround(std::clamp(value, low, high)));
}

} // namespace

std::uint16_t GPSHistorySample::dopOf(std::optional<double> dop) {
    if (!dop || !std::isfinite(*dop) || *dop < 0) return kNoDop;
    return clamped<std::uint16_t>(*dop * kDopScale, 0, kNoDop - 1);
}

std::int32_t GPSHistorySample::altitudeOf(std::optional<double> metres) {
    if (!metres || !std::isfinite(*metres)) return kNoAltitude;
    // A million metres either way is beyond any receiver's altitude.
    constexpr double kLimit = 1e7;
    return clamped<std::int32_t>(*metres * kAltitudeScale, -kLimit, kLimit);
}

std::uint16_t GPSHistorySample::speedOf(std::optional<double> knots) {
    if (!knots || !std::isfinite(*knots) || *knots < 0) return kNoSpeed;
    return clamped<std::uint16_t>(*knots * kSpeedScale, 0, kNoSpeed - 1);
}

std::uint8_t GPSHistorySample::signalOf(std::optional<double> dbHz) {
    if (!dbHz || !std::isfinite(*dbHz) || *dbHz < 0) return kNoSignal;
    return clamped<std::uint8_t>(*dbHz, 0, kNoSignal - 1);
}

std::int64_t GPSHistorySpanSeconds(GPSHistorySpan span) {
    switch (span) {
    case GPSHistorySpan::tenMinutes:
        return 600;
    case GPSHistorySpan::hour:
        return 3600;
    case GPSHistorySpan::day:
        return 24 * 3600;
    }
    return 600;
}

int GPSHistory::qualityRank(std::uint8_t quality) {
    // Index: GGA's number. No fix 0, GPS 1, DGPS 2, PPS 3, RTK fixed 4,
    // RTK float 5, estimated 6, manual 7, simulated 8.
    static constexpr int kRanks[kQualityCount] = {0, 2, 4, 3, 6, 5, 1, 1, 1};
    return quality < kQualityCount ? kRanks[quality] : -1;
}

GPSHistorySample GPSHistory::fold(const std::vector<GPSHistorySample>& samples,
                                  std::int64_t bucketSecond) {
    GPSHistorySample out;
    out.second = bucketSecond;
    if (samples.empty()) return out;
    const double n = static_cast<double>(samples.size());
    auto meanOf = [](double sum, double count) { return std::lround(sum / count); };
    for (std::size_t s = 0; s < kHistorySystems; ++s) {
        double inView = 0, used = 0, signal = 0, signals = 0;
        for (const auto& x : samples) {
            inView += x.inView[s];
            used += x.used[s];
            if (x.meanSignal[s] != GPSHistorySample::kNoSignal) {
                signal += x.meanSignal[s];
                ++signals;
            }
        }
        out.inView[s] = static_cast<std::uint8_t>(meanOf(inView, n));
        out.used[s] = static_cast<std::uint8_t>(meanOf(used, n));
        if (signals > 0) out.meanSignal[s] = static_cast<std::uint8_t>(meanOf(signal, signals));
    }
    double picked = 0, pickedCount = 0, altitude = 0, altitudes = 0, speed = 0, speeds = 0;
    for (const auto& x : samples) {
        if (x.pickedSignal != GPSHistorySample::kNoSignal) {
            picked += x.pickedSignal;
            ++pickedCount;
        }
        if (x.hdop != GPSHistorySample::kNoDop)
            out.hdop = out.hdop == GPSHistorySample::kNoDop ? x.hdop : std::max(out.hdop, x.hdop);
        if (x.pdop != GPSHistorySample::kNoDop)
            out.pdop = out.pdop == GPSHistorySample::kNoDop ? x.pdop : std::max(out.pdop, x.pdop);
        if (qualityRank(x.quality) >= 0 && (out.quality == GPSHistorySample::kNoQuality ||
                                            qualityRank(x.quality) < qualityRank(out.quality)))
            out.quality = x.quality;
        if (x.altitude != GPSHistorySample::kNoAltitude) {
            altitude += x.altitude;
            ++altitudes;
        }
        if (x.speed != GPSHistorySample::kNoSpeed) {
            speed += x.speed;
            ++speeds;
        }
    }
    if (pickedCount > 0) out.pickedSignal = static_cast<std::uint8_t>(meanOf(picked, pickedCount));
    if (altitudes > 0) out.altitude = static_cast<std::int32_t>(meanOf(altitude, altitudes));
    if (speeds > 0) out.speed = static_cast<std::uint16_t>(meanOf(speed, speeds));
    return out;
}

bool GPSHistory::add(const GPSHistorySample& sample) {
    if (const auto last = lastSecond(); last && sample.second <= *last) return false;
    fine_.push_back(sample);
    // Seconds that left the last hour go to the ten-second tier, a bucket
    // at a time once it is complete.
    const std::int64_t fineStart = sample.second - kFineSeconds + 1;
    while (!fine_.empty() && fine_.front().second < fineStart) {
        if (!pending_.empty() &&
            bucketOf(pending_.front().second) != bucketOf(fine_.front().second))
            foldBucket();
        pending_.push_back(fine_.front());
        fine_.pop_front();
    }
    if (!pending_.empty() && bucketOf(pending_.front().second) + kCoarseStep <= fineStart)
        foldBucket();
    const std::int64_t coarseStart = sample.second - kCoarseSeconds + 1;
    while (!coarse_.empty() && coarse_.front().second + kCoarseStep <= coarseStart)
        coarse_.pop_front();
    return true;
}

void GPSHistory::foldBucket() {
    coarse_.push_back(fold(pending_, bucketOf(pending_.front().second)));
    pending_.clear();
}

void GPSHistory::clear() {
    fine_.clear();
    coarse_.clear();
    pending_.clear();
}

std::optional<std::int64_t> GPSHistory::lastSecond() const {
    if (!fine_.empty()) return fine_.back().second;
    return std::nullopt;
}

std::vector<GPSHistorySample> GPSHistory::samples(GPSHistorySpan span,
                                                  std::optional<std::int64_t> end) const {
    std::vector<GPSHistorySample> out;
    if (!end) end = lastSecond();
    if (!end) return out;
    const std::int64_t seconds = GPSHistorySpanSeconds(span);
    const std::int64_t start = *end - seconds + 1;
    if (seconds <= kFineSeconds) {
        for (const auto& s : fine_)
            if (s.second >= start && s.second <= *end) out.push_back(s);
        return out;
    }
    // The long span in ten-second samples: the coarse tier, then the waiting
    // bucket and the last hour folded as they would be.
    for (const auto& s : coarse_)
        if (s.second + kCoarseStep > start && s.second <= *end) out.push_back(s);
    std::vector<GPSHistorySample> bucket = pending_;
    for (const auto& s : fine_) {
        if (s.second > *end) break;
        if (!bucket.empty() && bucketOf(bucket.front().second) != bucketOf(s.second)) {
            out.push_back(fold(bucket, bucketOf(bucket.front().second)));
            bucket.clear();
        }
        bucket.push_back(s);
    }
    if (!bucket.empty()) out.push_back(fold(bucket, bucketOf(bucket.front().second)));
    std::erase_if(out, [&](const GPSHistorySample& s) { return s.second + kCoarseStep <= start; });
    return out;
}

std::size_t GPSHistory::memoryBytes() const {
    // A deque allocates blocks of 512 bytes (libstdc++) plus a map of block
    // pointers; count whole blocks so the figure is what the heap holds.
    constexpr std::size_t kBlock = 512;
    constexpr std::size_t perBlock = std::max<std::size_t>(1, kBlock / sizeof(GPSHistorySample));
    auto dequeBytes = [&](std::size_t n) {
        const std::size_t blocks = n / perBlock + 1;
        return blocks * perBlock * sizeof(GPSHistorySample) + (blocks + 8) * sizeof(void*);
    };
    return sizeof(*this) + dequeBytes(fine_.size()) + dequeBytes(coarse_.size()) +
           pending_.capacity() * sizeof(GPSHistorySample);
}
