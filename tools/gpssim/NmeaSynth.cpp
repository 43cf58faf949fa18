#include "NmeaSynth.h"

#include "NmeaChecksum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace gpssim {
namespace {

constexpr double kKmPerNauticalMile = 1.852;
// SiRF reports the geoid separation with GGA.
constexpr double kGeoidSeparation = 47.0;

std::string format(const char* fmt, auto... args) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, n < 0 ? 0 : std::min<std::size_t>(std::size_t(n), sizeof buf - 1));
}

std::tm utcTime(std::int64_t utc) {
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(utc);
    gmtime_r(&t, &tm);
    return tm;
}

std::string timeField(std::int64_t utc) {
    const auto tm = utcTime(utc);
    return format("%02d%02d%02d.000", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string dateField(std::int64_t utc) {
    const auto tm = utcTime(utc);
    return format("%02d%02d%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
}

std::string angleField(double degrees, int degreeDigits) {
    // Work in ten-thousandths of a minute so that 59.99995' rounds into the
    // next degree instead of printing as 60.0000.
    const long long units = std::llround(std::fabs(degrees) * 60.0 * 10000.0);
    const long long deg = units / 600000, rest = units % 600000;
    return format("%0*lld%02lld.%04lld", degreeDigits, deg, rest / 10000, rest % 10000);
}

int usedCount(const NavSolution& s) {
    int n = 0;
    for (const auto& sat : s.satellites)
        n += sat.used;
    return n;
}

std::string positionFields(const NavSolution& s) {
    return latitudeField(s.point.latitude) + (s.point.latitude < 0 ? ",S," : ",N,") +
           longitudeField(s.point.longitude) + (s.point.longitude < 0 ? ",W" : ",E");
}

} // namespace

void fillDops(NavSolution& s) {
    const int used = usedCount(s);
    if (used == 0) {
        s.hdop = s.pdop = s.vdop = 0;
        return;
    }
    s.hdop = 0.7 + 4.0 / used;
    s.vdop = 1.0 + 5.0 / used;
    s.pdop = std::sqrt(s.hdop * s.hdop + s.vdop * s.vdop);
}

std::string latitudeField(double degrees) {
    return angleField(degrees, 2);
}
std::string longitudeField(double degrees) {
    return angleField(degrees, 3);
}

// $GPGGA,161229.487,3723.2475,N,12158.3416,W,1,07,1.0,9.0,M,,,,0000*18
std::string ggaSentence(const NavSolution& s, bool checksum, const char* talker) {
    std::string body = std::string(talker) + "GGA," + timeField(s.utc) + ",";
    if (s.valid)
        body += positionFields(s) + format(",1,%02d,%.1f,%.1f,M,%.1f,M,,0000", usedCount(s), s.hdop,
                                           s.point.altitude, kGeoidSeparation);
    else
        body += ",,,,0,00,,,M,,M,,0000";
    return frameSentence(body, checksum);
}

// $GPGLL,3723.2475,N,12158.3416,W,161229.487,A,A*41
std::string gllSentence(const NavSolution& s, bool checksum, const char* talker) {
    std::string body = std::string(talker) + "GLL,";
    body += s.valid ? positionFields(s) : std::string(",,,");
    body += "," + timeField(s.utc) + (s.valid ? ",A,A" : ",V,N");
    return frameSentence(body, checksum);
}

// $GPGSA,A,3,07,02,26,27,09,04,15,,,,,,1.8,1.0,1.5*33
std::string gsaSentence(const NavSolution& s, bool checksum) {
    std::string body = s.valid ? "GPGSA,A,3" : "GPGSA,A,1";
    int slots = 0;
    if (s.valid)
        for (const auto& sat : s.satellites)
            if (sat.used && slots < 12) {
                body += format(",%02d", sat.prn);
                ++slots;
            }
    for (; slots < 12; ++slots)
        body += ',';
    body += s.valid ? format(",%.1f,%.1f,%.1f", s.pdop, s.hdop, s.vdop) : std::string(",,,");
    return frameSentence(body, checksum);
}

// $GPGSV,2,1,07,07,79,048,42,02,51,062,43,26,36,256,42,27,27,138,42*71
std::vector<std::string> gsvSentences(const NavSolution& s, bool checksum) {
    const std::size_t count = s.satellites.size();
    const std::size_t messages = count == 0 ? 1 : (count + 3) / 4;
    std::vector<std::string> out;
    for (std::size_t m = 0; m < messages; ++m) {
        std::string body = format("GPGSV,%zu,%zu,%02zu", messages, m + 1, count);
        for (std::size_t i = m * 4; i < count && i < m * 4 + 4; ++i) {
            const auto& sat = s.satellites[i];
            body += format(",%02d,%02d,%03d,", sat.prn, sat.elevation, sat.azimuth);
            if (sat.snr >= 0) body += format("%02d", sat.snr);
        }
        out.push_back(frameSentence(body, checksum));
    }
    return out;
}

// $GPRMC,161229.487,A,3723.2475,N,12158.3416,W,0.13,309.62,120598,,,A*10
std::string rmcSentence(const NavSolution& s, bool checksum, const char* talker) {
    std::string body = std::string(talker) + "RMC," + timeField(s.utc);
    if (s.valid)
        body += ",A," + positionFields(s) +
                format(",%.2f,%.2f,", s.point.speedKnots, s.point.course) + dateField(s.utc) +
                ",,,A";
    else
        body += ",V,,,,,,," + dateField(s.utc) + ",,,N";
    return frameSentence(body, checksum);
}

// $GPVTG,309.62,T,,M,0.13,N,0.2,K,A*23
std::string vtgSentence(const NavSolution& s, bool checksum, const char* talker) {
    if (!s.valid) return frameSentence(std::string(talker) + "VTG,,T,,M,,N,,K,N", checksum);
    return frameSentence(std::string(talker) + format("VTG,%.2f,T,,M,%.2f,N,%.1f,K,A",
                                                      s.point.course, s.point.speedKnots,
                                                      s.point.speedKnots * kKmPerNauticalMile),
                         checksum);
}

namespace {

constexpr int kSystems = 4; // GPS, GLONASS, Galileo, BeiDou
constexpr const char* kSystemTalkers[kSystems] = {"GP", "GL", "GA", "GB"};

} // namespace

// $GNGSA,A,3,67,83,76,82,68,,,,,,,,1.6,0.9,1.3,2*1D
std::vector<std::string> gsaSentencesAllSystems(const NavSolution& s, bool checksum) {
    std::vector<std::string> out;
    for (int system = 1; system <= kSystems; ++system) {
        std::string body = s.valid ? "GNGSA,A,3" : "GNGSA,A,1";
        int slots = 0;
        if (s.valid)
            for (const auto& sat : s.satellites)
                if (sat.system == system && sat.used && slots < 12) {
                    body += format(",%02d", sat.prn);
                    ++slots;
                }
        for (; slots < 12; ++slots)
            body += ',';
        body += s.valid ? format(",%.1f,%.1f,%.1f", s.pdop, s.hdop, s.vdop) : std::string(",,,");
        body += format(",%d", system);
        out.push_back(frameSentence(body, checksum));
    }
    return out;
}

// $GLGSV,3,1,10,66,37,078,27,67,62,349,26,68,20,296,25,75,04,018,,1*6E
std::vector<std::string> gsvSentencesAllSystems(const NavSolution& s, bool checksum) {
    std::vector<std::string> out;
    for (int system = 1; system <= kSystems; ++system) {
        std::vector<const SatelliteView*> sats;
        for (const auto& sat : s.satellites)
            if (sat.system == system) sats.push_back(&sat);
        const std::size_t count = sats.size();
        const std::size_t messages = count == 0 ? 1 : (count + 3) / 4;
        for (std::size_t m = 0; m < messages; ++m) {
            std::string body =
                format("%sGSV,%zu,%zu,%02zu", kSystemTalkers[system - 1], messages, m + 1, count);
            for (std::size_t i = m * 4; i < count && i < m * 4 + 4; ++i) {
                const auto& sat = *sats[i];
                body += format(",%02d,%02d,%03d,", sat.prn, sat.elevation, sat.azimuth);
                if (sat.snr >= 0) body += format("%02d", sat.snr);
            }
            body += ",1";
            out.push_back(frameSentence(body, checksum));
        }
    }
    return out;
}

} // namespace gpssim
