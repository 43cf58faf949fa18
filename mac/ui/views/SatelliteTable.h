#pragma once

#include "FixwatchNumbers.h"
#include "Satellite.h"
#include "SkySatellite.h"

#include <array>
#include <vector>

// What the satellite drawer shows: twelve satellite slots, the dilution of
// precision, the altitude in feet and the unit of the texts. Setters answer
// whether the picture changed, so the drawer redraws only then.
class SatelliteTable {
  public:
    // Slots 0 to 11 hold the satellites of GSV messages 1 to 3.
    static constexpr int kSlots = kSatelliteSlots;
    // Estimated horizontal position error per unit of HDOP, in feet.
    static constexpr float kFeetOfErrorPerHdop = 24.5f;

    // The record of a slot, or nullptr outside 0..11.
    Satellite* satellite(int index);
    const Satellite* satellite(int index) const;

    void clear();
    bool setDop(float pDop, float hDop, float vDop);
    bool setAltitude(float feet);
    bool setMeters(bool meters);
    // The satellites the fix uses, by number; true when that changed.
    bool setUsed(std::vector<std::int32_t> numbers);
    bool used(std::int32_t number) const;
    // clear, then no altitude and dilution values 0; the satellites of every
    // system are emptied too, but the table stays one of several systems.
    void reset();
    // Every satellite of every system; the table becomes one of several
    // systems for good. True when the picture changed.
    bool setSky(std::vector<SkySatellite> sky);
    bool multiSystem() const { return multiSystem_; }
    const std::vector<SkySatellite>& sky() const { return sky_; }

    float pDop() const { return pDop_; }
    float hDop() const { return hDop_; }
    float vDop() const { return vDop_; }
    float altitude() const { return altitude_; }
    // An altitude came since the last reset (0 m is an altitude).
    bool hasAltitude() const { return hasAltitude_; }
    // A dilution came: no receiver reports one of 0, which is what an empty
    // field and the reset leave.
    bool hasHDop() const { return hDop_ > 0; }
    bool meters() const { return meters_; }
    // Estimated horizontal position error, in feet.
    float epe() const { return hDop_ * kFeetOfErrorPerHdop; }

  private:
    std::array<Satellite, kSlots> slots_{};
    float pDop_ = 0;
    float hDop_ = 0;
    float vDop_ = 0;
    float altitude_ = 0;
    bool hasAltitude_ = false;
    bool meters_ = false;
    bool multiSystem_ = false;
    std::vector<SkySatellite> sky_;
    std::vector<std::int32_t> used_;
};
