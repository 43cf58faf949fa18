#pragma once
// What the receiver said over time, one sample per receiver second: the
// satellites in view and used per system, HDOP and PDOP, the mean signal per
// system and the signal of one picked satellite, the fix quality, the altitude
// and the speed. The history drawer draws its strip charts from it.
//
// Pure and bounded. The last hour is kept at one sample a second; older
// seconds are folded into ten-second samples, kept for a day; anything older
// is forgotten. So a week of 1 Hz input holds 3,600 + 8,640 samples of 48
// bytes (about 600 kB), whatever the input's length. A second without a sample
// (the receiver was silent, or the link was down) stays a gap: the charts
// break their lines there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The systems of the charts, in the order of the shared palette.
enum class GPSHistorySystem : std::uint8_t { gps, glonass, galileo, beidou, qzss, navic, sbas };
inline constexpr std::size_t kHistorySystems = 7;

// One second (or, in the long tier, ten) of the receiver. Small integer types
// with a marker for "not known", so a day of them stays small.
struct GPSHistorySample {
    static constexpr std::uint16_t kNoDop = 0xFFFF;
    static constexpr std::uint8_t kNoSignal = 0xFF;
    static constexpr std::uint8_t kNoQuality = 0xFF;
    static constexpr std::int32_t kNoAltitude = INT32_MIN;
    static constexpr std::uint16_t kNoSpeed = 0xFFFF;

    std::int64_t second = 0; // receiver seconds, counted on across midnight
    std::array<std::uint8_t, kHistorySystems> inView{};
    std::array<std::uint8_t, kHistorySystems> used{};
    std::array<std::uint8_t, kHistorySystems> meanSignal{kNoSignal, kNoSignal, kNoSignal, kNoSignal,
                                                         kNoSignal, kNoSignal, kNoSignal}; // dB-Hz
    std::uint8_t pickedSignal = kNoSignal; // dB-Hz of the picked satellite
    std::uint8_t quality = kNoQuality;     // GGA's fix quality, 0 to 8
    std::uint16_t hdop = kNoDop;           // hundredths
    std::uint16_t pdop = kNoDop;           // hundredths
    std::int32_t altitude = kNoAltitude;   // decimetres above sea level
    std::uint16_t speed = kNoSpeed;        // hundredths of a knot

    bool operator==(const GPSHistorySample&) const = default;

    std::optional<double> hdopValue() const { return dopValue(hdop); }
    std::optional<double> pdopValue() const { return dopValue(pdop); }
    std::optional<double> altitudeMetres() const {
        return altitude == kNoAltitude ? std::nullopt : std::optional<double>(altitude / 10.0);
    }
    std::optional<double> speedKnots() const {
        return speed == kNoSpeed ? std::nullopt : std::optional<double>(speed / 100.0);
    }
    static std::optional<double> dopValue(std::uint16_t d) {
        return d == kNoDop ? std::nullopt : std::optional<double>(d / 100.0);
    }
    // Builders from plain numbers, clamped into the sample's ranges.
    static std::uint16_t dopOf(std::optional<double> dop);
    static std::int32_t altitudeOf(std::optional<double> metres);
    static std::uint16_t speedOf(std::optional<double> knots);
    static std::uint8_t signalOf(std::optional<double> dbHz);
};

// The spans the drawer shows.
enum class GPSHistorySpan { tenMinutes, hour, day };
std::int64_t GPSHistorySpanSeconds(GPSHistorySpan span);

class GPSHistory {
  public:
    static constexpr std::int64_t kFineSeconds = 3600;        // one hour at 1 Hz
    static constexpr std::int64_t kCoarseStep = 10;           // then ten-second samples
    static constexpr std::int64_t kCoarseSeconds = 24 * 3600; // for a day

    // A sample for a later second than the last; one for the same or an
    // earlier second replaces nothing and is dropped (a receiver repeating a
    // second, or a replay jumping back, must not fold seconds twice).
    bool add(const GPSHistorySample& sample);
    void clear();

    // The samples of the `span` seconds up to and including `end` (the last
    // sample's second when absent), oldest first: one-second samples for a
    // span the fine tier covers, ten-second ones for a longer span.
    std::vector<GPSHistorySample> samples(GPSHistorySpan span,
                                          std::optional<std::int64_t> end = std::nullopt) const;
    std::optional<std::int64_t> lastSecond() const;
    std::size_t fineCount() const { return fine_.size(); }
    std::size_t coarseCount() const { return coarse_.size(); }
    // Bytes held by the samples (the containers' storage included).
    std::size_t memoryBytes() const;

    // The ten-second sample of `samples` (all of one bucket): counts and
    // signals are means rounded to the nearest, DOPs the worst (largest),
    // the quality the worst one (no fix below the rest, RTK fixed above), the
    // altitude and speed means; a figure no sample knew stays unknown.
    static GPSHistorySample fold(const std::vector<GPSHistorySample>& samples,
                                 std::int64_t bucketSecond);
    // The rank of a quality, worst first: no fix, estimated/manual/simulated,
    // GPS, PPS, DGPS, RTK float, RTK fixed.
    static int qualityRank(std::uint8_t quality);

  private:
    void foldBucket();

    std::deque<GPSHistorySample> fine_;
    std::deque<GPSHistorySample> coarse_;
    // Fine samples that left the fine tier and wait for their bucket to end.
    std::vector<GPSHistorySample> pending_;
};
