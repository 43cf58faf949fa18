#pragma once

#include <cstdint>

// One satellite of a receiver that tracks several systems, as the drawer shows
// it: its system's letter (G GPS, R GLONASS, E Galileo, C BeiDou, J QZSS,
// I NavIC, S SBAS, ? unknown), its number, place, signal and whether the fix uses it.
struct SkySatellite {
    char system = '?';
    std::int32_t number = 0;
    std::int32_t elevation = 0; // 0 horizon .. 90 zenith
    std::int32_t degrees = 0;   // azimuth, clockwise from north
    std::int32_t strength = 0;  // dB-Hz; 0 when not tracked
    bool placed = false;        // elevation and azimuth were given
    bool used = false;
    std::int32_t bands = 1; // the bands it is received on (signals of its own)
    bool operator==(const SkySatellite&) const = default;
};
