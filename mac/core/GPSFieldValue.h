#pragma once
// Numbers out of sentence fields, read the way a text's number value is taken:
// leading blanks, an optional sign, then as much of a decimal number as there
// is; 0 when no number starts the text. Nothing here reads past the text.
#include <cstdint>
#include <string_view>

// "12.5" 12.5, " -3" -3.0, "1e2" 100.0, "abc" 0.0, "" 0.0. A value too large for
// a float is infinite; callers that convert it further check isfinite.
float GPSFieldFloat(std::string_view text);
// "42" 42, " -7" -7, "3.9" 3, "x" 0; saturates at the limits of 32 bits.
std::int32_t GPSFieldInt(std::string_view text);
// Leading decimal digits only (no blanks, no sign): "2" 2, "12x" 12, "-1" 0.
std::int32_t GPSFieldDigits(std::string_view text);
// A course as the compass takes it: truncated toward zero to whole degrees,
// wrapped as an unsigned 32-bit number; no value for an infinite or NaN course.
bool GPSHeadingOf(float course, std::uint32_t* heading);
