#pragma once
// Latitude or longitude in degrees and decimal minutes with a hemisphere letter:
// "  37º46.50'N", "122º25.16'W".
#include "NSFormatter.h"

#include <cstdint>

class NSPositionFormatter : public NSFormatter {
  public:
    static constexpr int32_t kLatitude = 0;       // any other orientation: longitude
    static constexpr int32_t kDegreesMinutes = 1; // the only layout defined

    NSPositionFormatter(int32_t orientation, int32_t format);

    void setFormat(int32_t format) { format_ = format; }
    int32_t format() const { return format_; }
    // Latitude only: two blanks in front, so that latitudes line up with the
    // three-digit degrees of longitudes.
    void setAlign(bool align) { align_ = align; }
    bool align() const { return align_; }
    int32_t orientation() const { return orientation_; }

    // No text when the layout is not kDegreesMinutes, the object is not a number,
    // or the value is not a finite number whose degrees fit 32 bits.
    std::optional<QString> formatPosition(const QVariant& value) const;

    // An empty text for no object, otherwise formatPosition().
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;

  private:
    int32_t orientation_;
    int32_t format_ = kDegreesMinutes;
    bool align_ = false;
};
