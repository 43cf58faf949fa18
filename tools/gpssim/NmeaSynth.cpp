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
constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegreeLatitude = 111320.0;
// An RTK receiver's corrections: their age and the base station sending them.
constexpr const char* kDiffAge = "1.0";
constexpr const char* kBaseStation = "0042";
// The position sigma of one unit of HDOP (the range error a fix of that mode
// leaves): a few metres for GPS alone, decimetres for RTK float, a centimetre
// for RTK fixed. Latitude is a little worse than longitude, and the two are
// correlated, so the error ellipse leans away from north.
constexpr double kRangeSigmaGps = 2.0;
constexpr double kRangeSigmaFloat = 0.15;
constexpr double kRangeSigmaFixed = 0.012;
constexpr double kLatitudeShare = 1.15, kLongitudeShare = 0.9, kCorrelation = 0.3;
// The RMS of the range residuals, as a share of the range sigma.
constexpr double kResidualShare = 0.8;
// Minutes' decimals in the position fields: a plain fix's four are 0.2 m, an
// RTK receiver's seven are 0.2 mm.
constexpr int kMinuteDecimals = 4, kRtkMinuteDecimals = 7;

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

std::string angleField(double degrees, int degreeDigits, int decimals = kMinuteDecimals) {
    // Work in units of the last decimal of a minute so that 59.99995' rounds
    // into the next degree instead of printing as 60.0000.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long units = std::llround(std::fabs(degrees) * 60.0 * double(scale));
    const long long deg = units / (60 * scale), rest = units % (60 * scale);
    return format("%0*lld%02lld.%0*lld", degreeDigits, deg, rest / scale, decimals, rest % scale);
}

int usedCount(const NavSolution& s) {
    int n = 0;
    for (const auto& sat : s.satellites)
        n += sat.used;
    return n;
}

std::string positionFields(const NavSolution& s) {
    const int decimals = s.rtk == RtkMode::None ? kMinuteDecimals : kRtkMinuteDecimals;
    return angleField(s.point.latitude, 2, decimals) + (s.point.latitude < 0 ? ",S," : ",N,") +
           angleField(s.point.longitude, 3, decimals) + (s.point.longitude < 0 ? ",W" : ",E");
}

