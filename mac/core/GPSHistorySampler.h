#pragma once
// Turns what the controller says at each GGA into a history sample: the
// receiver's time of day becomes a second counted on across midnight, the sky
// table becomes counts and mean signals per system, and the picked satellite's
// signal is looked up. Pure.
#include "GPSHistory.h"
#include "GPSHistoryOutlet.h"
#include "GPSSatelliteSystem.h"

#include <optional>

struct GPSPickedSatellite {
    GPSSatelliteSystem system = GPSSatelliteSystem::gps;
    int number = 0;
    bool operator==(const GPSPickedSatellite&) const = default;
};

// The chart system of a satellite system; none for unknown.
std::optional<GPSHistorySystem> GPSHistorySystemOf(GPSSatelliteSystem system);

class GPSHistorySampler {
  public:
    // No sample for a time that cannot be read ("", "2460xx").
    std::optional<GPSHistorySample> sample(const GPSHistoryEpoch& epoch);
    void setPicked(std::optional<GPSPickedSatellite> picked) { picked_ = picked; }
    const std::optional<GPSPickedSatellite>& picked() const { return picked_; }
    // Seconds of the day of "hhmmss[.ss]"; none for anything else.
    static std::optional<int> secondOfDay(const std::string& utc);

  private:
    std::optional<GPSPickedSatellite> picked_;
    std::optional<int> lastOfDay_;
    std::int64_t dayOffset_ = 0;
};
