#include "SignalBand.h"

#include <array>

namespace fixscope {
namespace {

struct BandRow {
    SatelliteSystem system;
    char id;
    std::string_view name;
};

using S = SatelliteSystem;
constexpr std::array kBands = {
    BandRow{S::Gps, '1', "L1 C/A"},     BandRow{S::Gps, '2', "L1 P(Y)"},
    BandRow{S::Gps, '3', "L1 M"},       BandRow{S::Gps, '4', "L2 P(Y)"},
    BandRow{S::Gps, '5', "L2C-M"},      BandRow{S::Gps, '6', "L2C-L"},
    BandRow{S::Gps, '7', "L5-I"},       BandRow{S::Gps, '8', "L5-Q"},
    BandRow{S::Glonass, '1', "G1 C/A"}, BandRow{S::Glonass, '2', "G1 P"},
    BandRow{S::Glonass, '3', "G2 C/A"}, BandRow{S::Glonass, '4', "G2 P"},
    BandRow{S::Galileo, '1', "E5a"},    BandRow{S::Galileo, '2', "E5b"},
    BandRow{S::Galileo, '3', "E5a+b"},  BandRow{S::Galileo, '4', "E6-A"},
    BandRow{S::Galileo, '5', "E6-BC"},  BandRow{S::Galileo, '6', "E1-A"},
    BandRow{S::Galileo, '7', "E1-BC"},  BandRow{S::BeiDou, '1', "B1I"},
    BandRow{S::BeiDou, '2', "B1Q"},     BandRow{S::BeiDou, '3', "B1C"},
    BandRow{S::BeiDou, '4', "B1A"},     BandRow{S::BeiDou, '5', "B2a"},
    BandRow{S::BeiDou, '6', "B2b"},     BandRow{S::BeiDou, '7', "B2a+b"},
    BandRow{S::BeiDou, '8', "B3I"},     BandRow{S::BeiDou, '9', "B3Q"},
    BandRow{S::BeiDou, 'A', "B3A"},     BandRow{S::BeiDou, 'B', "B2I"},
    BandRow{S::BeiDou, 'C', "B2Q"},     BandRow{S::Qzss, '1', "L1 C/A"},
    BandRow{S::Qzss, '2', "L1C(D)"},    BandRow{S::Qzss, '3', "L1C(P)"},
    BandRow{S::Qzss, '4', "LIS"},       BandRow{S::Qzss, '5', "L2C-M"},
    BandRow{S::Qzss, '6', "L2C-L"},     BandRow{S::Qzss, '7', "L5-I"},
    BandRow{S::Qzss, '8', "L5-Q"},      BandRow{S::Qzss, '9', "L6D"},
    BandRow{S::Qzss, 'A', "L6E"},       BandRow{S::Navic, '1', "L5-SPS"},
    BandRow{S::Navic, '2', "S-SPS"},    BandRow{S::Navic, '3', "L5-RS"},
    BandRow{S::Navic, '4', "S-RS"},     BandRow{S::Navic, '5', "L1-SPS"},
};

} // namespace

std::string_view SignalBand(SatelliteSystem system, char id) {
    if (id >= 'a' && id <= 'f') id = static_cast<char>(id - 'a' + 'A');
    if (system == S::Sbas) system = S::Gps;
    for (const BandRow& row : kBands)
        if (row.system == system && row.id == id) return row.name;
    return {};
}

} // namespace fixscope
