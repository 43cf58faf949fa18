#pragma once
// The six standard sentences of a SiRF receiver, built from one navigation
// solution. Each function returns the framed sentence(s) with CR LF.
#include "RouteModel.h"
#include "SkyModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gpssim {

// An RTK receiver's solution (--rtk): carrier phase with its ambiguities
// fixed (centimetres) or still floating (decimetres); None is a plain GPS fix.
enum class RtkMode { None, Fixed, Float };

// What the receiver says of its own error (GST), in metres and degrees: the
// RMS of the range residuals, the error ellipse (semi-axes, and the major
// axis's direction from true north) and the sigmas of latitude, longitude and
// altitude. The ellipse is that of the latitude and longitude sigmas.
struct ErrorEstimate {
    double rms = 0;
    double semiMajor = 0, semiMinor = 0, orientation = 0;
    double sigmaLat = 0, sigmaLon = 0, sigmaAlt = 0;
};

struct NavSolution {
    std::int64_t utc = 0; // seconds since 1970-01-01 UTC
    bool valid = false;   // a 3D fix
    RoutePoint point;
    std::vector<SatelliteView> satellites;
    double hdop = 0, pdop = 0, vdop = 0;
    RtkMode rtk = RtkMode::None;
    ErrorEstimate error; // filled by fillErrorEstimate
};

// Dilutions of precision that fall as more satellites are used.
void fillDops(NavSolution& s);
// The error estimate of the solution's mode and dilutions: metres for a GPS
// fix, decimetres for RTK float, centimetres for RTK fixed. Call after fillDops.
void fillErrorEstimate(NavSolution& s);
// The solution's point moved by a position error drawn from its error
// estimate's ellipse (and sigmaAlt), with two standard normal numbers for
// the ellipse's axes and one for the height.
void applyPositionError(NavSolution& s, double major, double minor, double up);

// "4807.0381" / "01131.0000": degrees and minutes with four decimals.
std::string latitudeField(double degrees);
std::string longitudeField(double degrees);

// Each takes the checksum switch of $PSRF103. `talker` is GP for a GPS
// receiver, GN for one of several systems.
std::string ggaSentence(const NavSolution& s, bool checksum = true, const char* talker = "GP");
std::string gllSentence(const NavSolution& s, bool checksum = true, const char* talker = "GP");
std::string gsaSentence(const NavSolution& s, bool checksum = true);
std::vector<std::string> gsvSentences(const NavSolution& s, bool checksum = true);
std::string rmcSentence(const NavSolution& s, bool checksum = true, const char* talker = "GP");
std::string vtgSentence(const NavSolution& s, bool checksum = true, const char* talker = "GP");
// $GPGST: the error estimate; its values empty while there is no fix.
std::string gstSentence(const NavSolution& s, bool checksum = true, const char* talker = "GP");
// A receiver of several systems, as NMEA 4.11 has it: one GNGSA per system
// with the system id last, and each system's GSV cycle under its own talker
// (GP, GL, GA, GB) with the signal id (1, the first signal) last.
std::vector<std::string> gsaSentencesAllSystems(const NavSolution& s, bool checksum = true);
// With `dualBand`, each system's GSV groups per signal, the NMEA 4.11 signal
// id after the last block: GPS L1 C/A (1) and L5-Q (8), Galileo E1-BC (7) and
// E5a (1), BeiDou B1I (1) and B2a (5), GLONASS G1 (1) alone. The second band
// is 3 dB weaker and missing for every third satellite (by number).
std::vector<std::string> gsvSentencesAllSystems(const NavSolution& s, bool checksum = true,
                                                bool dualBand = false);

} // namespace gpssim
