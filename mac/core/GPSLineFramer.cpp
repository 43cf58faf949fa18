#include "GPSLineFramer.h"

#include <utility>

GPSLineFramer::GPSLineFramer(char terminator, std::uint32_t maxLength, LineSink sink)
    : terminator_(terminator), maxLength_(maxLength), sink_(std::move(sink)) {
    line_.reserve(maxLength_);
}

// Moves whole runs of bytes up to the next terminator at once; the result is
// that of taking the bytes one at a time, as the serial reads do.
void GPSLineFramer::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto end = bytes.find(terminator_);
        const std::size_t run = end == std::string_view::npos ? bytes.size() : end + 1;
        // Bytes that still fit below the maximum; the one that reaches it ends
        // the line as over-long, its bytes gone as the read's are.
        const std::size_t limit = maxLength_ == 0 ? 0 : maxLength_ - 1;
        const std::size_t room = limit - line_.size();
        if (run > room) {
            const std::size_t taken = room + 1;
            if (bytes.substr(0, taken).back() == terminator_) ++lineFeeds_;
            line_.clear();
            bytes.remove_prefix(taken);
            continue;
        }
        line_.append(bytes.data(), run);
        bytes.remove_prefix(run);
        if (end == std::string_view::npos) break;
        ++lineFeeds_;
        sink_(std::move(line_), lineFeeds_);
        line_.clear();
        line_.reserve(maxLength_);
    }
}
