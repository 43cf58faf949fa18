#pragma once
// The comma-separated fields of one sentence line, split once. The handlers
// read up to twenty fields of every line; asking NMEA::parse for each would
// walk the line again every time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NMEAFields {
  public:
    // `line` is the reader's buffer (read as a C string, as NMEA::parse reads
    // it); it must outlive this object and stay unchanged.
    explicit NMEAFields(const std::string& line);

    // Exactly NMEA::parse(line, index): the field unchanged, "" for an empty
    // one, no value when the line has no such field.
    std::optional<std::string> field(std::int32_t index) const;
    // The text of field `index` without a copy, for the fields kept from the
    // split (index below 24); empty for an empty, absent or later field.
    std::string_view view(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < count_
                   ? fields_[static_cast<std::size_t>(index)]
                   : std::string_view{};
    }
    // Whether the line has field `index` (field(index) has a value), without
    // a copy. Below 24 the field's text is then view(index).
    bool has(std::int32_t index) const {
        if (index >= 0 && static_cast<std::size_t>(index) < count_) return true;
        return more_ && field(index).has_value();
    }
    // Number of fields, as NMEA::count gives it.
    std::size_t count() const;

  private:
    // Fields kept from the split; a later one is looked up in the line.
    static constexpr std::size_t kKept = 24;

    const std::string& line_;
    std::array<std::string_view, kKept> fields_{};
    std::size_t count_ = 0;
    bool more_ = false;
};
