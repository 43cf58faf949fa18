#pragma once

#include "DrawListWidget.h"
#include "SatelliteSky.h"
#include "TextLookup.h"

// The sky plot and signal columns of the satellite drawer. It draws whatever table
// it is given (the drawer's controller owns the table and asks for the redraws).
class NSSatelliteView : public DrawListWidget {
    Q_OBJECT
  public:
    explicit NSSatelliteView(QWidget* parent = nullptr);

    // The table to draw; nullptr draws an empty one. Not owned.
    void setTable(const SatelliteTable* table);
    // Where the labels "NSHDOP", "NSHPE" and "NSALT" come from.
    // Also the words of the accessible name and description.
    void setTextLookup(TextLookup lookup);
    // The table's contents changed: redraw, and say what the picture shows
    // to a screen reader.
    void tableChanged();

  protected:
    DrawList buildDrawList(SizeF size, const TextMeasure& measure) const override;

  private:
    const SatelliteTable* table_ = nullptr;
    SatelliteLabels labels_;
    TextLookup text_;
};
