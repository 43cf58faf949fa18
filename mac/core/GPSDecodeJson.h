#pragma once
// One JSON object (one text line) per decoded line for `fixwatch --decode`:
// what the main window, the lamp, the satellite drawer and the monitor show.
#include "GPSFixAccuracy.h"
#include "GPSPositionText.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class GPSHeadlessOutlets;

class GPSDecodeJson {
  public:
    // `monitor` is the text appended to the monitor for this line, or null.
    // `accuracy`, when given, adds the fix quality, corrections, heights and
    // error estimate decoded so far, after every other key.
    // The result, ending in a line feed, stays valid until the next call.
    const std::string& lineObject(std::uint64_t lineNumber, const char* handler,
                                  std::int32_t fixQuality, const GPSHeadlessOutlets& view,
                                  const QString* monitor, bool recognised,
                                  const GPSFixAccuracy* accuracy = nullptr);

    // A JSON string literal of the text, UTF-8, control characters escaped.
    static void appendString(std::string& out, const QString& text);
    // The shortest text that reads back as the same float; null when not finite.
    static void appendFloat(std::string& out, float value);

    // With a format, every object also has "position": the position in that
    // format ("" while there is none). Without one the objects are as before.
    void setPositionFormat(std::optional<GPSPositionFormat> format) { positionFormat_ = format; }

  private:
    std::string buffer_;
    std::optional<GPSPositionFormat> positionFormat_;
};
