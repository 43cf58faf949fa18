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

SatelliteSystem SystemOfNumber(std::int32_t number) {
    if (number >= 1 && number <= 64) return SatelliteSystem::Gps;
    if (number >= 65 && number <= 96) return SatelliteSystem::Glonass;
    if (number >= 193 && number <= 199) return SatelliteSystem::Qzss;
    if (number >= 201 && number <= 237) return SatelliteSystem::BeiDou;
    if (number >= 301 && number <= 336) return SatelliteSystem::Galileo;
    if (number >= 401 && number <= 437) return SatelliteSystem::BeiDou;
    return SatelliteSystem::Unknown;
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
    case SatelliteSystem::Unknown:
        break;
    }
    return u'?';
}

} // namespace fixscope
