#pragma once

#include "CompassTape.h"
#include "DrawListWidget.h"
#include "GPSOutlets.h"
#include "TextLookup.h"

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

    // Where the accessible name and the heading's words come from.
    void setTextLookup(TextLookup lookup);

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    // The heading in words for a screen reader, kept with the picture.
    void describe();

    CompassTape tape_;
    TextLookup text_;
};
