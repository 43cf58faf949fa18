#pragma once

#include "DrawList.h"
#include "FixwatchNumbers.h"

// The state and drawing of the data-ready lamp: a disc in the state's colour (red
// no data, yellow undecoded data, green decoded data) inside a white ring, with a
// centre dot, dark on red and yellow and white on green.
class DataReadyLamp {
  public:
    // Answers whether the state changed (the view then redraws).
    bool setState(DataReady state);
    DataReady state() const { return state_; }

    // The picture in the rectangle r.
    DrawList draw(RectF r) const;

  private:
    DataReady state_ = DataReady::kNoData;
};
