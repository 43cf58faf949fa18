#include "DeviationRings.h"

#include <cmath>

namespace {
constexpr double kSteps[] = {1.0, 2.0, 5.0};
constexpr double kCentimetresPerMetre = 100.0;
constexpr double kMetresPerKilometre = 1000.0;
// Rounding of a label's number: radii are multiples of 1-2-5 steps.
constexpr int kLabelDigits = 6;
} // namespace

std::vector<double> DeviationRingRadii(double farthest) {
    if (!std::isfinite(farthest) || farthest < 0.0) farthest = 0.0;
    const double wanted = std::max(farthest / kMaxRings, kMinRingStep);
    double power = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = 0.0;
    // The first 1-2-5 step of this decade or the next that is at least `wanted`;
    // a small tolerance keeps 0.3 / 3 from landing a step too high.
    for (int decade = 0; decade < 2 && step == 0.0; ++decade, power *= 10.0)
        for (const double s : kSteps)
            if (s * power >= wanted * (1.0 - 1e-9)) {
                step = s * power;
                break;
            }
    const int count = std::max(1, static_cast<int>(std::ceil(farthest / step * (1.0 - 1e-9))));
    std::vector<double> radii;
    for (int i = 1; i <= count; ++i)
        radii.push_back(step * i);
    return radii;
}

QString DeviationRingLabel(double metres) {
    if (metres < 1.0)
        return QString::number(std::round(metres * kCentimetresPerMetre), 'g', kLabelDigits) +
               QStringLiteral(" cm");
    if (metres < kMetresPerKilometre)
        return QString::number(metres, 'g', kLabelDigits) + QStringLiteral(" m");
    return QString::number(metres / kMetresPerKilometre, 'g', kLabelDigits) + QStringLiteral(" km");
}
