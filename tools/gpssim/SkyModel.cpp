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

// The satellites of one system on simplified orbits; `prns` their numbers,
// `shift` sets them apart from the other systems' in the sky.
template <std::size_t N>
std::vector<SatelliteView> systemInView(std::int64_t second, bool tracking, std::size_t acquired,
                                        const std::array<int, N>& prns, int system, double shift);

} // namespace

std::vector<SatelliteView> SkyModel::inView(std::int64_t second, bool tracking,
                                            std::size_t acquired) {
    return systemInView(second, tracking, acquired, kPrns, 1, 0.0);
}

std::vector<SatelliteView> SkyModel::inViewAllSystems(std::int64_t second, bool tracking,
                                                      std::size_t acquired) {
    static constexpr std::array kGlonass{65, 66, 67, 68, 69, 70, 71, 72,
                                         73, 74, 75, 76, 77, 78, 79, 80};
    static constexpr std::array kGalileo{1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 19, 21, 24, 26};
    static constexpr std::array kBeiDou{6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 19, 20, 21, 22, 23, 24};
    std::vector<SatelliteView> all = inView(second, tracking, acquired);
    for (auto part : {systemInView(second, tracking, acquired, kGlonass, 2, 0.21),
                      systemInView(second, tracking, acquired, kGalileo, 3, 0.53),
                      systemInView(second, tracking, acquired, kBeiDou, 4, 0.79)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

namespace {

template <std::size_t N>
std::vector<SatelliteView> systemInView(std::int64_t second, bool tracking, std::size_t acquired,
                                        const std::array<int, N>& prns, int system, double shift) {
    using SkyModel = gpssim::SkyModel;
    const double t = double(second);
    std::vector<SatelliteView> all;
    for (std::size_t i = 0; i < prns.size(); ++i) {
        // Orbits are shortened so that satellites rise and set within minutes.
        const double period = 900.0 + 60.0 * double(i);
        const double phase = 2 * kPi * (t / period + double(i) * 0.37 + shift);
        const double maxElevation = 40.0 + double((i * 23) % 50);
        const double elevation = maxElevation * std::sin(phase);
        if (elevation < 0) continue;
        SatelliteView s;
        s.prn = prns[i];
        s.system = system;
        s.elevation = static_cast<int>(std::lround(elevation));
        s.azimuth = static_cast<int>(std::lround(
                        std::fmod(double(i * 47) + 360.0 * shift + 180.0 * t / period, 360.0))) %
                    360;
        // PRN 10 and 25 stand behind a hill while low.
        const bool blocked = s.elevation < kMaskElevation ||
                             (system == 1 && (s.prn == 10 || s.prn == 25) && s.elevation < 30);
        if (!blocked)
            s.snr = std::clamp(static_cast<int>(std::lround(24.0 + s.elevation * 0.25 +
                                                            3.0 * std::sin(t / 7.0 + double(i)))),
                               10, 55);
        all.push_back(s);
    }
    // Keep the twelve highest, then list them by PRN as the channel report does.
    std::stable_sort(all.begin(), all.end(), [](const SatelliteView& a, const SatelliteView& b) {
        return a.elevation > b.elevation;
    });
    if (all.size() > SkyModel::kMaxInView) all.resize(SkyModel::kMaxInView);
    std::sort(all.begin(), all.end(),
              [](const SatelliteView& a, const SatelliteView& b) { return a.prn < b.prn; });
    std::size_t withSignal = 0;
    for (auto& s : all) {
        if (!tracking) {
            if (s.snr >= 0 && withSignal++ >= acquired) s.snr = -1;
            continue;
        }
        s.used = s.snr >= 0 && s.elevation >= SkyModel::kMinUsedElevation;
    }
    return all;
}

} // namespace
} // namespace gpssim
