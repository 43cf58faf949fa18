#pragma once

// What the GPS controller may ask of the compass tape. The controller holds a
// pointer to this interface (its outlet) and never sees the widget behind it.
// All calls come on the user-interface thread.
class CompassOutlet {
  public:
    virtual ~CompassOutlet() = default;

    // Whole degrees of course over ground; enables the tape. A repeated value while
    // enabled is free.
    virtual void setHeading(unsigned heading) = 0;
    // Degrees subtracted from the heading before it is shown; enables the tape.
    virtual void setVariation(float variation) = 0;
    // Degrees of heading shown across the full width (the program uses 90).
    virtual void setRange(int range) = 0;
    // Blank the tape until the next heading (the link closed).
    virtual void disable() = 0;
};
