#include "GPSLineFramer.h"

#include <utility>

GPSLineFramer::GPSLineFramer(char terminator, std::uint32_t maxLength, LineSink sink)
    : scanner_(terminator, maxLength), sink_(std::move(sink)),
      scannerSink_([this](std::string* line, std::uint64_t lineFeeds) {
          if (line) sink_(std::move(*line), lineFeeds);
      }) {}

void GPSLineFramer::feed(std::string_view bytes) {
    scanner_.feed(bytes, scannerSink_);
}

void GPSLineFramer::finish() {
    scanner_.flush(scannerSink_);
}
