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

GPSSatelliteSystem GPSSystemOfNumber(std::int32_t number) {
    if (number >= 1 && number <= 64) return GPSSatelliteSystem::gps;
    if (number >= 65 && number <= 96) return GPSSatelliteSystem::glonass;
    if (number >= 193 && number <= 199) return GPSSatelliteSystem::qzss;
    if (number >= 201 && number <= 237) return GPSSatelliteSystem::beidou;
    if (number >= 301 && number <= 336) return GPSSatelliteSystem::galileo;
    if (number >= 401 && number <= 437) return GPSSatelliteSystem::beidou;
    return GPSSatelliteSystem::unknown;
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
    case GPSSatelliteSystem::unknown:
        break;
    }
    return "GN";
}
