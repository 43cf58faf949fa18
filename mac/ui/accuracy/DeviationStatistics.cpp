#include "DeviationStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kMedian = 0.5;
constexpr double kNinetyFifth = 0.95;
} // namespace

void DeviationStatistics::add(double seconds, EastNorth point) {
    samples_.push_back({seconds, point});
    while (!samples_.empty() && seconds - samples_.front().seconds > kWindowSeconds)
        samples_.pop_front();
    while (samples_.size() > kMaxSamples)
        samples_.pop_front();
}

double DeviationStatistics::percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index];
}

std::optional<DeviationFigures> DeviationStatistics::figures() const {
    if (samples_.empty()) return std::nullopt;
    DeviationFigures f;
    f.count = samples_.size();
    const double n = static_cast<double>(f.count);
    for (const Sample& s : samples_) {
        f.mean.east += s.point.east;
        f.mean.north += s.point.north;
    }
    f.mean.east /= n;
    f.mean.north /= n;
    double varEast = 0.0, varNorth = 0.0;
    std::vector<double> distances;
    distances.reserve(samples_.size());
    for (const Sample& s : samples_) {
        const double de = s.point.east - f.mean.east;
        const double dn = s.point.north - f.mean.north;
        varEast += de * de;
        varNorth += dn * dn;
        distances.push_back(std::hypot(de, dn));
    }
    // The scatter's own variance (divided by n): the fixes are the population.
    varEast /= n;
    varNorth /= n;
    f.twoDrms = 2.0 * std::sqrt(varEast + varNorth);
    f.cep50 = percentile(distances, kMedian);
    f.cep95 = percentile(distances, kNinetyFifth);
    return f;
}
