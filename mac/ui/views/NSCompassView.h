#pragma once

#include "CompassTape.h"
#include "DrawListWidget.h"
#include "GPSOutlets.h"

// The compass tape of the main window.
class NSCompassView : public DrawListWidget, public GPSCompassOutlet {
    Q_OBJECT
  public:
    explicit NSCompassView(QWidget* parent = nullptr);

    void setHeading(unsigned heading) override;
    // Degrees subtracted from the heading before it is shown; enables the tape.
    void setVariation(float variation);
    void setRange(int range) override;
    void disable() override;
    void setBackgroundColor(Colour colour);

    const CompassTape& tape() const { return tape_; }

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    CompassTape tape_;
};
