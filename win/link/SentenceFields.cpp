#include "SentenceFields.h"

#include <limits>

namespace fixscope {

namespace {

bool IsSeparator(char16_t c) {
    return c == u',' || c == u'*' || c == u'\r';
}

// Copies one field starting at `i` into `slot` (cut to 47 characters) and
// returns the index of the unit that ended it (a separator, or n).
std::size_t CopyField(const char16_t* text, std::size_t n, std::size_t i, char16_t* slot) {
    std::size_t k = 0;
    while (i < n && !IsSeparator(text[i])) {
        if (k < kFieldWidth - 1) slot[k++] = text[i];
        ++i;
    }
    slot[k] = 0;
    return i;
}

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

int SplitFieldsStopAtNext(const char16_t* text, std::size_t n, char16_t (*slots)[kFieldWidth],
                          std::size_t count) {
    std::size_t i = 0;
    int last = -1;
    for (std::size_t k = 0; k < count; ++k) {
        i = CopyField(text, n, i, slots[k]);
        last = static_cast<int>(k);
        if (i >= n) break;
        const std::size_t next = i + 1;
        if (next >= n || text[next] == u'\r' || text[next] == u'*') break;
        i = next;
    }
    return last;
}

int SplitFieldsStopAtEnd(const char16_t* text, std::size_t n, char16_t (*slots)[kFieldWidth],
                         std::size_t count) {
    std::size_t i = 0;
    int last = -1;
    for (std::size_t k = 0; k < count; ++k) {
        i = CopyField(text, n, i, slots[k]);
        last = static_cast<int>(k);
        if (i >= n || text[i] == u'\r') break;
        ++i;
    }
    return last;
}

std::int32_t FieldNumber(const char16_t* field) {
    std::size_t i = 0;
    while (field[i] != 0 && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (field[i] == u'+' || field[i] == u'-') negative = field[i++] == u'-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    while (field[i] >= u'0' && field[i] <= u'9') {
        value = value * 10 + (field[i] - u'0');
        if (value > kLimit) value = kLimit;
        ++i;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> NumberWithin(const char16_t* field, std::int32_t low,
                                         std::int32_t high) {
    std::size_t i = 0;
    while (field[i] != 0 && IsBlank(field[i]))
        ++i;
    if (field[i] == u'+' || field[i] == u'-') ++i;
    if (!(field[i] >= u'0' && field[i] <= u'9')) return std::nullopt;
    const std::int32_t value = FieldNumber(field);
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool IsDecimal(const char16_t* field) {
    std::size_t i = 0;
    int digits = 0, points = 0;
    for (; field[i] != 0 && !IsBlank(field[i]); ++i) {
        if (field[i] >= u'0' && field[i] <= u'9')
            ++digits;
        else if (field[i] == u'.' && points == 0)
            ++points;
        else
            return false;
    }
    for (; field[i] != 0; ++i)
        if (!IsBlank(field[i])) return false;
    return digits > 0;
}

std::int32_t FieldNumberFrom(const char16_t* field, int j) {
    for (int k = 1; k < j; ++k) {
        if (*field == 0) return 0;
        ++field;
    }
    return FieldNumber(field);
}

std::int32_t MinutesFraction(const char16_t* field, int j) {
    constexpr int kDigits = 4;
    for (int k = 1; k < j; ++k) {
        if (*field == 0) return 0;
        ++field;
    }
    std::int32_t value = 0;
    int digits = 0;
    for (; digits < kDigits && *field >= u'0' && *field <= u'9'; ++digits, ++field)
        value = value * 10 + (*field - u'0');
    for (; digits < kDigits; ++digits)
        value *= 10;
    return value;
}

} // namespace fixscope
