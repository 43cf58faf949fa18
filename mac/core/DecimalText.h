#pragma once
// Decimal numbers out of received text, read the same in every locale.
//
// The C library's number readers follow the program's locale, which Qt sets
// from the environment: under a locale with a decimal comma they would read
// "545.4" as 545. Received sentences always use a decimal point.
#include <string_view>

// The float nearest to `number`, rounded as strtof rounds in the "C" locale.
// `number` is a text the caller has checked: an optional sign, digits with an
// optional fraction, an optional exponent with digits.
float DecimalTextValue(std::string_view number);
