#pragma once
// What a receiver says of how good its fix is, beside the position: the fix
// quality of GGA (or, from a receiver that sends no GGA, the mode indicator of
// RMC and GNS), the differential corrections in use, the heights above sea
// level and above the ellipsoid, and the receiver's own error estimate (GST).
//
// Pure: sentence fields in, values out. Every number is kept as the text the
// receiver sent (a plain decimal, checked against its range), so the decoded
// output repeats the receiver's digits; a value out of range is left out, as
// an empty field is. Each sentence replaces the values it carries.
#include "NMEAFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// GGA's fix quality; the numbers are GGA's own.
enum class GPSFixQuality : std::int32_t {
    kNoFix = 0,
    kGps = 1,
    kDgps = 2,
    kPps = 3,
    kRtkFixed = 4,
    kRtkFloat = 5,
    kEstimated = 6,
    kManual = 7,
    kSimulated = 8,
};

// GGA's quality number; no value outside 0 to 8.
std::optional<GPSFixQuality> GPSFixQualityOfNumber(std::int32_t quality);
// The mode indicator of RMC (NMEA 2.3 on) and GNS (per system; its first
// letter): N A D P R F E M S; no value for any other letter.
std::optional<GPSFixQuality> GPSFixQualityOfMode(char mode);
// The quality's name in the decoded output: "no fix", "GPS", "DGPS", "PPS",
// "RTK fixed", "RTK float", "estimated", "manual", "simulated".
const char* GPSFixQualityName(GPSFixQuality quality);
// The message key of the quality's text in the fix field (NSInvalid for no
// fix, NSGPS, NSDGPS, NSPPS, NSRTKFixed, ...).
const char* GPSFixQualityTextKey(GPSFixQuality quality);

// A plain decimal of a sentence field as a JSON number: an optional minus,
// digits, an optional fraction. Redundant leading zeros are dropped and a
// bare "." gets its zero ("007.5" 7.5, ".5" 0.5, "5." 5); no value for an empty
// field or anything else (a sign "+", an exponent, letters).
std::optional<std::string> GPSDecimalText(std::string_view field);
// The sum of two such decimals with the larger of their two counts of
// decimals: "545.4" + "46.93" = "592.33".
std::string GPSDecimalSum(std::string_view a, std::string_view b);

// The receiver's error estimate of one GST sentence, in metres and degrees.
struct GPSErrorEstimate {
    std::optional<std::string> rms;         // RMS of the range residuals
    std::optional<std::string> semiMajor;   // 1 sigma error ellipse, semi-major axis
    std::optional<std::string> semiMinor;   // ... semi-minor axis
    std::optional<std::string> orientation; // degrees from true north of the semi-major axis
    std::optional<std::string> sigmaLat;    // 1 sigma error of latitude
    std::optional<std::string> sigmaLon;    // ... of longitude
    std::optional<std::string> sigmaAlt;    // ... of altitude
};

// A position of a fix, in degrees, read at full precision (a float would
// round centimetres away).
struct GPSFixPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

class GPSFixAccuracy {
  public:
    // $GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.2,0031
    void readGGA(const NMEAFields& f);
    // $GNRMC,123519,A,4807.038,N,01131.000,E,0.1,,230394,,,R   (mode last)
    void readRMC(const NMEAFields& f);
    // $GNGNS,123519,4807.038,N,01131.000,E,RR,12,0.9,545.4,46.9,1.2,0031
    void readGNS(const NMEAFields& f);
    // $GPGST,123519,1.5,0.012,0.008,35.2,0.010,0.009,0.020
    void readGST(const NMEAFields& f);

    // The fix quality: GGA's once a GGA came, else the last mode indicator.
    std::optional<GPSFixQuality> quality() const { return ggaSeen_ ? ggaQuality_ : modeQuality_; }
    // Seconds since the last differential correction, and the station sending it.
    const std::optional<std::string>& diffAge() const { return diffAge_; }
    const std::optional<std::string>& diffStation() const { return diffStation_; }
    // Metres above mean sea level; the geoid's height above the ellipsoid.
    const std::optional<std::string>& altitudeMsl() const { return altitudeMsl_; }
    const std::optional<std::string>& geoidSeparation() const { return geoidSeparation_; }
    // Metres above the ellipsoid: the sum of the two above, when both came.
    std::optional<std::string> altitudeEllipsoid() const;
    // The last GST; no value before the first.
    const std::optional<GPSErrorEstimate>& errorEstimate() const { return gst_; }
    // The position of the last fix (GGA with a fix; RMC status A or GNS with
    // a fix from a receiver that sends no GGA), and a count that grows by one
    // with each such fix, so a view takes every fix once.
    const std::optional<GPSFixPosition>& position() const { return position_; }
    std::uint64_t fixCount() const { return fixCount_; }

  private:
    void notePosition(const NMEAFields& f, int latitude, int northSouth, int longitude,
                      int eastWest);

    bool ggaSeen_ = false;
    std::optional<GPSFixQuality> ggaQuality_;
    std::optional<GPSFixQuality> modeQuality_;
    std::optional<std::string> diffAge_;
    std::optional<std::string> diffStation_;
    std::optional<std::string> altitudeMsl_;
    std::optional<std::string> geoidSeparation_;
    std::optional<GPSErrorEstimate> gst_;
    std::optional<GPSFixPosition> position_;
    std::uint64_t fixCount_ = 0;
};
