#pragma once
// The track in a receiver's sentences: one point for each UTC second that has
// a valid RMC (status A), with that second's GGA (altitude, quality,
// satellites, HDOP) and the fix type of the GSA that came with it. Pure: lines
// in, points out, in order, with nothing kept but the second being read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace fixscope {

struct TrackPoint {
    std::int64_t utcSeconds = 0; // seconds since 1970-01-01 UTC
    int milliseconds = 0;
    double latitude = 0.0;          // degrees, north positive
    double longitude = 0.0;         // degrees, east positive
    std::optional<double> altitude; // metres above sea level (GGA)
    std::optional<double> speedKmh;
    std::optional<double> course; // degrees true
    std::optional<int> quality;   // GGA fix quality, 0-8
    std::optional<double> hdop;
    std::optional<int> satellitesUsed;
    std::optional<int> fixMode; // GSA: 2 for 2D, 3 for 3D
    bool newSegment = false;    // first point, or more than kSegmentGapSeconds after the last
};

class TrackBuilder {
  public:
    // A track breaks into segments where no point came for longer than this.
    static constexpr std::int64_t kSegmentGapSeconds = 10;

    explicit TrackBuilder(std::function<void(const TrackPoint&)> onPoint)
        : onPoint_(std::move(onPoint)) {}

    // One received line, with or without its line end. Only sentences of
    // satellite-system talkers whose checksum holds (or that carry none) count.
    void AddLine(std::string_view line);
    // The end of the capture: the second being read is given out.
    void Finish();

    std::int64_t PointCount() const { return points_; }

  private:
    struct Epoch {
        std::string time;                // hhmmss[.ss] as sent: sentences of one epoch share it
        std::optional<TrackPoint> point; // from a valid RMC
        std::optional<double> altitude;
        std::optional<int> quality;
        std::optional<double> hdop;
        std::optional<int> satellites;
        std::optional<int> fixMode;
    };
    void StartEpoch(std::string_view time);
    void Flush();

    std::function<void(const TrackPoint&)> onPoint_;
    Epoch epoch_;
    std::optional<std::int64_t> lastSecond_;
    std::int64_t points_ = 0;
};

} // namespace fixscope
