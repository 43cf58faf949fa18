#pragma once

#include "DataReadyLamp.h"
#include "DrawListWidget.h"
#include "GPSOutlets.h"
#include "TextLookup.h"

// The data-ready lamp of the main window.
class NSDataReadyView : public DrawListWidget, public GPSDataReadyOutlet {
    Q_OBJECT
  public:
    explicit NSDataReadyView(QWidget* parent = nullptr);

    void drawDataReady(DataReady state) override;
    DataReady dataReadyState() const { return lamp_.state(); }

    // Where the accessible name and the state's words come from.
    void setTextLookup(TextLookup lookup);

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    // The state in words for a screen reader, kept with the picture.
    void describe();

    DataReadyLamp lamp_;
    TextLookup text_;
};
