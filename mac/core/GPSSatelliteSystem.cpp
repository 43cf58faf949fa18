#include "GPSSatelliteSystem.h"

GPSSatelliteSystem GPSSystemOfTalker(std::string_view talker) {
    if (talker.size() != 2) return GPSSatelliteSystem::unknown;
    if (talker == "GP") return GPSSatelliteSystem::gps;
    if (talker == "GL") return GPSSatelliteSystem::glonass;
    if (talker == "GA") return GPSSatelliteSystem::galileo;
    if (talker == "GB" || talker == "BD") return GPSSatelliteSystem::beidou;
    if (talker == "GQ" || talker == "QZ") return GPSSatelliteSystem::qzss;
    if (talker == "GI") return GPSSatelliteSystem::navic;
    return GPSSatelliteSystem::unknown;
}

bool GPSSatelliteTalker(std::string_view talker) {
    return talker == "GN" || GPSSystemOfTalker(talker) != GPSSatelliteSystem::unknown;
}

namespace {

// The satellite numbers of each system. The first rows are the combined
// numbering that decides the system of a number under the GN talker; the rows
// marked `own` are each system's own numbers, sent under a talker of that
// system only, and never decide a system. Adding a system is adding its rows.
struct NumberRange {
    GPSSatelliteSystem system;
    std::int32_t first;
    std::int32_t last;
    bool own;
};
constexpr NumberRange kNumberRanges[] = {
    {GPSSatelliteSystem::gps, 1, 32, false},
    {GPSSatelliteSystem::sbas, 33, 64, false},
    {GPSSatelliteSystem::glonass, 65, 96, false},
    {GPSSatelliteSystem::qzss, 193, 199, false},
    {GPSSatelliteSystem::beidou, 201, 237, false},
    {GPSSatelliteSystem::galileo, 301, 336, false},
    {GPSSatelliteSystem::beidou, 401, 437, false},
    {GPSSatelliteSystem::sbas, 120, 158, true}, // SBAS by its own PRN, under any talker
    {GPSSatelliteSystem::glonass, 1, 24, true},
    {GPSSatelliteSystem::galileo, 1, 36, true},
    {GPSSatelliteSystem::beidou, 1, 63, true},
    {GPSSatelliteSystem::qzss, 1, 10, true},
    {GPSSatelliteSystem::navic, 1, 14, true},
};

// SBAS satellites by their own numbers, which every system's talker may send.
constexpr std::int32_t kSbasOwnFirst = 120;
constexpr std::int32_t kSbasOwnLast = 158;

bool inRange(const NumberRange& range, std::int32_t number) {
    return number >= range.first && number <= range.last;
}

} // namespace

GPSSatelliteSystem GPSSystemOfNumber(std::int32_t number) {
    for (const NumberRange& range : kNumberRanges)
        if (!range.own && inRange(range, number)) return range.system;
    return GPSSatelliteSystem::unknown;
}

bool GPSSatelliteNumberValid(GPSSatelliteSystem system, std::int32_t number) {
    for (const NumberRange& range : kNumberRanges)
        if ((system == GPSSatelliteSystem::unknown || range.system == system) &&
            inRange(range, number))
            return true;
    return false;
}

GPSSatelliteSystem GPSSystemOfId(std::int32_t id) {
    switch (id) {
    case 1:
        return GPSSatelliteSystem::gps;
    case 2:
        return GPSSatelliteSystem::glonass;
    case 3:
        return GPSSatelliteSystem::galileo;
    case 4:
        return GPSSatelliteSystem::beidou;
    case 5:
        return GPSSatelliteSystem::qzss;
    case 6:
        return GPSSatelliteSystem::navic;
    default:
        return GPSSatelliteSystem::unknown;
    }
}

GPSSatelliteSystem GPSSystemOfSatellite(GPSSatelliteSystem talker, std::int32_t number) {
    if (number >= kSbasOwnFirst && number <= kSbasOwnLast) return GPSSatelliteSystem::sbas;
    if (talker != GPSSatelliteSystem::gps && talker != GPSSatelliteSystem::unknown) return talker;
    const GPSSatelliteSystem byNumber = GPSSystemOfNumber(number);
    // A GPS talker's number outside every range is still taken as GPS.
    return byNumber == GPSSatelliteSystem::unknown ? talker : byNumber;
}

const char* GPSSystemCode(GPSSatelliteSystem system) {
    switch (system) {
    case GPSSatelliteSystem::gps:
        return "GP";
    case GPSSatelliteSystem::glonass:
        return "GL";
    case GPSSatelliteSystem::galileo:
        return "GA";
    case GPSSatelliteSystem::beidou:
        return "GB";
    case GPSSatelliteSystem::qzss:
        return "GQ";
    case GPSSatelliteSystem::navic:
        return "GI";
    case GPSSatelliteSystem::sbas:
        return "SB";
    case GPSSatelliteSystem::unknown:
        break;
    }
    return "GN";
}
