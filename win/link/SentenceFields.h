#pragma once
// Splitting a sentence into the fixed field tables, and reading numbers from
// field text the way "%d" does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fixscope {

inline constexpr std::size_t kFieldWidth = 48; // 47 characters and the NUL

template <std::size_t Slots> struct FieldTable {
    char16_t slot[Slots][kFieldWidth] = {};
    static constexpr std::size_t kSlots = Slots;
};

// $GPRMC and $GPGSA: after each separator (',', '*', CR) the split stops when
// the next unit is CR, '*' or the end, or when the table is full. Returns the
// index of the last field written.
int SplitFieldsStopAtNext(const char16_t* text, std::size_t n, char16_t (*slots)[kFieldWidth],
                          std::size_t count);
// $GPGSV: stops when a field ended at CR or at the end, or the table is full.
int SplitFieldsStopAtEnd(const char16_t* text, std::size_t n, char16_t (*slots)[kFieldWidth],
                         std::size_t count);

// "%d": optional blanks, optional sign, digits up to the first other
// character; 0 when there are no digits; saturates at the 32-bit limits.
std::int32_t FieldNumber(const char16_t* field);
// The field's number when it holds one (digits, read as FieldNumber reads
// them) and it lies within [low, high]; nothing when the field holds no digit
// or the number is out of range, so that it is treated as absent, never
// clamped into another value.
std::optional<std::int32_t> NumberWithin(const char16_t* field, std::int32_t low,
                                         std::int32_t high);
// A non-negative decimal number, finite by its form: digits with at most one
// '.', at least one digit, and nothing after them but blanks (a line's end).
// "1.0", "022.4", ".5" and "7." are; "", "-1.0", "1e9", "nan" and "1.2.3" are not.
bool IsDecimal(const char16_t* field);
// The same, starting at the field's j-th character (1-based); 0 past its end.
std::int32_t FieldNumberFrom(const char16_t* field, int j);
// The fraction of a minute that starts at the field's j-th character, as
// ten-thousandths: receivers send from one to seven decimals, so the digits are
// padded or cut to four ("038" is 0380, "04479" is 0447) instead of being read
// as a whole number, which would show 07.038 minutes as 07.0038.
std::int32_t MinutesFraction(const char16_t* field, int j);

} // namespace fixscope
