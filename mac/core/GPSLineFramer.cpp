#include "GPSLineFramer.h"

#include <utility>

GPSLineFramer::GPSLineFramer(char terminator, std::uint32_t maxLength, LineSink sink)
    : terminator_(terminator), maxLength_(maxLength), sink_(std::move(sink)) {
    line_.reserve(maxLength_);
}

void GPSLineFramer::feed(std::string_view bytes) {
    for (const char c : bytes) {
        line_.push_back(c);
        if (c == terminator_) ++lineFeeds_;
        if (line_.size() >= maxLength_) {
            line_.clear(); // over-long: the read gives nothing, these bytes are gone
        } else if (c == terminator_) {
            sink_(std::move(line_), lineFeeds_);
            line_.clear();
            line_.reserve(maxLength_);
        }
    }
}
