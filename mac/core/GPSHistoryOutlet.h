#pragma once
// The history drawer, as the controller reaches it: told once per GGA (one a
// receiver second) what the receiver says at that moment. Optional: a
// controller without one (the decoder, most tests) keeps no history.
// User-interface thread only.
#include "GPSFixAccuracy.h"
#include "GPSSkyTable.h"

#include <optional>
#include <string>

struct GPSHistoryEpoch {
    std::string utc; // GGA's time, "hhmmss" with an optional fraction
    // Every satellite of every system; null for a GPS-only receiver, whose
    // counts come from GSV and GGA alone.
    const GPSSkyTable* sky = nullptr;
    int gpsInView = 0; // GSV's count (GPS-only receiver)
    int gpsUsed = 0;   // GGA's count (GPS-only receiver)
    std::optional<double> hdop;
    std::optional<double> pdop;
    std::optional<GPSFixQuality> quality;
    std::optional<double> altitude; // metres above sea level
    std::optional<double> speed;    // knots
};

class GPSHistoryOutlet {
  public:
    virtual ~GPSHistoryOutlet() = default;
    virtual void historyEpoch(const GPSHistoryEpoch& epoch) = 0;
};
