#include "LineFramer.h"

namespace fixscope {

namespace {
constexpr std::uint8_t kUbxSync1 = 0xB5, kUbxSync2 = 0x62;
constexpr std::uint8_t kSirfSync1 = 0xA0, kSirfSync2 = 0xA2;
constexpr std::uint8_t kRtcmSync = 0xD3;
} // namespace

// The byte after the last gathered one starts a frame: the gathered sync byte
// is taken back and the header is read next.
bool LineFramer::StartsFrame(std::uint8_t byte) {
    if (sawDollar_ || count_ == 0) return false;
    const char16_t last = buffer_[count_ - 1];
    if (last == Widen(kUbxSync1) && byte == kUbxSync2) {
        frame_ = {};
        frame_.kind = BinaryFrame::Kind::Ubx;
        headerNeeded_ = 4; // class, id, length
    } else if (last == Widen(kSirfSync1) && byte == kSirfSync2) {
        frame_ = {};
        frame_.kind = BinaryFrame::Kind::Sirf;
        headerNeeded_ = 2; // length, big-endian
    } else if (last == Widen(kRtcmSync) && (byte & 0xFC) == 0) {
        frame_ = {};
        frame_.kind = BinaryFrame::Kind::Rtcm3;
        headerNeeded_ = 2; // this byte (length's high bits) and the next
        header_[0] = byte;
    } else {
        return false;
    }
    headerCount_ = frame_.kind == BinaryFrame::Kind::Rtcm3 ? 1 : 0;
    --count_;
    frameState_ = FrameState::Header;
    return true;
}

LineFramer::Result LineFramer::PushFrameByte(std::uint8_t byte) {
    if (frameState_ == FrameState::Header) {
        header_[headerCount_++] = byte;
        if (frame_.kind == BinaryFrame::Kind::Ubx) {
            ckA_ = headerCount_ == 1 ? byte : static_cast<std::uint8_t>(ckA_ + byte);
            ckB_ = headerCount_ == 1 ? byte : static_cast<std::uint8_t>(ckB_ + ckA_);
        }
        if (headerCount_ < headerNeeded_) return Result::More;
        std::size_t trailer = 0;
        switch (frame_.kind) {
        case BinaryFrame::Kind::Ubx:
            frame_.ubxClass = header_[0];
            frame_.ubxId = header_[1];
            frame_.length = header_[2] | (static_cast<std::size_t>(header_[3]) << 8);
            trailer = 2;
            break;
        case BinaryFrame::Kind::Sirf:
            frame_.length = ((static_cast<std::size_t>(header_[0]) & 0x7F) << 8) | header_[1];
            trailer = 4; // checksum, B0 B3
            break;
        case BinaryFrame::Kind::Rtcm3:
            frame_.length = ((static_cast<std::size_t>(header_[0]) & 0x03) << 8) | header_[1];
            trailer = 3; // CRC-24
            break;
        }
        if (frame_.length > kMaxFramePayload) {
            // No frame after all: the line goes on from here.
            frameState_ = FrameState::None;
            return Result::More;
        }
        frameState_ = FrameState::Body;
        bodyCount_ = 0;
        bodyNeeded_ = frame_.length + trailer;
        return Result::More;
    }
    if (bodyCount_ < frame_.length) {
        if (bodyCount_ < kKeptPayload) frame_.payload[bodyCount_] = byte;
        if (frame_.kind == BinaryFrame::Kind::Ubx) {
            ckA_ = static_cast<std::uint8_t>(ckA_ + byte);
            ckB_ = static_cast<std::uint8_t>(ckB_ + ckA_);
        }
    } else if (frame_.kind == BinaryFrame::Kind::Ubx) {
        trailer_[bodyCount_ - frame_.length] = byte;
    }
    if (++bodyCount_ < bodyNeeded_) return Result::More;
    if (frame_.kind == BinaryFrame::Kind::Ubx)
        frame_.checksumGood = trailer_[0] == ckA_ && trailer_[1] == ckB_;
    // What was gathered before the frame was no sentence (no '$'): it goes.
    frameState_ = FrameState::None;
    count_ = 0;
    return Result::Frame;
}

LineFramer::Result LineFramer::Push(std::uint8_t byte) {
    if (complete_) Reset();
    if (inReport_) {
        if (byte != '\n') return Result::More;
        inReport_ = false;
        complete_ = true;
        return Result::Skipped;
    }
    if (frameState_ != FrameState::None) return PushFrameByte(byte);
    if (StartsFrame(byte)) return Result::More;
    if (byte == '$') sawDollar_ = true;
    if (byte == 0) return Result::More;
    if (count_ > kLineUnits - 2) { // 510 units stored and no line feed yet
        count_ = 0;
        sawDollar_ = false;
        return Result::Overflow;
    }
    if (byte == '\n') {
        buffer_[count_++] = u'\n';
        buffer_[count_] = 0;
        complete_ = true;
        return Result::Line;
    }
    if (skipReports_ && count_ == 0 && byte == '{') {
        inReport_ = true;
        return Result::More;
    }
    buffer_[count_++] = Widen(byte);
    return Result::More;
}

} // namespace fixscope
