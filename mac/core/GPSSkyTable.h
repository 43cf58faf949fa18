#pragma once
// Every satellite in view, of every system, identified by system and number.
// Each GSV cycle (one talker, and on NMEA 4.11 receivers one signal) reports
// its satellites; at the cycle's last message those it reported before and
// not again have left the sky. A cycle never touches another talker's
// satellites, so GPS and GLONASS cycles that follow each other both stay in
// view. GSA marks the used satellites; one epoch's GSA sentences add up.
// Fixed storage: a new satellite beyond the capacity is dropped.
#include "GPSSatelliteSystem.h"

#include <array>
#include <cstdint>

struct GPSSkySatellite {
    std::uint32_t source = 0; // the GSV cycle that reported it last (sourceOf)
    std::int32_t number = 0;
    std::int32_t elevation = 0;
    std::int32_t degrees = 0;  // azimuth
    std::int32_t strength = 0; // 0: not tracked
    GPSSatelliteSystem system = GPSSatelliteSystem::unknown;
    bool placed = false; // elevation and azimuth were both given
    bool used = false;
    bool reported = false; // reported in the current cycle of its source
};

class GPSSkyTable {
  public:
    // More than a receiver of today tracks (40 and more) with room to spare.
    static constexpr int kCapacity = 96;

    // A cycle: the talker's two letters and the signal id (0 when absent).
    static std::uint32_t sourceOf(char first, char second, char signal) {
        return (std::uint32_t{static_cast<unsigned char>(first)} << 16) |
               (std::uint32_t{static_cast<unsigned char>(second)} << 8) |
               static_cast<unsigned char>(signal);
    }

    // Message 1 of a cycle.
    void beginCycle(std::uint32_t source);
    // One satellite block; false when the table is full and it is new.
    bool report(std::uint32_t source, const GPSSkySatellite& satellite);
    // The last message of a cycle: drops what `source` no longer reports.
    void endCycle(std::uint32_t source);
    // First GSA of an epoch.
    void clearUsed();
    // Marks the satellite used; false when it is not in view.
    bool markUsed(GPSSatelliteSystem system, std::int32_t number);
    // Empties the table (the link closed).
    void clear() {
        count_ = 0;
        next_ = 0;
    }

    int count() const { return count_; }
    int usedCount() const;
    const GPSSkySatellite& at(int i) const { return satellites_[static_cast<std::size_t>(i)]; }

  private:
    GPSSkySatellite* find(GPSSatelliteSystem system, std::int32_t number);

    std::array<GPSSkySatellite, kCapacity> satellites_{};
    int count_ = 0;
    // Where the satellite after the last one found stands: a receiver lists
    // its satellites in the same order every cycle, so the next look-up
    // usually ends here at the first try.
    int next_ = 0;
};
