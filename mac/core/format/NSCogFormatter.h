#pragma once
// Course over ground in whole degrees with its reference: "359º TRUE", "357º MAG".
#include "NSFormatter.h"

class NSCogFormatter : public NSFormatter {
  public:
    // Degrees subtracted from the course before it is shown.
    void setVariation(float variation) { variation_ = variation; }
    float variation() const { return variation_; }
    // Forces the " MAG" suffix; clearing it also clears the variation.
    void setMagnetic(bool magnetic);
    bool magnetic() const { return magnetic_; }

    // An empty text for no object, an object that is not a number, or a course
    // that is not a finite number within the range of a 32-bit integer.
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;

  private:
    float variation_ = 0.0f;
    bool magnetic_ = false;
};
