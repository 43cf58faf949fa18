#include "SignalBand.h"

#include <gtest/gtest.h>
#include <string>

using fixscope::SatelliteSystem;
using fixscope::SignalBand;

TEST(SignalBand, NamesTheBandOfEachSystemsSignalIds) {
    using S = SatelliteSystem;
    const struct {
        S system;
        char id;
        const char* band;
    } rows[] = {
        {S::Gps, '1', "L1 C/A"},
        {S::Gps, '6', "L2C-L"},
        {S::Gps, '8', "L5-Q"},
        {S::Glonass, '1', "G1 C/A"},
        {S::Glonass, '3', "G2 C/A"},
        {S::Galileo, '1', "E5a"},
        {S::Galileo, '6', "E1-A"},
        {S::Galileo, '7', "E1-BC"},
        {S::BeiDou, '1', "B1I"},
        {S::BeiDou, '5', "B2a"},
        {S::BeiDou, 'B', "B2I"},
        {S::BeiDou, 'c', "B2Q"},
        {S::Qzss, '2', "L1C(D)"},
        {S::Qzss, 'A', "L6E"},
        {S::Navic, '1', "L5-SPS"},
        {S::Navic, '5', "L1-SPS"},
        // SBAS satellites come under the GPS talker with its ids.
        {S::Sbas, '1', "L1 C/A"},
        // The receiver's one band, and pairs the standard does not name.
        {S::Gps, '0', ""},
        {S::Gps, '\0', ""},
        {S::Gps, '9', ""},
        {S::Glonass, '5', ""},
        {S::Galileo, '8', ""},
        {S::BeiDou, 'D', ""},
        {S::Navic, '6', ""},
        {S::Unknown, '1', ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(1, r.id));
        EXPECT_EQ(SignalBand(r.system, r.id), r.band) << static_cast<int>(r.system);
    }
}
