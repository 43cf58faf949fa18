#include "InputFramer.h"

#include "BinaryPacket.h"

namespace gpssim {

void InputFramer::hunt(std::uint8_t b) {
    if (b == '$') {
        line_.assign(1, '$');
        state_ = State::Line;
    } else if (b == 0xA0) {
        state_ = State::Sync2;
    } else {
        state_ = State::Hunt;
    }
}

void InputFramer::feed(std::string_view bytes, std::vector<InputEvent>& out) {
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        switch (state_) {
        case State::Hunt:
            hunt(b);
            break;
        case State::Line:
            if (b == '$' || b >= 0x80) {
                // A new start inside a line: the line before it was cut short.
                hunt(b);
            } else if (line_.size() >= kMaxLine) {
                state_ = b == '\n' ? State::Hunt : State::SkipLine;
            } else {
                line_ += ch;
                if (b == '\n') {
                    out.push_back({InputEvent::Kind::Sentence, std::move(line_), {}});
                    line_.clear();
                    state_ = State::Hunt;
                }
            }
            break;
        case State::SkipLine:
            if (b == '\n') state_ = State::Hunt;
            break;
        case State::Sync2:
            if (b == 0xA2)
                state_ = State::Len1;
            else
                hunt(b);
            break;
        case State::Len1:
            length_ = static_cast<std::size_t>(b) << 8;
            state_ = State::Len2;
            break;
        case State::Len2:
            length_ |= b;
            payload_.clear();
            if (length_ == 0 || length_ > kMaxBinaryPayload)
                state_ = State::Hunt;
            else
                state_ = State::Payload;
            break;
        case State::Payload:
            payload_.push_back(b);
            if (payload_.size() == length_) state_ = State::Sum1;
            break;
        case State::Sum1:
            sum_ = static_cast<std::uint16_t>(b << 8);
            state_ = State::Sum2;
            break;
        case State::Sum2:
            sum_ |= b;
            state_ = State::End1;
            break;
        case State::End1:
            if (b == 0xB0)
                state_ = State::End2;
            else
                hunt(b);
            break;
        case State::End2:
            if (b == 0xB3 && sum_ == binaryChecksum(payload_))
                out.push_back({InputEvent::Kind::Binary, {}, std::move(payload_)});
            payload_.clear();
            if (b == 0xB3)
                state_ = State::Hunt;
            else
                hunt(b);
            break;
        }
    }
}

} // namespace gpssim
