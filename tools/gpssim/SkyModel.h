#pragma once
// The satellites a receiver sees: sixteen satellites on simplified orbits that
// rise and set over minutes, each with an elevation, azimuth and signal.
#include <cstdint>
#include <vector>

namespace gpssim {

struct SatelliteView {
    int prn = 0;
    int elevation = 0; // degrees above the horizon
    int azimuth = 0;   // degrees true
    int snr = -1;      // dB-Hz; -1 not tracked (an empty field)
    bool used = false; // used in the fix
    int system = 1;    // NMEA 4.11 system id: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou
    bool operator==(const SatelliteView&) const = default;
};

class SkyModel {
  public:
    // At most this many are reported in view (three GSV messages of four).
    static constexpr std::size_t kMaxInView = 12;
    static constexpr int kMinUsedElevation = 10;

    // The satellites in view at `second`, by PRN. With `tracking` false (the
    // receiver searching after a cold start) only the first `acquired`
    // satellites carry a signal and none is used.
    static std::vector<SatelliteView> inView(std::int64_t second, bool tracking = true,
                                             std::size_t acquired = kMaxInView);
    // A receiver of four systems: the GPS satellites above, then GLONASS
    // (numbers 65 to 80), Galileo and BeiDou ones (their own numbers, 1 to
    // 26), up to twelve of each: thirty and more in view. Searching, only the
    // first `acquired` of each system carry a signal.
    static std::vector<SatelliteView> inViewAllSystems(std::int64_t second, bool tracking = true,
                                                       std::size_t acquired = kMaxInView);
};

} // namespace gpssim
