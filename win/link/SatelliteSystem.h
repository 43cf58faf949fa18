#pragma once
// Which satellite system a satellite belongs to. A number alone does not name a
// satellite once a receiver tracks more than GPS: Galileo 11 and GPS 11 are two
// satellites. The system comes from the talker of the sentence (GL, GA, ...),
// from the system id that NMEA 4.11 receivers put at the end of GSA, or, for
// the combined GN talker, from the number ranges of NMEA 4.0.
#include <cstdint>

namespace fixscope {

enum class SatelliteSystem : std::uint8_t {
    Unknown,
    Gps,
    Glonass,
    Galileo,
    BeiDou,
    Qzss,
    Navic,
    Sbas,
};

// GP GPS, GL GLONASS, GA Galileo, GB and BD BeiDou, GQ and QZ QZSS, GI NavIC.
// GN (several systems) and every other talker give Unknown.
SatelliteSystem SystemOfTalker(char16_t first, char16_t second);
// Whether a talker is a satellite system's: GP, GL, GA, GB, BD, GQ, QZ, GI and
// the combined GN. Only these bring satellites or show the receiver as one of
// several systems; an echo sounder (EC), an inertial unit (IN) or an
// integrated instrument (II) is none.
bool IsSatelliteTalker(char16_t first, char16_t second);
// NMEA 4.0 numbers: 1-32 GPS, 33-64 SBAS (sent under the GPS talker), 65-96
// GLONASS; and the ranges receivers use beyond them: 120-158 SBAS by its own
// PRN, 193-199 QZSS, 201-237 and 401-437 BeiDou, 301-336 Galileo. Unknown
// elsewhere.
SatelliteSystem SystemOfNumber(std::int32_t number);
// Whether a sentence of a talker of system `talker` can name satellite
// `number`: GPS and the combined talker (Unknown) send the numbers of the
// ranges above; a talker of one other system sends its system's range or the
// numbers that system gives its satellites itself (Galileo 1-36, BeiDou 1-63,
// QZSS 1-10, NavIC 1-14). 0, negative numbers and numbers beyond every range
// name no satellite.
bool IsSatelliteNumber(SatelliteSystem talker, std::int32_t number);
// Whether satellite `number` in a sentence of a talker of system `talker` is
// an SBAS satellite: 33-64 under the GPS and the combined talker, 120-158
// under any satellite system's talker (BeiDou and Galileo give 33-64 to
// satellites of their own).
bool IsSbasNumber(SatelliteSystem talker, std::int32_t number);
// NMEA 4.11 system id: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC.
SatelliteSystem SystemOfId(std::int32_t id);
// The system of satellite `number` in a sentence of a talker of system
// `talker`: SBAS numbers (see IsSbasNumber) are SBAS under any talker;
// otherwise a talker that names one system decides, except GPS, whose talker
// also carries QZSS numbers on some receivers; GPS and the combined talker go
// by the number ranges.
SatelliteSystem SystemOfSatellite(SatelliteSystem talker, std::int32_t number);

// The two-letter talker of a system ("GP", "GL", "GA", "GB", "GQ", "GI"; "GN"
// for Unknown; "SB" for SBAS, which has no talker of its own), as the decoded
// output names it.
const char* SystemCode(SatelliteSystem system);
// The one-letter mark the sky plot puts before a number: G GPS, R GLONASS,
// E Galileo, C BeiDou, J QZSS, I NavIC, S SBAS, ? unknown.
char16_t SystemLetter(SatelliteSystem system);

} // namespace fixscope
