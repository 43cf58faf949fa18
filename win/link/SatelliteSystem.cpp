#include "SatelliteSystem.h"

namespace fixscope {

SatelliteSystem SystemOfTalker(char16_t first, char16_t second) {
    if (first == u'G') {
        switch (second) {
        case u'P':
            return SatelliteSystem::Gps;
        case u'L':
            return SatelliteSystem::Glonass;
        case u'A':
            return SatelliteSystem::Galileo;
        case u'B':
            return SatelliteSystem::BeiDou;
        case u'Q':
            return SatelliteSystem::Qzss;
        case u'I':
            return SatelliteSystem::Navic;
        default:
            return SatelliteSystem::Unknown;
        }
    }
    if (first == u'B' && second == u'D') return SatelliteSystem::BeiDou;
    if (first == u'Q' && second == u'Z') return SatelliteSystem::Qzss;
    return SatelliteSystem::Unknown;
}

bool IsSatelliteTalker(char16_t first, char16_t second) {
    return SystemOfTalker(first, second) != SatelliteSystem::Unknown ||
           (first == u'G' && second == u'N');
}

namespace {

// The number ranges of the combined numbering, one row per range.
struct NumberRange {
    std::int32_t first, last;
    SatelliteSystem system;
};
constexpr NumberRange kNumberRanges[] = {
    {1, 32, SatelliteSystem::Gps},        {33, 64, SatelliteSystem::Sbas},
    {65, 96, SatelliteSystem::Glonass},   {120, 158, SatelliteSystem::Sbas}, // SBAS by its own PRN
    {193, 199, SatelliteSystem::Qzss},    {201, 237, SatelliteSystem::BeiDou},
    {301, 336, SatelliteSystem::Galileo}, {401, 437, SatelliteSystem::BeiDou},
};

// The numbers a system gives its own satellites, as its own talker sends them
// (NMEA 4.10 and later: Galileo 1-36, BeiDou 1-63, QZSS 1-10, NavIC 1-14).
// GPS and GLONASS numbers are those of the ranges above.
std::int32_t OwnNumbers(SatelliteSystem system) {
    switch (system) {
    case SatelliteSystem::Galileo:
        return 36;
    case SatelliteSystem::BeiDou:
        return 63;
    case SatelliteSystem::Qzss:
        return 10;
    case SatelliteSystem::Navic:
        return 14;
    case SatelliteSystem::Gps:
    case SatelliteSystem::Glonass:
    case SatelliteSystem::Sbas:
    case SatelliteSystem::Unknown:
        break;
    }
    return 0;
}

} // namespace

SatelliteSystem SystemOfNumber(std::int32_t number) {
    for (const NumberRange& range : kNumberRanges)
        if (number >= range.first && number <= range.last) return range.system;
    return SatelliteSystem::Unknown;
}

bool IsSatelliteNumber(SatelliteSystem talker, std::int32_t number) {
    const SatelliteSystem byNumber = SystemOfNumber(number);
    // GPS and the combined talker carry every system's numbers.
    if (talker == SatelliteSystem::Gps || talker == SatelliteSystem::Unknown)
        return byNumber != SatelliteSystem::Unknown;
    return byNumber == talker || (number >= 1 && number <= OwnNumbers(talker)) ||
           IsSbasNumber(talker, number);
}

bool IsSbasNumber(SatelliteSystem talker, std::int32_t number) {
    if (number >= 120 && number <= 158) return true;
    return (talker == SatelliteSystem::Gps || talker == SatelliteSystem::Unknown) && number >= 33 &&
           number <= 64;
}

SatelliteSystem SystemOfId(std::int32_t id) {
    switch (id) {
    case 1:
        return SatelliteSystem::Gps;
    case 2:
        return SatelliteSystem::Glonass;
    case 3:
        return SatelliteSystem::Galileo;
    case 4:
        return SatelliteSystem::BeiDou;
    case 5:
        return SatelliteSystem::Qzss;
    case 6:
        return SatelliteSystem::Navic;
    default:
        return SatelliteSystem::Unknown;
    }
}

SatelliteSystem SystemOfSatellite(SatelliteSystem talker, std::int32_t number) {
    if (IsSbasNumber(talker, number)) return SatelliteSystem::Sbas;
    if (talker != SatelliteSystem::Gps && talker != SatelliteSystem::Unknown) return talker;
    const SatelliteSystem byNumber = SystemOfNumber(number);
    // A GPS talker's number outside every range is still taken as GPS.
    return byNumber == SatelliteSystem::Unknown ? talker : byNumber;
}

const char* SystemCode(SatelliteSystem system) {
    switch (system) {
    case SatelliteSystem::Gps:
        return "GP";
    case SatelliteSystem::Glonass:
        return "GL";
    case SatelliteSystem::Galileo:
        return "GA";
    case SatelliteSystem::BeiDou:
        return "GB";
    case SatelliteSystem::Qzss:
        return "GQ";
    case SatelliteSystem::Navic:
        return "GI";
    case SatelliteSystem::Sbas:
        return "SB";
    case SatelliteSystem::Unknown:
        break;
    }
    return "GN";
}

char16_t SystemLetter(SatelliteSystem system) {
    switch (system) {
    case SatelliteSystem::Gps:
        return u'G';
    case SatelliteSystem::Glonass:
        return u'R';
    case SatelliteSystem::Galileo:
        return u'E';
    case SatelliteSystem::BeiDou:
        return u'C';
    case SatelliteSystem::Qzss:
        return u'J';
    case SatelliteSystem::Navic:
        return u'I';
    case SatelliteSystem::Sbas:
        return u'S';
    case SatelliteSystem::Unknown:
        break;
    }
    return u'?';
}

} // namespace fixscope
