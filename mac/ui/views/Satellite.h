#pragma once

#include <cstdint>

// One satellite in view, as a GSV sentence gives it. Number 0 marks an empty slot.
class Satellite {
  public:
    // Stores all four fields, in the order a GSV sentence carries them.
    void set(std::int32_t number, std::int32_t elevation, std::int32_t degrees,
             std::int32_t strength) {
        number_ = number;
        elevation_ = elevation;
        degrees_ = degrees;
        strength_ = strength;
    }

    std::int32_t number() const { return number_; }
    std::int32_t elevation() const { return elevation_; } // 0 horizon .. 90 zenith
    std::int32_t degrees() const { return degrees_; }     // azimuth, clockwise from north
    std::int32_t strength() const { return strength_; }   // dB-Hz; 0 when not tracked

    bool operator==(const Satellite&) const = default;

  private:
    std::int32_t number_ = 0;
    std::int32_t elevation_ = 0;
    std::int32_t degrees_ = 0;
    std::int32_t strength_ = 0;
};
