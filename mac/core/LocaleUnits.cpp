#include "LocaleUnits.h"

#include <array>
#include <cstdlib>

namespace {

// Territories that measure distances and speeds in miles.
constexpr std::array<std::string_view, 3> kImperialTerritories{"US", "LR", "MM"};

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::optional<SpeedUnits> SpeedUnitsOfLocale(std::string_view lcMeasurement, std::string_view lcAll,
                                             std::string_view lang) {
    std::string_view locale;
    for (std::string_view value : {lcMeasurement, lcAll, lang})
        if (!value.empty()) {
            locale = value;
            break;
        }
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    const auto underscore = name.find('_');
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    for (std::string_view imperial : kImperialTerritories)
        if (territory == imperial) return SpeedUnits::kMiles;
    return SpeedUnits::kKilometers;
}

std::optional<SpeedUnits> SpeedUnitsOfEnvironment() {
    return SpeedUnitsOfLocale(environment("LC_MEASUREMENT"), environment("LC_ALL"),
                              environment("LANG"));
}
