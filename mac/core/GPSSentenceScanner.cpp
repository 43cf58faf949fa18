#include "GPSSentenceScanner.h"

#include <algorithm>

namespace {

constexpr unsigned char kUbxSync1 = 0xB5, kUbxSync2 = 0x62;
constexpr unsigned char kSirfSync1 = 0xA0, kSirfSync2 = 0xA2;
constexpr unsigned char kSirfEnd1 = 0xB0, kSirfEnd2 = 0xB3;
constexpr unsigned char kRtcm3Preamble = 0xD3;
constexpr std::size_t kMaxUbxPayload = 1024;  // longer is taken for noise
constexpr std::size_t kMaxSirfPayload = 1023; // SiRF messages are shorter
constexpr std::size_t kMaxRtcm3Payload = 1023;

unsigned char at(std::string_view b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

// CRC-24Q of RTCM 3, over the header and payload.
std::uint32_t crc24q(std::string_view b) {
    std::uint32_t crc = 0;
    for (const char ch : b) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000) crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

bool isSentenceStart(char c) {
    return c == '$' || c == '!';
}

} // namespace

GPSSentenceScanner::GPSSentenceScanner(char terminator, std::uint32_t maxLength)
    : terminator_(terminator), maxLength_(maxLength) {}

std::size_t GPSSentenceScanner::binaryFrameLength(std::string_view b) {
    if (b.empty()) return kNeedMore;
    const unsigned char first = at(b, 0);
    if (first == kUbxSync1) {
        if (b.size() < 2) return kNeedMore;
        if (at(b, 1) != kUbxSync2) return 0;
        if (b.size() < 6) return kNeedMore;
        const std::size_t length = at(b, 4) | (std::size_t(at(b, 5)) << 8);
        if (length > kMaxUbxPayload) return 0;
        if (b.size() < length + 8) return kNeedMore;
        unsigned char ca = 0, cb = 0;
        for (std::size_t i = 2; i < length + 6; ++i) {
            ca = static_cast<unsigned char>(ca + at(b, i));
            cb = static_cast<unsigned char>(cb + ca);
        }
        return ca == at(b, length + 6) && cb == at(b, length + 7) ? length + 8 : 0;
    }
    if (first == kSirfSync1) {
        if (b.size() < 2) return kNeedMore;
        if (at(b, 1) != kSirfSync2) return 0;
        if (b.size() < 4) return kNeedMore;
        const std::size_t length = ((std::size_t(at(b, 2)) & 0x7F) << 8) | at(b, 3);
        if (length == 0 || length > kMaxSirfPayload) return 0;
        if (b.size() < length + 8) return kNeedMore;
        unsigned sum = 0;
        for (std::size_t i = 4; i < length + 4; ++i)
            sum += at(b, i);
        const unsigned sent = ((unsigned(at(b, length + 4)) & 0x7F) << 8) | at(b, length + 5);
        return (sum & 0x7FFF) == sent && at(b, length + 6) == kSirfEnd1 &&
                       at(b, length + 7) == kSirfEnd2
                   ? length + 8
                   : 0;
    }
    if (first == kRtcm3Preamble) {
        if (b.size() < 3) return kNeedMore;
        if ((at(b, 1) & 0xFC) != 0) return 0; // six reserved bits, zero
        const std::size_t length = ((std::size_t(at(b, 1)) & 0x03) << 8) | at(b, 2);
        if (length > kMaxRtcm3Payload) return 0;
        if (b.size() < length + 6) return kNeedMore;
        const std::uint32_t sent = (std::uint32_t(at(b, length + 3)) << 16) |
                                   (std::uint32_t(at(b, length + 4)) << 8) | at(b, length + 5);
        return crc24q(b.substr(0, length + 3)) == sent ? length + 6 : 0;
    }
    return 0;
}

void GPSSentenceScanner::feed(std::string_view bytes, const Sink& sink) {
    for (const char c : bytes) {
        if (held_.empty() && !inSentence_) {
            const auto u = static_cast<unsigned char>(c);
            if (u == kUbxSync1 || u == kSirfSync1 || u == kRtcm3Preamble) {
                held_.push_back(c);
                continue;
            }
        }
        if (held_.empty()) {
            take(c, sink);
            continue;
        }
        held_.push_back(c);
        scan(false, sink);
    }
}

void GPSSentenceScanner::flush(const Sink& sink) {
    scan(true, sink);
}

void GPSSentenceScanner::reset() {
    line_.clear();
    held_.clear();
    inSentence_ = false;
}

// Settles the held bytes: a whole frame is skipped; bytes that cannot start
// one go on as text, one at a time, and a later sync byte among them may
// start another frame.
void GPSSentenceScanner::scan(bool final, const Sink& sink) {
    while (!held_.empty()) {
        const std::size_t length = binaryFrameLength(held_);
        if (length == kNeedMore && !final) return;
        if (length != kNeedMore && length != 0) {
            lineFeeds_ += static_cast<std::uint64_t>(std::count(
                held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(length), terminator_));
            if (frameSink_) frameSink_(std::string_view(held_).substr(0, length));
            held_.erase(0, length);
        } else {
            const char c = held_.front();
            held_.erase(0, 1);
            take(c, sink);
        }
        // What follows a frame or the text byte may start another frame.
        if (!held_.empty() && !inSentence_) {
            const auto u = static_cast<unsigned char>(held_.front());
            if (u == kUbxSync1 || u == kSirfSync1 || u == kRtcm3Preamble) continue;
        }
        const std::string rest = std::move(held_);
        held_.clear();
        feed(rest, sink);
        // At the end a frame begun among those bytes cannot finish either.
        if (!final) return;
    }
}

void GPSSentenceScanner::take(char c, const Sink& sink) {
    if (!inSentence_ && isSentenceStart(c)) {
        // The sentence starts here; the bytes before it on the line are not its own.
        line_.clear();
        inSentence_ = true;
    }
    line_.push_back(c);
    if (c == terminator_) ++lineFeeds_;
    if (line_.size() >= maxLength_) { // over-long: dropped, framing goes on after it
        line_.clear();
        inSentence_ = false;
        sink(nullptr, lineFeeds_);
        return;
    }
    if (c != terminator_) return;
    std::string line = std::move(line_);
    line_.clear();
    inSentence_ = false;
    sink(&line, lineFeeds_);
}
