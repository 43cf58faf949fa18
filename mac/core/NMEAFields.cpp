#include "NMEAFields.h"

#include "NMEA.h"

NMEAFields::NMEAFields(const std::string& line) : line_(line) {
    std::string_view text = std::string_view(line).substr(0, line.find('\0'));
    for (;;) {
        if (count_ == kKept) {
            more_ = true;
            break;
        }
        const auto comma = text.find(',');
        fields_[count_++] = text.substr(0, comma);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

std::optional<std::string> NMEAFields::field(std::int32_t index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < count_)
        return std::string(fields_[static_cast<std::size_t>(index)]);
    if (!more_) return std::nullopt;
    return NMEA::parse(line_, index);
}

std::size_t NMEAFields::count() const {
    return more_ ? NMEA::count(line_) : count_;
}
