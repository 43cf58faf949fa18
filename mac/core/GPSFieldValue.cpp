#include "GPSFieldValue.h"

#include "DecimalText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::int32_t saturate(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Value of the digits at text[i...], saturating well above 32 bits.
std::int64_t digitsValue(std::string_view text, std::size_t i) {
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (value < kCap) value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

float GPSFieldFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    if (digits == 0) return 0.0f;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e]))
                ++e;
            i = e;
        }
    }
    // Only the validated prefix is read, so no "inf", "nan" or hex is taken.
    return DecimalTextValue(text.substr(start, i - start));
}

std::int32_t GPSFieldInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::int64_t value = digitsValue(text, i);
    return saturate(negative ? -value : value);
}

std::int32_t GPSFieldDigits(std::string_view text) {
    return saturate(digitsValue(text, 0));
}

bool GPSHeadingOf(float course, std::uint32_t* heading) {
    if (!std::isfinite(course)) return false;
    // Whole degrees toward zero; wrapping keeps the conversion defined for any
    // finite course (a negative course wraps as an unsigned number would).
    const double whole = std::trunc(static_cast<double>(course));
    const double wrapped = std::fmod(whole, 4294967296.0);
    const auto value = static_cast<std::int64_t>(wrapped);
    *heading = static_cast<std::uint32_t>(value);
    return true;
}
