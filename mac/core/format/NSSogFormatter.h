#pragma once
// Speed over ground, received in knots, shown in the user's unit:
// "11.5 MPH", "18.5 KM/H", "10.0 KNOTS".
#include "NSFormatter.h"

#include <cstdint>

class NSSogFormatter : public NSFormatter {
  public:
    // Unit codes: the index of the settings drawer's units item.
    static constexpr uint32_t kMiles = 0;
    static constexpr uint32_t kKilometers = 1;
    // Any other code (2, or the all-ones code of a combo box with nothing
    // selected) shows knots.

    // Statute miles per nautical mile and kilometres per statute mile as this
    // program has always taken them; kilometres are reached through miles.
    static constexpr float kMilesPerKnot = 1.1507575f;
    static constexpr float kKilometersPerMile = 1.6093469f;

    void setUnits(uint32_t units) { units_ = units; }
    uint32_t units() const { return units_; }

    // An empty text for no object or an object that is not a number.
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;

  private:
    uint32_t units_ = kMiles;
};
