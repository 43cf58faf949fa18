#pragma once

#include "DrawList.h"
#include "FixwatchNumbers.h"

#include <cstdint>

// The state and drawing of the compass tape: a strip of compass card `range`
// degrees wide with the heading under a fixed pointer at the centre of its bottom
// edge. Ticks every 5 degrees, a label every 30 ("-N-", "-E-", "-S-", "-W-" at the
// cardinal points, the three-digit bearing elsewhere). While disabled it draws
// nothing. Each setter answers whether the picture changed (the view then redraws).
class CompassTape {
  public:
    static constexpr std::int32_t kDefaultRange = kCompassStartRange;

    bool setHeading(std::uint32_t heading);
    bool setVariation(float variation);
    bool setRange(std::int32_t range);
    bool disable();
    bool setBackgroundColor(Colour colour);

    bool enabled() const { return enabled_; }
    std::uint32_t heading() const { return heading_; }
    float variation() const { return variation_; }
    std::int32_t range() const { return range_; }
    Colour backgroundColor() const { return background_; }

    // The picture in the rectangle r; text sizes come from `measure`.
    DrawList draw(RectF r, const TextMeasure& measure) const;

  private:
    bool enabled_ = false;
    std::uint32_t heading_ = 0;
    float variation_ = 0;
    std::int32_t range_ = kDefaultRange;
    Colour background_ = Colour::background();
};
