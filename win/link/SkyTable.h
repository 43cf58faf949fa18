#pragma once
// Every satellite in view, of every system, identified by system and number.
// Each GSV cycle (one talker, and on NMEA 4.11 receivers one signal) reports
// its satellites; at the cycle's last message the satellites that cycle
// reported before and did not report again have left the sky. A cycle never
// touches the satellites another talker reported, so GPS and GLONASS cycles
// that follow each other both stay in view. GSA marks used satellites; the
// GSA sentences of one epoch (one per system) add up.
//
// Fixed storage, no allocation: a report beyond the capacity is dropped.
#include "SatelliteSystem.h"

#include <cstdint>

namespace fixscope {

// One signal of a satellite: the band a GSV cycle reported it on.
struct SkySignal {
    std::uint32_t source = 0; // the GSV cycle that reports this signal
    std::int32_t snr = 0;     // 0: not tracked
    char id = 0;              // NMEA 4.11 signal id ('1'..'F'); 0: the receiver's one band
    bool reported = false;    // reported in the current cycle of its source
};

struct SkySatellite {
    // A satellite of two or more bands (GPS L1 and L5, Galileo E1 and E5a...).
    static constexpr int kMaxSignals = 4;

    std::uint32_t source = 0; // the GSV cycle that reported it last (see SourceOf)
    std::int32_t number = 0;
    std::int32_t elevation = 0;
    std::int32_t azimuth = 0;
    std::int32_t snr = 0;   // 0: not tracked; the strongest of its signals
    std::int32_t plotX = 0; // place in the sky plot, as the GPS slots have it
    std::int32_t plotY = 0;
    SatelliteSystem system = SatelliteSystem::Unknown;
    bool placed = false; // elevation and azimuth were both given
    bool used = false;
    bool reported = false; // reported in the current cycle of its source
    // Every band it is received on, in the order of their ids; a cycle of
    // one (talker, signal) replaces only its own entry. Filled by SkyTable.
    std::uint8_t signalCount = 0;
    SkySignal bands[kMaxSignals] = {};

    // Signals that carry an id (NMEA 4.11): the ones worth naming by band.
    int BandCount() const;
};

class SkyTable {
  public:
    // More than a receiver of today tracks (40 and more) with room to spare.
    static constexpr int kCapacity = 96;

    // A cycle: the talker's two letters and the signal id (0 when absent).
    static std::uint32_t SourceOf(char16_t first, char16_t second, char16_t signal) {
        return (std::uint32_t{first & 0xFFu} << 16) | (std::uint32_t{second & 0xFFu} << 8) |
               (signal & 0xFFu);
    }

    // Message 1 of a cycle.
    void BeginCycle(std::uint32_t source);
    // One satellite block (its plotX and plotY are not read); false when the
    // table is full and it is new. The sky plot place is worked out only when
    // elevation or azimuth changed: satellites move slowly, and most reports
    // repeat the last ones.
    bool Report(std::uint32_t source, const SkySatellite& satellite);

    // Sky plot place of a satellite: zenith at (77, 77), north up, the
    // horizon 63 pixels out (90 degrees x 0.7), truncated toward zero.
    static void PlotPlace(double elevation, double azimuth, std::int32_t& x, std::int32_t& y);
    // The way back, for texts that say where a plotted satellite stands: its
    // elevation and azimuth (0..359) to within the pixel the place was cut to.
    static void PlotAngles(std::int32_t x, std::int32_t y, int& elevation, int& azimuth);
    // The last message of a cycle: drops the signals `source` no longer
    // reports, and the satellites left without a signal.
    void EndCycle(std::uint32_t source);

    // First GSA of an epoch.
    void ClearUsed();
    // Marks the satellite used; false when it is not in view.
    bool MarkUsed(SatelliteSystem system, std::int32_t number);

    int Count() const { return count_; }
    int UsedCount() const;
    // Signals in view, each band of a satellite counted apart.
    int SignalCount() const;
    // A GSV with a signal id was decoded since the table was made.
    bool SignalIdsSeen() const { return signalIdsSeen_; }
    const SkySatellite& At(int i) const { return satellites_[i]; }

  private:
    SkySatellite* Find(SatelliteSystem system, std::int32_t number);

    SkySatellite satellites_[kCapacity] = {};
    int count_ = 0;
    bool signalIdsSeen_ = false;
};

} // namespace fixscope
