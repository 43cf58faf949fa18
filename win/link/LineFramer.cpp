#include "LineFramer.h"

namespace fixscope {

LineFramer::Result LineFramer::Push(std::uint8_t byte) {
    if (complete_) Reset();
    if (inReport_) {
        if (byte != '\n') return Result::More;
        inReport_ = false;
        complete_ = true;
        return Result::Skipped;
    }
    if (byte == 0) return Result::More;
    if (count_ > kLineUnits - 2) { // 510 units stored and no line feed yet
        count_ = 0;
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
