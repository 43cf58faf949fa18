#pragma once
// Every satellite in view, of every system, identified by system and number.
// Each GSV cycle (one talker, and on NMEA 4.11 receivers one signal) reports
// its satellites; at the cycle's last message those it reported before and
// not again have left the sky. A cycle never touches another talker's
// satellites, so GPS and GLONASS cycles that follow each other both stay in
// view. GSA marks the used satellites; one epoch's GSA sentences add up.
// A satellite received on several bands holds one signal per cycle that
// reports it (an L1 and an L5 cycle give two), and leaves when its last
// signal does; its own strength is its strongest signal's.
// Fixed storage: a new satellite beyond the capacity is dropped, and so is a
// signal beyond a satellite's room for signals.
#include "GPSSatelliteSystem.h"

#include <array>
#include <cstdint>

// One band of a satellite: the cycle that reports it and its strength there.
struct GPSSkySignal {
    std::uint32_t source = 0;  // sourceOf: talker and signal id
    std::int32_t strength = 0; // 0: not tracked on this band
    bool reported = false;     // reported in the current cycle of its source
    // The NMEA 4.11 signal id ('1'-'9', 'A'-'F'), 0 when the cycle had none.
    char id() const { return static_cast<char>(source & 0xffu); }
};

struct GPSSkySatellite {
    // More bands than a receiver of today reports for one satellite.
    static constexpr int kMaxSignals = 4;

    std::uint32_t source = 0; // the GSV cycle that reported it last (sourceOf)
    std::int32_t number = 0;
    std::int32_t elevation = 0;
    std::int32_t degrees = 0;  // azimuth
    std::int32_t strength = 0; // the strongest signal; 0: not tracked
    GPSSatelliteSystem system = GPSSatelliteSystem::unknown;
    bool placed = false; // elevation and azimuth were both given
    bool used = false;
    bool reported = false; // reported in the current cycle of its last source
    std::int32_t signalCount = 0;
    std::array<GPSSkySignal, kMaxSignals> bands{};
};

class GPSSkyTable {
  public:
    // More than a receiver of today tracks (40 and more) with room to spare.
    static constexpr int kCapacity = 96;

    // A cycle: the talker's two letters and the signal id (0 when absent).
    static std::uint32_t sourceOf(char first, char second, char signal) {
        return (std::uint32_t{static_cast<unsigned char>(first)} << 16) |
               (std::uint32_t{static_cast<unsigned char>(second)} << 8) |
               static_cast<unsigned char>(signal);
    }

    // Message 1 of a cycle.
    void beginCycle(std::uint32_t source);
    // Message `number` of a talker's cycle. Some receivers send one cycle per
    // talker whose messages carry different signal ids (GPS L1 in messages 1
    // to 3, L5 in message 4): a signal that first appears after message 1
    // begins then, and the talker's last message ends every signal its
    // cycle carried. Without a message 1 nothing begins, as before.
    void beginMessage(std::uint32_t source, std::int32_t number);
    // One satellite block (its strength is the signal of `source`); false
    // when the table is full and it is new.
    bool report(std::uint32_t source, const GPSSkySatellite& satellite);
    // The last message of a cycle: drops the signals `source` (and the other
    // signals of its talker's open cycle) no longer reports, and the
    // satellites left without any.
    void endCycle(std::uint32_t source);
    // First GSA of an epoch.
    void clearUsed();
    // Marks the satellite used; false when it is not in view.
    bool markUsed(GPSSatelliteSystem system, std::int32_t number);
    // Empties the table (the link closed).
    void clear() {
        count_ = 0;
        next_ = 0;
        signalIds_ = false;
        openCount_ = 0;
    }

    int count() const { return count_; }
    int usedCount() const;
    // Signals in view, counted apart from the satellites: a satellite on two
    // bands is one satellite and two signals.
    int signalCount() const;
    // A cycle with a signal id other than 0 was reported since the table was
    // last emptied: the receiver names its bands.
    bool hasSignalIds() const { return signalIds_; }
    const GPSSkySatellite& at(int i) const { return satellites_[static_cast<std::size_t>(i)]; }
    // The system whose signal ids a band of `satellite` follows: its talker's
    // (an SBAS satellite under GA has Galileo's ids), the satellite's own
    // under the combined GN talker.
    static GPSSatelliteSystem bandSystem(const GPSSkySatellite& satellite,
                                         const GPSSkySignal& signal);

  private:
    GPSSkySatellite* find(GPSSatelliteSystem system, std::int32_t number);

    std::array<GPSSkySatellite, kCapacity> satellites_{};
    int count_ = 0;
    // Where the satellite after the last one found stands: a receiver lists
    // its satellites in the same order every cycle, so the next look-up
    // usually ends here at the first try.
    int next_ = 0;
    bool signalIds_ = false;
    // The sources of the cycles under way (message 1 seen, the last not yet).
    static constexpr int kOpenSources = 16;
    std::array<std::uint32_t, kOpenSources> open_{};
    int openCount_ = 0;
};
