#include "SkyModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gpssim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::array kPrns{2, 4, 5, 7, 9, 10, 12, 13, 15, 17, 20, 23, 25, 26, 29, 31};
// Below this elevation the signal is lost in the buildings.
constexpr int kMaskElevation = 6;

} // namespace

std::vector<SatelliteView> SkyModel::inView(std::int64_t second, bool tracking, std::size_t acquired) {
    const double t = double(second);
    std::vector<SatelliteView> all;
    for (std::size_t i = 0; i < kPrns.size(); ++i) {
        // Orbits are shortened so that satellites rise and set within minutes.
        const double period = 900.0 + 60.0 * double(i);
        const double phase = 2 * kPi * (t / period + double(i) * 0.37);
        const double maxElevation = 40.0 + double((i * 23) % 50);
        const double elevation = maxElevation * std::sin(phase);
        if (elevation < 0) continue;
        SatelliteView s;
        s.prn = kPrns[i];
        s.elevation = static_cast<int>(std::lround(elevation));
        s.azimuth = static_cast<int>(std::lround(std::fmod(double(i * 47) + 180.0 * t / period, 360.0))) % 360;
        // PRN 10 and 25 stand behind a hill while low.
        const bool blocked = s.elevation < kMaskElevation || ((s.prn == 10 || s.prn == 25) && s.elevation < 30);
        if (!blocked)
            s.snr = std::clamp(static_cast<int>(std::lround(24.0 + s.elevation * 0.25 + 3.0 * std::sin(t / 7.0 + double(i)))),
                               10, 55);
        all.push_back(s);
    }
    // Keep the twelve highest, then list them by PRN as the channel report does.
    std::stable_sort(all.begin(), all.end(),
                     [](const SatelliteView& a, const SatelliteView& b) { return a.elevation > b.elevation; });
    if (all.size() > kMaxInView) all.resize(kMaxInView);
    std::sort(all.begin(), all.end(), [](const SatelliteView& a, const SatelliteView& b) { return a.prn < b.prn; });
    std::size_t withSignal = 0;
    for (auto& s : all) {
        if (!tracking) {
            if (s.snr >= 0 && withSignal++ >= acquired) s.snr = -1;
            continue;
        }
        s.used = s.snr >= 0 && s.elevation >= kMinUsedElevation;
    }
    return all;
}

} // namespace gpssim
