#pragma once
// Which satellite system a satellite belongs to. Once a receiver tracks more
// than GPS, a number alone names no satellite (Galileo 11 and GPS 11 are two):
// the system comes from the sentence's talker, from the system id NMEA 4.11
// receivers put at the end of GSA, or, for the combined GN talker, from the
// number ranges of NMEA 4.0.
#include <cstdint>
#include <string_view>

enum class GPSSatelliteSystem : std::uint8_t {
    unknown,
    gps,
    glonass,
    galileo,
    beidou,
    qzss,
    navic,
    sbas
};

// GP GPS, GL GLONASS, GA Galileo, GB and BD BeiDou, GQ and QZ QZSS, GI NavIC;
// GN (several systems) and every other talker: unknown.
GPSSatelliteSystem GPSSystemOfTalker(std::string_view talker);
// Whether a talker is a satellite system's (the ones above and GN). Other
// talkers (an echo sounder's EC, an inertial unit's IN, the integrated
// instrument's II) may send positions, but bring no satellites and say
// nothing about which systems the receiver tracks.
bool GPSSatelliteTalker(std::string_view talker);
// 1-32 GPS, 33-64 SBAS, 65-96
// GLONASS (NMEA 4.0); 193-199 QZSS, 201-237 and 401-437 BeiDou, 301-336
// Galileo (the ranges receivers use beyond it); unknown elsewhere.
GPSSatelliteSystem GPSSystemOfNumber(std::int32_t number);
// NMEA 4.11 system id (SBAS has none of its own: it comes with GPS): 1 GPS, 2 GLONASS, 3 Galileo, 4
// BeiDou, 5 QZSS, 6 NavIC.
GPSSatelliteSystem GPSSystemOfId(std::int32_t id);
// Whether `number` names a satellite of `system` as that system numbers its
// satellites: the ranges above, and the systems' own numbering that a talker
// of any system may use (SBAS 120-158, GLONASS slots 1-24, Galileo 1-36,
// BeiDou 1-63, QZSS 1-10, NavIC 1-14). For unknown, a number of any range.
bool GPSSatelliteNumberValid(GPSSatelliteSystem system, std::int32_t number);
// Satellite `number` in a sentence of a talker of system `talker`: a talker of
// one system decides, except GPS, whose talker also carries SBAS and on some
// receivers GLONASS or QZSS numbers; GPS and the combined talker go by range.
// SBAS satellites by their own numbers (120-158) are SBAS under any talker.
GPSSatelliteSystem GPSSystemOfSatellite(GPSSatelliteSystem talker, std::int32_t number);
// "GP", "GL", "GA", "GB", "GQ", "GI", "SB"; "GN" for unknown.
const char* GPSSystemCode(GPSSatelliteSystem system);
