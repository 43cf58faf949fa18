#pragma once
// The speed unit a user's locale suggests, until the user picks one in the
// settings drawer (a stored choice always wins). The altitude follows the
// speed unit (metres with kilometres, feet otherwise), so it follows too.
#include "FixwatchNumbers.h"

#include <optional>
#include <string_view>

// The measurement system of the first of LC_MEASUREMENT, LC_ALL and LANG that
// is set and not empty: miles for the territories that measure in imperial
// units (the United States, Liberia and Myanmar: "en_US.UTF-8", "my_MM"),
// kilometres for every other locale ("de_DE.UTF-8", "en_GB", "fr"); nothing
// for the "C" and "POSIX" locales and when none is set, which keep the
// program's own default.
std::optional<SpeedUnits> SpeedUnitsOfLocale(std::string_view lcMeasurement, std::string_view lcAll,
                                             std::string_view lang);

// The same for this process's environment.
std::optional<SpeedUnits> SpeedUnitsOfEnvironment();
