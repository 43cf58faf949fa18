#pragma once
// fixwatch's shared numbers, defined here only: the speed unit code that the
// settings store and the speed formatter reads, the data-ready lamp's states,
// and metres to feet. The enums keep the numbers the settings file and the
// decode output carry.
#include <cstdint>

// The speed unit: the index of the settings drawer's units item, stored under
// "units" in the settings file.
enum class SpeedUnits : std::uint32_t {
    kMiles = 0,        // "Miles"
    kKilometers = 1,   // "Kilometer"
    kNauticalMiles = 2 // "Nautical Miles"
    // Any other code (a hand-edited --units, or the all-ones code of a combo
    // box with nothing selected) is shown as knots, like kNauticalMiles.
};

// The data-ready lamp's states.
enum class DataReady : std::int32_t {
    kNoData = 0,    // red: nothing yet, link closed, or no position for too long
    kUndecoded = 1, // yellow: a "$" sentence the program does not decode
    kDecoded = 2,   // green: a decoded sentence
};

// Metres to feet (the satellite drawer shows the altitude in feet).
inline constexpr float kFeetPerMetre = 3.2808399f;

// The satellite drawer's slots: four satellites in each of GSV messages 1 to 3.
inline constexpr int kSatelliteSlots = 12;

// The elevation of a satellite slot whose elevation or azimuth is unknown: the
// drawer places no marker for it.
inline constexpr std::int32_t kUnplacedElevation = -1;

// Degrees across the compass tape until the controller sets its own range.
inline constexpr std::int32_t kCompassStartRange = 120;
