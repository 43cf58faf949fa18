#include "GPSSignalBand.h"

#include <array>

namespace {

struct BandRow {
    GPSSatelliteSystem system;
    char id;
    std::string_view name;
};

using S = GPSSatelliteSystem;
constexpr std::array kBands = {
    BandRow{S::gps, '1', "L1 C/A"},     BandRow{S::gps, '2', "L1 P(Y)"},
    BandRow{S::gps, '3', "L1 M"},       BandRow{S::gps, '4', "L2 P(Y)"},
    BandRow{S::gps, '5', "L2C-M"},      BandRow{S::gps, '6', "L2C-L"},
    BandRow{S::gps, '7', "L5-I"},       BandRow{S::gps, '8', "L5-Q"},
    BandRow{S::glonass, '1', "G1 C/A"}, BandRow{S::glonass, '2', "G1 P"},
    BandRow{S::glonass, '3', "G2 C/A"}, BandRow{S::glonass, '4', "G2 P"},
    BandRow{S::galileo, '1', "E5a"},    BandRow{S::galileo, '2', "E5b"},
    BandRow{S::galileo, '3', "E5a+b"},  BandRow{S::galileo, '4', "E6-A"},
    BandRow{S::galileo, '5', "E6-BC"},  BandRow{S::galileo, '6', "E1-A"},
    BandRow{S::galileo, '7', "E1-BC"},  BandRow{S::beidou, '1', "B1I"},
    BandRow{S::beidou, '2', "B1Q"},     BandRow{S::beidou, '3', "B1C"},
    BandRow{S::beidou, '4', "B1A"},     BandRow{S::beidou, '5', "B2a"},
    BandRow{S::beidou, '6', "B2b"},     BandRow{S::beidou, '7', "B2a+b"},
    BandRow{S::beidou, '8', "B3I"},     BandRow{S::beidou, '9', "B3Q"},
    BandRow{S::beidou, 'A', "B3A"},     BandRow{S::beidou, 'B', "B2I"},
    BandRow{S::beidou, 'C', "B2Q"},     BandRow{S::qzss, '1', "L1 C/A"},
    BandRow{S::qzss, '2', "L1C(D)"},    BandRow{S::qzss, '3', "L1C(P)"},
    BandRow{S::qzss, '4', "LIS"},       BandRow{S::qzss, '5', "L2C-M"},
    BandRow{S::qzss, '6', "L2C-L"},     BandRow{S::qzss, '7', "L5-I"},
    BandRow{S::qzss, '8', "L5-Q"},      BandRow{S::qzss, '9', "L6D"},
    BandRow{S::qzss, 'A', "L6E"},       BandRow{S::navic, '1', "L5-SPS"},
    BandRow{S::navic, '2', "S-SPS"},    BandRow{S::navic, '3', "L5-RS"},
    BandRow{S::navic, '4', "S-RS"},     BandRow{S::navic, '5', "L1-SPS"},
};

} // namespace

std::string_view GPSSignalBand(GPSSatelliteSystem system, char id) {
    if (id >= 'a' && id <= 'f') id = static_cast<char>(id - 'a' + 'A');
    if (system == S::sbas) system = S::gps;
    for (const BandRow& row : kBands)
        if (row.system == system && row.id == id) return row.name;
    return {};
}
