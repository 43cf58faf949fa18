#pragma once
// Speed over ground, received in knots, shown in the user's unit:
// "11.5 MPH", "18.5 KM/H", "10.0 KNOTS".
#include "FixwatchNumbers.h"
#include "NSFormatter.h"

class NSSogFormatter : public NSFormatter {
  public:
    // Statute miles per nautical mile and kilometres per statute mile as this
    // program has always taken them; kilometres are reached through miles.
    static constexpr float kMilesPerKnot = 1.1507575f;
    static constexpr float kKilometersPerMile = 1.6093469f;

    // kMiles, kKilometers; any other code shows knots.
    void setUnits(SpeedUnits units) { units_ = units; }
    SpeedUnits units() const { return units_; }

    // An empty text for no object or an object that is not a number.
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;

  private:
    SpeedUnits units_ = SpeedUnits::kMiles;
};
