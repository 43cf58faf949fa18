#pragma once

#include "CompassOutlet.h"
#include "CompassTape.h"
#include "DrawListWidget.h"

// The compass tape of the main window.
class NSCompassView : public DrawListWidget, public CompassOutlet {
    Q_OBJECT
  public:
    explicit NSCompassView(QWidget* parent = nullptr);

    void setHeading(unsigned heading) override;
    void setVariation(float variation) override;
    void setRange(int range) override;
    void disable() override;
    void setBackgroundColor(Colour colour);

    const CompassTape& tape() const { return tape_; }

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    CompassTape tape_;
};
