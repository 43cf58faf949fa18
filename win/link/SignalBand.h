#pragma once
// The band of a satellite's signal. A receiver speaking NMEA 4.11 sends one GSV
// group per system and signal, with a one-digit hexadecimal signal id after the
// last satellite block; the pair (system, id) names the band.
#include "SatelliteSystem.h"

#include <string_view>

namespace fixscope {

// The band's name as NMEA 4.11 gives it ("L1 C/A", "L5-Q", "E1-BC", "B2a"...),
// for ids '1'-'9' and 'A'-'F' (either case). Empty for id '0' or no id (the
// receiver's one band), and for a pair the standard does not name. SBAS
// satellites are sent under the GPS talker and use its ids.
std::string_view SignalBand(SatelliteSystem system, char id);

} // namespace fixscope