// The mode indicator of RMC, GLL and VTG.
const char* modeLetter(const NavSolution& s) {
    switch (s.rtk) {
    case RtkMode::Fixed:
        return "R";
    case RtkMode::Float:
        return "F";
    case RtkMode::None:
        break;
    }
    return "A";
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

void fillErrorEstimate(NavSolution& s) {
    const double range = s.rtk == RtkMode::Fixed   ? kRangeSigmaFixed
                         : s.rtk == RtkMode::Float ? kRangeSigmaFloat
                                                   : kRangeSigmaGps;
    ErrorEstimate& e = s.error;
    e.rms = range * kResidualShare;
    e.sigmaLat = range * s.hdop * kLatitudeShare;
    e.sigmaLon = range * s.hdop * kLongitudeShare;
    e.sigmaAlt = range * s.vdop;
    // The ellipse of the horizontal covariance [east, north]: its eigenvalues
    // are the squared semi-axes, and the major axis points at
    // atan2(2 c, north - east) / 2 from north toward east.
    const double east = e.sigmaLon * e.sigmaLon, north = e.sigmaLat * e.sigmaLat;
    const double c = kCorrelation * e.sigmaLon * e.sigmaLat;
    const double mean = (east + north) / 2, half = (north - east) / 2;
    const double spread = std::sqrt(half * half + c * c);
    e.semiMajor = std::sqrt(mean + spread);
    e.semiMinor = std::sqrt(std::max(mean - spread, 0.0));
    double orientation = 0.5 * std::atan2(2 * c, north - east) * 180.0 / kPi;
    if (orientation < 0) orientation += 180.0;
    e.orientation = orientation;
}

void applyPositionError(NavSolution& s, double major, double minor, double up) {
    const ErrorEstimate& e = s.error;
    const double a = e.orientation * kPi / 180.0;
    // Along the major axis (bearing a) and the minor one (bearing a + 90 degrees).
    const double northMetres =
        major * e.semiMajor * std::cos(a) - minor * e.semiMinor * std::sin(a);
    const double eastMetres = major * e.semiMajor * std::sin(a) + minor * e.semiMinor * std::cos(a);
    s.point.latitude += northMetres / kMetresPerDegreeLatitude;
    s.point.longitude +=
        eastMetres / (kMetresPerDegreeLatitude * std::cos(s.point.latitude * kPi / 180.0));
    s.point.altitude += up * e.sigmaAlt;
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
    if (s.valid && s.rtk != RtkMode::None)
        // RTK: quality 4 (fixed) or 5 (float), millimetre heights, and the
        // corrections' age and base station.
        body +=
            positionFields(s) + format(",%d,%02d,%.1f,%.3f,M,%.3f,M,%s,%s",
                                       s.rtk == RtkMode::Fixed ? 4 : 5, usedCount(s), s.hdop,
                                       s.point.altitude, kGeoidSeparation, kDiffAge, kBaseStation);
    else if (s.valid)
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
    body += "," + timeField(s.utc) + (s.valid ? std::string(",A,") + modeLetter(s) : ",V,N");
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
                ",,," + modeLetter(s);
    else
        body += ",V,,,,,,," + dateField(s.utc) + ",,,N";
    return frameSentence(body, checksum);
}

// $GPVTG,309.62,T,,M,0.13,N,0.2,K,A*23
std::string vtgSentence(const NavSolution& s, bool checksum, const char* talker) {
    if (!s.valid) return frameSentence(std::string(talker) + "VTG,,T,,M,,N,,K,N", checksum);
    return frameSentence(std::string(talker) + format("VTG,%.2f,T,,M,%.2f,N,%.1f,K,%s",
                                                      s.point.course, s.point.speedKnots,
                                                      s.point.speedKnots * kKmPerNauticalMile,
                                                      modeLetter(s)),
                         checksum);
}

// $GPGST,161229.000,1.6,2.9,1.9,34.5,2.8,2.1,3.3*4B
std::string gstSentence(const NavSolution& s, bool checksum, const char* talker) {
    std::string body = std::string(talker) + "GST," + timeField(s.utc);
    if (!s.valid) return frameSentence(body + ",,,,,,,", checksum);
    // As many decimals as the mode's sigmas need: metres to a decimetre,
    // decimetres to a centimetre, centimetres to a millimetre.
    const int d = s.rtk == RtkMode::Fixed ? 3 : s.rtk == RtkMode::Float ? 2 : 1;
    const ErrorEstimate& e = s.error;
    body += format(",%.*f,%.*f,%.*f,%.1f,%.*f,%.*f,%.*f", d, e.rms, d, e.semiMajor, d, e.semiMinor,
                   e.orientation, d, e.sigmaLat, d, e.sigmaLon, d, e.sigmaAlt);
    return frameSentence(body, checksum);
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

namespace {

// One GSV group of one system and signal.
void appendGsvGroup(std::vector<std::string>& out, const char* talker,
                    const std::vector<const SatelliteView*>& sats, int weaker, char signal,
                    bool checksum) {
    const std::size_t count = sats.size();
    const std::size_t messages = count == 0 ? 1 : (count + 3) / 4;
    for (std::size_t m = 0; m < messages; ++m) {
        std::string body = format("%sGSV,%zu,%zu,%02zu", talker, messages, m + 1, count);
        for (std::size_t i = m * 4; i < count && i < m * 4 + 4; ++i) {
            const auto& sat = *sats[i];
            body += format(",%02d,%02d,%03d,", sat.prn, sat.elevation, sat.azimuth);
            if (sat.snr >= 0) body += format("%02d", std::max(0, sat.snr - weaker));
        }
        body += ',';
        body += signal;
        out.push_back(frameSentence(body, checksum));
    }
}

// Signal ids of each system's bands (GPS, GLONASS, Galileo, BeiDou); 0: none.
constexpr char kFirstBand[kSystems] = {'1', '1', '1', '1'};
constexpr char kDualFirstBand[kSystems] = {'1', '1', '7', '1'};
constexpr char kDualSecondBand[kSystems] = {'8', 0, '1', '5'};
constexpr int kSecondBandWeaker = 3; // dB-Hz below the first band

} // namespace

// $GLGSV,3,1,10,66,37,078,27,67,62,349,26,68,20,296,25,75,04,018,,1*6E
std::vector<std::string> gsvSentencesAllSystems(const NavSolution& s, bool checksum,
                                                bool dualBand) {
    std::vector<std::string> out;
    for (int system = 1; system <= kSystems; ++system) {
        std::vector<const SatelliteView*> sats;
        for (const auto& sat : s.satellites)
            if (sat.system == system) sats.push_back(&sat);
        const char* talker = kSystemTalkers[system - 1];
        appendGsvGroup(out, talker, sats, 0, (dualBand ? kDualFirstBand : kFirstBand)[system - 1],
                       checksum);
        const char second = dualBand ? kDualSecondBand[system - 1] : 0;
        if (second == 0) continue;
        // Not every satellite sends the second band (older GPS blocks).
        std::vector<const SatelliteView*> secondSats;
        for (const SatelliteView* sat : sats)
            if (sat->prn % 3 != 0) secondSats.push_back(sat);
        appendGsvGroup(out, talker, secondSats, kSecondBandWeaker, second, checksum);
    }
    return out;
}

} // namespace gpssim
