#pragma once
// The accuracy drawer, as the controller reaches it: told after every
// sentence that changes what the receiver says of its fix's quality (GGA,
// RMC, GNS, GST). Optional: a controller without one (the decoder, most
// tests) only keeps the values. User-interface thread only.
#include "GPSFixAccuracy.h"

class GPSAccuracyOutlet {
  public:
    virtual ~GPSAccuracyOutlet() = default;
    // `accuracy` belongs to the controller and lives as long as it does; a
    // new fix is one whose fixCount() grew since the last call.
    virtual void accuracyChanged(const GPSFixAccuracy& accuracy) = 0;
};
