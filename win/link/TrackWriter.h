#pragma once
// A track written as it is built, point by point, so that a capture of any
// size is exported in bounded memory: GPX 1.1, KML 2.2 or CSV.
#include "TrackBuilder.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fixscope {

enum class TrackFormat { Gpx, Kml, Csv };

// "gpx", "kml" or "csv"; nothing for any other text.
std::optional<TrackFormat> ParseTrackFormat(std::string_view name);

class TrackWriter {
  public:
    virtual ~TrackWriter() = default;
    // Before the first point; `name` names the track (the capture's file name).
    virtual void Begin(std::string_view name) = 0;
    virtual void Point(const TrackPoint& point) = 0;
    // After the last point (also when there was none).
    virtual void End() = 0;
};

// A writer of `format` onto `out`, which it does not own or close.
std::unique_ptr<TrackWriter> MakeTrackWriter(TrackFormat format, std::FILE* out);

// "2011-03-23T12:35:19Z", with ".500" before the Z when the second has a fraction.
std::string IsoUtcTime(std::int64_t utcSeconds, int milliseconds);

} // namespace fixscope
