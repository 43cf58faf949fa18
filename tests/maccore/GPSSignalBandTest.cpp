#include "GPSSignalBand.h"

#include <gtest/gtest.h>
#include <string>

TEST(GPSSignalBand, NamesTheBandOfEachSystemsSignalIds) {
    using S = GPSSatelliteSystem;
    const struct {
        S system;
        char id;
        const char* band;
    } rows[] = {
        {S::gps, '1', "L1 C/A"},
        {S::gps, '6', "L2C-L"},
        {S::gps, '8', "L5-Q"},
        {S::glonass, '1', "G1 C/A"},
        {S::glonass, '3', "G2 C/A"},
        {S::galileo, '1', "E5a"},
        {S::galileo, '6', "E1-A"},
        {S::galileo, '7', "E1-BC"},
        {S::beidou, '1', "B1I"},
        {S::beidou, '5', "B2a"},
        {S::beidou, 'B', "B2I"},
        {S::beidou, 'c', "B2Q"},
        {S::qzss, '2', "L1C(D)"},
        {S::qzss, 'A', "L6E"},
        {S::navic, '1', "L5-SPS"},
        {S::navic, '5', "L1-SPS"},
        // SBAS satellites come under the GPS talker with its ids.
        {S::sbas, '1', "L1 C/A"},
        // The receiver's one band, and pairs the standard does not name.
        {S::gps, '0', ""},
        {S::gps, '\0', ""},
        {S::gps, '9', ""},
        {S::glonass, '5', ""},
        {S::galileo, '8', ""},
        {S::beidou, 'D', ""},
        {S::navic, '6', ""},
        {S::unknown, '1', ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(1, r.id));
        EXPECT_EQ(GPSSignalBand(r.system, r.id), r.band) << static_cast<int>(r.system);
    }
}
