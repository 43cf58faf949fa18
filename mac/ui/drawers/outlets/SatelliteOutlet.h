#pragma once

#include "Satellite.h"
#include "SkySatellite.h"

#include <vector>

// What the GPS controller's sentence handlers may ask of the satellite drawer, on
// the user-interface thread. Slots 0 to 11 hold the satellites of GSV messages 1
// to 3; a slot is reused, never removed.
class SatelliteOutlet {
  public:
    static constexpr int kSlots = 12;

    virtual ~SatelliteOutlet() = default;

    // Empties every slot (number 0); no redraw.
    virtual void clear() = 0;
    // The record of a slot, or nullptr for an index outside 0..11. The record
    // stays owned by the drawer; fill it with Satellite::set.
    virtual Satellite* satellite(int index) = 0;
    // The same in one call: fills the slot and answers true, or answers false when
    // there is no such slot and changes nothing.
    bool setSatellite(int index, int number, int elevation, int degrees, int strength) {
        Satellite* record = satellite(index);
        if (record == nullptr) return false;
        record->set(number, elevation, degrees, strength);
        return true;
    }
    // Redraws the view (the last GSV message of a cycle arrived).
    virtual void update() = 0;
    // true: position error and altitude shown in metres; false: in feet. No redraw.
    virtual void setMeters(bool meters) = 0;
    // Dilution of precision from a GSA sentence.
    virtual void setDop(float pDop, float hDop, float vDop) = 0;
    // Altitude above mean sea level, in feet.
    virtual void setAltitude(float feet) = 0;
    // Empties the slots and zeroes the altitude and dilution values (link closed).
    virtual void reset() = 0;
    // Every satellite of every system in view, once the receiver was seen to
    // track more than GPS; from then on the view draws these instead of the
    // slots. Redraws when they changed.
    virtual void setSky(std::vector<SkySatellite> sky) = 0;
};
